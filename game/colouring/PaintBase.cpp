/*
 * Takes the map size from the grid once, at construction, and lets AddPoint gather cells in
 * tempResultList, which this class itself does not clear.
 */
#include "game/colouring/PaintBase.h"

PaintBase::PaintBase(const std::vector<std::vector<SandUnit>>* points) : mPNGPoints(points) {
    if (mPNGPoints && !mPNGPoints->empty()) {
        mapWidth = static_cast<int>((*mPNGPoints)[0].size());
        mapHeight = static_cast<int>(mPNGPoints->size());
    }
}

std::vector<DudiRuzPoint> PaintBase::GetAimPoints(int x, int y) {
    (void)x;
    (void)y;
    return {};
}

void PaintBase::AddPoint(int x, int y) {
    if (!mPNGPoints || y < 0 || y >= static_cast<int>(mPNGPoints->size())) return;
    const auto& row = (*mPNGPoints)[static_cast<std::size_t>(y)];
    // Checked against this row's own length, since mapWidth is taken from row 0 alone.
    if (x < 0 || x >= static_cast<int>(row.size())) return;
    const SandUnit& cell = row[static_cast<std::size_t>(x)];
    if (cell.CheckIsActive() && !cell.CheckIsFinish()) tempResultList.emplace_back(x, y);
}
