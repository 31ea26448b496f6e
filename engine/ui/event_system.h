#pragma once
// The UI event system: turns touches and the mouse into pointer events for UI objects.
//
// Rules:
// - One step per frame in Phase::Events (installUi), run by EventSystem::current() while it is active
//   and enabled. Layout groups apply first, then every pointer is processed in turn: touches in
//   Input order (pointer id = finger id), then, unless Input's touch emulation makes the mouse a touch,
//   the mouse buttons left, right, middle (ids -1, -2, -3).
// - Each pointer is raycast at its position: the graphics of canvases whose root has an enabled
//   GraphicRaycaster, with raycastTarget set, active and enabled, whose rectangle holds the point and
//   that every raycast filter up the hierarchy lets through (canvas groups' blocksRaycasts, masks),
//   top-most first (the reverse of drawing order; see canvas_batches.h). The top-most hit is the target.
// - An event of a kind goes to the nearest object, from the target up, that has an active and enabled
//   component implementing that kind's handler interface, and there to every such component.
// - Press (a touch begins, a mouse button goes down): enter/exit as for a move, then down (bubbling);
//   pointerPress = the object that took the down, or, when none did, the nearest click handler;
//   pointerDrag = the nearest drag handler, which gets initialize-potential-drag at once.
// - Move (every step the pointer is up or down): exit to the objects the pointer left and enter to the
//   ones it reached, each object from the old (new) target up to their common ancestor, exclusive.
// - Drag: when the pointer moved and has a pointerDrag: begin-drag once it is pixelDragThreshold pixels
//   from the press (at once when useDragThreshold was cleared), then drag on every move. When the drag
//   begins on another object than pointerPress, pointerPress gets up and loses the press (no click).
// - Release: up to pointerPress, then click when the release is over the same click handler as
//   pointerPress and the press was not lost (so a click still follows a drag of the pressed object),
//   else drop to the object under the pointer when dragging; then end-drag to pointerDrag when
//   dragging. A touch then gets exit from everything it was over; the mouse re-enters what it is over.
// - Scroll: the mouse wheel goes to the nearest scroll handler under the mouse.
// - clickCount counts presses of the same object less than 0.3 s apart.
// - Multi-touch: every pointer has its own press, drag and hover state.
// - Switching the event system off (setEnabled(false), or deactivating its object) ends each drag in
//   progress with end-drag and sends exit for what each pointer is over, at that moment (after the
//   handler that switched it off returns, when that happens during an event); then no pointer event at
//   all is sent while it is off, and pointers are forgotten. Touches already down when it is switched
//   on again take no part until they are released.
// - EventSystem::current() is the one enabled last that still exists; it stays current while disabled.
// - Handlers may destroy objects, change the hierarchy or switch the event system off: targets are
//   held by checked references and each step is checked before the next.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace eng {

class World;

namespace ui {

class EventSystem : public Component {
public:
    static constexpr float kDoubleClickSeconds = 0.3f;

    int pixelDragThreshold = 10;

    static EventSystem* current();
    // Every raycast hit at a screen position, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether a pointer (by id; -1 the mouse) is over a UI object that takes hits.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer the system tracks, or null.
    const PointerEventData* pointerData(int pointerId) const;

    // One event step (the Phase::Events hook runs it on the current system).
    void process();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void registerType();

private:
    std::shared_ptr<PointerEventData> pointer(int id, bool& created);
    void raycastInto(PointerEventData& d);
    bool on() const;
    void processTouches();
    void processMouse();
    void processPress(PointerEventData& d, bool pressed, bool released, bool touch);
    void processMove(PointerEventData& d);
    void processDrag(PointerEventData& d);
    void enterExit(PointerEventData& d, GameObject* newTarget);
    void deselectIfChanged(GameObject* over);
    void cancelPointers();

    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    // What a finger pressed last, kept after its touch ended so that a quick second tap counts.
    struct LastTap {
        Ref<GameObject> press;
        float time = 0.0f;
        int count = 0;
    };
    std::map<int, LastTap> lastTaps_;
    Ref<GameObject> selected_;
    bool processing_ = false;
    bool cancelPending_ = false;
};

}  // namespace ui
}  // namespace eng
