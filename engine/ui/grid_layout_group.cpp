/*
 * Works out how many columns and rows the children need, puts each child in its cell and reports
 * the group's own sizes. SetLayout starts from the current rectangle, while the size queries start
 * from the number of children. The exception is the height of a Flexible grid, which depends on
 * the current width, so the width has to be settled before that height is read.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// Rounds up, so a partly filled line counts as a whole one: 7 children in lines of 3 give (7 + 2)
// / 3 = 3.
int ceilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}

}  // namespace

// Covers the settings of this class that SetLayout reads, on top of the base's. A new setting that
// affects placement belongs here too.
uint64_t GridLayoutGroup::look() const {
    return Redraw::look(LayoutGroup::look(), startCorner, startAxis, cellSize, spacing, constraint, constraintCount);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::vector<RectTransform*> kids = rectChildren();
    int n = static_cast<int>(kids.size());
    // Besides saving work, this keeps the upper bounds of the clamps below at 1 or more;
    // std::clamp requires that they are not under the lower bound.
    if (n == 0) return;
    Rect r = rt->rect();
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = fixedCount();
        if (n > countX) countY = ceilDiv(n, countX);
    } else if (constraint == Constraint::FixedRowCount) {
        countY = fixedCount();
        if (n > countY) countX = ceilDiv(n, countY);
    } else {
        // One spacing is added to the room because the last cell has none after it. With width
        // 320, no padding, cells of 100 and spacing 10, 330 / 110 gives 3 columns. The 0.001 keeps
        // rounding error from losing a cell that fits exactly.
        countX = cellSize.x + spacing.x <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        countY = cellSize.y + spacing.y <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                       (cellSize.y + spacing.y))));
    }
    // The corner's value holds two flags: the remainder picks the right side and the quotient the
    // lower one. LowerLeft is 2, so cornerX is 0 and cornerY is 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = countX;
        // Only cells in use count towards the block that gets aligned: 2 children where 5 columns
        // fit make a block 2 wide.
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, ceilDiv(n, perMain));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, ceilDiv(n, perMain));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                  static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vec2 start{startOffset(0, required.x), startOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per row, child 4 lands in column 1 of row 1, both counted from 0.
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors within the used block, not the whole rectangle: with 3 columns in use, column 0
        // becomes 2. An incomplete last row therefore ends up against the right side.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        setChildAlongAxis(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                          cellSize.x);
        setChildAlongAxis(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                          cellSize.y);
    }
}

float GridLayoutGroup::minWidth() const {
    int n = static_cast<int>(rectChildren().size());
    // A Flexible grid can shrink to a single column, so that is its minimum.
    int cols = constraint == Constraint::FixedColumnCount ? fixedCount()
               : constraint == Constraint::FixedRowCount  ? ceilDiv(n, fixedCount())
                                                          : 1;
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
}

float GridLayoutGroup::preferredWidth() const {
    int n = static_cast<int>(rectChildren().size());
    // Flexible aims at a roughly square grid: 7 children have a root of about 2.65, hence 3
    // columns.
    int cols = constraint == Constraint::FixedColumnCount ? fixedCount()
               : constraint == Constraint::FixedRowCount
                   ? ceilDiv(n, fixedCount())
                   : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
}

float GridLayoutGroup::minHeight() const {
    int n = static_cast<int>(rectChildren().size());
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = ceilDiv(n, fixedCount());
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixedCount();
    } else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.0f;
        // Counts columns as SetLayout does. If cells do not advance, the division would be by zero
        // or a negative step, so all children are taken as one row.
        int countX = cellSize.x + spacing.x <= 0.0f
                         ? std::max(1, n)
                         : std::max(1, static_cast<int>(std::floor(
                                           (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        rows = ceilDiv(n, countX);
    }
    return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

float GridLayoutGroup::preferredHeight() const {
    // Once the column count is known the number of rows follows, so there is no larger height to
    // prefer.
    return minHeight();
}

void GridLayoutGroup::registerType() {
    ComponentRegistry::add<GridLayoutGroup>("GridLayoutGroup")
        .inherit<LayoutGroup>()
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace eng
