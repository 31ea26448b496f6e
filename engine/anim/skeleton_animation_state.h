#pragma once
// Plays animations of one SkeletonData on tracks and poses a Skeleton with them.
//
// Rules:
// - A track holds one current entry and a queue of entries added after it. SetAnimation replaces the current entry
//   and the queue; AddAnimation queues an entry that starts `delay` seconds after the start of the entry before it,
//   or, with a delay of 0 or less, when that entry ends (a once entry: at its end; a looping one: at the end of the
//   loop it is in) plus the delay. On an empty track AddAnimation starts the entry after the delay.
// - Update(dt) advances every current entry by dt x TimeScale x the entry's timeScale; Update(0) poses without
//   moving. A looping entry plays its animation over and over; a once entry holds its last frame and stays current
//   until replaced or cleared. No cross-fading: a new entry poses the skeleton from its first frame at once.
// - Callbacks, per entry and for the whole state: Start (the entry's first update), Complete (a once entry reaching
//   its end, a looping entry at the end of every loop: once per update at most), End (replaced or cleared), Event
//   (an event key passed). They run after the update's bookkeeping, so they may set, add or clear animations on any
//   track, including their own; entries are shared, so an entry kept by a callback stays valid.
// - Apply(skeleton) poses from the setup pose: bones and slots are put back to it, then tracks apply in index
//   order, a higher track overriding what a lower one keyed. Before a timeline's first key its property keeps the
//   setup value. Nothing is changed while every track is empty.
// - Track indices run from 0 to kMaxTracks - 1; an unknown animation or a bad track is refused (null, log line).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"

namespace eng::skel {

class AnimationState;

class TrackEntry {
public:
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    float timeScale = 1;
    float trackTime = 0;  // seconds this entry has played

    // The time inside the animation that is shown.
    float AnimationTime() const;
    // A once entry that reached its end.
    bool IsComplete() const { return !loop && trackTime >= animation_->duration; }

    std::function<void(TrackEntry&)> Start, Complete, End;
    std::function<void(TrackEntry&, const EventKey&)> Event;

    // Seconds until a delayed entry on an empty track starts.
    float delay() const { return delay_; }

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    float delay_ = 0;
    float startAt_ = 0;  // queued entries: the previous entry's track time at which this one starts
    bool started_ = false;
    bool completedOnce_ = false;
    std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 1000;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // The current entry of a track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void Update(float dt);
    // True when some track posed the skeleton.
    bool Apply(Skeleton& skeleton) const;

    const SkeletonData& data() const { return *data_; }

    float TimeScale = 1;
    std::function<void(TrackEntry&)> Start, Complete, End;
    std::function<void(TrackEntry&, const EventKey&)> Event;

private:
    enum class Kind { Start, Complete, End, Event };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const EventKey* key = nullptr;
    };

    std::shared_ptr<TrackEntry> make(int track, const std::string& name, bool loop);
    void endEntries(std::shared_ptr<TrackEntry> first);
    void events(const std::shared_ptr<TrackEntry>& e, float from, float to, bool inclusiveFrom);
    void drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
    bool draining_ = false;
};

}  // namespace eng::skel
