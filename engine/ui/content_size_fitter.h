#pragma once
// Sizes its own RectTransform to the min or preferred size of its object's layout elements (a text,
// an image, a layout group) on each axis it is set for, keeping the current anchors. It applies with
// the layout groups (see layout_group.h), children first, so a fitted child is measured before its
// group places it. Its fields are watched (Redraw::watch), as the layout groups' are.
#include "engine/core/component.h"

namespace eng {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    static void registerType();
};

}  // namespace eng
