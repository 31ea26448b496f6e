#pragma once
// Base of the interactive widgets: interactable state and the colour tint transition.
//
// Interactable = `interactable` and every canvas group above allows interaction (CanvasGroup). The
// state is Disabled when not interactable, else Pressed while a left press that began on it is held,
// else Selected (the event system's selection), else Highlighted while a pointer is over it, else
// Normal. With the ColorTint transition, targetGraphic fades to that state's colour x colorMultiplier
// over fadeDuration (at once on enable). The state is re-evaluated on pointer events and every frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"

namespace eng {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public ui::IPointerDownHandler,
                   public ui::IPointerUpHandler,
                   public ui::IPointerEnterHandler,
                   public ui::IPointerExitHandler,
                   public ui::ISelectHandler,
                   public ui::IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // The colour block as documents set it.
    Color normalColor() const { return colors.normalColor; }
    void setNormalColor(Color c) { colors.normalColor = c; }
    Color highlightedColor() const { return colors.highlightedColor; }
    void setHighlightedColor(Color c) { colors.highlightedColor = c; }
    Color pressedColor() const { return colors.pressedColor; }
    void setPressedColor(Color c) { colors.pressedColor = c; }
    Color selectedColor() const { return colors.selectedColor; }
    void setSelectedColor(Color c) { colors.selectedColor = c; }
    Color disabledColor() const { return colors.disabledColor; }
    void setDisabledColor(Color c) { colors.disabledColor = c; }
    float colorMultiplier() const { return colors.colorMultiplier; }
    void setColorMultiplier(float v) { colors.colorMultiplier = v; }
    float fadeDuration() const { return colors.fadeDuration; }
    void setFadeDuration(float v) { colors.fadeDuration = v; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnPointerEnter(ui::PointerEventData& e) override;
    void OnPointerExit(ui::PointerEventData& e) override;
    void OnSelect(ui::BaseEventData& e) override;
    void OnDeselect(ui::BaseEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void registerType();

protected:
    void evaluate(bool instant);

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;

private:
    bool interactable_ = true;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace eng
