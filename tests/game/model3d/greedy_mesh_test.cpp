// The greedy mesh against the plain walk over the whole grid on random grids (the shipped models are checked
// with the model pack), and models over the limits refused from their size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/model3d/VoxelImporter.h"
#include "model_fixture.h"
#include "plain_walk_mesh.h"
#include "support/log_capture.h"

namespace {

using model_test::ExpectSameQuads;
using model_test::PlainWalkMesh;

// A grid of the given size: cells filled with `fill` chance, from `colours` colour indices, some in runs so
// that quads grow.
VoxelChunk RandomGrid(int sx, int sy, int sz, double fill, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    VoxelChunk c;
    c.sizeX = sx;
    c.sizeY = sy;
    c.sizeZ = sz;
    c.cells.resize(static_cast<std::size_t>(sx) * sy * sz);
    std::uint8_t run = 1;
    for (std::uint8_t& cell : c.cells) {
        if (chance(rng) < 0.2) run = static_cast<std::uint8_t>(1 + rng() % colours);
        cell = chance(rng) < fill ? run : 0;
    }
    for (int i = 0; i < 256; ++i)
        c.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13), 255};
    return c;
}

TEST(GreedyMesh, RandomGridsGiveTheQuadsOfThePlainWalk) {
    struct Case {
        int sx, sy, sz;
        double fill;
        int colours;
    };
    const Case cases[] = {
        {1, 1, 1, 1.0, 1},  {1, 1, 9, 0.7, 2},    {9, 1, 1, 0.7, 2},   {1, 9, 1, 0.7, 2},   {7, 3, 5, 0.5, 3},
        {17, 5, 31, 0.6, 2}, {40, 34, 40, 0.8, 6}, {40, 40, 40, 1.0, 1}, {33, 20, 11, 0.3, 255}, {64, 64, 64, 0.9, 4},
    };
    unsigned seed = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.sx) + "x" + std::to_string(k.sy) + "x" + std::to_string(k.sz));
        const VoxelChunk c = RandomGrid(k.sx, k.sy, k.sz, k.fill, k.colours, seed++);
        ExpectSameQuads(VoxelImporter::GreedyMesh(c), PlainWalkMesh(c));
    }
}

TEST(GreedyMesh, ModelsOverTheSideLimitAreRefusedFromTheirSize) {
    testing_support::LogCapture log;
    // A file declaring a 256-cell cube that holds a single voxel.
    const auto bytes = model_test::vox(256, 256, 256, {{0, 0, 0, 1}});
    const auto chunk = VoxelImporter::LoadFromBytes(bytes);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(VoxelImporter::CheckSize(*chunk), "more than 40 cells on a side");
    std::string why;
    EXPECT_FALSE(VoxelImporter::MeshWithinLimits(*chunk, why));
    EXPECT_EQ(why, "more than 40 cells on a side");
    const VoxelChunk fits = RandomGrid(40, 40, 40, 0.1, 3, 7);
    EXPECT_EQ(VoxelImporter::CheckSize(fits), "");
}

}  // namespace
