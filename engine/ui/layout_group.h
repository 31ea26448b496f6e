#pragma once
// Base of the layout groups: components that place their children.
//
// Rules:
// - The children laid out are the active children with a RectTransform, in sibling order, without an
//   enabled LayoutElement that ignores layout. Inactive children are skipped and keep their values.
// - A group writes its children's anchors, sizes and positions (as a child anchored to the group's
//   top-left corner, or its left/top edge), so that switching the group off keeps them where they were.
// - Groups apply before every pointer raycast step and before drawing, and at once through
//   LayoutRebuilder::ForceRebuildLayoutImmediate (or Canvas::ForceUpdateCanvases); a value read between
//   those is the one last applied.
// - padding is (left, right, top, bottom); childAlignment places the children's block in the space
//   left over.
// - The settings are public fields, so a group is watched (Redraw::watch): a field set on a page already
//   drawn is seen by the kept canvas passes and the window runner, and laid out before the next frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text_generator.h"

namespace eng {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    Vec4 paddingValues() const {
        return {static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
                static_cast<float>(padding.bottom)};
    }
    void setPaddingValues(Vec4 v) {
        padding = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z), static_cast<int>(v.w)};
    }

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> rectChildren() const;
    // Places the children now.
    virtual void SetLayout() = 0;

    static void registerType();

protected:
    // The hash of the fields that place the children (Redraw::look); a kind with fields of its own adds them.
    virtual uint64_t look() const;
    float alignmentOnAxis(int axis) const;
    // The block's offset from the group's left (axis 0) or top (axis 1) edge.
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void setChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void setChildAlongAxis(RectTransform* child, int axis, float pos);
};

}  // namespace eng
