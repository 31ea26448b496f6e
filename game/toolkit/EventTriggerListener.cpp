/*
 * Hands the pointer and selection events of one UI object to callbacks stored on its listener. The
 * event overrides pass the matching handler to Call, which runs it with the listener's object and,
 * for the three drag kinds, the event record. The other kinds drop their record, so those handlers
 * learn the object and nothing more.
 */
#include "game/toolkit/EventTriggerListener.h"

EventTriggerListener* EventTriggerListener::Get(eng::GameObject* go) {
    if (!go) return nullptr;
    if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
    return go->AddComponent<EventTriggerListener>();
}

// A copy runs, so a handler may replace itself (or destroy its object) while it runs.
void EventTriggerListener::Call(const VoidDelegate& handler) {
    // Calling an empty std::function throws, so an event kind without a handler ends here.
    if (!handler) return;
    VoidDelegate h = handler;
    h(gameObject());
}

// The record goes through by reference, so whatever a drag handler changes in it is seen by the
// caller of the event method.
void EventTriggerListener::Call(const VoidDragDelegate& handler, eng::ui::PointerEventData& eventData) {
    if (!handler) return;
    VoidDragDelegate h = handler;
    h(gameObject(), eventData);
}

void EventTriggerListener::OnPointerEnter(eng::ui::PointerEventData&) {
    Call(onEnter);
}
void EventTriggerListener::OnPointerExit(eng::ui::PointerEventData&) {
    Call(onExit);
}
void EventTriggerListener::OnPointerDown(eng::ui::PointerEventData&) {
    Call(onDown);
}
void EventTriggerListener::OnPointerUp(eng::ui::PointerEventData&) {
    Call(onUp);
}
void EventTriggerListener::OnPointerClick(eng::ui::PointerEventData&) {
    Call(onClick);
}
void EventTriggerListener::OnBeginDrag(eng::ui::PointerEventData& eventData) {
    Call(onBeginDrag, eventData);
}
void EventTriggerListener::OnDrag(eng::ui::PointerEventData& eventData) {
    Call(onDrag, eventData);
}
void EventTriggerListener::OnEndDrag(eng::ui::PointerEventData& eventData) {
    Call(onEndDrag, eventData);
}
void EventTriggerListener::OnUpdateSelected(eng::ui::BaseEventData&) {
    Call(onUpdateSelect);
}
void EventTriggerListener::OnSelect(eng::ui::BaseEventData&) {
    Call(onSelect);
}

void EventTriggerListener::registerType() {
    // Handlers are set by code and are not copied by Instantiate.
    eng::ComponentRegistry::add<EventTriggerListener>("EventTriggerListener").inherit<eng::ui::EventTrigger>();
}
