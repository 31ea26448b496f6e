/*
 * Runs one event step at a time: canvases are updated, the selected object is told, then touches
 * and the mouse each go through raycast, press or release, hover and drag. State that must last
 * between steps lives in one PointerEventData per pointer id, while a static list of enabled
 * systems decides which one is current. Handlers can change almost anything, so on() is asked
 * again between calls and objects are read back from their references. Switching off during a step
 * only marks the pointers for cancelling, which happens once the step has unwound.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_batches.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"

namespace eng::ui {
namespace {

// Kept in the order the systems were enabled, so the last entry is the current one.
std::vector<Ref<EventSystem>>& systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

bool inside(const CanvasItem& item, Vec2 sp) {
    // The clip only prunes; the masks' own filters decide exactly.
    const Rect& c = item.clip;
    if (item.clipped && (sp.x < c.xMin() || sp.x > c.xMax() || sp.y < c.yMin() || sp.y > c.yMax())) return false;
    // The point is taken into the graphic's local space, so a rotated or scaled rectangle needs
    // only a plain range test there.
    Mat4 inv = item.localToWorld.inverse();
    Vec3 l = inv.MultiplyPoint3x4({sp.x, sp.y, 0});
    // Allows for rounding in the inverse, so a point exactly on an edge still counts as inside.
    const float eps = 1e-3f;
    return l.x >= item.rect.xMin() - eps && l.x <= item.rect.xMax() + eps && l.y >= item.rect.yMin() - eps &&
           l.y <= item.rect.yMax() + eps;
}

// Returns the nearest object that is both, or an ancestor of both; a or b itself can be the
// answer. Null when either is null or they share no ancestor, and enterExit then walks the whole
// chain.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = systems();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<EventSystem>& e) { return !e; }), list.end());
    return list.empty() ? nullptr : list.back().get();
}

// Batches and items come in drawing order, so both loops run backwards to put the top-most hit
// first. Layout is not applied here: process() has done that for its own raycasts, and a call from
// elsewhere sees the layout as it stands.
std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 sp) {
    std::vector<RaycastResult> out;
    std::vector<CanvasBatch> batches = CanvasBatches::collect(false);
    for (size_t b = batches.size(); b-- > 0;) {
        const CanvasBatch& batch = batches[b];
        if (!batch.raycastable) continue;
        for (size_t i = batch.items.size(); i-- > 0;) {
            const CanvasItem& item = batch.items[i];
            Graphic* g = item.graphic;
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (!inside(item, sp)) continue;
            if (!g->Raycast(sp, batch.camera)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.eventCamera = batch.camera;
            r.sortingOrder = batch.sortingOrder;
            // The item's place in drawing order within its batch, so larger means drawn later;
            // index is instead the place in this result list, with 0 on top.
            r.depth = static_cast<int>(i);
            r.index = static_cast<int>(out.size());
            r.screenPosition = sp;
            r.worldPosition = {sp.x, sp.y, item.localToWorld.MultiplyPoint3x4({0, 0, 0}).z};
            out.push_back(std::move(r));
        }
    }
    return out;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    BaseEventData data;
    // The old object hears of it before selected_ changes, and the new one after, so each handler
    // finds itself as the current selection. A null go only deselects.
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // Uses find, because indexing the map would create an entry for an unknown id and make it look
    // like a tracked pointer.
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second->pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.get();
}

// Finds or creates the state for an id. created tells the caller to seed the position, so that the
// first delta is zero rather than a jump from the origin. The returned copy keeps the data alive
// while handlers run, even if the map entry goes.
std::shared_ptr<PointerEventData> EventSystem::pointer(int id, bool& created) {
    auto& slot = pointers_[id];
    created = !slot;
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = id;
    }
    return slot;
}

void EventSystem::raycastInto(PointerEventData& d) {
    std::vector<RaycastResult> hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// cancelPending_ counts as off, so no more pointer events go out between a switch-off inside a
// handler and the cancelling at the end of process().
bool EventSystem::on() const {
    return !cancelPending_ && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void EventSystem::process() {
    // processing_ also turns away a nested call from a handler, which would otherwise handle the
    // same input twice.
    if (!isActiveAndEnabled() || processing_) return;
    processing_ = true;
    // Must come before the raycasts, which collect the canvases without applying layout.
    Canvas::UpdateCanvases();
    if (GameObject* sel = selected_.get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel,
                                                       [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
    if (on()) processTouches();
    if (on() && !Input::touchEmulation() && Input::mousePresent()) processMouse();
    processing_ = false;
    // Runs after processing_ is cleared and the loops over pointers_ are done, since it empties
    // that map.
    if (cancelPending_) cancelPointers();
}

void EventSystem::processTouches() {
    std::set<int> seen;
    for (const Touch& t : Input::touches()) {
        if (!on()) return;
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        seen.insert(t.fingerId);
        // A touch takes part from the step it began in.
        if (!pressed && !pointers_.count(t.fingerId)) continue;
        bool created = false;
        std::shared_ptr<PointerEventData> keep = pointer(t.fingerId, created);
        PointerEventData& d = *keep;
        d.Reset();
        if (created) {
            d.position = t.position;
            // A finger's state is erased at its release, so a new touch takes the last press, time
            // and count from here. Without them a second tap would always count as 1.
            if (auto it = lastTaps_.find(t.fingerId); it != lastTaps_.end()) {
                d.setLastPress(it->second.press.get());
                d.clickTime = it->second.time;
                d.clickCount = it->second.count;
            }
        }
        // Needs the previous position, so it comes before the line that overwrites it.
        d.delta = pressed ? Vec2{} : t.position - d.position;
        d.position = t.position;
        d.button = InputButton::Left;
        d.scrollDelta = {};
        raycastInto(d);
        processPress(d, pressed, released, true);
        if (!on()) return;
        // A released touch skips move and drag: processPress has already sent its exits, and a
        // move would enter the target again.
        if (!released) {
            processMove(d);
            if (!on()) return;
            processDrag(d);
        } else {
            lastTaps_[t.fingerId] = {d.lastPress(), d.clickTime, d.clickCount};
            pointers_.erase(t.fingerId);
        }
    }
    // Touch pointers whose touch vanished without an end (input reset) are let go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Mouse pointers have negative ids and are not in seen, so they must be spared here.
        if (it->first >= 0 && !seen.count(it->first))
            it = pointers_.erase(it);
        else
            ++it;
    }
}

// One raycast serves all three buttons. The left pointer also carries the hover moves and the
// wheel, so these happen once per step and not once per button.
void EventSystem::processMouse() {
    Vec2 pos = Input::mousePosition().xy();
    bool created = false;
    std::shared_ptr<PointerEventData> left = pointer(-1, created);
    left->Reset();
    if (created) left->position = pos;
    left->delta = pos - left->position;
    left->position = pos;
    left->scrollDelta = Input::mouseScrollDelta();
    left->button = InputButton::Left;
    raycastInto(*left);
    // Copied before any handler runs, so the other buttons start from the same hit even if a
    // handler alters the left pointer's data.
    RaycastResult hit = left->pointerCurrentRaycast;

    processPress(*left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    if (!on()) return;
    processMove(*left);
    if (!on()) return;
    processDrag(*left);
    for (int b = 1; b <= 2 && on(); ++b) {
        bool made = false;
        // Button 1 becomes id -2 and button 2 becomes id -3, next to -1 for the left. The created
        // flag isn't needed, as position and delta are both set outright.
        std::shared_ptr<PointerEventData> d = pointer(-1 - b, made);
        d->Reset();
        d->position = pos;
        d->delta = left->delta;
        d->scrollDelta = {};
        d->button = static_cast<InputButton>(b);
        d->pointerCurrentRaycast = hit;
        processPress(*d, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
        if (!on()) return;
        processDrag(*d);
    }
    if (on() && left->IsScrolling()) {
        GameObject* handler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left->pointerCurrentRaycast.gameObject.get());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(*left); });
    }
}

// Pressing inside the selected object keeps the selection; pressing elsewhere, or on nothing
// selectable, clears it. Selecting the new object is left to its handlers.
void EventSystem::deselectIfChanged(GameObject* over) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

// Handles a press, a release, or both in one step, press first, so a click shorter than a frame
// still works. An early return after a switch-off can leave dragging and pointerDrag set;
// cancelPointers uses them to send the end-drag.
void EventSystem::processPress(PointerEventData& d, bool pressed, bool released, bool touch) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        // Comes before the down event, so that a down handler which selects its own object isn't
        // undone.
        deselectIfChanged(over);
        if (!on()) return;
        if (d.pointerEnter.get() != over) {
            enterExit(d, over);
            if (!on()) return;
            d.pointerEnter = over;
        }
        // A down handler may destroy the object, so the raw pointer is read back through a checked
        // reference and becomes null in that case.
        Ref<GameObject> overRef(over);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        if (!on()) return;
        over = overRef.get();
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // Unscaled time keeps double clicks working while game time is paused or slowed.
        float now = Time::unscaledTime;
        if (newPressed && newPressed == d.lastPress()) {
            // Measured from the previous press, not the first: presses of one object at 1.0, 1.2
            // and 1.6 s count 1, 2 and 1, because the last gap of 0.4 s is too long.
            d.clickCount = now - d.clickTime < kDoubleClickSeconds ? d.clickCount + 1 : 1;
        } else {
            d.clickCount = 1;
        }
        d.setPointerPress(newPressed);
        d.rawPointerPress = over;
        d.clickTime = now;
        d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        if (!on()) return;
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (!on()) return;
        // Read again because the up handler may have destroyed the target.
        over = d.pointerCurrentRaycast.gameObject.get();
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // Click and drop exclude each other. A press that a drag took over has eligibleForClick
        // cleared, so it ends in a drop.
        if (d.pointerPress() && d.pointerPress() == clickHandler && d.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress(),
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        } else if (d.pointerDrag.get() && d.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
        }
        if (!on()) return;
        d.eligibleForClick = false;
        d.setPointerPress(nullptr);
        d.rawPointerPress = nullptr;
        // The press is already cleared here, but dragging and pointerDrag stay set until the
        // handler returns, so OnEndDrag can still read them.
        if (d.pointerDrag.get() && d.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.dragging = false;
        d.pointerDrag = nullptr;
        if (!on()) return;
        if (touch) {
            enterExit(d, nullptr);
        } else {
            GameObject* now = d.pointerCurrentRaycast.gameObject.get();
            // If the target is unchanged the hover list is left alone; otherwise everything is
            // exited first and the new chain entered from scratch.
            if (now != d.pointerEnter.get()) {
                enterExit(d, nullptr);
                if (!on()) return;
                enterExit(d, now);
            }
        }
    }
}

void EventSystem::processMove(PointerEventData& d) {
    enterExit(d, d.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::processDrag(PointerEventData& d) {
    // A pointer resting in place sends no drag events, even in the middle of a drag.
    if (!d.IsPointerMoving() || !d.pointerDrag.get()) return;
    if (!d.dragging) {
        float t = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and just starts the drag.
        if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(),
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            if (!on()) return;
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // With a button inside a draggable list, the list takes the drag, so the button gets its up
    // now and its click is dropped.
    if (d.pointerPress() != d.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (!on()) return;
        d.eligibleForClick = false;
        d.setPointerPress(nullptr);
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Brings the hover state from pointerEnter to target. Going from A to B under one panel exits A
// and enters B, while the panel, their common ancestor, hears nothing. hovered records what has
// been entered, so that exits can still be sent when pointerEnter has been destroyed.
void EventSystem::enterExit(PointerEventData& d, GameObject* target) {
    // Objects destroyed meanwhile drop out of the hover list.
    d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(), [](const Ref<GameObject>& g) { return !g; }),
                    d.hovered.end());
    if (!target || !d.pointerEnter.get()) {
        // The list is moved aside and emptied first, because handlers run while it is being
        // walked.
        std::vector<Ref<GameObject>> left = d.hovered;
        d.hovered.clear();
        for (auto& h : left) {
            if (!on()) return;
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
        if (!target) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter.get() == target) return;
    GameObject* root = commonRoot(d.pointerEnter.get(), target);
    if (GameObject* old = d.pointerEnter.get()) {
        // The chain is gathered before any handler runs, so reparenting by a handler can't change
        // who gets the exit.
        std::vector<Ref<GameObject>> chain;
        for (GameObject* o = old; o && o != root; o = o->parent())
            chain.emplace_back(o);
        for (auto& o : chain) {
            if (!on()) return;
            if (!o) continue;
            ExecuteEvents::Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            // Compares raw addresses, since the exit handler may have destroyed the object and a
            // checked reference would then no longer match it.
            GameObject* raw = o.unchecked();
            d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(),
                                           [raw](const Ref<GameObject>& g) { return g.unchecked() == raw; }),
                            d.hovered.end());
        }
    }
    // Set before the enter events, so handlers already see the new target.
    d.pointerEnter = target;
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = target; o && o != root; o = o->parent())
        chain.emplace_back(o);
    for (auto& o : chain) {
        if (!on()) return;
        if (!o) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(o.get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.push_back(o);
    }
}

// Ends drags and hovers without asking on(), since the system is off by now and these last events
// are still owed. The map is emptied before the first handler, so pointer queries made from one
// find nothing.
void EventSystem::cancelPointers() {
    cancelPending_ = false;
    auto pointers = std::move(pointers_);
    // A moved-from map has no guaranteed content, so it is cleared explicitly.
    pointers_.clear();
    for (auto& entry : pointers) {
        auto& d = entry.second;  // a plain reference: lambdas of older compilers cannot capture a binding
        if (d->dragging && d->pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(d->pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(*d); });
        d->dragging = false;
        std::vector<Ref<GameObject>> hovered = d->hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(*d); });
    }
}

void EventSystem::OnEnable() {
    auto& list = systems();
    // Removes an older entry for this system too, so enabling it again moves it to the end and
    // makes it current.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<EventSystem>& e) { return !e || e.unchecked() == this; }),
               list.end());
    list.emplace_back(this);
    cancelPending_ = false;
}

void EventSystem::OnDisable() {
    // During a step the callers up the stack still use pointers_, so the cancelling waits for
    // process() to finish.
    if (processing_)
        cancelPending_ = true;
    else
        cancelPointers();
}

// Drops the entry at once, together with any dead ones, so current() falls back to the system
// enabled before it.
void EventSystem::OnDestroy() {
    auto& list = systems();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<EventSystem>& e) { return !e || e.unchecked() == this; }),
               list.end());
}

void EventSystem::registerType() {
    ComponentRegistry::add<EventSystem>("EventSystem").field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace eng::ui
