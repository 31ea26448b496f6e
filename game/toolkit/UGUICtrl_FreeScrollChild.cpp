/*
 * Decides for each drag whether the inner view or its host scrolls. OnBeginDrag starts the gesture
 * on both and clears the decision, OnDrag measures the distance from beginPos until a threshold is
 * passed, and later moves go to the chosen side alone. OnEndDrag closes the gesture on both.
 */
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"

#include <cmath>

#include "engine/core/core.h"
#include "engine/core/registry.h"

void UGUICtrl_FreeScrollChild::registerType() {
    // The shared drag block's fields name their type: the registry deduces only members of the class itself.
    eng::ComponentRegistry::add<UGUICtrl_FreeScrollChild>("UGUICtrl_FreeScrollChild")
        .inherit<eng::ScrollRect>()
        .field<MoveType>("moveType", &UGUICtrl_FreeScrollChild::moveType)
        .field<float>("xCheckValue", &UGUICtrl_FreeScrollChild::xCheckValue)
        .field<float>("yCheckValue", &UGUICtrl_FreeScrollChild::yCheckValue)
        .field<eng::Ref<UGUICtrl_FreeScrollHost>>("parent", &UGUICtrl_FreeScrollChild::parent)
        .field<int32_t>("parentDistanceLevel", &UGUICtrl_FreeScrollChild::parentDistanceLevel);
}

void UGUICtrl_FreeScrollChild::Awake() {
    eng::ScrollRect::Awake();
    // OnDrag compares with the real values filled in here, so this must run before the first drag.
    ScrollHandOver::RealCheckValues(xCheckValue, yCheckValue, xRealCheckValue, yRealCheckValue);
}

void UGUICtrl_FreeScrollChild::Start() {
    // A parent set beforehand wins over the search.
    if (!parent) parent = ScrollHandOver::FindAbove<UGUICtrl_FreeScrollHost>(gameObject(), parentDistanceLevel);
}

void UGUICtrl_FreeScrollChild::OnBeginDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnBeginDrag(e);
    // The host gets the begin too, since the drag may turn out to be its own and its OnDrag would
    // otherwise come without one.
    if (UGUICtrl_FreeScrollHost* host = parent.get()) host->OnBeginDrag(e);
    StopMovement();
    beginPos = e.position;
    isJudgeMoveType = false;
}

void UGUICtrl_FreeScrollChild::OnDrag(eng::ui::PointerEventData& e) {
    UGUICtrl_FreeScrollHost* host = parent.get();
    if (isJudgeMoveType) {
        if (isParentMove) {
            if (host) host->OnDrag(e);
        } else {
            eng::ScrollRect::OnDrag(e);
        }
        return;
    }
    const eng::Vec2 d = e.position - beginPos;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (moveType == MoveType::Horizantal) {
        // With both thresholds at 30, a move of (10, 40) goes to the host and (40, 10) stays here;
        // (20, 25) or an exact diagonal leaves it open for the next event.
        if (ay > ax && ay >= yRealCheckValue) {
            isParentMove = true;
            isJudgeMoveType = true;
            if (host) host->OnDrag(e);
            Raise(ParentBeginMoveCallBack);
        } else if (ay < ax && ax >= xRealCheckValue) {
            isParentMove = false;
            isJudgeMoveType = true;
            eng::ScrollRect::OnDrag(e);
            Raise(ChildBeginMoveCallBack);
        }
        return;
    }
    // In the other mode x is tested first, so with thresholds of 30 a move of (35, 50) goes to the
    // host.
    if (ax >= xRealCheckValue) {
        isParentMove = true;
        isJudgeMoveType = true;
        Raise(ParentBeginMoveCallBack);
    } else if (ay >= yRealCheckValue) {
        isParentMove = false;
        isJudgeMoveType = true;
        Raise(ChildBeginMoveCallBack);
    }
}

void UGUICtrl_FreeScrollChild::OnEndDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnEndDrag(e);
    if (UGUICtrl_FreeScrollHost* host = parent.get()) host->OnEndDrag(e);
    Raise(isParentMove ? ParentEndMoveCallBack : ChildEndMoveCallBack);
}
