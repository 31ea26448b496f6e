#pragma once
// Row masking of a vertical grid inside a scroll view: the grid's children are grouped into rows, and
// each frame the rows outside a band around the visible part of the view are deactivated, so that
// long galleries stay cheap to lay out and draw. The band (preBeginIndex..preEndIndex) also tells the
// gallery which thumbnails to load.
//
// The scroll view is the one on the grid's parent object (or, failing that, the nearest one above).
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/toolkit/UGUICtrl_GridRange.h"

class UGUICtrl_GridVertical {
public:
    using GridRange = UGUICtrl_GridRange;

    eng::Ref<eng::GridLayoutGroup> mGrid;
    eng::Ref<eng::ScrollRect> mSr;
    float mAllHeight = 0.0f;
    float mMaskHeight = 0.0f;
    float mHalfHeight = 0.0f;
    float mCellHeight = 0.0f;
    float mSpaceHeight = 0.0f;
    float mFloorHeight = 0.0f;
    int32_t mFloatLineNum = 0;
    int32_t mItemBeginIndex = 0;
    int32_t mLineNum = 0;
    std::vector<GridRange> mGridRanges;  // top row first
    std::vector<int32_t> mFirstShowIndex;
    bool mFirstShowFlag = false;
    bool mIsRunning = false;
    float mBeginCenterPos = 0.0f;  // the view's centre, from the content's top, with the view at the top
    float mEndCenterPos = 0.0f;    // the same with the view at the bottom
    int32_t mDelayRun = 0;
    int32_t mItemNum = 0;
    int32_t mPerLineNum = 0;
    int32_t preBeginIndex = UGUICtrl_GridBand::kNoBand;
    int32_t preEndIndex = UGUICtrl_GridBand::kNoBand;
    // The content is taller than the view; the owner copies it from the sizing it used. Rows are
    // shown and hidden only while it is set.
    bool isFull = true;

    // With isJumpIndex, the item at JumpIndex is being removed while its object still stands among the
    // children: that child and the ones after it shift by one.
    UGUICtrl_GridVertical(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum, float maskHeight, int floatLineNum,
                          int itemBeginIndex, bool isJumpIndex, int JumpIndex);

    void StartMaskNoViewSubItem();
    // Once per frame: the first two ticks after the start wait for the layout, then the band follows
    // the scroll position.
    void MaskNoBiewSubItemUpdate();
    // Takes ItemNum children appended after the items into the rows; true when the content is now at
    // least as tall as the view.
    bool AddChild(int ItemNum);
    // Rows hidden now stay hidden until shown.
    void StopMask();
    void EndMaskNoViewSubItem();
    void HideItem();
    void ShowItem();
    void HideRange(int begin, int end);

private:
    void UpdateBand();
    float ContentHeight() const;
    void AddRow(int row, int skipFrom);
};
