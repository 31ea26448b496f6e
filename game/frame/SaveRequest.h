#pragma once
// One kind of write request for the save thread: a flag together with the write that the main thread
// prepared for it. The write is a closure that holds its own snapshot (the player file text, a
// picture's progress bytes, ...) and never reads live state. Raising replaces a request not yet taken;
// taking clears the flag and hands over the closure in one step, so a request raised while a write is
// under way is served in the next pass, never lost.
#include <functional>
#include <mutex>

class SaveRequest {
public:
    using Write = std::function<void()>;

    void Raise(Write write) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        pending_ = std::move(write);
    }
    // Drops what is pending and every later request: nothing of this kind is written any more (the
    // player's data was erased and the app is about to quit).
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        pending_ = nullptr;
    }
    // The pending write, or an empty function; the flag is clear afterwards.
    Write Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        Write w = std::move(pending_);
        pending_ = nullptr;
        return w;
    }
    bool IsRaised() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<bool>(pending_);
    }

private:
    mutable std::mutex mutex_;
    Write pending_;
    bool closed_ = false;
};
