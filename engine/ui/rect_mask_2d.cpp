/*
 * Lets pointer hits through only inside the object's rectangle, or anywhere while the mask is
 * inactive or disabled.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace eng {

bool RectMask2D::IsRaycastLocationValid(Vec2 sp, Camera* cam) const {
    if (!isActiveAndEnabled()) return true;
    // A plain Transform gives null here, which refuses the hit.
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::of(transform()), sp, cam);
}

void RectMask2D::registerType() {
    ComponentRegistry::add<RectMask2D>("RectMask2D");
}

}  // namespace eng
