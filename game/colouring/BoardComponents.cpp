/*
 * Enters the 2D board's component classes in the registry under their string names, together with
 * the members that can be set by name.
 */
#include "game/colouring/BoardComponents.h"

#include "engine/core/registry.h"
#include "engine/ui/scroll_rect.h"
#include "game/colouring/ControlDragScroll.h"
#include "game/colouring/DragThresholdUtil.h"
#include "game/colouring/GlDrawLine.h"
#include "game/colouring/NumFontMono.h"
#include "game/colouring/Scale2dCamera.h"

void RegisterBoardComponents() {
    // None of its own members is listed, since the touch state is set at run time; inherit links
    // the entry to ScrollRect's.
    eng::ComponentRegistry::add<ControlDragScroll>("ControlDragScroll").inherit<eng::ScrollRect>();
    eng::ComponentRegistry::add<Scale2dCamera>("Scale2dCamera")
        .field("targetWidth", &Scale2dCamera::targetWidth)
        .field("pixelsToUnits", &Scale2dCamera::pixelsToUnits)
        .field("targetCamera", &Scale2dCamera::targetCamera);
    eng::ComponentRegistry::add<DragThresholdUtil>("DragThresholdUtil");
    eng::ComponentRegistry::add<NumFontMono>("NumFontMono").field("sprites", &NumFontMono::sprites);
    eng::ComponentRegistry::add<GlDrawLine>("GlDrawLine").field("lineMaterial", &GlDrawLine::lineMaterial);
}
