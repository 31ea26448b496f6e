#include "engine/ui/layout_element.h"

#include "engine/core/registry.h"

namespace eng {

void LayoutElement::registerType() {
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
