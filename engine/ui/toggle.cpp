/*
 * Keeps an on/off value and fades a graphic to match it. Clicks and code both go through Set,
 * which stores the value, starts the fade and then notifies.
 */
#include "engine/ui/toggle.h"

#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

namespace eng {

void Toggle::Set(bool v, bool notify) {
    // Setting the current value again starts no fade and raises no event.
    if (isOn_ == v) return;
    isOn_ = v;
    showGraphic(false);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::showGraphic(bool instant) {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left || !IsActive() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Jumps to the stored state without a fade.
    showGraphic(true);
}

// isOn is written through the silent setter, so setting the property calls no listeners.
void Toggle::registerType() {
    ComponentRegistry::add<Toggle>("Toggle")
        .inherit<Selectable>()
        .field("graphic", &Toggle::graphic)
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .property("onValueChangedTargets", &Toggle::onValueChangedTargets, &Toggle::setOnValueChangedTargets)
        .property("onValueChangedMethods", &Toggle::onValueChangedMethods, &Toggle::setOnValueChangedMethods);
}

}  // namespace eng
