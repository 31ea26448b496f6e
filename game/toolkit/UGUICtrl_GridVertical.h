#pragma once
// Row masking of a vertical grid inside a scroll view: the grid's children are grouped into rows, and
// each frame the rows outside a band around the visible part of the view are deactivated, so that
// long galleries stay cheap to lay out and draw. The band (preBeginIndex..preEndIndex) also tells the
// gallery which thumbnails to load.
//
// The scroll view is the one on the grid's parent object (or, failing that, the nearest one above).
#include "game/toolkit/UGUICtrl_GridRange.h"

class UGUICtrl_GridVertical : public UGUICtrl_GridMask {
public:
    float mAllHeight = 0.0f;
    float mMaskHeight = 0.0f;
    float mHalfHeight = 0.0f;
    float mCellHeight = 0.0f;
    float mSpaceHeight = 0.0f;
    float mFloorHeight = 0.0f;
    int32_t mItemNum = 0;
    int32_t mPerLineNum = 0;

    // With isJumpIndex, the item at JumpIndex is being removed while its object still stands among the
    // children: that child and the ones after it shift by one.
    UGUICtrl_GridVertical(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum, float maskHeight, int floatLineNum,
                          int itemBeginIndex, bool isJumpIndex, int JumpIndex);

    // Takes ItemNum children appended after the items into the rows; true when the content is now at
    // least as tall as the view.
    bool AddChild(int ItemNum);
    // Rows hidden now stay hidden until shown.
    void StopMask();

private:
    void UpdateBand() override;
    float ContentHeight() const;
    void AddRow(int row, int skipFrom);
};
