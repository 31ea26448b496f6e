/*
 * Each handler passes its event data to run with the matching EventTriggerType, and run calls the
 * entries of triggers that carry that kind, in list order. An override in a subclass replaces this
 * forwarding, so entries of that kind then run only if the override calls the base handler or run
 * itself.
 */
#pragma once
// A component that takes every pointer and selection event of its object and runs the callbacks
// listed for that kind. Being a handler of every kind, it also takes drags and scrolls away from the
// objects above it. Subclasses override the handlers (all virtual) to do their own work.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace eng::ui {

// The values count up from 0 to Deselect at 10, skip 11 and go on at 12, which makes BeginDrag 13
// and EndDrag 14. A kind inserted in the middle would shift the implicit values after it.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    InitializePotentialDrag = 12,
    BeginDrag,
    EndDrag,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    // Several entries may share one eventID, and all of them run. An entry whose callback is empty
    // is skipped.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::function<void(BaseEventData&)> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& e) override { run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { run(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { run(EventTriggerType::UpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { run(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { run(EventTriggerType::Deselect, e); }

    static void registerType();

protected:
    void run(EventTriggerType id, BaseEventData& e) {
        // The loop walks a copy because a callback may add or remove entries, which could
        // invalidate iterators into triggers. Such changes count from the next event on. An
        // exception from a callback leaves the loop, so later entries miss that event.
        auto entries = triggers;
        for (auto& t : entries)
            if (t.eventID == id && t.callback) t.callback(e);
    }
};

}  // namespace eng::ui
