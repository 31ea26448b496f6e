/*
 * Keeps timer tasks in numbered tracks and ticks them by ascending track number, in the order they
 * were added. Adding a task also switches ticking on, so NormalPlay(false) holds only until the
 * next add. Callbacks may change the tracks during Update, and a track's clear counter is how the
 * walk notices it.
 */
#include "game/frame/TimeTaskManager.h"

#include <algorithm>

bool TimeTaskManager::Init(const ObjectList& pParas) {
    mTrackList.clear();
    mNormalTimeTask.clear();
    mIsNormalRun = false;
    return BaseManager<TimeTaskManager>::Init(pParas);
}

TimeTaskManager::Task TimeTaskManager::append(Task t, int track) {
    mTrackList[track].tasks.push_back(t);
    mIsNormalRun = true;
    return t;
}

TimeTaskManager::Task TimeTaskManager::AddAimTimeTask(float time, std::function<void()> callback, int track) {
    return append(std::make_shared<Timer::TimeTask>(time, std::move(callback)), track);
}

TimeTaskManager::Task TimeTaskManager::AddCoolTimeTask(float time, float cool, std::function<void(bool)> callback,
                                                      int track) {
    return append(std::make_shared<Timer::TimeTask>(time, cool, std::move(callback)), track);
}

TimeTaskManager::Task TimeTaskManager::AddCoolCircleTimeTask(float coolTime, std::function<void()> callback,
                                                            int track) {
    return append(std::make_shared<Timer::TimeTask>(std::move(callback), coolTime), track);
}

void TimeTaskManager::Clear(int track) {
    auto it = mTrackList.find(track);
    if (it == mTrackList.end()) return;
    it->second.tasks.clear();
    // The list size would not be enough for Update, since a callback can clear the track and add a
    // new task before it returns.
    ++it->second.clears;
}

void TimeTaskManager::Clear() {
    for (auto& [_, t] : mTrackList) {
        t.tasks.clear();
        ++t.clears;
    }
}

void TimeTaskManager::Stop(const Task& tk) {
    mNormalTimeTask.erase(std::remove(mNormalTimeTask.begin(), mNormalTimeTask.end(), tk), mNormalTimeTask.end());
}

size_t TimeTaskManager::TaskCount(int track) const {
    auto it = mTrackList.find(track);
    return it == mTrackList.end() ? 0 : it->second.tasks.size();
}

size_t TimeTaskManager::TaskCount() const {
    size_t n = 0;
    for (const auto& [_, t] : mTrackList) n += t.tasks.size();
    return n;
}

void TimeTaskManager::Update(float SecTime) {
    if (!mIsNormalRun) return;
    // The track numbers are copied first, so a track created by a callback waits for the next
    // Update. A task added to the current track still runs in this pass.
    std::vector<int> tracks;
    tracks.reserve(mTrackList.size());
    for (const auto& [k, _] : mTrackList) tracks.push_back(k);
    for (int k : tracks) {
        size_t pos = 0;
        for (;;) {
            Track& track = mTrackList[k];  // std::map nodes are stable; re-read after callbacks
            if (pos >= track.tasks.size()) break;
            // This copy keeps the task alive while it runs, even if its own callback clears the
            // track.
            Task task = track.tasks[pos];
            const uint64_t clearsBefore = track.clears;
            bool done = task->Run(SecTime);
            Track& after = mTrackList[k];
            if (after.clears != clearsBefore) break;  // the callback emptied this track
            if (done) {
                auto it = std::find(after.tasks.begin(), after.tasks.end(), task);
                if (it != after.tasks.end()) {
                    // After the erase the next task sits at this position, so pos does not
                    // advance: when the task at 1 ends, the one from 2 is now at 1.
                    pos = static_cast<size_t>(it - after.tasks.begin());
                    after.tasks.erase(it);
                }
            } else {
                ++pos;
            }
        }
    }
}
