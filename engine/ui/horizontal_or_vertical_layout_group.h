#pragma once
// Places the children in one row (HorizontalLayoutGroup) or one column (VerticalLayoutGroup), spacing
// apart, in sibling order (a column from the top).
//
// Along the other axis each child is placed by childAlignment within the padding. With
// childControlWidth/Height the group sets the child's size from its layout sizes (min, preferred and
// flexible; see layout_element.h), else the child keeps its size. childForceExpand makes every child
// flexible (at least 1), so spare room is shared out; without flexible children the block is placed by
// childAlignment.
#include "engine/ui/layout_group.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void SetLayout() override;

    float minWidth() const override { return calc(0).min; }
    float preferredWidth() const override { return calc(0).preferred; }
    float flexibleWidth() const override { return calc(0).flexible; }
    float minHeight() const override { return calc(1).min; }
    float preferredHeight() const override { return calc(1).preferred; }
    float flexibleHeight() const override { return calc(1).flexible; }

    static void registerType();

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    uint64_t look() const override;

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes childSizes(RectTransform* child, int axis) const;
    Sizes calc(int axis) const;
    void setAlongAxis(int axis);

    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    static void registerType();
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void registerType();
};

}  // namespace eng
