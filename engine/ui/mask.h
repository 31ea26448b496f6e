#pragma once
// Clips the graphics below its object to its rectangle (the screen bounds of it, for a turned
// rectangle) and refuses pointer hits outside it. With showMaskGraphic off, the graphic on the mask's
// own object is not drawn but still takes hits.
#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

namespace eng {

class Mask : public Component, public ui::ICanvasRaycastFilter {
public:
    Mask();
    ~Mask() override;
    bool showMaskGraphic = true;

    bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) const override;

    static void registerType();
};

}  // namespace eng
