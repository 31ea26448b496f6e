#pragma once
// Timer tasks grouped by timer track, ticked by Global::Update with the frame time. A track can be
// dropped at once (only track 15, the auto-save of the open picture or model, ever is).
// Tasks may add tasks or clear tracks from their callbacks: a track is walked by position over tasks
// held for the duration of their tick, and a track cleared by a callback waits for the next tick.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/frame/BaseManager.h"
#include "game/frame/TimeTask.h"

class TimeTaskManager : public BaseManager<TimeTaskManager> {
public:
    using Task = std::shared_ptr<Timer::TimeTask>;

    TimeTaskManager() = default;
    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    Task AddAimTimeTask(float time, std::function<void()> callback, int track);
    Task AddCoolTimeTask(float time, float cool, std::function<void(bool)> callback, int track);
    Task AddCoolCircleTimeTask(float coolTime, std::function<void()> callback, int track);
    void Clear(int track);
    void Clear();
    void Stop(const Task& tk);
    void NormalPlay(bool isRun) { mIsNormalRun = isRun; }
    bool CheckIsRunning() const { return mIsNormalRun; }
    size_t TaskCount(int track) const;
    // Tasks waiting on every track.
    size_t TaskCount() const;

private:
    struct Track {
        std::vector<Task> tasks;
        uint64_t clears = 0;
    };
    Task append(Task t, int track);

    std::map<int, Track> mTrackList;
    std::vector<Task> mNormalTimeTask;
    bool mIsNormalRun = false;
};
