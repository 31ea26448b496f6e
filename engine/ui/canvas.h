#pragma once
// A canvas: the root of a tree of UI graphics drawn in screen space.
//
// Rules:
// - Screen space overlay: the canvas covers the screen and draws in the render pipeline's overlay pass,
//   over every camera. Screen space camera: it covers `worldCamera`'s viewport and draws into that
//   camera's target right after the camera rendered (without a camera it behaves as an overlay).
// - The world space of a screen-space canvas is the target's pixel space (x right, y up from the
//   bottom-left): a root canvas drives its RectTransform to the target's size divided by the scale
//   factor, centred on the target, scaled by the scale factor (from a CanvasScaler on the same object,
//   else `scaleFactor`).
// - Canvases draw in ascending sortingOrder (ties: the order they were enabled); camera canvases draw
//   with their camera, so every overlay canvas lies over every camera canvas. A nested canvas draws
//   within its parent canvas in sibling order, unless overrideSorting is set: then it draws as a canvas
//   of its own at its own sortingOrder (with the same camera as its root).
// - Graphics draw in hierarchy order (depth first, siblings in order); pointer raycasts take the reverse
//   of that order. A root canvas takes pointer input only with an enabled GraphicRaycaster on its
//   object; it covers the nested canvases below it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/redraw.h"

namespace eng {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;  // kept for documents; screen-space canvases lie in pixel space
    float referencePixelsPerUnit = 100.0f;

    // From an enabled CanvasScaler on this object, else the value set here (1 by default).
    float scaleFactor() const;
    void setScaleFactor(float s) { Redraw::assign(scaleFactor_, s); }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera this canvas draws with and converts pointer positions with; null for an overlay.
    Camera* eventCamera() const;
    // The target rectangle in pixels: the screen, or the camera's viewport.
    Rect pixelRect() const;
    // Sorting order in force: a nested canvas without overrideSorting sorts with its root.
    int renderOrder() const;
    // Increases each time a canvas is enabled; breaks sorting ties.
    uint64_t enableStamp() const { return enableStamp_; }

    struct DrivenLayout {
        Vec2 size;
        Vec3 localPosition;
        float scale = 1.0f;
    };
    // What a root screen-space canvas sets on its own RectTransform (also refreshes its scale).
    DrivenLayout drivenLayout(const RectTransform* rt);

    // Enabled canvases on active objects, in the order they were enabled.
    static std::vector<Canvas*> allCanvases();
    // Applies layout groups and size fitters of every canvas now.
    static void ForceUpdateCanvases();
    // The same, left out while nothing layout depends on changed since it last moved nothing (RedrawStamp):
    // the frame's own passes (events, drawing) call this one.
    static void UpdateCanvases();

    // Gives the object a RectTransform when it has a plain one.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void registerType();

private:
    float scaleFactor_ = 1.0f;
    uint64_t enableStamp_ = 0;
};

}  // namespace eng
