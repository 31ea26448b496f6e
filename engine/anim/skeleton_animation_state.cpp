/*
 * Advances animation entries on numbered tracks and writes their sampled values into a skeleton.
 * Update moves time, hands tracks over to queued entries and collects notifications in pending_;
 * drain then runs the callbacks once the tracks are consistent. Apply only reads the track state,
 * so it can pose several skeletons from one state, and it leaves world matrices for the caller to
 * refresh with UpdateWorldTransform. Entries are shared pointers, so one that has been replaced
 * lives on until its End callback has run.
 */
#include "engine/anim/skeleton_animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng::skel {

float TrackEntry::AnimationTime() const {
    float d = animation_->duration;
    // Looping wraps: 2.5 s into a 1 s animation shows 0.5. The zero-length test keeps fmod from
    // returning NaN.
    if (loop) return d > 0 ? std::fmod(trackTime, d) : 0.0f;
    return std::min(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Checks everything before it grows tracks_, so a refused request leaves the tracks alone. Callers
// take their reference into tracks_ only after this call, since the resize can move the elements.
std::shared_ptr<TrackEntry> AnimationState::make(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        Log::warning("skeletal animation: track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    const Animation* a = data_->findAnimation(name);
    if (!a) {
        Log::warning("skeletal animation: animation '" + name + "' is missing");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = a;
    e->track_ = track;
    e->loop = loop;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return e;
}

// Reports the current entry and everything queued behind it, in order, including entries that
// never started.
void AnimationState::endEntries(std::shared_ptr<TrackEntry> first) {
    for (auto e = std::move(first); e; e = e->next_) pending_.push_back({Kind::End, e});
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    auto e = make(track, name, loop);
    if (!e) return nullptr;
    auto& slot = tracks_[static_cast<size_t>(track)];
    // Moving the pointer out empties the slot, and the new entry goes in before drain, so an End
    // callback that asks for the current entry sees the new one. Its Start waits for the next
    // Update.
    endEntries(std::move(slot));
    slot = e;
    drain();
    // Returns e and not slot: a callback may have grown tracks_, which would leave the reference
    // dangling, or put another entry on the track.
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto e = make(track, name, loop);
    if (!e) return nullptr;
    auto& slot = tracks_[static_cast<size_t>(track)];
    if (!slot) {
        e->delay_ = std::max(delay, 0.0f);
        slot = e;
        return e;
    }
    TrackEntry* last = slot.get();
    while (last->next_) last = last->next_.get();
    if (delay > 0) {
        e->startAt_ = delay;
    } else {
        float d = last->animation_->duration;
        // A looping entry ends at the close of the loop it is in: with d = 2 and trackTime = 5
        // that is 2 * (1 + 2) = 6, and a delay of -0.5 makes it 5.5. A once entry already past its
        // end counts from its present time, so the new one does not begin as if it had been
        // waiting.
        float end = d;
        if (last->loop && d > 0) end = d * (1.0f + std::floor(last->trackTime / d));
        else end = std::max(d, last->trackTime);
        e->startAt_ = std::max(0.0f, end + delay);
    }
    last->next_ = e;
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    endEntries(std::move(tracks_[static_cast<size_t>(track)]));
    tracks_[static_cast<size_t>(track)] = nullptr;
    drain();
}

// Empties every track before any callback runs, so an animation set from an End callback is not
// cleared again by this loop.
void AnimationState::ClearTracks() {
    for (auto& t : tracks_) {
        endEntries(std::move(t));
        t = nullptr;
    }
    drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// Event keys whose time lies in (from, to], or [from, to] for the first update.
void AnimationState::events(const std::shared_ptr<TrackEntry>& e, float from, float to, bool inclusiveFrom) {
    // The open lower bound keeps a key on the border of two updates from firing twice. The first
    // update includes it, or a key at time 0 would be lost.
    for (const EventKey& k : e->animation_->events)
        if ((k.time > from || (inclusiveFrom && k.time == from)) && k.time <= to)
            pending_.push_back({Kind::Event, e, &k});
}

void AnimationState::Update(float dt) {
    // A NaN or infinite step would stay in trackTime for good.
    if (!std::isfinite(dt)) return;
    dt *= TimeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // This copy keeps the entry alive when the handover below replaces the track's pointer.
        std::shared_ptr<TrackEntry> e = tracks_[i];
        if (!e) continue;
        float step = dt * e->timeScale;
        if (e->delay_ > 0) {
            e->delay_ -= step;
            if (e->delay_ > 0) continue;
            // Time beyond the delay is played at once: a delay of 0.1 with a step of 0.25 leaves
            // 0.15 to advance.
            step = -e->delay_;
            e->delay_ = 0;
        }
        bool first = !e->started_;
        if (first) {
            e->started_ = true;
            pending_.push_back({Kind::Start, e});
        }
        float prev = e->trackTime;
        e->trackTime += step;
        float d = e->animation_->duration;
        if (e->loop && d > 0) {
            // Example: d = 1, going from 0.8 to 1.3 reports keys in (0.8, 1], then Complete, then
            // keys in [0, 0.3]. A step across several loops, such as 0.8 to 3.3, gives the same
            // calls, not one set per loop.
            float loopsBefore = std::floor(prev / d), loopsNow = std::floor(e->trackTime / d);
            float from = prev - loopsBefore * d;
            if (loopsNow > loopsBefore) {
                events(e, from, d, first);
                pending_.push_back({Kind::Complete, e});
                events(e, 0, e->trackTime - loopsNow * d, true);
            } else {
                events(e, from, e->trackTime - loopsNow * d, first);
            }
        } else {
            // Both ends are held at d, so once the animation is over the range is empty and a key
            // at the very end does not repeat.
            events(e, std::min(prev, d), std::min(e->trackTime, d), first);
            if (!e->completedOnce_ && e->trackTime >= d) {
                e->completedOnce_ = true;
                pending_.push_back({Kind::Complete, e});
            }
        }
        // A queued entry takes over once its start time is reached.
        if (e->next_ && e->trackTime >= e->next_->startAt_) {
            std::shared_ptr<TrackEntry> next = e->next_;
            // The overshoot is in the old entry's time, so it is divided by that entry's timeScale
            // and multiplied by the new one's: 0.2 left at speeds 2 and 0.5 becomes 0.05. At speed
            // 0 the division is skipped and the new entry begins at 0.
            float leftover = e->trackTime - next->startAt_;
            // Unlinked so that a caller holding the ended entry does not keep the rest of the
            // queue alive.
            e->next_ = nullptr;
            pending_.push_back({Kind::End, e});
            next->started_ = true;
            pending_.push_back({Kind::Start, next});
            next->trackTime = e->timeScale > 0 ? leftover / e->timeScale * next->timeScale : 0.0f;
            tracks_[i] = next;
        }
    }
    drain();
}

void AnimationState::drain() {
    // A callback that changes tracks ends up here again; returning lets the outer loop deliver the
    // new items in order instead of nesting.
    if (draining_) return;
    draining_ = true;
    // Callbacks may queue more; walk by index.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied because a callback may add to pending_ and move its storage; the copy also holds
        // the entry during its callbacks.
        Pending p = pending_[i];
        TrackEntry& e = *p.entry;
        switch (p.kind) {
            case Kind::Start:
                if (e.Start) e.Start(e);
                if (Start) Start(e);
                break;
            case Kind::Complete:
                if (e.Complete) e.Complete(e);
                if (Complete) Complete(e);
                break;
            case Kind::End:
                if (e.End) e.End(e);
                if (End) End(e);
                break;
            case Kind::Event:
                if (e.Event) e.Event(e, *p.key);
                if (Event) Event(e, *p.key);
                break;
        }
    }
    pending_.clear();
    draining_ = false;
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    bool any = false;
    // Looks for a started track before resetting anything, so with only empty or delayed tracks
    // the skeleton keeps its pose.
    for (const auto& t : tracks_)
        if (t && t->delay_ <= 0) any = true;
    if (!any) return false;
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
    float v[4];
    for (const auto& t : tracks_) {
        if (!t || t->delay_ > 0) continue;
        const Animation& an = *t->animation_;
        float time = t->AnimationTime();
        for (const BoneTimeline& bt : an.bones) {
            // When sampling yields nothing, the property keeps its setup value or what a lower
            // track wrote.
            if (!bt.keys.sample(time, v)) continue;
            Bone& b = skeleton.bones()[static_cast<size_t>(bt.bone)];
            const BoneData& d = *b.data;
            switch (bt.property) {
                // Keys are relative to the setup pose, not to the lower track's result: setup
                // rotation 30 with key 10 gives 40. Scale keys multiply, so setup 2 with key 1.5
                // gives 3.
                case BoneProperty::Rotate: b.rotation = d.rotation + v[0]; break;
                case BoneProperty::Translate: b.x = d.x + v[0], b.y = d.y + v[1]; break;
                case BoneProperty::TranslateX: b.x = d.x + v[0]; break;
                case BoneProperty::TranslateY: b.y = d.y + v[0]; break;
                case BoneProperty::Scale: b.scaleX = d.scaleX * v[0], b.scaleY = d.scaleY * v[1]; break;
                case BoneProperty::ScaleX: b.scaleX = d.scaleX * v[0]; break;
                case BoneProperty::ScaleY: b.scaleY = d.scaleY * v[0]; break;
                case BoneProperty::Shear: b.shearX = d.shearX + v[0], b.shearY = d.shearY + v[1]; break;
                case BoneProperty::ShearX: b.shearX = d.shearX + v[0]; break;
                case BoneProperty::ShearY: b.shearY = d.shearY + v[0]; break;
            }
        }
        for (const SlotColorTimeline& ct : an.colors) {
            if (!ct.keys.sample(time, v)) continue;
            Color& c = skeleton.slots()[static_cast<size_t>(ct.slot)].color;
            switch (ct.property) {
                // Colour keys are absolute and replace the setup colour.
                case SlotProperty::Rgba: c = {v[0], v[1], v[2], v[3]}; break;
                case SlotProperty::Rgb: c.r = v[0], c.g = v[1], c.b = v[2]; break;
                case SlotProperty::Alpha: c.a = v[0]; break;
            }
        }
        for (const AttachmentTimeline& at : an.attachments) {
            if (at.times.empty() || time < at.times.front()) continue;
            // Finds the last key at or before time: for times 0, 0.5, 1 and time 0.5, upper_bound
            // points at index 2, so k is 1. The check above rules out a result of 0, which would
            // wrap around.
            size_t k = static_cast<size_t>(std::upper_bound(at.times.begin(), at.times.end(), time) - at.times.begin()) - 1;
            const std::string& name = at.names[k];
            skeleton.slots()[static_cast<size_t>(at.slot)].attachment =
                name.empty() ? nullptr : skeleton.GetAttachment(at.slot, name);
        }
        if (!an.drawOrder.empty() && time >= an.drawOrder.front().time) {
            size_t k = 0;
            while (k + 1 < an.drawOrder.size() && an.drawOrder[k + 1].time <= time) ++k;
            const DrawOrderKey& dk = an.drawOrder[k];
            // An empty order leaves the drawing order as it stands: the setup order, unless a
            // lower track changed it.
            if (!dk.order.empty()) skeleton.drawOrder() = dk.order;
        }
    }
    return true;
}

}  // namespace eng::skel
