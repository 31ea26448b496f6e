#pragma once
// Whether the picture may have changed since the last frame drawn, for a runner that draws a frame only
// when it may look different (the window runner; the headless runner draws every frame).
//
// Rules:
// - Every change that can show moves count() on: transforms and rect transforms that take a new value,
//   activation, parenting, sibling order, layers, components added, enabled or destroyed, a graphic's
//   colour or mesh marked dirty, the applied pixels of a texture that was drawn (one nothing drew yet shows
//   only through another change), the screen size, a camera rendered by hand, input delivered by the runner.
//   Setters that keep the value move nothing, so a pose held by a finished animation lets the frames rest.
// - Looks kept in public fields (cameras, canvases, canvas groups, masks) are not seen by setters: their
//   owners are watched and their fields hashed once per frame (watch, signature).
// - Time-driven looks that change with no call at all (colour fades) hold the drawing for their time
//   (animateUntil, in unscaled seconds).
// count() may be moved on from any thread (textures are applied by loaders); the rest is main thread.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {

class Component;

class Redraw {
public:
    static void mark() { count_.fetch_add(1, std::memory_order_relaxed); }
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }

    // Marks when `field` takes a value of other bits, and stores it.
    template <class T>
    static void assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        mark();
    }

    static void animateUntil(float unscaledTime);
    static bool animating(float unscaledTime) { return unscaledTime < animateUntil_; }

    // A component whose look lies in public fields: `hash` adds them to the frame's signature. The
    // component calls unwatch before it goes away.
    using LookHash = uint64_t (*)(const Component&);
    static void watch(const Component* c, LookHash hash);
    static void unwatch(const Component* c);
    // The hash of every watched component's fields (in watch order).
    static uint64_t signature();

    // Folds bytes into a running hash (FNV-1a).
    template <class T>
    static uint64_t fold(uint64_t h, const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    static constexpr uint64_t kSeed = 1469598103934665603ull;
    // The hash of a look's fields, folded in the order given.
    template <class... T>
    static uint64_t look(const T&... v) {
        uint64_t h = kSeed;
        ((h = fold(h, v)), ...);
        return h;
    }

private:
    static inline std::atomic<uint64_t> count_{0};
    static inline float animateUntil_ = -1.0f;
};

// Lets work that runs every frame but reads only what Redraw sees be left out while nothing changed: what
// moves the count on (rectangles, activation, parenting, components, texts, sprites), the watched fields
// (the signature) and the caller's own fields (`key`). A run that moved nothing and says it is at rest
// reached a fixed point: until one of those moves, another run would do nothing either. A run that moved
// something is done again.
class RedrawStamp {
public:
    // Runs `run` (which returns whether it is at rest) unless nothing changed since a run at rest.
    template <class F>
    void refresh(uint64_t key, uint64_t signature, F&& run) {
        if (rest_ && key_ == key && count_ == Redraw::count() && signature_ == signature) return;
        const uint64_t before = Redraw::count();
        const bool atRest = run();
        key_ = key;
        count_ = Redraw::count();
        signature_ = signature;
        rest_ = atRest && count_ == before;
    }
    // The next refresh runs.
    void reset() { rest_ = false; }

private:
    uint64_t key_ = 0, count_ = 0, signature_ = 0;
    bool rest_ = false;
};

}  // namespace eng
