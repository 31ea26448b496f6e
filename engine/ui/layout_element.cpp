/*
 * Ties the layout override fields to redraw watching and to the component registry. The watch
 * begun in the constructor ends in the destructor.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/redraw.h"
#include "engine/core/registry.h"

namespace eng {

LayoutElement::LayoutElement() {
    Redraw::watch(this, [](const Component& c) {
        const auto& e = static_cast<const LayoutElement&>(c);
        // Any new field that affects layout must join this list, or a change to it alone leaves
        // the result the same.
        return Redraw::look(e.ignoreLayout, e.minWidthValue, e.minHeightValue, e.preferredWidthValue,
                            e.preferredHeightValue, e.flexibleWidthValue, e.flexibleHeightValue, e.priority);
    });
}

LayoutElement::~LayoutElement() {
    Redraw::unwatch(this);
}

void LayoutElement::registerType() {
    // The registered names differ from the members: minWidthValue is "minWidth" and priority is
    // "layoutPriority".
    ComponentRegistry::add<LayoutElement>("LayoutElement")
        .field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidthValue)
        .field("minHeight", &LayoutElement::minHeightValue)
        .field("preferredWidth", &LayoutElement::preferredWidthValue)
        .field("preferredHeight", &LayoutElement::preferredHeightValue)
        .field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .field("layoutPriority", &LayoutElement::priority);
}

}  // namespace eng
