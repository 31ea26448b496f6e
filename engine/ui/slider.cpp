/*
 * Maps a pointer position to a value and the value to the anchors of the fill and handle. A press
 * or drag becomes a fraction along the slider's axis, then a value in the range, and Set() stores
 * it, redraws and notifies. Changes to the limits or to whole numbers go through Set() too, so the
 * stored value is adjusted to the new settings at once.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace eng {

// NaN and both infinities become min_, so positive infinity does not give the maximum. The limits
// are sorted first because min_ may be larger than max_. With whole numbers in 0..10, 7.6 gives 8
// and 12 gives 10.
float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float n = clampValue(v);
    // Compared after clamping and rounding, so a whole-number drag from 3.2 to 3.4 stays at 3 and
    // sends no event.
    if (n == value_) return;
    value_ = n;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::setMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set() returns early when the value is unchanged, yet its fraction may have moved: 5 in 0..10
    // is 0.5, but in -10..10 it is 0.75.
    UpdateVisuals();
}
void Slider::setMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::setWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        auto* image = fill->gameObject() ? fill->gameObject()->GetComponent<Image>() : nullptr;
        if (image && image->type() == Image::Type::Filled) {
            // The anchors stay at the full parent here and the image does the cropping. It gets
            // the unreversed fraction, so direction_ does not affect it.
            image->setFillAmount(n);
        } else if (reversed()) {
            (a == 0 ? amin.x : amin.y) = 1.0f - n;
        } else {
            (a == 0 ? amax.x : amax.y) = n;
        }
        fill->setAnchorMin(amin);
        fill->setAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        float v = reversed() ? 1.0f - n : n;
        Vec2 amin{0, 0}, amax{1, 1};
        if (a == 0) {
            amin.x = amax.x = v;
        } else {
            amin.y = amax.y = v;
        }
        handle->setAnchorMin(amin);
        handle->setAnchorMax(amax);
    }
}

bool Slider::mayDrag(const ui::PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == ui::InputButton::Left;
}

void Slider::updateDrag(const ui::PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) return;
    Rect r = area->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(), local))
        return;
    // Moves the origin to the rectangle's corner and takes off the grip. With width 200, corner x
    // -100, no grip and local x 50, this gives 150, a fraction of 0.75, or 0.25 when reversed.
    local = local - r.position() - offset_;
    float v = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / size);
    setNormalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(ui::PointerEventData& e) {
    if (!mayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Cleared on each accepted press so that an earlier grip does not shift this one.
    offset_ = {};
    RectTransform* h = handleRect.get();
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.position, e.enterEventCamera())) {
        Vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, e.pressEventCamera(), local))
            offset_ = local;
    } else {
        updateDrag(e);
    }
}

void Slider::OnDrag(ui::PointerEventData& e) {
    if (mayDrag(e)) updateDrag(e);
}

void Slider::OnInitializePotentialDrag(ui::PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set(), so enabling sends no event.
    value_ = clampValue(value_);
    UpdateVisuals();
}

void Slider::registerType() {
    ComponentRegistry::add<Slider>("Slider")
        .inherit<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property("direction", &Slider::direction, &Slider::setDirection)
        .property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .property("onValueChangedTargets", &Slider::onValueChangedTargets, &Slider::setOnValueChangedTargets)
        .property("onValueChangedMethods", &Slider::onValueChangedMethods, &Slider::setOnValueChangedMethods);
}

}  // namespace eng
