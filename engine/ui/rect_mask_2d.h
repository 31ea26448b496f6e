#pragma once
// Clips the graphics below its object to its rectangle and refuses pointer hits outside it; unlike a
// Mask it needs no graphic of its own.
#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

namespace eng {

class RectMask2D : public Component, public ui::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) const override;

    static void registerType();
};

}  // namespace eng
