#pragma once
// Event records handed to the UI event handlers (see event_system.h for when each is sent).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Camera;
class Graphic;

namespace ui {

class EventSystem;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
    void Reset() { used = false; }
};

// One hit of a pointer raycast: the graphic's object, the canvas's sorting and the draw position.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Camera> eventCamera;  // null for overlay canvases
    int sortingOrder = 0;     // of the canvas batch the graphic draws in
    int depth = 0;            // draw position within that batch
    int index = 0;            // position in the whole result list, top-most first
    Vec2 screenPosition;
    Vec3 worldPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;  // touches: the finger id; mouse: -1 left, -2 right, -3 middle
    InputButton button = InputButton::Left;
    Vec2 position;  // screen pixels, y up
    Vec2 delta;     // since the last event step
    Vec2 pressPosition;
    Vec2 scrollDelta;

    Ref<GameObject> pointerEnter;     // the object the pointer is over (top-most hit)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the object receiving this press's drag events
    std::vector<Ref<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0.0f;

    // The object that took the down (or, without a down handler, the click handler under the press).
    GameObject* pointerPress() const { return pointerPress_.get(); }
    // The previous pointerPress; remembered whenever pointerPress changes.
    GameObject* lastPress() const { return lastPress_.get(); }
    void setPointerPress(GameObject* go) {
        if (pointerPress_.get() == go) return;
        lastPress_ = pointerPress_;
        pointerPress_ = go;
    }
    // The event system carries a finger's last press over to its next touch (double taps).
    void setLastPress(GameObject* go) { lastPress_ = go; }

    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    Ref<GameObject> pointerPress_;
    Ref<GameObject> lastPress_;
};

}  // namespace ui
}  // namespace eng
