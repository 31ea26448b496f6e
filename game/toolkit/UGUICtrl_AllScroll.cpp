/*
 * Decides for each drag whether the page or the strip around it moves. OnBeginDrag clears the
 * decision and stops both, OnDrag waits until the finger has passed a threshold and from then on
 * sends every event to the chosen side, and OnEndDrag hands a sideways gesture to the strip to
 * finish. The choice holds until the next drag begins.
 */
#include "game/toolkit/UGUICtrl_AllScroll.h"

#include <cmath>

#include "engine/core/registry.h"
#include "game/toolkit/ScrollHandOver.h"

void UGUICtrl_AllScroll::Awake() {
    // Every page runs with these, whatever the template holds.
    xCheckValue = 30.0f;
    yCheckValue = 3.0f;
    ScrollHandOver::RealCheckValues(xCheckValue, yCheckValue, xRealCheckValue, yRealCheckValue);
}

void UGUICtrl_AllScroll::Start() {
    parent = ScrollHandOver::FindAbove<UGUICtrl_AllScrollContainer>(gameObject(), 1);
    isParentMove = false;
}

void UGUICtrl_AllScroll::OnBeginDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnBeginDrag(e);
    StopMovement();
    if (parent) {
        parent->ResetSpeed();
        parent->SecondAimValueBeginValue = e.position.x;
    }
    beginPos = e.position;
    isJudgeMoveType = false;
}

void UGUICtrl_AllScroll::OnDrag(eng::ui::PointerEventData& e) {
    if (isJudgeMoveType) {
        if (!isParentMove) {
            eng::ScrollRect::OnDrag(e);
        } else if (parent) {
            parent->UpdatePos(e.delta.x, e.delta.y);
        }
        return;
    }
    const eng::Vec2 d = e.position - beginPos;
    // Sideways is tested first, so a move past both thresholds goes to the strip. The deciding
    // event itself moves nothing.
    if (std::abs(d.x) >= xRealCheckValue) {
        isParentMove = true;
        isJudgeMoveType = true;
        if (parent) parent->InvokeBeginCB(parent->CurIndex);
    } else if (std::abs(d.y) >= yRealCheckValue) {
        isParentMove = false;
        isJudgeMoveType = true;
    }
}

void UGUICtrl_AllScroll::OnEndDrag(eng::ui::PointerEventData& e) {
    // The base class saw the drag begin, so it must see it end even when the strip took the
    // gesture.
    eng::ScrollRect::OnEndDrag(e);
    if (isParentMove && parent) parent->StartAutoMove(e.position.x);
}

void UGUICtrl_AllScroll::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_AllScroll>("UGUICtrl_AllScroll").inherit<eng::ScrollRect>();
}
