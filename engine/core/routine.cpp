/*
 * Keeps a list of suspended coroutines and resumes each when the wait it asked for is over.
 * start() takes over a coroutine and runs its first segment; from then on resumeDue() asks due()
 * about the entries and passes the ready ones to resume(), which stamps the start of the next
 * wait. Finished or stopped routines are only marked done until sweep() runs after the loop, so
 * indices and entry pointers hold while routines start and stop one another.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Ref<Component> owner;
    // Tells a routine started without an owner from one whose owner is gone, as owner tests false
    // for both.
    bool hasOwner = false;
    Routine::Handle h;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    int waitFrame = 0;
    float waitStart = 0.0f;
    uint64_t waitPass = 0;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->h) {
            e->h.destroy();
            e->h = nullptr;
        }
}

RoutineScheduler::Entry* RoutineScheduler::find(uint64_t id) const {
    for (const auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = Ref<Component>(owner);
    entry->hasOwner = owner != nullptr;
    entry->h = h;
    Entry* e = entry.get();
    // Listed before the first segment runs, so that code in it can already find the routine by id.
    // The entry's heap address survives the list growing if that segment starts more routines.
    entries_.push_back(std::move(entry));
    RoutineHandle handle{e->id};
    resume(*e);
    return handle;
}

void RoutineScheduler::resume(Entry& e) {
    if (e.done || !e.h) return;
    // Keep a local copy of the id: the entry itself stays valid (entries are only erased in sweep).
    e.running = true;
    e.h.resume();
    e.running = false;
    if (e.h.done()) {
        // The error lives in the promise, inside the coroutine frame, so it must be read before
        // destroy().
        if (auto err = e.h.promise().error) {
            std::string where = e.hasOwner ? (e.owner ? e.owner->path() : std::string("<destroyed owner>")) : "<none>";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::error("routine on " + where + " threw: " + ex.what());
            } catch (...) {
                Log::error("routine on " + where + " threw an unknown exception");
            }
        }
        e.h.destroy();
        e.h = nullptr;
        e.done = true;
        return;
    }
    if (e.stopRequested) {
        e.h.destroy();
        e.h = nullptr;
        e.done = true;
        return;
    }
    e.waitFrame = Time::frameCount;
    e.waitStart = Time::time;
    e.waitPass = pass_;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* e = handle ? find(handle.id) : nullptr;
    if (!e || e->done) return;
    if (e->running) {
        e->stopRequested = true;  // ends when its current segment suspends
        return;
    }
    if (e->h) e->h.destroy();
    e->h = nullptr;
    e->done = true;
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->hasOwner && e->owner.unchecked() == owner) stop(RoutineHandle{e->id});
    }
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    Entry* e = handle ? find(handle.id) : nullptr;
    return e && !e->done;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done; }));
}

bool RoutineScheduler::due(Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.h.promise().wait;
    switch (w.kind) {
        // A routine resumed in pass 5 that waits for the end of frame again is stamped 5 and has
        // to wait for pass 6. One that suspended earlier in the frame is stamped 4 and resumes in
        // pass 5.
        case RoutineWait::Kind::EndOfFrame: return endOfFrame && pass_ > e.waitPass;
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return !endOfFrame && Time::frameCount > e.waitFrame;
        case RoutineWait::Kind::Seconds:
            return !endOfFrame && Time::frameCount > e.waitFrame && Time::time - e.waitStart >= w.seconds;
        // A wait of 3 begun in frame 10 ends in frame 13; zero and negative counts act as 1.
        case RoutineWait::Kind::Frames: return !endOfFrame && Time::frameCount >= e.waitFrame + std::max(1, w.frames);
        case RoutineWait::Kind::Until: {
            if (endOfFrame) return false;
            if (!w.predicate) return true;
            try {
                return w.predicate();
            } catch (...) {
                Log::error("routine wait condition threw; the routine resumes");
                return true;
            }
        }
        // Ids are not reused, so a handle whose entry was swept counts as finished, as does an
        // empty one.
        case RoutineWait::Kind::Routine: return !endOfFrame && !isRunning(w.other);
    }
    return false;
}

void RoutineScheduler::resumeDue(bool endOfFrame) {
    if (endOfFrame) ++pass_;
    // Routines started during the loop have already run their first segment in start(); the fixed
    // bound leaves them for the next pass.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->done || !e->h) continue;
        if (e->hasOwner && !e->owner) {
            stop(RoutineHandle{e->id});
            continue;
        }
        if (due(*e, endOfFrame)) resume(*e);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->done; }),
                   entries_.end());
}

}  // namespace eng
