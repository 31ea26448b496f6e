/*
 * Registers the UI component types and ties UI work to a world's frame. registerUiComponents fills
 * the component registry, core types first; installUi sets up the drawing passes and hooks event
 * processing or a canvas update into Phase::Events.
 */
#include "engine/ui/ui_module.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

void registerUiComponents() {
    registerCoreComponents();
    RectTransform::registerType();
    Canvas::registerType();
    CanvasScaler::registerType();
    CanvasGroup::registerType();
    GraphicRaycaster::registerType();
    // Bases first: the derived types copy their fields.
    Graphic::registerType();
    Image::registerType();
    RawImage::registerType();
    Text::registerType();
    Mask::registerType();
    RectMask2D::registerType();
    // Toggle::registerType inherits from Selectable's registration, so this call has to stay ahead
    // of it.
    Selectable::registerType();
    Button::registerType();
    Toggle::registerType();
    Slider::registerType();
    LayoutGroup::registerType();
    GridLayoutGroup::registerType();
    HorizontalOrVerticalLayoutGroup::registerType();
    HorizontalLayoutGroup::registerType();
    VerticalLayoutGroup::registerType();
    LayoutElement::registerType();
    ContentSizeFitter::registerType();
    ScrollRect::registerType();
    ui::EventSystem::registerType();
    ui::EventTrigger::registerType();
}

// The passes go in once per process, but each call adds another hook, so a world needs just one
// call; the returned id is that hook's.
int installUi(World& world) {
    UiRenderer::installPasses();
    return world.addHook(Phase::Events, [] {
        // current() is asked on each run, so the event system may appear, go away or be disabled
        // between frames. When there is none or it is inactive, canvases are still updated.
        if (ui::EventSystem* es = ui::EventSystem::current(); es && es->isActiveAndEnabled())
            es->process();
        else
            Canvas::UpdateCanvases();
    });
}

}  // namespace eng
