/*
 * Lines children up along one axis, aligns them across the other and derives the group's own sizes
 * from theirs. Axis 0 is x and 1 is y, and each step is done per axis. childSizes gives one
 * child's min, preferred and flexible size, calc combines them for the group, and setAlongAxis
 * uses both to hand out the actual room.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace eng {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::childSizes(RectTransform* child,
                                                                                   int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    // A child the group does not resize counts with its sizeDelta as both min and preferred, so it
    // neither shrinks nor grows.
    if (!control) {
        s.min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        s.preferred = s.min;
        s.flexible = 0.0f;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: they get a larger slot but keep their size inside
    // it.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::calc(int axis) const {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    Sizes total{pad, pad, 0.0f};
    // True when the axis runs across the line: y for a row, x for a column.
    bool alongOther = vertical_ ^ (axis == 1);
    auto kids = rectChildren();
    for (RectTransform* c : kids) {
        Sizes s = childSizes(c, axis);
        // Across the line the largest child decides; along it sizes add up. With padding 20 in
        // total, spacing 5 and preferred sizes 50 and 70, the results are 90 across and 145 along.
        if (alongOther) {
            total.min = std::max(s.min + pad, total.min);
            total.preferred = std::max(s.preferred + pad, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a spacing after each child, including the last, which has no neighbour.
    if (!alongOther && !kids.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::setAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = alignmentOnAxis(axis);
    bool alongOther = vertical_ ^ (axis == 1);
    auto kids = rectChildren();
    if (alongOther) {
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : kids) {
            Sizes s = childSizes(c, axis);
            // A flexible child fills the inner room, another stops at its preferred size: with
            // inner 180, min 50 and preferred 100 they get 180 and 100. Taking the max with s.min
            // keeps the upper bound from falling below the lower one.
            float required =
                std::clamp(inner, s.min, s.flexible > 0.0f ? std::max(size, s.min) : std::max(s.preferred, s.min));
            float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(c, axis, start, required);
            } else {
                float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
                // The child is aligned inside the slot it would have filled: slot 180, own size
                // 100 and align 0.5 shift it by 40.
                setChildAlongAxis(c, axis, start + (required - own) * align);
            }
        }
        return;
    }
    Sizes total = calc(axis);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0.0f;
    // Room beyond the preferred total is shared by flexible weight. With size 300, total 200 and
    // weights 1 and 3 the multiplier is 25, so the children gain 25 and 75. Without any weight the
    // whole block is aligned instead, its padding taken off first.
    float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f)
            pos = startOffset(
                axis, total.preferred - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (total.flexible > 0.0f)
            flexMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0.0f;
    // Between min and preferred all children move by the same fraction: totals 100 and 200 with
    // size 150 give 0.5. Below the min total the fraction stays 0 and the children overflow. The
    // test avoids dividing by zero.
    if (total.min != total.preferred) minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* c : kids) {
        Sizes s = childSizes(c, axis);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control) {
            setChildAlongAxis(c, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
            setChildAlongAxis(c, axis, pos + (childSize - own) * align);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child cannot shift
        // its later siblings.
        pos += childSize + spacing;
    }
}

uint64_t HorizontalOrVerticalLayoutGroup::look() const {
    // vertical_ is left out because only the constructor sets it.
    return Redraw::look(LayoutGroup::look(), spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth,
                        childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Widths go first because a height can depend on one; a nested Flexible grid, for instance,
    // reads its current width in minHeight.
    setAlongAxis(0);
    setAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::registerType() {
    ComponentRegistry::addAbstract<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .inherit<LayoutGroup>()
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

// The two concrete groups differ only in the flag their constructors pass, so neither lists fields
// of its own.
void HorizontalLayoutGroup::registerType() {
    ComponentRegistry::add<HorizontalLayoutGroup>("HorizontalLayoutGroup").inherit<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::registerType() {
    ComponentRegistry::add<VerticalLayoutGroup>("VerticalLayoutGroup").inherit<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace eng
