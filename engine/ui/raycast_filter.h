#pragma once
// A component that may refuse pointer hits on the graphics of its object and below (canvas groups,
// masks, or a game's own filter). The raycaster asks every filter from the hit graphic up to the root:
// one refusal drops the hit. A canvas group with ignoreParentGroups ends the asking of groups above it.
#include "engine/core/math.h"

namespace eng {

class Camera;

namespace ui {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) const = 0;
};

}  // namespace ui
}  // namespace eng
