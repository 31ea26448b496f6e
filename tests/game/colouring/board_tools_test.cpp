#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board_fixture.h"
#include "game/colouring/PaintBoom.h"

namespace board_test {
namespace {

std::set<std::pair<int, int>> Cells(const std::vector<DudiRuzPoint>& points) {
    std::set<std::pair<int, int>> out;
    for (const auto& p : points)
        out.insert({p.x, p.y});
    return out;
}

TEST_F(BoardTest, TheBoomTakesTheDiamondWithoutItsTipsInRandomOrder) {
    const Grid nine(9, std::string(9, 'r'));
    PNGPacket& p = Open(1201, nine);
    PaintBoom boom(&p.SandUnitList, 5);
    const std::vector<DudiRuzPoint> centre = boom.GetAimPoints(4, 4);
    const auto cells = Cells(centre);
    EXPECT_EQ(centre.size(), 37u);
    EXPECT_EQ(cells.size(), 37u);
    for (const auto& [x, y] : cells)
        EXPECT_LE(std::abs(x - 4) + std::abs(y - 4), 4);
    for (auto tip : {std::pair{0, 4}, std::pair{8, 4}, std::pair{4, 0}, std::pair{4, 8}})
        EXPECT_EQ(cells.count(tip), 0u);

    // At a corner only the cells inside the picture; finished cells are left out.
    CellOf(p, 1, 0).isFinish = true;
    const auto corner = Cells(boom.GetAimPoints(0, 0));
    EXPECT_EQ(corner.size(), 12u);  // the 15 of dx + dy <= 4 in the quarter, less (4, 0), (0, 4) and (1, 0)
    EXPECT_EQ(corner.count({1, 0}), 0u);
}

}  // namespace
}  // namespace board_test
