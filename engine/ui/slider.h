#pragma once
// A value between minValue and maxValue set by dragging along the slider.
//
// value is clamped to the range (and rounded with wholeNumbers); every change reports through
// onValueChanged (SetValueWithoutNotify does not). fillRect spans from the start of its parent to the
// value (or, when the fill rect carries a Filled Image, that image's fillAmount follows the value);
// handleRect is anchored at the value within its parent. A left press on the slider sets the value at
// the pointer (a press on the handle keeps the handle's grip offset), and dragging follows the pointer;
// the press starts the drag without the drag threshold.
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public ui::IDragHandler, public ui::IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool v);
    float value() const { return value_; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(Mathf::LerpUnclamped(min_, max_, n)); }

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(ui::PointerEventData& e) override;
    void OnEnable() override;

    void UpdateVisuals();

    std::vector<Ref<GameObject>> onValueChangedTargets() const { return onValueChanged.targets(); }
    void setOnValueChangedTargets(std::vector<Ref<GameObject>> t) { onValueChanged.setTargets(std::move(t)); }
    std::vector<std::string> onValueChangedMethods() const { return onValueChanged.methods(); }
    void setOnValueChangedMethods(std::vector<std::string> m) { onValueChanged.setMethods(std::move(m)); }

    static void registerType();

private:
    void Set(float v, bool notify);
    float clampValue(float v) const;
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool mayDrag(const ui::PointerEventData& e) const;
    void updateDrag(const ui::PointerEventData& e);

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    Vec2 offset_;
};

}  // namespace eng
