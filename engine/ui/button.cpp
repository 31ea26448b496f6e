/*
 * Sends left pointer clicks and direct Press calls through one check of the active and
 * interactable state before onClick fires, and registers the click targets and methods as named
 * properties.
 */
#include "engine/ui/button.h"

#include "engine/core/registry.h"

namespace eng {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left) return;
    Press();
}

void Button::registerType() {
    ComponentRegistry::add<Button>("Button")
        .inherit<Selectable>()
        .property("onClickTargets", &Button::onClickTargets, &Button::setOnClickTargets)
        .property("onClickMethods", &Button::onClickMethods, &Button::setOnClickMethods);
}

}  // namespace eng
