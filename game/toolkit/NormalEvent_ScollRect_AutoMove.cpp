/*
 * Turns a child index into a grid line and that line into a normalized scroll position, then moves
 * the view there. The constructor does the geometry once, so later changes to the grid or view
 * leave the target as it was; Run advances the timer, writes its value and calls the callbacks.
 */
#include "game/toolkit/NormalEvent_ScollRect_AutoMove.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/rect_transform.h"

NormalEvent_ScollRect_AutoMove::NormalEvent_ScollRect_AutoMove(eng::ScrollRect* sr, eng::GridLayoutGroup* grid,
                                                               int TotalChildNum, int AimChildIndex, int perLineNum,
                                                               float costTime, std::function<void(int)> endCallBack,
                                                               bool isHorizantal, AlignType type, float forceGridLength,
                                                               std::function<void()> updateMoveCb)
    : mType(type),
      mSr(sr),
      mGrid(grid),
      mIsHorizantal(isHorizantal),
      mUseTime(costTime),
      mEndCallBack(std::move(endCallBack)),
      mUpdateCallBack(std::move(updateMoveCb)) {
    (void)TotalChildNum;
    mAimLineIndex = perLineNum > 0 ? AimChildIndex / perLineNum : AimChildIndex;
    const float L = static_cast<float>(mAimLineIndex);
    const eng::RectTransform* view = sr ? sr->viewRect() : nullptr;
    const eng::RectTransform* gridRect = grid ? grid->GetComponent<eng::RectTransform>() : nullptr;
    const float V = view ? (isHorizantal ? view->rect().width : view->rect().height) : 0.0f;
    const float cell = grid ? (isHorizantal ? grid->cellSize.x : grid->cellSize.y) : 0.0f;
    const float spacing = grid ? (isHorizantal ? grid->spacing.x : grid->spacing.y) : 0.0f;
    float A = forceGridLength;
    // The negated test also sends NaN to the measured length. A forced length is used as given,
    // without the 480 added to a measured height.
    if (!(forceGridLength > 0.0f)) {
        A = gridRect ? (isHorizantal ? gridRect->rect().width : gridRect->rect().height + 480.0f) : 0.0f;
    }
    mAllLength = A;
    mViewLength = V;
    float C = 0.0f;
    if (type == AlignType::First) {
        C = (cell + spacing) * L + V * 0.5f;
    } else if (isHorizantal) {
        C = cell * 0.5f + (cell + spacing) * L;
    } else {
        C = cell * 0.5f + (cell + spacing) * L + 240.0f + 100.0f;
    }
    float q = (C - V * 0.5f) / (A - V * 0.5f - V * 0.5f);
    // Content no longer than the view gives no usable quotient: the target rests at the start.
    if (std::isnan(q)) q = 0.0f;
    q = std::clamp(q, 0.0f, 1.0f);
    // The vertical position counts down from 1, so 0.6875 becomes 0.3125.
    const float target = isHorizantal ? q : 1.0f - q;
    const float from = sr ? (isHorizantal ? sr->horizontalNormalizedPosition() : sr->verticalNormalizedPosition()) : 0.0f;
    mMove = clTimerBetweenValue(costTime, from, target, false);
}

bool NormalEvent_ScollRect_AutoMove::Run(float SecTime) {
    // The timer advances even when mSr gives null, so the end callback still comes.
    const float value = mMove.fRun(SecTime);
    if (eng::ScrollRect* sr = mSr.get()) {
        if (mIsHorizantal) {
            sr->setHorizontalNormalizedPosition(value);
        } else {
            sr->setVerticalNormalizedPosition(value);
        }
    }
    if (mUpdateCallBack) mUpdateCallBack();
    if (!mMove.isFinished()) return false;
    if (mEndCallBack) mEndCallBack(mAimLineIndex);
    return true;
}
