/*
 * Gathers the tapped row first, then the rows below and above it in pairs, into the inherited
 * tempResultList, and drains that list in random order into the result.
 */
#include "game/colouring/PaintBoom.h"

#include "engine/core/random.h"

PaintBoom::PaintBoom(const std::vector<std::vector<SandUnit>>* points, int halfSize)
    : PaintBase(points), boomHalfSize(halfSize) {
    paintId = Type::boom;
}

std::vector<DudiRuzPoint> PaintBoom::GetAimPoints(int x, int y) {
    tempResultList.clear();
    const int c = boomHalfSize - 1;
    auto inColumns = [this](int column) { return column >= 0 && column < mapWidth; };
    auto inRows = [this](int row) { return row >= 0 && row < mapHeight; };
    AddPoint(x, y);
    // With half size 5, c is 4, so the arms reach 3 cells and this row holds up to 7.
    for (int j = 1; j < c; ++j) {
        if (inColumns(x - j)) AddPoint(x - j, y);
        if (inColumns(x + j)) AddPoint(x + j, y);
    }
    for (int j = 1; j < c; ++j) {
        for (int row : {y + j, y - j}) {
            if (!inRows(row)) continue;
            AddPoint(x, row);
            // Rows narrow with distance: for c = 4, j = 1, 2, 3 reach 3, 2, 1 cells sideways.
            for (int l = 1; l <= c - j; ++l) {
                if (inColumns(x - l)) AddPoint(x - l, row);
                if (inColumns(x + l)) AddPoint(x + l, row);
            }
        }
    }
    std::vector<DudiRuzPoint> result;
    result.reserve(tempResultList.size());
    while (!tempResultList.empty()) {
        // Each pick is erased once taken, so no cell repeats.
        const int pick = eng::Random::Range(0, static_cast<int>(tempResultList.size()));
        result.push_back(tempResultList[static_cast<std::size_t>(pick)]);
        tempResultList.erase(tempResultList.begin() + pick);
    }
    return result;
}
