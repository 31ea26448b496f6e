#pragma once
// A camera component: what part of the world is drawn, how, and into which target.
//
// Conventions: the camera looks along its transform's forward (+z) with up +y (left-handed world); view
// space is right-handed with -z forward (scale of the camera's transform is ignored). Screen points are
// pixels of the target (the screen, or the target texture) from its bottom-left corner; screen and world
// points carry z = distance in front of the camera along its forward axis, in world units. Viewport
// points are normalised within the camera's viewport rect. Depth buffer values are 0 at near, 1 at far.
//
// Cameras render in ascending depth (ties: the order they were enabled), each into its target: clear by
// clear flags, opaque meshes with depth, then sprites and transparent meshes back to front by sorting
// order, then the layer passes registered for cameras, then OnPostRender of every enabled component on
// the camera's object (immediate-mode drawing, eng::GL).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"

namespace eng {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // First enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;  // layers drawn: bit n for layer n
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Rect rect{0, 0, 1, 1};  // normalised viewport

    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> rt) { targetTexture_ = std::move(rt); }

    // Size of the target (the target texture, else the screen) and the viewport in its pixels.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    // projection * worldToCamera: world to clip space.
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the point (orthographic: along forward).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // Renders this camera once, now, into its target (captures, thumbnails). Works on a disabled camera.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

    static void registerType();

private:
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace eng
