/*
 * Describes a view of the scene and converts points between world, viewport (0 to 1) and screen
 * (pixels) space. Both directions rest on pixelRect, which fits the camera's rect into its target
 * texture or the screen, and on the aspect ratio taken from it. Enabled cameras sit in one shared
 * list, filled by OnEnable and emptied by OnDisable, which main() and allCameras() search.
 * Matrices are computed anew on each call, so changed fields take effect at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"

namespace eng {

namespace {

// The fields below are set directly; the frame's signature sees them.
uint64_t cameraLook(const Component& c) {
    const auto& cam = static_cast<const Camera&>(c);
    return Redraw::look(cam.orthographic, cam.orthographicSize, cam.fieldOfView, cam.nearClipPlane,
                        cam.farClipPlane, cam.depth, cam.cullingMask, cam.clearFlags, cam.backgroundColor, cam.rect,
                        cam.targetTexture().get());
}

}  // namespace

Camera::Camera() {
    Redraw::watch(this, cameraLook);
}

Camera::~Camera() {
    // Must pair with the watch in the constructor, which registered this object's address.
    Redraw::unwatch(this);
}
namespace {

std::vector<Ref<Camera>>& enabledCameras() {
    static std::vector<Ref<Camera>> list;
    return list;
}

// The z scale of -1 turns view space, which looks down -z, into the transform's forward +z. The
// transform's own scale is left out, so a scaled parent does not distort the view.
Mat4 cameraToWorld(const Camera& c) {
    const Transform* t = c.transform();
    return Mat4::TRS(t ? t->position() : Vec3{}, t ? t->rotation() : Quat{}, {1, 1, -1});
}

}  // namespace

// With several tagged cameras the one enabled earliest wins; disabling and enabling a camera moves
// it to the end of the list.
Camera* Camera::main() {
    for (const Ref<Camera>& r : enabledCameras()) {
        Camera* c = r.get();
        if (c && c->isActiveAndEnabled() && c->gameObject()->tag() == "MainCamera") return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : enabledCameras())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    auto& list = enabledCameras();
    // Dropping an old entry first keeps a camera from being listed twice; references that have
    // died are cleared on the way.
    std::erase_if(list, [this](const Ref<Camera>& r) { return r.unchecked() == this || !r; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(enabledCameras(), [this](const Ref<Camera>& r) { return r.unchecked() == this || !r; });
}

int Camera::targetWidth() const {
    return targetTexture_ ? targetTexture_->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture_ ? targetTexture_->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    const auto c01 = [](float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; };
    // The edges are clamped, not the size. Edges at -0.5 and 0.5 on a target 800 wide become 0 and
    // 0.5, so x is 0 and the width 400. A value that is not finite counts as 0.
    const float x0 = c01(rect.xMin()), x1 = c01(rect.xMax()), y0 = c01(rect.yMin()), y1 = c01(rect.yMax());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport gives 1, which keeps the projection from dividing by zero.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The inverse of a rotation and translation, written out so that the last row stays exactly (0, 0, 0, 1):
    // orthographic drawing relies on w being exactly 1 to take the 2D paths.
    const Transform* t = transform();
    // Normalized because the loop below inverts by transposing, which holds only for a pure
    // rotation.
    const Mat4 r = Mat4::TRS({}, t ? t->rotation().normalized() : Quat{}, {1, 1, 1});
    const Vec3 p = t ? t->position() : Vec3{};
    Mat4 v;
    for (int row = 0; row < 3; ++row) {
        const float flip = row == 2 ? -1.0f : 1.0f;  // view space looks down -z
        for (int col = 0; col < 3; ++col)
            v.at(row, col) = flip * r.at(col, row);
        // The translation is the camera position turned into view axes and negated. Without
        // rotation and with the camera at z = -10, the third row is (0, 0, -1, -10): a world point
        // at z = 0 gets view z -10, which is 10 ahead.
        v.at(row, 3) = -flip * (r.at(0, row) * p.x + r.at(1, row) * p.y + r.at(2, row) * p.z);
    }
    return v;
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // orthographicSize is half the visible height: 5 with an aspect of 2 shows 10 units up and
        // 20 across.
        const float h = orthographicSize, w = orthographicSize * a;
        return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vec4 clip = projectionMatrix() * Vec4{view.x, view.y, view.z, 1.0f};
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    const Rect r = pixelRect();
    // Clip coordinates run from -1 to 1: 0.5 in a viewport 800 wide gives 0.75 * 800 = 600 from
    // its left edge. The returned z is the distance ahead of the camera in world units, negative
    // behind it.
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.width, r.y + (clip.y / w * 0.5f + 0.5f) * r.height, -view.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

// Undoes WorldToViewportPoint without inverting a matrix; viewport.z is the distance ahead. In
// perspective the offset grows with it: at a field of view of 90, t is 1, so the top edge at
// distance 10 lies 10 above the centre. At distance 0 every perspective point falls on the camera
// position.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, d = viewport.z;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
    } else {
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {nx * d * t * aspect(), ny * d * t, -d};
    }
    return cameraToWorld(*this).MultiplyPoint3x4(view);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, and viewport.z is ignored. Orthographic rays all run along
// forward; perspective rays run from the eye through the start point, so nearClipPlane must not be
// 0 for them to have a direction.
Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    const Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform() ? transform()->forward() : Vec3::forward());
    const Vec3 eye = transform() ? transform()->position() : Vec3{};
    return Ray(origin, origin - eye);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    // Drawn outside the frame: whatever shows its target may look different.
    Redraw::mark();
    RenderPipeline::renderCamera(*this);
}

void Camera::registerType() {
    ComponentRegistry::add<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect);
}

}  // namespace eng
