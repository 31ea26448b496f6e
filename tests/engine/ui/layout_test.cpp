/*
 * Checks where layout groups put child rectangles, by comparing corners on screen with numbers
 * worked out by hand. The grid tests share one grid of five items built in SetUp and change its
 * fields before a layout pass; the column tests build their own trees. A pass is run either at
 * once through Canvas::ForceUpdateCanvases() or by frame(), and the expected corners hold only
 * after one of the two. Screen y grows upwards, so later rows and stacked children have smaller y
 * values.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using eng::GridLayoutGroup;
using eng::RectTransform;
using eng::Vec2;

class Grid : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gridObject = box("grid", nullptr, {100, 100, 400, 400});  // top-left corner at (100, 500)
        grid = gridObject->AddComponent<GridLayoutGroup>();
        // Cell plus spacing gives steps of 110 across and 70 down. With 5 of padding on the left
        // and 7 at the top, the first cell's bottom-left corner is at x = 100 + 5 = 105 and y =
        // 500 - 7 - 50 = 443.
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->padding = {5, 0, 7, 0};
        // Items start at 1 x 1, so a later size of 100 x 50 must come from the grid, and an item
        // it left alone can be told by its old size.
        for (int i = 0; i < 5; ++i)
            items.push_back(box("item" + std::to_string(i), gridObject, {0, 0, 1, 1}));
    }
    // Bottom-left corner of an item on screen.
    Vec2 cornerOf(int i) const {
        eng::Vec3 c[4];
        items[static_cast<size_t>(i)]->GetComponent<RectTransform>()->GetWorldCorners(c);
        return c[0].xy();
    }
    eng::GameObject* gridObject = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<eng::GameObject*> items;
};

TEST_F(Grid, InactiveChildrenAreSkippedAndKeepTheirPlace) {
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Item 1 gets no cell, so item 2 moves up into the second one at x = 105 + 110 = 215.
    items[1]->SetActive(false);
    eng::Canvas::ForceUpdateCanvases();
    // Cells of the active items 0, 2, 3, 4 in rows of two from the top-left, inside the padding.
    EXPECT_EQ(cornerOf(0), Vec2(105, 443));
    EXPECT_EQ(cornerOf(2), Vec2(215, 443));
    EXPECT_EQ(cornerOf(3), Vec2(105, 373));
    EXPECT_EQ(cornerOf(4), Vec2(215, 373));
    EXPECT_EQ(items[3]->GetComponent<RectTransform>()->rect().size(), Vec2(100, 50));
    // The inactive item was not touched.
    EXPECT_EQ(items[1]->GetComponent<RectTransform>()->sizeDelta(), Vec2(1, 1));

    // Switched off, the grid leaves everything where it was, even when children change.
    grid->setEnabled(false);
    // An enabled grid would now give the second cell to item 1 and push item 2 to the next row.
    items[1]->SetActive(true);
    eng::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(cornerOf(2), Vec2(215, 443));
    // Item 1 takes the second cell by its place among the children, and item 2 drops to the second
    // row at 443 - 70 = 373.
    grid->setEnabled(true);
    frame();  // applied again before the next raycasts
    EXPECT_EQ(cornerOf(1), Vec2(215, 443));
    EXPECT_EQ(cornerOf(2), Vec2(105, 373));
}

TEST_F(Grid, CornersAxesAndAlignment) {
    // One set of grid fields with the corners expected for items 0 and 1. Two neighbouring items
    // are enough to show both the start corner and the direction of filling.
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        eng::TextAnchor align;
        Vec2 first, second;
    };
    // The start corner orders the cells inside the block, while the alignment places the block
    // itself. With UpperRight and two columns the block stays at the left and item 0 takes its
    // right column, x = 215. With LowerLeft and two rows, item 0 is in the lower row at 373 and
    // item 1 above it. Centring adds (395 - 320) / 2 = 37.5 to 105.
    const Case cases[] = {
        // Flexible: as many 100-wide columns as fit in 400 - 5 (three).
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         eng::TextAnchor::UpperLeft,
         {105, 443},
         {215, 443}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         eng::TextAnchor::UpperLeft,
         {215, 443},
         {105, 443}},
        {GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         eng::TextAnchor::UpperLeft,
         {105, 373},
         {105, 443}},
        // Three columns of 100 + two spacings of 10 = 320 wide, centred in 400 - 5.
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         eng::TextAnchor::UpperCenter,
         {142.5f, 443},
         {252.5f, 443}},
    };
    // The same grid serves all the cases, so each round sets all five fields; one left out would
    // keep its value from the round before.
    for (const auto& c : cases) {
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->childAlignment = c.align;
        eng::Canvas::ForceUpdateCanvases();
        EXPECT_EQ(cornerOf(0), c.first) << static_cast<int>(c.corner) << " " << static_cast<int>(c.axis);
        EXPECT_EQ(cornerOf(1), c.second) << static_cast<int>(c.corner) << " " << static_cast<int>(c.axis);
    }
    // Preferred height: rows of the fixed column count with spacing and padding.
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Five items in two columns need three rows, the last one half full: 7 + 150 + 40 = 197.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 7 + 3 * 50 + 2 * 20);
}

TEST_F(Grid, ContentSizeFitterGrowsToTheGrid) {
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    auto* fitter = gridObject->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    eng::Canvas::ForceUpdateCanvases();
    // The fitter replaces the box's height of 400 with the grid's preferred height for three rows.
    EXPECT_FLOAT_EQ(gridObject->GetComponent<RectTransform>()->rect().height, 197.0f);
}

class Rows : public uitest::UiFixture {};

TEST_F(Rows, VerticalGroupStacksAndSharesSpace) {
    auto* col = box("col", nullptr, {0, 0, 200, 300});
    auto* group = col->AddComponent<eng::VerticalLayoutGroup>();
    group->spacing = 10;
    // The children need 110 of the 300 units; this keeps the other 190 from being shared out among
    // them.
    group->childForceExpandHeight = false;
    group->childControlWidth = true;
    auto* a = box("a", col, {0, 0, 50, 40});
    auto* b = box("b", col, {0, 0, 50, 60});
    // An ignored child takes neither a slot nor a spacing. If it counted, the preferred height
    // would be 40 + 60 + 60 + 2 * 10 = 180.
    box("skip", col, {0, 0, 50, 60})->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    eng::Canvas::ForceUpdateCanvases();
    // Stacking starts at the top edge: a fills 300 to 260, the spacing ends at 250, and b fills
    // 250 to 190. The width of 200 in place of 50 comes from the group controlling it.
    uitest::expectCorners(a->GetComponent<RectTransform>(), {0, 260}, {200, 300}, "a");
    uitest::expectCorners(b->GetComponent<RectTransform>(), {0, 190}, {200, 250}, "b");
    EXPECT_FLOAT_EQ(group->preferredHeight(), 110.0f);
}

// Counts the layouts it applies.
class CountingColumn : public eng::VerticalLayoutGroup {
public:
    void SetLayout() override {
        ++applied;
        VerticalLayoutGroup::SetLayout();
    }
    int applied = 0;
};

TEST_F(Rows, FramesLayOutAgainOnlyAfterAChange) {
    auto* col = box("col", nullptr, {0, 0, 200, 300});
    auto* group = col->AddComponent<CountingColumn>();
    group->childForceExpandHeight = false;
    group->childControlWidth = true;
    auto* a = box("a", col, {0, 0, 50, 40});
    frame();
    frame();
    // Settling may take more than one pass, so the later count is compared with the one reached
    // here and not with a fixed number.
    const int settled = group->applied;
    frame();
    frame();
    EXPECT_EQ(group->applied, settled);

    // Every kind of change shows at the next frame.
    auto* b = box("b", col, {0, 0, 50, 60});
    frame();
    uitest::expectCorners(b->GetComponent<RectTransform>(), {0, 200}, {200, 260}, "child added");
    group->spacing = 10;  // a field alone moves no setter
    frame();
    uitest::expectCorners(b->GetComponent<RectTransform>(), {0, 190}, {200, 250}, "field");
    a->SetActive(false);
    frame();
    uitest::expectCorners(b->GetComponent<RectTransform>(), {0, 240}, {200, 300}, "child switched off");
    // The column's bottom stays at 0 and its top rises to 400, which carries b up with it.
    col->GetComponent<RectTransform>()->setSizeDelta({200, 400});
    frame();
    uitest::expectCorners(b->GetComponent<RectTransform>(), {0, 340}, {200, 400}, "size");
}

}  // namespace
