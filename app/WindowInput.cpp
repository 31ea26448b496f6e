/*
 * Maps window points to frame pixels and turns wheel notches into an injected two-finger pinch.
 * The viewport functions all start from frameRect(), which fits the frame into the output, then go
 * from window units to output pixels to frame pixels, flipping y last. The wheel part is a small
 * state machine: wheel() gathers notches, and frame() spends them over successive calls as begin,
 * widen, move and lift. It needs one call a frame, because each call makes at most one pinch step.
 */
#include "app/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace app {

Viewport::Rect Viewport::frameRect() const {
    if (frameW <= 0 || frameH <= 0 || drawableW <= 0 || drawableH <= 0) return {};
    // Integer arithmetic keeps the rectangle exact when the frame fills the window.
    Rect r;
    // Compares the aspects by cross-multiplying, in 64 bits so that the products cannot overflow.
    // A 540 x 960 frame in a 1000 x 1000 output is limited by height: it becomes 562 x 1000 with x
    // at 219.
    if (static_cast<long long>(drawableW) * frameH <= static_cast<long long>(drawableH) * frameW) {
        r.w = drawableW;
        r.h = static_cast<int>(static_cast<long long>(frameH) * drawableW / frameW);
    } else {
        r.h = drawableH;
        r.w = static_cast<int>(static_cast<long long>(frameW) * drawableH / frameH);
    }
    r.x = (drawableW - r.w) / 2;
    r.y = (drawableH - r.h) / 2;
    return r;
}

float Viewport::scale() const {
    Rect r = frameRect();
    if (r.w <= 0 || windowW <= 0) return 1.0f;
    // Window units to output pixels, then output pixels to frame pixels.
    return static_cast<float>(drawableW) / static_cast<float>(windowW) * static_cast<float>(frameW) /
           static_cast<float>(r.w);
}

namespace {

// Window point to output pixels relative to the frame's corner.
eng::Vec2 toFrameRect(const Viewport& v, const Viewport::Rect& r, float x, float y) {
    // The added half aims at the middle of the window pixel instead of its corner.
    return {(x + 0.5f) * static_cast<float>(v.drawableW) / static_cast<float>(v.windowW) - static_cast<float>(r.x),
            (y + 0.5f) * static_cast<float>(v.drawableH) / static_cast<float>(v.windowH) - static_cast<float>(r.y)};
}

eng::Vec2 frameRectToScreen(const Viewport& v, const Viewport::Rect& r, eng::Vec2 d) {
    return {d.x * static_cast<float>(v.frameW) / static_cast<float>(r.w),
            static_cast<float>(v.frameH) - d.y * static_cast<float>(v.frameH) / static_cast<float>(r.h)};
}

}  // namespace

std::optional<eng::Vec2> Viewport::toScreen(float x, float y) const {
    Rect r = frameRect();
    if (r.w <= 0 || windowW <= 0 || windowH <= 0) return std::nullopt;
    eng::Vec2 d = toFrameRect(*this, r, x, y);
    // The right and bottom edges are exclusive, so a point exactly on them already belongs to the
    // bar.
    if (d.x < 0.0f || d.y < 0.0f || d.x >= static_cast<float>(r.w) || d.y >= static_cast<float>(r.h)) return std::nullopt;
    return frameRectToScreen(*this, r, d);
}

eng::Vec2 Viewport::toScreenClamped(float x, float y) const {
    Rect r = frameRect();
    if (r.w <= 0 || windowW <= 0 || windowH <= 0) return {};
    eng::Vec2 d = toFrameRect(*this, r, x, y);
    // Stopping half a pixel short of the far edge keeps the clamped point within the rectangle's
    // last pixel.
    d.x = std::clamp(d.x, 0.0f, static_cast<float>(r.w) - 0.5f);
    d.y = std::clamp(d.y, 0.0f, static_cast<float>(r.h) - 0.5f);
    return frameRectToScreen(*this, r, d);
}

float WheelPinch::stepPixels(int screenW, int screenH) {
    return 0.03f * std::sqrt(static_cast<float>(screenW) * screenW + static_cast<float>(screenH) * screenH);
}

void WheelPinch::wheel(eng::Vec2 centre, float notches) {
    if (notches == 0.0f) return;
    // The centre is fixed once a gesture has begun; later notches add to it even if the pointer
    // has moved.
    if (state_ == State::Idle) centre_ = centre;
    pending_ += notches;
}

void WheelPinch::end() {
    pending_ = 0.0f;
    lift();
}

void WheelPinch::lift() {
    // Ending is skipped when no fingers are down, so each pinchEnd here answers a pinchBegin.
    if (state_ == State::Idle) return;
    eng::Input::pinchEnd();
    state_ = State::Idle;
}

void WheelPinch::frame(int dragThreshold, int screenW, int screenH) {
    const float diagonal = stepPixels(screenW, screenH) / 0.03f;
    const float step = stepPixels(screenW, screenH);
    // The narrowest spread allowed, in pixels: 48 for a drag threshold of 10.
    const float closest = 4.0f * static_cast<float>(dragThreshold) + 8.0f;
    switch (state_) {
        case State::Idle:
            if (pending_ == 0.0f) return;
            // Closing fingers start wider, so that one gesture holds several notches.
            distance_ = std::max(closest, (pending_ > 0.0f ? 0.12f : 0.3f) * diagonal);
            eng::Input::pinchBegin(centre_, distance_);
            state_ = State::Down;
            return;
        case State::Down:
            // Past the drag threshold with either finger; the board measures the spread from here.
            distance_ += 2.0f * static_cast<float>(dragThreshold) + 2.0f;
            eng::Input::pinchMove(centre_, distance_);
            state_ = State::Open;
            idle_ = 0;
            return;
        case State::Open: {
            if (pending_ == 0.0f) {
                if (++idle_ >= kIdleFrames) lift();
                return;
            }
            // Notches that would close the fingers too far wait for a fresh gesture.
            float notches = pending_;
            // Takes as many whole closing notches as fit. With a spread of 200, a step of 66, a
            // limit of 48 and three notches pending, two are made (down to 68). The third does not
            // fit on the next frame, so the fingers lift and it opens a new, wider gesture.
            if (distance_ + notches * step < closest) notches = -std::floor((distance_ - closest) / step);
            if (notches == 0.0f) {
                lift();  // the rest start a fresh gesture
                return;
            }
            distance_ += notches * step;
            pending_ -= notches;
            idle_ = 0;
            eng::Input::pinchMove(centre_, distance_);
            return;
        }
    }
}

}  // namespace app
