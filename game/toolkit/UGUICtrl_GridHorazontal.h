#pragma once
// Column masking of a horizontal grid inside a scroll view: the twin of UGUICtrl_GridVertical along x,
// by columns, measured from the content's left edge. The band (preBeginIndex..preEndIndex) tells a
// home row which thumbnails to load.
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/toolkit/UGUICtrl_GridRange.h"

class UGUICtrl_GridHorazontal {
public:
    using GridRange = UGUICtrl_GridRange;

    eng::Ref<eng::GridLayoutGroup> mGrid;
    eng::Ref<eng::ScrollRect> mSr;
    float mAllWidth = 0.0f;
    float mMaskWidth = 0.0f;
    float mHalfWidth = 0.0f;
    float mCellWidth = 0.0f;
    float mSpaceWidth = 0.0f;
    float mFloorWidth = 0.0f;
    int32_t mFloatLineNum = 0;
    int32_t mItemBeginIndex = 0;
    int32_t mLineNum = 0;
    std::vector<GridRange> mGridRanges;  // left column first
    std::vector<int32_t> mFirstShowIndex;
    bool mFirstShowFlag = false;
    bool mIsRunning = false;
    float mBeginCenterPos = 0.0f;
    float mEndCenterPos = 0.0f;
    int32_t mDelayRun = 0;
    int32_t preBeginIndex = UGUICtrl_GridBand::kNoBand;
    int32_t preEndIndex = UGUICtrl_GridBand::kNoBand;
    bool isFull = true;

    UGUICtrl_GridHorazontal(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum, float maskWidth, int floatLineNum,
                            int itemBeginIndex);

    void StartMaskNoViewSubItem();
    void MaskNoBiewSubItemUpdate();
    void HideItem();
    void ShowItem();
    void HideRange(int begin, int end);
    void EndMaskNoViewSubItem();
    bool CheckGridIsEnable() const;

private:
    void UpdateBand();
};
