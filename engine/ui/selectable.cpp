/*
 * Turns pointer and selection events into one visual state and tints a graphic to match. The event
 * handlers set or clear flags, then evaluate() derives the state from those flags and the
 * interactability, and starts a colour fade when it differs from the state last shown. Update()
 * repeats that check each frame, which picks up changes that raise no event here, such as a canvas
 * group above blocking interaction. Enabling applies the current state without a fade; disabling
 * clears the flags and the tint.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng {

void Selectable::setInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    evaluate(false);
}

bool Selectable::IsInteractable() const {
    // Nothing is cached here: the groups are asked on every call, so evaluate() works from their
    // current answer.
    return interactable_ && CanvasGroup::groupsAllowInteraction(gameObject());
}

// The order of the tests is the priority. A selected widget under the pointer gives Selected, not
// Highlighted, and a press dragged off the widget stays Pressed because leaving clears
// pointerInside_ alone.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::evaluate(bool instant) {
    SelectionState s = currentSelectionState();
    // Keeps the per-frame call from starting the same fade again; instant gets past it so that
    // enabling applies the colour even for an unchanged state.
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left) return;
    // Only the selection depends on interactability. The press is recorded either way, and
    // Disabled outranks it for as long as the widget is not interactable.
    if (IsInteractable())
        if (auto* es = ui::EventSystem::current()) es->SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    evaluate(false);
}

void Selectable::OnPointerUp(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left) return;
    pointerDown_ = false;
    evaluate(false);
}

void Selectable::OnPointerEnter(ui::PointerEventData&) {
    pointerInside_ = true;
    evaluate(false);
}

void Selectable::OnPointerExit(ui::PointerEventData&) {
    pointerInside_ = false;
    evaluate(false);
}

void Selectable::OnSelect(ui::BaseEventData&) {
    hasSelection_ = true;
    evaluate(false);
}

void Selectable::OnDeselect(ui::BaseEventData&) {
    hasSelection_ = false;
    evaluate(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    evaluate(true);
}

void Selectable::OnDisable() {
    // A press, hover or selection from before the disable must not show when the widget is enabled
    // again.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
    shownOnce_ = false;
}

void Selectable::Update() {
    evaluate(false);
}

void Selectable::registerType() {
    ComponentRegistry::addAbstract<Selectable>("Selectable")
        .property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("transition", &Selectable::transition)
        .field("targetGraphic", &Selectable::targetGraphic)
        .property("normalColor", &Selectable::normalColor, &Selectable::setNormalColor)
        .property("highlightedColor", &Selectable::highlightedColor, &Selectable::setHighlightedColor)
        .property("pressedColor", &Selectable::pressedColor, &Selectable::setPressedColor)
        .property("selectedColor", &Selectable::selectedColor, &Selectable::setSelectedColor)
        .property("disabledColor", &Selectable::disabledColor, &Selectable::setDisabledColor)
        .property("colorMultiplier", &Selectable::colorMultiplier, &Selectable::setColorMultiplier)
        .property("fadeDuration", &Selectable::fadeDuration, &Selectable::setFadeDuration);
}

}  // namespace eng
