#pragma once
// Places the children in a grid of equal cells.
//
// Cells of cellSize with spacing between them fill rows (startAxis Horizontal) or columns (Vertical),
// starting at startCorner. The count along the main axis is constraintCount for the matching fixed
// constraint, else as many cells as fit in the rectangle (at least 1); the block of cells is placed by
// childAlignment inside the padding. Every child is anchored to the top-left corner and sized to
// cellSize.
#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;

    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

    static void registerType();

protected:
    uint64_t look() const override;

private:
    int fixedCount() const { return constraintCount > 0 ? constraintCount : 1; }
};

}  // namespace eng
