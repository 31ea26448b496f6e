#pragma once
// Layout sizes a component reports to layout groups and size fitters, and the LayoutElement component
// that overrides them for its object.
//
// A value below 0 means "no opinion". Among the enabled components of one object, the highest
// layoutPriority with an opinion wins, ties take the largest value; the preferred size is at least the
// min size. LayoutElement has priority 1 and, with ignoreLayout, takes its object out of its parent's
// layout group. Its fields are watched (Redraw::watch), as the layout groups' are.
#include "engine/core/component.h"

namespace eng {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

class LayoutElement : public Component, public ILayoutElement {
public:
    LayoutElement();
    ~LayoutElement() override;

    bool ignoreLayout = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }

    static void registerType();
};

}  // namespace eng
