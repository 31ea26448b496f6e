#pragma once
// The paint boom: the unfinished cells of a diamond around the tapped cell, in random order.
#include <vector>

#include "game/colouring/PaintBase.h"

class PaintBoom : public PaintBase {
public:
    PaintBoom(const std::vector<std::vector<SandUnit>>* points, int halfSize);

    // |dx| + |dy| <= halfSize - 1 without the four tips: at most 37 cells for the board's half size 5.
    std::vector<DudiRuzPoint> GetAimPoints(int x, int y) override;

    int boomHalfSize = 5;
};
