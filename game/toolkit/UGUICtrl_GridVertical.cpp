/*
 * Groups a grid's children into rows and maps the vertical scroll position to the band of rows
 * near the view. The constructor builds the rows and the range of the view's centre, AddChild
 * extends them when items are appended, and UpdateBand reads them on a tick. mItemNum, mLineNum
 * and mGridRanges must agree, so AddChild changes them together.
 */
#include "game/toolkit/UGUICtrl_GridVertical.h"

#include "game/toolkit/UGUICtrl.h"

namespace {

eng::ScrollRect* FindScrollView(eng::GridLayoutGroup* grid) {
    eng::GameObject* parent = grid && grid->gameObject() ? grid->gameObject()->parent() : nullptr;
    eng::ScrollRect* sr = parent ? parent->GetComponentInParent<eng::ScrollRect>() : nullptr;
    if (!sr) eng::Log::warning("UGUICtrl_GridVertical: no scroll view above the grid, its rows stay as they are");
    return sr;
}

}  // namespace

UGUICtrl_GridVertical::UGUICtrl_GridVertical(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum, float maskHeight,
                                             int floatLineNum, int itemBeginIndex, bool isJumpIndex, int JumpIndex)
    : UGUICtrl_GridMask(grid), mItemNum(ItemNum), mPerLineNum(perLineNum) {
    mLineNum = UGUICtrl::GetLineNum(perLineNum, ItemNum);
    if (grid) {
        mCellHeight = grid->cellSize.y;
        mSpaceHeight = grid->spacing.y;
    }
    mFloorHeight = mCellHeight + mSpaceHeight;
    float e = ContentHeight();
    // Content shorter than the view is taken as the view's height, so both centre limits coincide
    // and the band stays put.
    mAllHeight = e < maskHeight ? maskHeight : e;
    mMaskHeight = maskHeight;
    mFloatLineNum = floatLineNum;
    mSr = FindScrollView(grid);
    mItemBeginIndex = itemBeginIndex;
    for (int r = 0; r < mLineNum; ++r)
        AddRow(r, isJumpIndex ? JumpIndex : -1);
    mHalfHeight = maskHeight * 0.5f;
    mBeginCenterPos = mHalfHeight;
    mEndCenterPos = mAllHeight - mHalfHeight;
}

float UGUICtrl_GridVertical::ContentHeight() const {
    int rows = UGUICtrl::GetLineNum(mPerLineNum, mItemNum);
    // Four rows of 80 with spacing 20 give 100 * 3 + 80 = 380.
    return mFloorHeight * static_cast<float>(rows - 1) + (rows >= 2 ? mCellHeight : 0.0f);
}

void UGUICtrl_GridVertical::AddRow(int row, int skipFrom) {
    eng::GameObject* gridObject = mGrid ? mGrid->gameObject() : nullptr;
    int childCount = UGUICtrl_GridBand::ChildCount(gridObject);
    GridRange range;
    for (int k = 0; k < mPerLineNum; ++k) {
        int t = row * mPerLineNum + k;
        // With mItemBeginIndex 1 and skipFrom 3, item 2 is child 3 but item 3 is child 5, so child
        // 4, the one being removed, is passed over.
        int skip = skipFrom >= 0 && t >= skipFrom ? 1 : 0;
        int index = mItemBeginIndex + t + skip;
        if (index < childCount) range.AddObj(UGUICtrl_GridBand::ChildAt(gridObject, index));
    }
    mGridRanges.push_back(std::move(range));
}

void UGUICtrl_GridVertical::UpdateBand() {
    eng::ScrollRect* sr = mSr.get();
    if (!sr) return;
    float v = sr->verticalNormalizedPosition();
    // The normalized position is 1 at the top while the centre is measured downward, so it is
    // turned round.
    float centre = mBeginCenterPos + (1.0f - v) * (mEndCenterPos - mBeginCenterPos);
    UGUICtrl_GridBand::Band band =
        UGUICtrl_GridBand::Compute(centre, mHalfHeight, mFloorHeight, mFloatLineNum, mLineNum);
    UGUICtrl_GridBand::Apply(mGridRanges, band, preBeginIndex, preEndIndex, isFull, mFirstShowFlag, mFirstShowIndex);
}

bool UGUICtrl_GridVertical::AddChild(int ItemNum) {
    eng::GameObject* gridObject = mGrid ? mGrid->gameObject() : nullptr;
    int childCount = UGUICtrl_GridBand::ChildCount(gridObject);
    if (!mGridRanges.empty()) {
        GridRange& last = mGridRanges.back();
        // Fills the free places of the last row from the old counts: 7 items at 3 a row leave
        // places 7 and 8. Updating mItemNum earlier would skip them.
        for (int t = mItemNum; t < mLineNum * mPerLineNum; ++t) {
            int index = mItemBeginIndex + t;
            if (index < childCount) last.AddObj(UGUICtrl_GridBand::ChildAt(gridObject, index));
        }
    }
    mItemNum += ItemNum;
    mLineNum = UGUICtrl::GetLineNum(mPerLineNum, mItemNum);
    // Starts after the rows already built, so none is added twice.
    for (int r = static_cast<int>(mGridRanges.size()); r < mLineNum; ++r)
        AddRow(r, -1);
    float e = ContentHeight();
    if (mMaskHeight > e) {
        mAllHeight = mMaskHeight;
        mEndCenterPos = mMaskHeight - mHalfHeight;
        return false;
    }
    mAllHeight = e;
    mEndCenterPos = e - mHalfHeight;
    return true;
}

void UGUICtrl_GridVertical::StopMask() {
    // Cleared so that later ticks return before touching the band.
    mIsRunning = false;
    EndMaskNoViewSubItem();
}
