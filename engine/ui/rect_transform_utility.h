#pragma once
// Conversions between screen pixels and UI rectangles. Screen-space canvases lie in pixel space, so a
// UI object's world point is its screen point; the camera arguments exist for callers that pass the
// event camera and are not needed for that. A rectangle that is turned out of the screen plane is hit
// where the line of sight (along z) meets its plane.
#include "engine/core/math.h"

namespace eng {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, Camera* camera = nullptr);
    // False (and `local` untouched) when the rectangle's plane is edge-on to the screen or rect is null.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Camera* camera,
                                                   Vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Camera* camera,
                                                   Vec3& world);
    // Without a camera the world point is taken as a pixel position; with one, the camera projects it.
    static Vec2 WorldToScreenPoint(Camera* camera, Vec3 world);
    // The screen rectangle (axis-aligned bounds of the world corners).
    static Rect screenRect(const RectTransform* rect);
};

}  // namespace eng
