/*
 * Groups a grid's children into columns and works out which of them lie near the view. The
 * constructor measures the grid and finds the scroll view; UpdateBand turns the scroll position
 * into a centre along x, then lets UGUICtrl_GridBand compute and apply the band of columns.
 */
#include "game/toolkit/UGUICtrl_GridHorazontal.h"

#include "game/toolkit/UGUICtrl.h"

UGUICtrl_GridHorazontal::UGUICtrl_GridHorazontal(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum,
                                                 float maskWidth, int floatLineNum, int itemBeginIndex)
    : UGUICtrl_GridMask(grid) {
    mLineNum = UGUICtrl::GetLineNum(perLineNum, ItemNum);
    if (grid) {
        mCellWidth = grid->cellSize.x;
        mSpaceWidth = grid->spacing.x;
    }
    mFloorWidth = mCellWidth + mSpaceWidth;
    // Five columns of 100 with spacing 10 give 110 * 4 + 100 = 540, as no space follows the last
    // one.
    mAllWidth = mFloorWidth * static_cast<float>(mLineNum - 1) + (mLineNum >= 2 ? mCellWidth : 0.0f);
    mMaskWidth = maskWidth;
    mFloatLineNum = floatLineNum;
    eng::GameObject* gridObject = grid ? grid->gameObject() : nullptr;
    eng::GameObject* parent = gridObject ? gridObject->parent() : nullptr;
    mSr = parent ? parent->GetComponentInParent<eng::ScrollRect>() : nullptr;
    if (!mSr) eng::Log::warning("UGUICtrl_GridHorazontal: no scroll view above the grid, its columns stay as they are");
    mItemBeginIndex = itemBeginIndex;
    int childCount = UGUICtrl_GridBand::ChildCount(gridObject);
    for (int r = 0; r < mLineNum; ++r) {
        GridRange range;
        for (int k = 0; k < perLineNum; ++k) {
            int index = itemBeginIndex + r * perLineNum + k;
            // Places past the last child are left out, but the range is still pushed, so
            // mGridRanges[r] stays column r.
            if (index < childCount) range.AddObj(UGUICtrl_GridBand::ChildAt(gridObject, index));
        }
        mGridRanges.push_back(std::move(range));
    }
    mHalfWidth = maskWidth * 0.5f;
    mBeginCenterPos = mHalfWidth;
    mEndCenterPos = mAllWidth - mHalfWidth;
}

void UGUICtrl_GridHorazontal::UpdateBand() {
    eng::ScrollRect* sr = mSr.get();
    if (!sr) return;
    float h = sr->horizontalNormalizedPosition();
    // With content 540 and a view of 300 the centre runs from 150 to 390, so position 0.5 gives
    // 270.
    float centre = mBeginCenterPos + h * (mEndCenterPos - mBeginCenterPos);
    UGUICtrl_GridBand::Band band = UGUICtrl_GridBand::Compute(centre, mHalfWidth, mFloorWidth, mFloatLineNum, mLineNum);
    UGUICtrl_GridBand::Apply(mGridRanges, band, preBeginIndex, preEndIndex, isFull, mFirstShowFlag, mFirstShowIndex);
}

void UGUICtrl_GridHorazontal::SetMaskWidth(float maskWidth) {
    mMaskWidth = maskWidth;
    mHalfWidth = maskWidth * 0.5f;
    mBeginCenterPos = mHalfWidth;
    mEndCenterPos = mAllWidth - mHalfWidth;
    // A band computed before masking starts could make the first UpdateBand return early with no
    // columns noted, and HideItem would then hide every column.
    if (preBeginIndex != UGUICtrl_GridBand::kNoBand) UpdateBand();
}

bool UGUICtrl_GridHorazontal::CheckGridIsEnable() const {
    eng::GridLayoutGroup* grid = mGrid.get();
    return grid && grid->enabled();
}
