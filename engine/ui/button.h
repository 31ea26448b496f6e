#pragma once
// A button: onClick runs on a left click while the button is active and interactable.
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Selectable, public ui::IPointerClickHandler {
public:
    UiEvent<> onClick;

    // What a click does (also callable by scripts).
    void Press();
    void OnPointerClick(ui::PointerEventData& e) override;

    std::vector<Ref<GameObject>> onClickTargets() const { return onClick.targets(); }
    void setOnClickTargets(std::vector<Ref<GameObject>> t) { onClick.setTargets(std::move(t)); }
    std::vector<std::string> onClickMethods() const { return onClick.methods(); }
    void setOnClickMethods(std::vector<std::string> m) { onClick.setMethods(std::move(m)); }

    static void registerType();
};

}  // namespace eng
