#include "game/toolkit/UGUICtrl_FreeScrollChild.h"

#include "engine/core/core.h"
#include "engine/core/registry.h"

void UGUICtrl_FreeScrollHost::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_FreeScrollHost>("UGUICtrl_FreeScrollHost").inherit<eng::ScrollRect>();
}

void UGUICtrl_FreeScrollChild::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_FreeScrollChild>("UGUICtrl_FreeScrollChild").inherit<eng::ScrollRect>();
}

void UGUICtrl_FreeScrollChild::Start() {
    eng::Transform* t = transform();
    for (int i = 0; i < 4 && t; ++i)
        t = t->parent();
    if (t) parent = t->gameObject()->GetComponent<UGUICtrl_FreeScrollHost>();
}

void UGUICtrl_FreeScrollChild::OnBeginDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnBeginDrag(e);
    if (parent) parent->OnBeginDrag(e);
    StopMovement();
    beginPos = e.position;
    isJudgeMoveType = false;
}

void UGUICtrl_FreeScrollChild::OnDrag(eng::ui::PointerEventData& e) {
    if (isJudgeMoveType) {
        if (isParentMove) {
            if (parent) parent->OnDrag(e);
        } else {
            eng::ScrollRect::OnDrag(e);
        }
        return;
    }
    eng::Vec2 d = e.position - beginPos;
    float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ay > ax && ay >= 3.0f) {
        isParentMove = true;
        isJudgeMoveType = true;
        if (parent) parent->OnDrag(e);
    } else if (ay < ax && ax >= 30.0f) {
        isParentMove = false;
        isJudgeMoveType = true;
        eng::ScrollRect::OnDrag(e);
        if (ChildBeginMoveCallBack) ChildBeginMoveCallBack();
    }
}

void UGUICtrl_FreeScrollChild::OnEndDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnEndDrag(e);
    if (parent) parent->OnEndDrag(e);
    if (!isParentMove && ChildEndMoveCallBack) ChildEndMoveCallBack();
}
