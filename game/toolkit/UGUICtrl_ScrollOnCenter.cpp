/*
 * Measures the grid once, then on each frame scales the items near the view's centre, advances a
 * snap or a move and works out the current item. Init turns cell, spacing and padding into
 * fractions of the grid's length; the other steps build on these, so it must come first. FixedPos
 * snaps to the nearest item under isFixing, ChangeByIndex travels to a chosen one under isMove,
 * and SnapUpdate drives both, the move taking precedence. The scroll view clears both flags when a
 * drag starts.
 */
#include "game/toolkit/UGUICtrl_ScrollOnCenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/toolkit/UGUICtrl_ScrollRect.h"

namespace {
// t is not clamped here, so a value outside 0 to 1 would overshoot; UpdateScale clamps it before
// the call.
eng::Vec3 Blend(eng::Vec3 a, eng::Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
}  // namespace

void UGUICtrl_ScrollOnCenter::Start() {
    if (isAutoInit) Init();
}

float UGUICtrl_ScrollOnCenter::Position() const {
    const UGUICtrl_ScrollRect* sr = mScrollRect.get();
    if (!sr) return 0.0f;
    return Horizontal() ? sr->horizontalNormalizedPosition() : sr->verticalNormalizedPosition();
}

void UGUICtrl_ScrollOnCenter::SetPosition(float p) {
    UGUICtrl_ScrollRect* sr = mScrollRect.get();
    if (!sr) return;
    if (Horizontal()) {
        sr->setHorizontalNormalizedPosition(p);
    } else {
        sr->setVerticalNormalizedPosition(p);
    }
}

void UGUICtrl_ScrollOnCenter::Init() {
    mScrollRect = GetComponent<UGUICtrl_ScrollRect>();
    eng::Transform* first = transform()->childCount() ? transform()->GetChild(0) : nullptr;
    mGridLayoutGroup = first ? first->gameObject()->GetComponent<eng::GridLayoutGroup>() : nullptr;
    eng::GridLayoutGroup* grid = mGridLayoutGroup.get();
    if (!mScrollRect || !grid) return;
    // The scroll view reaches the snap and the drag events through this reference; without it a
    // drag only scrolls.
    mScrollRect->ctrl = this;
    const bool h = Horizontal();
    mCellSize = h ? grid->cellSize.x : grid->cellSize.y;
    mSpacing = h ? grid->spacing.x : grid->spacing.y;
    mItems.clear();
    eng::Transform* gridT = grid->transform();
    // Item numbers count from BeginItemIndex: with 2, the grid's third child is item 0. A negative
    // value counts as 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(BeginItemIndex, 0)); i < gridT->childCount(); ++i)
        mItems.emplace_back(gridT->GetChild(i)->gameObject());
    const float count = static_cast<float>(mItems.size());
    const float padding = static_cast<float>(h ? grid->padding.left : grid->padding.top);
    const eng::RectTransform* view = mScrollRect->viewRect();
    const float viewSize = view ? (h ? view->rect().width : view->rect().height) : 0.0f;
    auto* gridRect = grid->GetComponent<eng::RectTransform>();
    // The length by which the content exceeds the view. Five cells of 100 with spacing 10, padding
    // 20 and a view of 300 give 550 + 40 - 10 - 300 = 280; one spacing comes off because none
    // follows the last item.
    const float v = (mCellSize + mSpacing) * count + 2.0f * padding - mSpacing - viewSize;
    if (gridRect) gridRect->setOffsetMax(h ? eng::Vec2{v, 0.0f} : eng::Vec2{0.0f, v});
    // Read only after the offset is set, since the rates below are fractions of the resulting
    // length.
    const float T = gridRect ? (h ? gridRect->rect().width : gridRect->rect().height) : 0.0f;
    mTotalSize = T;
    mItemSize = mCellSize;
    mItemRate = mCellSize / T;
    mSpacingSize = mSpacing;
    mSpacingRate = mSpacing / T;
    mUnitSize = mCellSize + mSpacing;
    mUnitRate = mUnitSize / T;
    mBeginSize = padding;
    mBeginRate = padding / T;
    // The centres of the first and last items, between which ViewCentre maps p. Five items without
    // spacing or padding give 0.1 and 0.9.
    mMinRate = padding / T + mItemRate * 0.5f;
    mMaxRate = 1.0f - mItemRate * 0.5f - padding / T;
    // Half the step between neighbouring items, measured in p: the divisor is the distance from
    // the first centre to the last. Five items give 0.125, and a whole step of 0.25.
    mExtraSize = (mSpacing + mCellSize) * 0.5f / (T - 2.0f * padding - mCellSize);
    mExtraUnit = 2.0f * mExtraSize;
    for (auto& item : mItems)
        if (item) item->transform()->setLocalScale(MinScale);
    UpdateScale();
    // Items spread evenly over p, the first at 0 and the last at 1. A single item gets 0, which
    // avoids dividing by zero.
    mNormalizeSize = count > 1.0f ? 1.0f / (count - 1.0f) : 0.0f;
    mBtv = clTimerBetweenValue(LockCostTime, 0.0f, 1.0f, false);
    mChange = clTimerChangeLerp(LockCostTime, 0.0f, 1.0f, BeginSpeed, AddSpeed, MaxSpeed, MinSpeed, false);
    mMove = clTimerBetweenValue(0.5f, 0.0f, 1.0f, false);
    mScrollRect->dragLimit = dragLimit;
    isRunning = true;
}

void UGUICtrl_ScrollOnCenter::Update() {
    if (!isRunning) return;
    UpdateScale();
    // The snap moves the view before the index is worked out, so the index matches the position
    // just set.
    SnapUpdate(eng::Time::deltaTime);
    UpdateIndex();
}

void UGUICtrl_ScrollOnCenter::UpdateScale() {
    if (mItems.empty() || !(mUnitRate > 0.0f) || !(ScaleRateRange > 0.0f)) return;
    const float c = ViewCentre();
    const int last = Count() - 1;
    // Only items whose cells meet the range are visited; the others keep the scale they have.
    const int from = std::max(0, static_cast<int>((c - ScaleRateRange - mBeginRate) / mUnitRate));
    const int to = std::min(last, static_cast<int>((c + ScaleRateRange - mBeginRate) / mUnitRate));
    for (int i = from; i <= to; ++i) {
        eng::GameObject* item = mItems[static_cast<std::size_t>(i)].get();
        if (!item) continue;
        // 0 at the view's centre and 1 at the edge of the range. With a range of 0.1, an item
        // 0.025 away gets 0.25 and is blended three quarters of the way to MaxScale.
        const float d = std::abs(mMinRate + mUnitRate * static_cast<float>(i) - c) / ScaleRateRange;
        item->transform()->setLocalScale(Blend(MinScale, MaxScale, 1.0f - std::min(1.0f, std::max(0.0f, d))));
    }
}

void UGUICtrl_ScrollOnCenter::UpdateIndex() {
    if (mItems.empty() || !(mExtraUnit > 0.0f)) return;
    // Adding half a step makes the cast round to the nearest item: with five items, p = 0.6 gives
    // 0.725 / 0.25 = 2.9, so item 2. The clamp covers a view pulled past its ends.
    const int index = std::clamp(static_cast<int>((Position() + mExtraSize) / mExtraUnit), 0, Count() - 1);
    if (index == CurIndex) return;
    CurIndex = index;
    if (!isMove) {
        if (isStepByStep) {
            // Limits a gesture to one item: OnDrag ignores the rest of this drag, and the next
            // press lifts the lock.
            if (mScrollRect) mScrollRect->isCouldDrag = false;
            FixedPos();
        }
        Raise(OnIndexChange, CurIndex);
    } else if (isOnMovingUpdate) {
        Raise(OnIndexChange, CurIndex);
    }
}

void UGUICtrl_ScrollOnCenter::FixedPos() {
    if (mItems.empty() || !(mUnitRate > 0.0f)) return;
    const float p = Position();
    const int last = Count() - 1;
    // The cell under the view's centre; the nearest item is this one or the next. With five items
    // and no spacing, p = 0.6 puts the centre at 0.58, so k is 2 and 0.5 wins over 0.75.
    const int k = static_cast<int>((ViewCentre() - mBeginRate) / mUnitRate);
    const float a = GetNormalizeByIndex(std::clamp(k, 0, last));
    const float b = GetNormalizeByIndex(std::clamp(k + 1, 0, last));
    const float target = std::abs(a - p) < std::abs(b - p) ? a : b;
    if (moveType == MoveType::average) {
        mBtv.resetFloat(p, target);
    } else {
        mChange.resetFloat(p, target);
    }
    isFixing = true;
}

void UGUICtrl_ScrollOnCenter::SnapUpdate(float dt) {
    if (isMove) {
        SetPosition(mMove.fRun(dt));
        if (!mMove.isFinished()) return;
        // Cleared before the callbacks, so that a move started by one of them is not cancelled
        // here.
        isMove = false;
        isFixing = false;
        Raise(OnIndexChange, CurIndex);
        Raise(OnMoveEnd, CurIndex);
        // Taken out and emptied before the call, because the callback may itself call
        // ChangeByIndex and store a new one.
        std::function<void(int)> once = std::move(changeByIndexCallBack);
        changeByIndexCallBack = nullptr;
        if (once) once(CurIndex);
        return;
    }
    if (!isFixing) return;
    const bool average = moveType == MoveType::average;
    SetPosition(average ? mBtv.fRun(dt) : mChange.fRun(dt));
    if (average ? mBtv.isFinished() : mChange.isFinished()) {
        isFixing = false;
        Raise(OnMoveEnd, CurIndex);
    }
}

bool UGUICtrl_ScrollOnCenter::ChangeByIndex(float time, int index, bool isMoveUpdate,
                                            std::function<void(int)> endCallback) {
    // An index outside the list changes nothing and returns false, which the scroll view uses to
    // detect the ends.
    if (index < 0 || index >= Count()) return false;
    mMove = clTimerBetweenValue(time, Position(), GetNormalizeByIndex(index), false);
    isMove = true;
    ChangeAimIndex = index;
    isOnMovingUpdate = isMoveUpdate;
    changeByIndexCallBack = std::move(endCallback);
    Raise(OnDragBegin, CurIndex);
    return true;
}

void UGUICtrl_ScrollOnCenter::SetIndex(int index, bool isCallback) {
    SetPosition(GetNormalizeByIndex(index));
    // A jump can leave enlarged items far from the new centre, where UpdateScale would not reach
    // them.
    for (auto& item : mItems)
        if (item) item->transform()->setLocalScale(MinScale);
    UpdateScale();
    isFixing = false;
    isMove = false;
    if (index == CurIndex) return;
    // Stored at once, so that UpdateIndex finds no change on the next frame and does not raise the
    // event again.
    CurIndex = index;
    if (isCallback) Raise(OnIndexChange, index);
}

void UGUICtrl_ScrollOnCenter::SetLockTime(float time) {
    LockCostTime = time;
    // Both snap timers take the time, whichever moveType is in use; a ChangeByIndex move has its
    // own.
    mBtv.resetTime(time);
    mChange.resetTime(time);
}

void UGUICtrl_ScrollOnCenter::SetDragLimit(float limit) {
    dragLimit = limit;
    if (mScrollRect) mScrollRect->dragLimit = limit;
}

void UGUICtrl_ScrollOnCenter::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_ScrollOnCenter>("UGUICtrl_ScrollOnCenter")
        .field("ScrollType", &UGUICtrl_ScrollOnCenter::ScrollType)
        .field("moveType", &UGUICtrl_ScrollOnCenter::moveType)
        .field("isStepByStep", &UGUICtrl_ScrollOnCenter::isStepByStep)
        .field("BeginSpeed", &UGUICtrl_ScrollOnCenter::BeginSpeed)
        .field("AddSpeed", &UGUICtrl_ScrollOnCenter::AddSpeed)
        .field("MinSpeed", &UGUICtrl_ScrollOnCenter::MinSpeed)
        .field("MaxSpeed", &UGUICtrl_ScrollOnCenter::MaxSpeed)
        .field("MinScale", &UGUICtrl_ScrollOnCenter::MinScale)
        .field("MaxScale", &UGUICtrl_ScrollOnCenter::MaxScale)
        .field("ScaleRateRange", &UGUICtrl_ScrollOnCenter::ScaleRateRange)
        .field("LockCostTime", &UGUICtrl_ScrollOnCenter::LockCostTime)
        .field("BeginItemIndex", &UGUICtrl_ScrollOnCenter::BeginItemIndex)
        .field("dragLimit", &UGUICtrl_ScrollOnCenter::dragLimit)
        .field("isAutoInit", &UGUICtrl_ScrollOnCenter::isAutoInit);
}
