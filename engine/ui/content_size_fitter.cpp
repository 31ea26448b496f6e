/*
 * Resizes the object's own rectangle on each constrained axis to the size LayoutUtility reports
 * for it. Without a RectTransform nothing happens, and an unconstrained axis keeps its size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace eng {

ContentSizeFitter::ContentSizeFitter() {
    Redraw::watch(this, [](const Component& c) {
        const auto& f = static_cast<const ContentSizeFitter&>(c);
        return Redraw::look(f.horizontalFit, f.verticalFit);
    });
}

ContentSizeFitter::~ContentSizeFitter() {
    Redraw::unwatch(this);
}

void ContentSizeFitter::SetLayout() {
    auto* rt = RectTransform::of(transform());
    if (!rt) return;
    // Width is set before height is measured, so an element whose height depends on its width is
    // asked with the new width in place. Swapping the axes would measure it against the old one.
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        float size =
            mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      size);
    }
}

void ContentSizeFitter::registerType() {
    ComponentRegistry::add<ContentSizeFitter>("ContentSizeFitter")
        .field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace eng
