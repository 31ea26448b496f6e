/*
 * Makes a strip of items scroll endlessly with one extra cell at each end. Start links the scroll
 * view and finds the grid, Init sizes the strip and sets the jump limits, and Update moves the
 * view by ChildItem cells once it passes a limit, landing on the item that the end cell copies.
 */
#include "game/toolkit/UGUICtrl_ScrollLoop.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_ScrollRectLoop.h"

void UGUICtrl_ScrollLoop::Start() {
    mSr = GetComponent<UGUICtrl_ScrollRectLoop>();
    // mSr must be set before Init, because ChangePosByIndex does nothing without it.
    if (mSr) mSr->Config(this);
    if (eng::Transform* g = Extension::ExtFindChild(gameObject(), "grid"))
        mGrid = g->gameObject()->GetComponent<eng::GridLayoutGroup>();
    if (AutoInit) Init();
}

void UGUICtrl_ScrollLoop::Init() {
    const int n = ChildItem;
    RealChildItem = n + 2;
    // Four items make six cells with five steps between them, so one step is a rate of 0.2.
    UnitRate = 1.0f / static_cast<float>(n + 1);
    if (mMoveType == MoveType::Horizantal) {
        bool full = false;
        viewTotalValue = UGUICtrl::FixedGridRangeHorizontal(mGrid.get(), n + 2, full, 2.0f);
    } else {
        viewTotalValue = UGUICtrl::FixedGridRangeFloat(mGrid.get(), true, 1, n + 2);
    }
    // With JudgeRangeByUnitRate 0.5 and a step of 0.2 the limits are 0.1 and 0.9.
    BeginBoard = JudgeRangeByUnitRate * UnitRate;
    EndBoard = 1.0f - JudgeRangeByUnitRate * UnitRate;
    // Cell 0 is the copy of the last item, so the first real item is cell 1.
    ChangePosByIndex(1);
    if (fixedPosObj) {
        eng::Vec3 p = transform()->localPosition();
        // The negated x cancels the object's own offset: at 120, this transform moves to -120.
        p.x = -fixedPosObj->transform()->localPosition().x;
        transform()->setLocalPosition(p);
    }
}

void UGUICtrl_ScrollLoop::ChangePosByIndex(int index) {
    if (index < 0 || index >= ChildItem + 2 || !mSr) return;
    mSr->SetRate(GetRateByIndex(index));
}

void UGUICtrl_ScrollLoop::Update() {
    if (!mSr) return;
    // Read before SetRate and written back after it, so a fling keeps its speed across the jump.
    const eng::Vec2 v = mSr->velocity();
    const float r = mSr->GetRate();
    // Four items give 4 * 0.2 = 0.8: a rate of 0.05 becomes 0.85, and 0.95 becomes 0.15.
    const float jump = UnitRate * static_cast<float>(ChildItem);
    if (r <= BeginBoard) {
        mSr->SetRate(r + jump);  // from the copy of the last item to the last item
    } else if (r >= EndBoard) {
        mSr->SetRate(r - jump);  // from the copy of the first item to the first item
    }
    mSr->setVelocity(v);
}

void UGUICtrl_ScrollLoop::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_ScrollLoop>("UGUICtrl_ScrollLoop")
        .field("mMoveType", &UGUICtrl_ScrollLoop::mMoveType)
        .field("AutoInit", &UGUICtrl_ScrollLoop::AutoInit)
        .field("ChildItem", &UGUICtrl_ScrollLoop::ChildItem)
        .field("JudgeRangeByUnitRate", &UGUICtrl_ScrollLoop::JudgeRangeByUnitRate)
        .field("isStepByStep", &UGUICtrl_ScrollLoop::isStepByStep)
        .field("SubSpeedPara", &UGUICtrl_ScrollLoop::SubSpeedPara)
        .field("AddSpeedPara", &UGUICtrl_ScrollLoop::AddSpeedPara)
        .field("isUseSecondOnCenter", &UGUICtrl_ScrollLoop::isUseSecondOnCenter)
        .field("SecondOnCenterAimValue", &UGUICtrl_ScrollLoop::SecondOnCenterAimValue)
        .field("fixedTime", &UGUICtrl_ScrollLoop::fixedTime)
        .field("fixedPosObj", &UGUICtrl_ScrollLoop::fixedPosObj);
}
