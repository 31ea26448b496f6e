/*
 * Computes how much room a grid's items need and moves one edge of the grid's rectangle to fit.
 * The vertical variants turn item counts into rows, rows into an extent, and compare that with a
 * limit before moving the lower edge; the horizontal ones move the right edge. They differ mainly
 * in the limit: the parent's size, the grid's own height or a height passed in. No state is kept,
 * so the result depends on the rectangle as it stands at the call.
 */
#include "game/toolkit/UGUICtrl.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace {

// Extent of `rows` cells along one axis; the last cell counts from `lastFrom` rows on.
float Extent(float cell, float space, int rows, int lastFrom) {
    // With cell 100 and space 10, three rows give 110 * 2 + 100 = 320. One row gives 0 when
    // lastFrom is 2 and 100 when it is 1; zero rows give -110, which stays below any positive
    // limit.
    return (cell + space) * static_cast<float>(rows - 1) + (rows >= lastFrom ? cell : 0.0f);
}

eng::RectTransform* RectOf(const eng::GridLayoutGroup* grid) {
    return grid ? grid->rectTransform() : nullptr;
}

// The grid's rectangle and its parent's, or false (with a log line) when either is missing.
bool Rects(const eng::GridLayoutGroup* grid, eng::RectTransform*& own, eng::RectTransform*& parent, const char* what) {
    own = RectOf(grid);
    parent = own ? own->parentRect() : nullptr;
    if (own && parent) return true;
    eng::Log::warning(std::string(what) + ": the grid has no rectangle inside a parent rectangle");
    return false;
}

// A negative `by` lowers the bottom edge and makes the rectangle taller by that amount; the top
// edge stays put.
void MoveBottom(eng::RectTransform* rt, float by) {
    eng::Vec2 m = rt->offsetMin();
    m.y += by;
    rt->setOffsetMin(m);
}

void MoveRight(eng::RectTransform* rt, float by) {
    eng::Vec2 m = rt->offsetMax();
    m.x += by;
    rt->setOffsetMax(m);
}

}  // namespace

int UGUICtrl::GetLineNum(int pPerLineNum, int pSubItemNum) {
    // A line holds at least one item: no caller means fewer, and a zero would divide by zero.
    int perLine = std::max(pPerLineNum, 1);
    // Seven items at three per line make 2 full lines and a part line, so 3.
    return pSubItemNum / perLine + (pSubItemNum % perLine != 0 ? 1 : 0);
}

float UGUICtrl::GetContentHeight(const eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum) {
    if (!grid) return 0.0f;
    return Extent(grid->cellSize.y, grid->spacing.y, GetLineNum(pPerLineNum, pSubItemNum), 2);
}

// The shift is added to the current edge, so the grid should start at the parent's height. Content
// of 500 in a parent of 400 lowers the edge by 100, and a second call would lower it by 100 more.
void UGUICtrl::FixedGridRange(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull) {
    isFull = false;
    eng::RectTransform *own, *parent;
    if (!Rects(grid, own, parent, "FixedGridRange")) return;
    float e = GetContentHeight(grid, pPerLineNum, pSubItemNum);
    float limit = parent->sizeDelta().y;
    if (e < limit) return;
    MoveBottom(own, -(e - limit));
    isFull = true;
}

// Measures against the grid's own height, so after the move the height equals the content and a
// repeated call with the same counts shifts nothing. isFull is also true when the content fits
// exactly.
void UGUICtrl::FixedGridRangeAdd(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull) {
    isFull = false;
    eng::RectTransform* own = RectOf(grid);
    if (!own) return;
    float e = GetContentHeight(grid, pPerLineNum, pSubItemNum);
    float height = own->sizeDelta().y;
    if (e < height) return;
    MoveBottom(own, -(e - height));
    isFull = true;
}

void UGUICtrl::FixedGridRangeSub(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, bool& isFull) {
    isFull = false;
    eng::RectTransform* own = RectOf(grid);
    if (!own) return;
    float e = GetContentHeight(grid, pPerLineNum, pSubItemNum);
    float height = own->sizeDelta().y;
    if (e > height) return;
    // e is at most the height here, so the shift is upwards: a height of 430 with content of 320
    // raises the edge by 110.
    MoveBottom(own, -(e - height));
    isFull = true;
}

void UGUICtrl::FixedGridRangeOnParentIsGrided(eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum,
                                              bool useSetParentHeight, float parentHeight) {
    eng::RectTransform* own = RectOf(grid);
    if (!own) return;
    float limit = parentHeight;
    if (!useSetParentHeight) {
        eng::RectTransform* parent = own->parentRect();
        if (!parent) {
            eng::Log::warning("FixedGridRangeOnParentIsGrided: the grid has no parent rectangle");
            return;
        }
        limit = parent->sizeDelta().y;
    }
    // The limit only decides whether to resize; the shift below is taken from the grid's own
    // height, which ends up equal to e.
    float e = Extent(grid->cellSize.y, grid->spacing.y, GetLineNum(pPerLineNum, pSubItemNum), 1);
    if (e < limit) return;
    MoveBottom(own, -(e - own->sizeDelta().y));
}

