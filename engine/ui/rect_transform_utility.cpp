/*
 * Carries screen points onto a rectangle's plane and world points back to the screen. The
 * containment test asks for the local point, which in turn asks for the world point, so a null or
 * edge-on rectangle makes all three fail. Only WorldToScreenPoint uses its camera.
 */
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace eng {
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 sp, Camera*,
                                                              Vec3& world) {
    if (!rect) return false;
    Mat4 m = rect->localToWorldMatrix();
    Vec3 origin = m.MultiplyPoint3x4({0, 0, 0});
    // The normal comes from the rectangle's two axes. For a plane through the origin with normal
    // (1, 0, 1), the screen point (5, 0) meets it at z = -5.
    Vec3 n = Vec3::Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0}));
    // Keeps the division by n.z below from blowing up. The limit grows with long normals, and a
    // rectangle scaled to zero has n = 0 and fails here as well.
    if (std::fabs(n.z) < 1e-6f * std::max(1.0f, n.magnitude())) return false;
    // The line (sp.x, sp.y, t) meets the plane dot(p - origin, n) = 0.
    float t = origin.z + ((origin.x - sp.x) * n.x + (origin.y - sp.y) * n.y) / n.z;
    world = {sp.x, sp.y, t};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 sp, Camera* camera,
                                                              Vec2& local) {
    Vec3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, camera, w)) return false;
    local = rect->InverseTransformPoint(w).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 sp, Camera* camera) {
    if (!rect) return false;
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, sp, camera, local)) return false;
    Rect r = rect->rect();
    // Inclusive edges, with a tolerance for the round trip through the inverse matrix.
    const float eps = 1e-3f;
    return local.x >= r.xMin() - eps && local.x <= r.xMax() + eps && local.y >= r.yMin() - eps &&
           local.y <= r.yMax() + eps;
}

Vec2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vec3 world) {
    if (!camera) return world.xy();
    return camera->WorldToScreenPoint(world).xy();
}

Rect RectTransformUtility::screenRect(const RectTransform* rect) {
    if (!rect) return {};
    auto c = rect->worldCorners();
    // A turned rectangle's first corner need not be its lowest or leftmost, so all four are
    // compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace eng
