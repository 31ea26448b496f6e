#pragma once
// Sizing of a grid's rectangle to its content: rows of cells with spacing, grown past the visible
// area of the scroll view that holds it. The parent is the grid object's parent rectangle (the
// visible area); a grid without a rectangle or a parent rectangle is left as it is (isFull false).
//
// Rows are n div perLine, plus one for a part row. The content extent counts the last cell only from
// two rows on, so that a single row measures 0 (the callers' threshold rule depends on it).
#include "engine/ui/grid_layout_group.h"

class UGUICtrl {
public:
    static int GetLineNum(int pPerLineNum, int pSubItemNum);
    // The vertical content extent of pSubItemNum items in rows of pPerLineNum.
    static float GetContentHeight(const eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum);

    static void FixedGridRange(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull);
    // After items were added, against the grid's own height.
    static void FixedGridRangeAdd(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull);
    // After items were removed: the lower edge moves up to the content.
    static void FixedGridRangeSub(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull);
    // For a grid inside a cell of another grid; here a single row measures one cell.
    static void FixedGridRangeOnParentIsGrided(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum,
                                               bool useSetParentHeight, float parentHeight);
    // One row of cells plus addValue; returns that width.
    static float FixedGridRangeHorizontal(eng::GridLayoutGroup* grid, int pSubItemNum, bool& isFull, float addValue);
    static float FixedGridRangeHorizontal(eng::GridLayoutGroup* grid, int pSubItemNum, float addValue);
    // Against the parent's current rectangle; returns the extent either way.
    static float FixedGridRangeFloat(eng::GridLayoutGroup* grid, bool isVertical, int pPerLineNum, int pSubItemNum);
    // A row of full-screen pages; with isAdjustByReal the spacing centres each page on screens wider
    // than the layout.
    static void FixedGridRangeInAllScroll(eng::GridLayoutGroup* grid, float viewWidth, int itemNum, bool isAdjustByReal,
                                          float AdjustValue, float screenWidth, float screenHeight);
    // The vertical normalised position that shows item seeIndex.
    static float GetScrollViewRate(const eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, int seeIndex,
                                   float maskHeight);

    static void StartMaskNoViewSubItem(eng::GridLayoutGroup* grid);
    static void MaskNoBiewSubItemUpdate(eng::GridLayoutGroup* grid, float maskHeight, int floatLineNum);
    static void EndMaskNoViewSubItem(eng::GridLayoutGroup* grid);
};
