#pragma once
// Resumable routines on C++20 coroutines.
//
//   eng::Routine Blink(Thing* self) {
//       co_await eng::WaitSeconds{0.5f};   // game time
//       co_await eng::NextFrame{};
//   }
//   component->StartCoroutine(Blink(this));
//
// Rules:
// - The first segment runs inside StartCoroutine; later segments resume in step 6 of the frame
//   (WaitEndOfFrame: step 9).
// - NextFrame resumes in the next frame; WaitSeconds{s} in the first frame at which at least s seconds
//   of game time passed since the wait began; WaitFrames{n} n frames later; WaitUntil{pred} in the first
//   frame where pred() is true; awaiting a RoutineHandle waits until that routine has finished.
// - A routine stops when stopped by handle, when its owner's routines are all stopped, or when the owner
//   is destroyed. Stopping from inside the routine's own call chain is allowed: it ends at its next
//   suspension and never resumes.
// - An exception escaping a routine ends it and is logged with the owner's path.
// - g++ 12 mishandles awaiter temporaries that own resources (a WaitUntil whose predicate captures a
//   shared_ptr is destroyed twice): await such an awaiter as a named local, `eng::WaitUntil w{...};
//   co_await w;`, or poll with `while (!done) co_await eng::NextFrame{};`.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Frames, EndOfFrame, Until, Routine };
    static RoutineWait of(Kind k) {
        RoutineWait w;
        w.kind = k;
        return w;
    }
    Kind kind = Kind::None;
    float seconds = 0.0f;
    int frames = 0;
    std::function<bool()> predicate;
    RoutineHandle other;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

namespace detail {
template <class Self>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = static_cast<const Self*>(this)->make(); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter<NextFrame> {
    RoutineWait make() const { return RoutineWait::of(RoutineWait::Kind::NextFrame); }
};
struct WaitSeconds : detail::WaitAwaiter<WaitSeconds> {
    float seconds = 0.0f;
    WaitSeconds(float s) : seconds(s) {}
    RoutineWait make() const {
        RoutineWait w = RoutineWait::of(RoutineWait::Kind::Seconds);
        w.seconds = seconds;
        return w;
    }
};
struct WaitFrames : detail::WaitAwaiter<WaitFrames> {
    int frames = 1;
    WaitFrames(int n) : frames(n) {}
    RoutineWait make() const {
        RoutineWait w = RoutineWait::of(RoutineWait::Kind::Frames);
        w.frames = frames;
        return w;
    }
};
struct WaitEndOfFrame : detail::WaitAwaiter<WaitEndOfFrame> {
    RoutineWait make() const { return RoutineWait::of(RoutineWait::Kind::EndOfFrame); }
};
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> predicate;
    WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    RoutineWait make() const {
        RoutineWait w = RoutineWait::of(RoutineWait::Kind::Until);
        w.predicate = predicate;
        return w;
    }
};

// Lets a routine wait for another: co_await StartCoroutine(Child());
inline auto operator co_await(RoutineHandle other) {
    struct Awaiter : detail::WaitAwaiter<Awaiter> {
        RoutineHandle other;
        RoutineWait make() const {
            RoutineWait w = RoutineWait::of(RoutineWait::Kind::Routine);
            w.other = other;
            return w;
        }
    };
    Awaiter a;
    a.other = other;
    return a;
}

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle handle) const;
    size_t count() const;

    // Step 6 (endOfFrame false) or step 9 (true) of the frame.
    void resumeDue(bool endOfFrame);

private:
    struct Entry;
    bool due(Entry& e, bool endOfFrame) const;
    void resume(Entry& e);
    void sweep();
    Entry* find(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    uint64_t pass_ = 0;
};

}  // namespace eng
