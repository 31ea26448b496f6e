#pragma once
// What the window runner does with the pointer: where the frame sits in the window (scaled to fit,
// centred, bars beside or above it when the aspects differ) and which frame pixel a window point hits,
// and the mouse wheel turned into a two-finger pinch around the pointer.
#include <optional>

#include "engine/core/math.h"

namespace app {

struct Viewport {
    int windowW = 0, windowH = 0;      // window coordinates, as mouse events give them
    int drawableW = 0, drawableH = 0;  // output pixels (larger than the window on a high-density display)
    int frameW = 0, frameH = 0;        // the game's frame

    // The frame's rectangle in output pixels (x, y from the top left).
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Rect frameRect() const;
    // The screen point (frame pixels, y up from the bottom) under the centre of window pixel (x, y), or
    // nothing on a bar or outside the window.
    std::optional<eng::Vec2> toScreen(float x, float y) const;
    // As toScreen, but a point on a bar goes to the nearest edge of the frame (a drag that leaves it).
    eng::Vec2 toScreenClamped(float x, float y) const;
    // Window distances to frame pixels.
    float scale() const;
};

// Wheel notches as a pinch of fingers 0 and 1 about a centre: the fingers go down, open past the drag
// threshold so that the board takes the gesture, then every notch moves them `stepPixels` apart (or
// together); a short pause lifts them. Drive it once a frame before the game's step.
class WheelPinch {
public:
    static constexpr int kIdleFrames = 8;

    // The spread change of one notch: 3% of the screen's diagonal, so that a notch zooms alike on any screen.
    static float stepPixels(int screenW, int screenH);

    // Notches of this frame, positive away from the user (zoom in).
    void wheel(eng::Vec2 centre, float notches);
    // Injects this frame's finger movement. `dragThreshold` in pixels, the screen size for the step.
    void frame(int dragThreshold, int screenW, int screenH);
    // Lifts the fingers now and forgets notches not yet made (a press takes over).
    void end();
    // Fingers down or notches still to make.
    bool active() const { return state_ != State::Idle || pending_ != 0.0f; }
    float distance() const { return distance_; }

private:
    void lift();

    enum class State { Idle, Down, Open };
    State state_ = State::Idle;
    eng::Vec2 centre_;
    float distance_ = 0.0f;
    float pending_ = 0.0f;
    int idle_ = 0;
};

}  // namespace app
