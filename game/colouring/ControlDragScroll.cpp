/*
 * Sorts pointer drags into panning, pinching and painting, and keeps the state that ControlManager
 * reads to judge taps. Pans go to the base ScrollRect, pinches to ControlManager::Pinch and
 * strokes to ControlManager::ClickEvent. A drag returns the state to StandBy when it ends.
 */
#include "game/colouring/ControlDragScroll.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"

namespace {
// With this colour chosen a stroke clicks once at its start and not on each drag event.
constexpr int kPaintPot = -2;
}

void ControlDragScroll::Start() {
    eng::Camera* cam = ControlManager::m_Instance()->camera.get();
    if (!cam) cam = eng::Camera::main();
    if (!cam) return;
    const float w = static_cast<float>(cam->pixelWidth());
    const float h = static_cast<float>(cam->pixelHeight());
    const float diagonal = std::sqrt(w * w + h * h);
    // Makes pinches independent of resolution: at 1080 x 1920 the diagonal is about 2203 pixels,
    // so 220 pixels of spread count as about 0.1.
    scaleSpeed = diagonal > 0.0f ? 1.0f / diagonal : 0.0f;
}

void ControlDragScroll::Update() {
    // Developer key: the touch state, for a keyboard beside the screen.
    if (!eng::Input::GetKeyDown(eng::KeyCode::T)) return;
    eng::Log::info("touch state " + std::to_string(static_cast<int>(type)) + " touches " +
                   std::to_string(eng::Input::touchCount()) + " scaling " + std::to_string(isScaling) + " click " +
                   std::to_string(isClickFlag) + " drag " + std::to_string(isDrag));
}

float ControlDragScroll::TouchSpread() {
    const int n = eng::Input::touchCount();
    if (n < 2) return 0.0f;
    return eng::Vec2::Distance(eng::Input::GetTouch(0).position, eng::Input::GetTouch(n - 1).position);
}

void ControlDragScroll::OnBeginDrag(eng::ui::PointerEventData& e) {
    ControlManager* control = ControlManager::m_Instance();
    if (type == ControlType::Brush) {
        isDrag = true;
        // Makes the control's click handler swallow one click, so that releasing the finger does
        // not click a second time.
        if (DudiRuzManager::m_Instance()->CurChooseColor == kPaintPot) control->isEndDrag = true;
        control->ClickEvent();
        return;
    }
    isDrag = true;
    // Keeps the release of this drag from passing as a tap in ClickEvent.
    isClickFlag = false;
    if (eng::Input::touchCount() >= 2) {
        // A pan in progress hands over to the pinch: end it, or the view would stay in a drag.
        if (type == ControlType::Drag) ScrollRect::OnEndDrag(e);
        type = ControlType::Scale;
        isScaling = true;
        StopMovement();
        touchesDis = TouchSpread();
        return;
    }
    if (isScaling) return;  // a finger left over from a pinch does not pan
    type = ControlType::Drag;
    ScrollRect::OnBeginDrag(e);
}

void ControlDragScroll::OnDrag(eng::ui::PointerEventData& e) {
    ControlManager* control = ControlManager::m_Instance();
    switch (type) {
        case ControlType::Drag:
            ScrollRect::OnDrag(e);
            break;
        case ControlType::Scale: {
            if (eng::Input::touchCount() < 2) break;
            const float d = TouchSpread();
            const float delta = d - touchesDis;
            // Stored on each event, so the next delta covers only the movement since this one.
            touchesDis = d;
            control->Pinch(delta * scaleSpeed);
            break;
        }
        case ControlType::Brush:
            if (DudiRuzManager::m_Instance()->CurChooseColor != kPaintPot) control->ClickEvent();
            break;
        default:
            break;
    }
}

void ControlDragScroll::OnEndDrag(eng::ui::PointerEventData& e) {
    // isScaling is left as it is: ControlManager::Update clears it once no finger is down.
    isDrag = false;
    if (type == ControlType::Drag) {
        ScrollRect::OnEndDrag(e);  // inertia carries on
    } else {
        StopMovement();
    }
    type = ControlType::StandBy;
}

void ControlDragScroll::BrushCheckInput() {
    // A pan or pinch that began before the press time ran out keeps its state.
    if (type != ControlType::StandBy) return;
    type = ControlType::Brush;
    ControlManager::m_Instance()->ClickEvent();
}
