#pragma once
// The pointer-event listener of one UI object: one handler per event kind, each called with the object
// (and, for the drag kinds, the pointer record). Being an event trigger, it takes every pointer and
// selection event of its object, so kinds it has no handler for stop here instead of bubbling to an
// ancestor (a drag on a listened cell does not reach the scroll view above it).
// Attach handlers through Extension::AttachUGUIOnClick and its siblings.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/event_trigger.h"

class EventTriggerListener : public eng::ui::EventTrigger {
public:
    using VoidDelegate = std::function<void(eng::GameObject* go)>;
    using VoidDragDelegate = std::function<void(eng::GameObject* go, eng::ui::PointerEventData& eventData)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;
    VoidDragDelegate onDrag;
    VoidDragDelegate onBeginDrag;
    VoidDragDelegate onEndDrag;

    // The object's listener, added when it has none (so an object has at most one); null for null.
    static EventTriggerListener* Get(eng::GameObject* go);

    void OnPointerEnter(eng::ui::PointerEventData& eventData) override;
    void OnPointerExit(eng::ui::PointerEventData& eventData) override;
    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerUp(eng::ui::PointerEventData& eventData) override;
    void OnPointerClick(eng::ui::PointerEventData& eventData) override;
    void OnBeginDrag(eng::ui::PointerEventData& eventData) override;
    void OnDrag(eng::ui::PointerEventData& eventData) override;
    void OnEndDrag(eng::ui::PointerEventData& eventData) override;
    void OnUpdateSelected(eng::ui::BaseEventData& eventData) override;
    void OnSelect(eng::ui::BaseEventData& eventData) override;
    // Initialise-potential-drag, drop, scroll and deselect keep the trigger's own behaviour.

    static void registerType();

private:
    void Call(const VoidDelegate& handler);
    void Call(const VoidDragDelegate& handler, eng::ui::PointerEventData& eventData);
};
