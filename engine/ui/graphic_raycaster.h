#pragma once
// Marks a root canvas as taking pointer input: the event system raycasts the graphics of canvases
// whose root has an enabled GraphicRaycaster (nested canvases included) and ignores the others.
#include "engine/core/component.h"

namespace eng {

class GraphicRaycaster : public Component {
public:
    static void registerType();
};

}  // namespace eng
