/*
 * Implements the mask's pointer test and registers and watches its one setting, showMaskGraphic,
 * from construction to destruction.
 */
#include "engine/ui/mask.h"

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace eng {

namespace {

uint64_t maskLook(const Component& c) {
    return Redraw::look(static_cast<const Mask&>(c).showMaskGraphic);
}

}  // namespace

Mask::Mask() {
    Redraw::watch(this, maskLook);
}

Mask::~Mask() {
    Redraw::unwatch(this);
}

bool Mask::IsRaycastLocationValid(Vec2 sp, Camera* cam) const {
    // A disabled or inactive mask refuses nothing, so points outside its rectangle pass as well.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::of(transform()), sp, cam);
}

void Mask::registerType() {
    ComponentRegistry::add<Mask>("Mask").field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace eng
