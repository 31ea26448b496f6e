/*
 * Filters drag events and decides at release how the controller settles the view. OnBeginDrag
 * records the press and the current item, OnDrag waits for the start distance, and OnEndDrag snaps
 * at once, turns one item or leaves the snap to Update. Without a controller it only scrolls,
 * along the horizontal axis.
 */
#include "game/toolkit/UGUICtrl_ScrollRect.h"

#include <cmath>

#include "engine/core/registry.h"
#include "game/toolkit/UGUICtrl_ScrollOnCenter.h"

namespace {
constexpr float kStartMove = 7.0f;
}

bool UGUICtrl_ScrollRect::HorizontalAxis() const {
    return !ctrl || ctrl->ScrollType == UGUICtrl_ScrollOnCenter::Type::Horirantal;
}

void UGUICtrl_ScrollRect::OnBeginDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnBeginDrag(e);
    isMovingFlag = false;
    // Lifts the lock that UpdateIndex sets in step mode.
    isCouldDrag = true;
    // Recorded in both modes: the start test measures from the press.
    BeginPos = e.position;
    if (ctrl) BeginIndex = ctrl->CurIndex;
}

void UGUICtrl_ScrollRect::OnDrag(eng::ui::PointerEventData& e) {
    if (!isMovingFlag) {
        const float moved = HorizontalAxis() ? e.position.x - BeginPos.x : e.position.y - BeginPos.y;
        if (std::abs(moved) < kStartMove) return;
        isMovingFlag = true;
        if (ctrl) {
            ctrl->Raise(ctrl->OnDragBegin, ctrl->CurIndex);
            // The finger takes over from a running snap or move; a move stopped this way does not
            // run its end callback.
            ctrl->StopFixedPos();
            ctrl->isMove = false;
        }
        return;
    }
    if (ctrl && ctrl->isStepByStep && !isCouldDrag) return;
    eng::ScrollRect::OnDrag(e);
}

void UGUICtrl_ScrollRect::OnEndDrag(eng::ui::PointerEventData& e) {
    if (!isMovingFlag) {
        eng::ScrollRect::OnEndDrag(e);
        return;
    }
    isMovingFlag = false;
    eng::ScrollRect::OnEndDrag(e);
    if (!ctrl) return;
    if (!ctrl->isStepByStep) {
        // Inertia may carry on: Update snaps once the speed falls below dragLimit.
        isCheckFix = true;
        return;
    }
    StopMovement();
    const float moved = HorizontalAxis() ? e.position.x - BeginPos.x : e.position.y - BeginPos.y;
    if (std::abs(moved) <= lockLimit || ctrl->CurIndex != BeginIndex) {
        ctrl->FixedPos();
        return;
    }
    // Released before the press (left or down) shows the next item.
    const int next = moved < 0.0f ? ctrl->CurIndex + 1 : ctrl->CurIndex - 1;
    // With a lockLimit of 20, a pull of 50 to the left asks for the next item. Past either end the
    // request is refused and the view snaps back.
    if (!ctrl->ChangeByIndex(0.35f, next, true, nullptr)) ctrl->FixedPos();
}

void UGUICtrl_ScrollRect::Update() {
    if (!isCheckFix || !ctrl) return;
    const eng::Vec2 v = velocity();
    if (std::abs(HorizontalAxis() ? v.x : v.y) >= dragLimit) return;
    isCheckFix = false;
    ctrl->FixedPos();
}

void UGUICtrl_ScrollRect::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_ScrollRect>("UGUICtrl_ScrollRect")
        .inherit<eng::ScrollRect>()
        .field("lockLimit", &UGUICtrl_ScrollRect::lockLimit);
}
