/*
 * Registers GraphicRaycaster with the component registry under its own name.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/registry.h"

namespace eng {

void GraphicRaycaster::registerType() {
    ComponentRegistry::add<GraphicRaycaster>("GraphicRaycaster");
}

}  // namespace eng