float UGUICtrl::FixedGridRangeHorizontal(eng::GridLayoutGroup* grid, int pSubItemNum, bool& isFull, float addValue) {
    isFull = false;
    if (!grid) return 0.0f;
    float n = static_cast<float>(pSubItemNum);
    // Five cells of 100 with spacing 10 and addValue 20 give 500 + 40 + 20 = 560; a parent 400
    // wide then pushes the right edge out by 160.
    float w = grid->cellSize.x * n + grid->spacing.x * (n - 1.0f) + addValue;
    eng::RectTransform *own, *parent;
    if (!Rects(grid, own, parent, "FixedGridRangeHorizontal")) return w;
    float limit = parent->sizeDelta().x;
    if (w < limit) return w;
    MoveRight(own, w - limit);
    isFull = true;
    return w;
}

float UGUICtrl::FixedGridRangeHorizontal(eng::GridLayoutGroup* grid, int pSubItemNum, float addValue) {
    bool isFull = false;
    return FixedGridRangeHorizontal(grid, pSubItemNum, isFull, addValue);
}

float UGUICtrl::FixedGridRangeFloat(eng::GridLayoutGroup* grid, bool isVertical, int pPerLineNum, int pSubItemNum) {
    if (!grid) return 0.0f;
    int rows = GetLineNum(pPerLineNum, pSubItemNum);
    float e = isVertical ? Extent(grid->cellSize.y, grid->spacing.y, rows, 2)
                         : Extent(grid->cellSize.x, grid->spacing.x, rows, 2);
    eng::RectTransform *own, *parent;
    if (!Rects(grid, own, parent, "FixedGridRangeFloat")) return e;
    // Uses the real size of the parent, because sizeDelta differs from it when the parent's
    // anchors are stretched.
    eng::Rect view = parent->rect();
    float size = isVertical ? view.height : view.width;
    if (e < size) return e;
    if (isVertical)
        MoveBottom(own, -(e - size));
    else
        MoveRight(own, e - size);
    return e;
}

void UGUICtrl::FixedGridRangeInAllScroll(eng::GridLayoutGroup* grid, float viewWidth, int itemNum, bool isAdjustByReal,
                                         float AdjustValue, float screenWidth, float screenHeight) {
    (void)screenWidth;
    eng::RectTransform* own = RectOf(grid);
    if (!own) return;
    if (isAdjustByReal) {
        float ratio = static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height());
        // ratio * screenHeight is the screen's width in layout units. A 1200 x 1920 screen with
        // screenHeight 1920 and a view of 1080 leaves 120 over, so the spacing is 60 plus
        // AdjustValue. It must be set before the width below, which reads it.
        grid->spacing.x = (ratio * screenHeight - viewWidth) * 0.5f + AdjustValue;
    }
    float n = static_cast<float>(itemNum);
    eng::Vec2 m = own->offsetMax();
    // Assigned, not added, so repeated calls give the same edge. Three cells of 1080 with spacing
    // 60 in a view of 1080 give 3360 - 1080 = 2280.
    m.x = grid->cellSize.x * n + grid->spacing.x * (n - 1.0f) - viewWidth;
    own->setOffsetMax(m);
}

float UGUICtrl::GetScrollViewRate(const eng::GridLayoutGroup* grid, int pPerLineNum, int pSubItemNum, int seeIndex,
                                  float maskHeight) {
    if (!grid) return 1.0f;
    float cell = grid->cellSize.y;
    // Distance from the content's top to the bottom of the item's row. With cell 100, spacing 10
    // and three per line, item 7 is in row 2, so b is 100 + 220 = 320.
    float b = cell + (cell + grid->spacing.y) * static_cast<float>(seeIndex / std::max(pPerLineNum, 1));
    if (b < maskHeight) return 1.0f;
    float scrollable = GetContentHeight(grid, pPerLineNum, pSubItemNum) - maskHeight;
    // Content that does not overflow the view cannot scroll: it rests at the top.
    if (!(scrollable > 0.0f)) return 1.0f;
    // 1 is the top and 0 the bottom. For that item among 12 in a mask of 200, the content is 430
    // high and 230 can scroll, so the rate is 1 - 120 / 230, about 0.48. The lower bound catches
    // an index past the last row.
    return std::max(0.0f, 1.0f - (b - maskHeight) / scrollable);
}

// A disabled layout group stops placing its children, so they keep their positions until
// EndMaskNoViewSubItem enables it again.
void UGUICtrl::StartMaskNoViewSubItem(eng::GridLayoutGroup* grid) {
    if (grid) grid->setEnabled(false);
}

void UGUICtrl::MaskNoBiewSubItemUpdate(eng::GridLayoutGroup* grid, float maskHeight, int floatLineNum) {
    (void)grid;
    (void)maskHeight;
    (void)floatLineNum;
}

void UGUICtrl::EndMaskNoViewSubItem(eng::GridLayoutGroup* grid) {
    if (grid) grid->setEnabled(true);
}
