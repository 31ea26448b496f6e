#pragma once
// Column masking of a horizontal grid inside a scroll view: the twin of UGUICtrl_GridVertical along x,
// by columns, measured from the content's left edge. The band (preBeginIndex..preEndIndex) tells a
// home row which thumbnails to load.
#include "game/toolkit/UGUICtrl_GridRange.h"

class UGUICtrl_GridHorazontal : public UGUICtrl_GridMask {
public:
    float mAllWidth = 0.0f;
    float mMaskWidth = 0.0f;
    float mHalfWidth = 0.0f;
    float mCellWidth = 0.0f;
    float mSpaceWidth = 0.0f;
    float mFloorWidth = 0.0f;

    UGUICtrl_GridHorazontal(eng::GridLayoutGroup* grid, int ItemNum, int perLineNum, float maskWidth, int floatLineNum,
                            int itemBeginIndex);

    bool CheckGridIsEnable() const;
    // A view of another width (the screen was resized): the band follows at once when it was computed.
    void SetMaskWidth(float maskWidth);

private:
    void UpdateBand() override;
};
