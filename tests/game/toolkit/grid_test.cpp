/*
 * Checks how UGUICtrl sizes a grid to its content and how the vertical and horizontal mask classes
 * hide rows outside the visible part of a scroll view. ScrollGrid builds a view with a grid of
 * real children, and GalleryPage fixes the numbers that many of the band tests share. A mask is
 * built from the grid, started once to apply the first band, and then ticked after the scroll
 * position has changed. While it runs it keeps the layout group disabled, so hidden children leave
 * their places empty and the remaining cells do not move up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/screen.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_GridHorazontal.h"
#include "game/toolkit/UGUICtrl_GridVertical.h"
#include "support/log_capture.h"

namespace {

// A null parent makes a root object, which the tests use for the view itself.
eng::RectTransform* MakeRect(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    return obj->AddComponent<eng::RectTransform>();
}

// A scroll view whose content is a grid of `items` cells, the grid's rectangle as long as its content.
struct ScrollGrid {
    eng::ScrollRect* sr = nullptr;
    eng::GridLayoutGroup* grid = nullptr;
    std::vector<eng::GameObject*> children;

    // perLine means columns in a vertical grid and rows in a horizontal one. `content` is the
    // grid's length in the scroll direction. Nothing here computes it, so the caller has to pass a
    // value that fits the cells: 10 rows of 300 with 20 between them need 3180.
    ScrollGrid(bool vertical, int children_, int perLine, float cell, float space, float view, float content) {
        eng::RectTransform* viewRt = MakeRect("view", nullptr);
        viewRt->setSizeDelta(vertical ? eng::Vec2{1000, view} : eng::Vec2{view, 1000});
        sr = viewRt->gameObject()->AddComponent<eng::ScrollRect>();
        sr->horizontal = !vertical;
        sr->vertical = vertical;
        // Clamping and no inertia keep the scroll position exactly where a test puts it.
        sr->movementType = eng::ScrollRect::MovementType::Clamped;
        sr->inertia = false;

        eng::RectTransform* gridRt = MakeRect("grid", viewRt->gameObject());
        if (vertical) {  // stretched along the top edge, growing down
            // The anchors meet on the top edge, so the height in the size delta is the full height
            // and the pivot keeps the top in place. Across the scroll direction the grid is
            // stretched, and a delta of 0 gives it the view's width.
            gridRt->setAnchorMin({0, 1});
            gridRt->setAnchorMax({1, 1});
            gridRt->setPivot({0.5f, 1});
            gridRt->setSizeDelta({0, content});
        } else {  // stretched along the left edge, growing right
            gridRt->setAnchorMin({0, 0});
            gridRt->setAnchorMax({0, 1});
            gridRt->setPivot({0, 0.5f});
            gridRt->setSizeDelta({content, 0});
        }
        grid = gridRt->gameObject()->AddComponent<eng::GridLayoutGroup>();
        grid->cellSize = {cell, cell};
        grid->spacing = {space, space};
        // Cells fill across the scroll direction first, so neighbouring children form one row or
        // column. The masks and Active rely on that grouping.
        grid->startAxis = vertical ? eng::GridLayoutGroup::Axis::Horizontal : eng::GridLayoutGroup::Axis::Vertical;
        grid->constraint = vertical ? eng::GridLayoutGroup::Constraint::FixedColumnCount
                                    : eng::GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = perLine;
        sr->content = gridRt;
        for (int i = 0; i < children_; ++i)
            children.push_back(MakeRect("c" + std::to_string(i), gridRt->gameObject())->gameObject());
    }

    // Rows (or columns) of `perLine` children that are active, as a text: "111100" per row.
    std::string Active(int perLine) const {
        // Only the first child of a line is looked at, so the text has one digit per line and not
        // one per child.
        std::string s;
        for (size_t i = 0; i < children.size(); i += static_cast<size_t>(perLine))
            s += children[i]->activeSelf() ? '1' : '0';
        return s;
    }
};

// 10 rows of 2 cells, cell 300 and spacing 20 (content 3180), in a view 1500 high, one margin row.
struct GalleryPage : ScrollGrid {
    GalleryPage() : ScrollGrid(true, 20, 2, 300, 20, 1500, 3180) {}
    // The last three arguments say that items start at child 0 and that no item is being removed.
    UGUICtrl_GridVertical Mask(int margin = 1) { return UGUICtrl_GridVertical(grid, 20, 2, 1500, margin, 0, false, 0); }
};

struct SizingCase {
    int items;
    float parentHeight;
    bool full;
    float height;  // the grid's height afterwards
};

void PrintTo(const SizingCase& c, std::ostream* os) {
    *os << c.items << " items, view " << c.parentHeight;
}

class GridSizing : public ::testing::TestWithParam<SizingCase> {};

// The content height is rows x 320 - 20, with the item count rounded up to whole rows. The grid
// counts as full when that reaches the view's height, and only then does it grow. The anchors
// stretch it over the view, so an unfilled grid keeps the height of the view.
TEST_P(GridSizing, GrowsTheGridToItsContentPastTheView) {
    const SizingCase& c = GetParam();
    eng::RectTransform* parent = MakeRect("view", nullptr);
    parent->setSizeDelta({1000, c.parentHeight});
    eng::RectTransform* rt = MakeRect("grid", parent->gameObject());
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 20};
    // The flag starts as the opposite of the expected value, so the check fails if the call leaves
    // it unwritten.
    bool full = !c.full;
    UGUICtrl::FixedGridRange(grid, 2, c.items, full);
    EXPECT_EQ(full, c.full);
    EXPECT_FLOAT_EQ(rt->rect().height, c.height);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, 0.0f) << "only the lower edge moves";
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSizing,
                         ::testing::Values(SizingCase{7, 1000, true, 1260},  // 4 rows: 320 x 3 + 300
                                           SizingCase{7, 1260, true, 1260},  // exactly the view: full, grows 0
                                           SizingCase{7, 1500, false, 1500}, SizingCase{8, 1000, true, 1260},
                                           SizingCase{2, 0, true, 0},  // one row measures 0
                                           SizingCase{2, 100, false, 100}));

// Add only ever enlarges the grid and Sub only shrinks it, each comparing the needed height with
// the present one. The flag tells whether the content reached the size (Add) or fitted into it
// (Sub), and a call whose flag is false leaves the height alone. The steps build on each other:
// 2000, 1260, 2220.
TEST(GridSizing, AddSubAndNestedFormsMeasureAgainstTheGridItself) {
    eng::RectTransform* parent = MakeRect("view", nullptr);
    parent->setSizeDelta({1000, 1000});
    eng::RectTransform* rt = MakeRect("grid", parent->gameObject());
    rt->setSizeDelta({1000, 2000});
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 20};
    bool full = false;

    UGUICtrl::FixedGridRangeAdd(grid, 2, 7, full);  // 1260 needed, 2000 there
    EXPECT_FALSE(full);
    EXPECT_FLOAT_EQ(rt->rect().height, 2000);
    UGUICtrl::FixedGridRangeSub(grid, 2, 7, full);  // shrinks to the content
    EXPECT_TRUE(full);
    EXPECT_FLOAT_EQ(rt->rect().height, 1260);
    UGUICtrl::FixedGridRangeAdd(grid, 2, 13, full);  // 7 rows: 320 x 6 + 300
    EXPECT_TRUE(full);
    EXPECT_FLOAT_EQ(rt->rect().height, 2220);
    // 20 items make 10 rows and need 3180, more than the present 2220.
    UGUICtrl::FixedGridRangeSub(grid, 2, 20, full);  // more than there is room for: unchanged
    EXPECT_FALSE(full);
    EXPECT_FLOAT_EQ(rt->rect().height, 2220);

    rt->setSizeDelta({1000, 100});
    // The fourth argument selects a given view height of 200 here. The single row counts as 300,
    // which exceeds it, so the grid grows, unlike the first form, where one row measures 0.
    UGUICtrl::FixedGridRangeOnParentIsGrided(grid, 1, 1, true, 200);  // a single row counts its cell
    EXPECT_FLOAT_EQ(rt->rect().height, 300);
    // Three rows need 320 x 2 + 300 = 940, less than the parent's height, so the 300 from the last
    // call stays.
    UGUICtrl::FixedGridRangeOnParentIsGrided(grid, 1, 3, false, 0);  // 940 against the parent's 1000
    EXPECT_FLOAT_EQ(rt->rect().height, 300);
}

TEST(GridSizing, HorizontalRowsGrowToTheRightAndReportTheirWidth) {
    eng::RectTransform* parent = MakeRect("view", nullptr);
    parent->setSizeDelta({1000, 300});
    eng::RectTransform* rt = MakeRect("grid", parent->gameObject());
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {200, 200};
    grid->spacing = {10, 10};
    bool full = true;
    // Four cells take 4 x 210 - 10 = 830, and the extra 15 makes 845. The result is the needed
    // width even when it fits, while the grid itself keeps the 1000 of the view.
    EXPECT_FLOAT_EQ(UGUICtrl::FixedGridRangeHorizontal(grid, 4, full, 15), 845);
    EXPECT_FALSE(full);
    EXPECT_FLOAT_EQ(rt->rect().width, 1000);
    // Five cells need 5 x 210 - 10 + 15 = 1055, which passes the view, so now the rectangle takes
    // that width.
    EXPECT_FLOAT_EQ(UGUICtrl::FixedGridRangeHorizontal(grid, 5, full, 15), 1055);
    EXPECT_TRUE(full);
    EXPECT_FLOAT_EQ(rt->rect().width, 1055);
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 0) << "the left edge stays";

    // Against the parent's current rectangle: 6 columns of 210 - 10 = 1250, grown by 250 more.
    EXPECT_FLOAT_EQ(UGUICtrl::FixedGridRangeFloat(grid, false, 1, 6), 1250);
    // The excess over the parent, 1250 - 1000, is added to the width the grid already has, 1055.
    // The returned width and the rectangle therefore differ.
    EXPECT_FLOAT_EQ(rt->rect().width, 1305);
}

TEST(GridSizing, FullScreenPagesCentreOnWiderScreensAndSetTheirWidth) {
    ASSERT_TRUE(eng::Screen::setSize(1440, 1920));  // 3:4, wider than the 1080 x 1920 layout
    eng::RectTransform* rt = MakeRect("pages", nullptr);
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {1080, 1920};
    grid->spacing = {0, 7};
    // At 3:4 a height of 1920 layout units gives a width of 1440, so a 1080 page leaves 180 on
    // either side, and that becomes the horizontal spacing. The vertical spacing is not touched.
    UGUICtrl::FixedGridRangeInAllScroll(grid, 1080, 3, true, 0, 1080, 1920);
    EXPECT_FLOAT_EQ(grid->spacing.x, 180) << "(0.75 x 1920 - 1080) / 2";
    EXPECT_FLOAT_EQ(grid->spacing.y, 7);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, 1080 * 3 + 180 * 2 - 1080);
    UGUICtrl::FixedGridRangeInAllScroll(grid, 1080, 3, false, 0, 1080, 1920);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, 2520) << "the right offset is set, not added to";
    UGUICtrl::FixedGridRangeInAllScroll(grid, 1080, 3, true, 20, 1080, 1920);
    EXPECT_FLOAT_EQ(grid->spacing.x, 200);
    // The extra 20 widens both gaps between the three pages: 3240 + 2 x 200 - 1080 = 2560.
    EXPECT_FLOAT_EQ(rt->offsetMax().x, 2560);
}

TEST(GridSizing, ScrollRateShowsTheRowOfAnItem) {
    eng::RectTransform* rt = MakeRect("grid", nullptr);
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 20};
    EXPECT_FLOAT_EQ(UGUICtrl::GetScrollViewRate(grid, 2, 20, 0, 1500), 1.0f);
    // Item 9 is in row 4, whose lower edge is at 4 x 320 + 300 = 1580. The view ends at 1500, so
    // it must scroll 80 of the 1680 available. The rate counts down from 1 at the top, and rows
    // that already fit at the top, such as that of item 0, stay at 1.
    EXPECT_FLOAT_EQ(UGUICtrl::GetScrollViewRate(grid, 2, 20, 9, 1500), 1.0f - 80.0f / 1680.0f);
    EXPECT_FLOAT_EQ(UGUICtrl::GetScrollViewRate(grid, 2, 20, 19, 1500), 0.0f);
    EXPECT_FLOAT_EQ(UGUICtrl::GetScrollViewRate(grid, 2, 20, 40, 1500), 0.0f) << "past the end: the bottom";

    // Content exactly as tall as the view cannot scroll: the top, not a division by zero.
    grid->spacing = {300, 300};
    // Two rows of 300 with 300 between them fill the 900 exactly, so the scroll range is 0.
    float rate = UGUICtrl::GetScrollViewRate(grid, 1, 2, 1, 900);
    EXPECT_FALSE(std::isnan(rate));
    EXPECT_FLOAT_EQ(rate, 1.0f);
}

struct BandCase {
    float position;  // vertical normalised position: 1 top, 0 bottom
    // Both ends of the band are included: 0 to 5 means six rows.
    int begin, end;
    std::string active;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << "position " << c.position;
}

class GridBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(GridBand, KeepsTheRowsAroundTheViewShown) {
    const BandCase& c = GetParam();
    GalleryPage page;
    // The position is set before the mask starts, because the start reads it to choose the first
    // band.
    page.sr->setVerticalNormalizedPosition(c.position);
    UGUICtrl_GridVertical mask = page.Mask();
    EXPECT_EQ(mask.mLineNum, 10);
    EXPECT_FLOAT_EQ(mask.mAllHeight, 3180);
    EXPECT_FLOAT_EQ(mask.mEndCenterPos, 2430);
    mask.StartMaskNoViewSubItem();
    EXPECT_EQ(mask.preBeginIndex, c.begin);
    EXPECT_EQ(mask.preEndIndex, c.end);
    EXPECT_EQ(page.Active(2), c.active);
    EXPECT_FALSE(page.grid->enabled()) << "the layout is frozen while masking";
}

INSTANTIATE_TEST_SUITE_P(Cases, GridBand,
                         ::testing::Values(BandCase{1.0f, 0, 5, "1111110000"},     // int(-1) raised to 0
                                           BandCase{0.0f, 4, 9, "0000111111"},     // int(10.9375) lowered to 9
                                           BandCase{0.5f, 1, 8, "0111111110"},     // centre 1590
                                           BandCase{0.25f, 2, 9, "0011111111"}));  // centre 2010

TEST(GridBand, TicksWaitTwoFramesThenFollowTheScroll) {
    GalleryPage page;
    page.sr->setVerticalNormalizedPosition(1.0f);
    UGUICtrl_GridVertical mask = page.Mask();
    // This start value lies far outside the real rows and marks that no band has been applied yet.
    EXPECT_EQ(mask.preBeginIndex, -10000);
    mask.MaskNoBiewSubItemUpdate();  // not running yet: nothing
    EXPECT_EQ(mask.mDelayRun, 0);
    mask.StartMaskNoViewSubItem();
    EXPECT_EQ(page.Active(2), "1111110000");

    page.sr->setVerticalNormalizedPosition(0.5f);
    // Enabling the layout by hand makes it visible which tick freezes it again.
    page.grid->setEnabled(true);
    mask.MaskNoBiewSubItemUpdate();
    mask.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(mask.preBeginIndex, 0) << "the first two ticks only count";
    EXPECT_EQ(page.Active(2), "1111110000");
    EXPECT_TRUE(page.grid->enabled());

    mask.MaskNoBiewSubItemUpdate();
    EXPECT_FALSE(page.grid->enabled()) << "the third tick freezes the layout again";
    EXPECT_EQ(mask.preBeginIndex, 1);
    EXPECT_EQ(mask.preEndIndex, 8);
    EXPECT_EQ(page.Active(2), "0111111110") << "row 0 left the band, rows 6 to 8 entered it";

    // The two waiting ticks are spent only once after a start, so this move is followed on the
    // very next tick.
    page.sr->setVerticalNormalizedPosition(0.0f);
    mask.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(page.Active(2), "0000111111");

    // Standing still changes nothing, even rows the owner touched.
    page.children[0]->SetActive(true);
    mask.MaskNoBiewSubItemUpdate();
    EXPECT_TRUE(page.children[0]->activeSelf());

    mask.StopMask();
    EXPECT_TRUE(page.grid->enabled());
    page.sr->setVerticalNormalizedPosition(1.0f);
    mask.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(mask.preBeginIndex, 4) << "a stopped mask no longer follows";
    // Row 0 is still on because the test enabled its child, not because of the band. The rest is
    // what the last tick left.
    EXPECT_EQ(page.Active(2), "1000111111");
    mask.ShowItem();
    EXPECT_EQ(page.Active(2), "1111111111");
    // The numbers are rows, not children, and the end may lie past the last row: only rows 8 and 9
    // are there to hide.
    mask.HideRange(8, 20);
    EXPECT_EQ(page.Active(2), "1111111100");
}

TEST(GridBand, ContentThatFitsIsNeverShownOrHiddenByTheBand) {
    GalleryPage page;
    page.sr->setVerticalNormalizedPosition(1.0f);
    UGUICtrl_GridVertical mask = page.Mask();
    // With isFull off, ticks only record the band and change no child.
    mask.isFull = false;
    for (int i = 0; i < 4; ++i)
        page.children[static_cast<size_t>(i)]->SetActive(false);
    mask.StartMaskNoViewSubItem();
    // Rows 0 and 1 were hidden by hand and lie inside the first band, yet the start does not show
    // them. It only hides rows 6 to 9.
    EXPECT_EQ(page.Active(2), "0011110000") << "the start still hides what lies outside the first band";
    page.sr->setVerticalNormalizedPosition(0.0f);
    for (int i = 0; i < 3; ++i)
        mask.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(mask.preBeginIndex, 4);
    EXPECT_EQ(page.Active(2), "0011110000");
}

TEST(GridBand, RowsSkipTheItemBeingRemovedAndTakeAddedChildren) {
    ScrollGrid g(true, 8, 2, 300, 20, 1500, 1260);
    // Child 3 is the one being removed: it still hangs under the grid but belongs to no row, so c2
    // pairs with c4. That is why the mask is told 7 items while the grid has 8 children.
    UGUICtrl_GridVertical mask(g.grid, 7, 2, 1500, 1, 0, true, 3);
    ASSERT_EQ(mask.mGridRanges.size(), 4u);
    std::vector<std::vector<std::string>> names;
    for (const auto& row : mask.mGridRanges) {
        names.emplace_back();
        for (const auto& obj : row.mObjs)
            names.back().push_back(obj->name());
    }
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"c0", "c1"}, {"c2", "c4"}, {"c5", "c6"}, {"c7"}}));
    EXPECT_FLOAT_EQ(mask.mAllHeight, 1500) << "raised to the view";

    // A header child first, four items, then children appended in two steps.
    ScrollGrid h(true, 5, 2, 300, 20, 1500, 1500);
    // The sixth argument is the index of the first item, so the header c0 stays out of the rows
    // and is never masked with them.
    UGUICtrl_GridVertical grow(h.grid, 4, 2, 1500, 1, 1, false, 0);
    ASSERT_EQ(grow.mGridRanges.size(), 2u);
    EXPECT_EQ(grow.mGridRanges[0].mObjs[0]->name(), "c1");
    for (int i = 5; i < 8; ++i)
        h.children.push_back(MakeRect("c" + std::to_string(i), h.grid->gameObject())->gameObject());
    // Children must be under the grid before AddChild is told their number, as it picks them up
    // from there. The result tells whether the content now exceeds the view.
    EXPECT_FALSE(grow.AddChild(3)) << "7 items measure 1260, less than the view";
    EXPECT_EQ(grow.mLineNum, 4);
    EXPECT_EQ(grow.mGridRanges[3].GetCount(), 1);
    // The height is raised to the view's 1500, so the lowest centre equals the highest, 750, and
    // there is nothing to scroll.
    EXPECT_FLOAT_EQ(grow.mEndCenterPos, 750);
    for (int i = 8; i < 12; ++i)
        h.children.push_back(MakeRect("c" + std::to_string(i), h.grid->gameObject())->gameObject());
    EXPECT_TRUE(grow.AddChild(4));
    EXPECT_EQ(grow.mGridRanges[3].GetCount(), 2) << "the free place of the last row is filled first";
    EXPECT_EQ(grow.mGridRanges[3].mObjs[1]->name(), "c8");
    // c8 completes row 3, c9 and c10 form row 4, and c11 stands alone in row 5. Six rows measure
    // 320 x 5 + 300 = 1900, which puts the last centre at 1900 - 750 = 1150.
    EXPECT_EQ(grow.mLineNum, 6);
    EXPECT_EQ(grow.mGridRanges[5].GetCount(), 1);
    EXPECT_FLOAT_EQ(grow.mAllHeight, 1900);
    EXPECT_FLOAT_EQ(grow.mEndCenterPos, 1150);
}

TEST(GridBand, NoRowsAndNoScrollViewDoNothing) {
    ScrollGrid empty(true, 0, 2, 300, 20, 1500, 1500);
    UGUICtrl_GridVertical none(empty.grid, 0, 2, 1500, 1, 0, false, 0);
    none.StartMaskNoViewSubItem();
    EXPECT_EQ(none.preBeginIndex, 0);
    // An end below the begin is an empty band, so loops over it do nothing.
    EXPECT_EQ(none.preEndIndex, -1);

    testing_support::LogCapture log;
    eng::RectTransform* rt = MakeRect("loose", nullptr);
    auto* grid = rt->gameObject()->AddComponent<eng::GridLayoutGroup>();
    MakeRect("a", rt->gameObject());
    UGUICtrl_GridVertical lone(grid, 1, 1, 1500, 1, 0, false, 0);
    EXPECT_TRUE(log.contains("no scroll view"));
    lone.StartMaskNoViewSubItem();
    for (int i = 0; i < 4; ++i)
        lone.MaskNoBiewSubItemUpdate();
    // Without a scroll view there is no position to read, so neither the start nor the ticks
    // choose a band, and the child stays shown.
    EXPECT_EQ(lone.preBeginIndex, -10000);
    EXPECT_TRUE(rt->gameObject()->child(0)->activeSelf());
}

TEST(GridBand, HorizontalRowsMaskColumnsFromTheLeft) {
    // 10 columns of 200 with spacing 10 (content 2090) in a view 1000 wide.
    ScrollGrid row(false, 10, 1, 200, 10, 1000, 2090);
    // Horizontally 0 is the start of the content, on the left, whereas vertically the start is at
    // 1.
    row.sr->setHorizontalNormalizedPosition(0.0f);
    UGUICtrl_GridHorazontal mask(row.grid, 10, 1, 1000, 1, 0);
    EXPECT_FLOAT_EQ(mask.mAllWidth, 2090);
    mask.StartMaskNoViewSubItem();
    EXPECT_FALSE(mask.CheckGridIsEnable());
    EXPECT_EQ(mask.preBeginIndex, 0);
    // At the left end the centre is 500: (500 + 500) / 210 + 1 = 5.8 gives column 5, and the begin
    // of -1 is raised to 0.
    EXPECT_EQ(mask.preEndIndex, 5);
    EXPECT_EQ(row.Active(1), "1111110000");

    row.sr->setHorizontalNormalizedPosition(1.0f);
    // The first two ticks only count here too, so the third is the one that applies the new
    // position.
    for (int i = 0; i < 3; ++i)
        mask.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(mask.preBeginIndex, 4);  // centre 1590
    EXPECT_EQ(mask.preEndIndex, 9);
    EXPECT_EQ(row.Active(1), "0000111111");
    // Ending the mask hands the layout back to the grid, which the start had switched off.
    mask.EndMaskNoViewSubItem();
    EXPECT_TRUE(mask.CheckGridIsEnable());
}

}  // namespace
