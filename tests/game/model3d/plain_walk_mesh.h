/*
 * Builds a reference mesh of a voxel chunk by merging equal-coloured open faces into rectangles,
 * and compares another mesh with it vertex by vertex. PlainWalkMesh() handles the six directions
 * one after the other: it marks the open faces, then grows, emits and clears one rectangle at a
 * time. The order of directions, cells and corners fixes the quad numbering, so changing any loop
 * order changes the result even when the shape stays the same.
 */
#pragma once
// The greedy mesh as a plain walk over the whole grid, which is what the stored cube-to-face maps were
// numbered from, and the check that a mesh gives the same quads, corners and colours in the same order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/model3d/VoxelImporter.h"

namespace model_test {

// Cells visited x, then y, then z over the whole grid, each direction's face mask made whole first.
inline VoxelQuads PlainWalkMesh(const VoxelChunk& c) {
    // axis and sign give the way the face looks. A rectangle grows along grow1 first and then
    // along grow2, and swapping the two can split the same area differently.
    struct Direction {
        int axis, sign, grow1, grow2;
    };
    constexpr Direction kDirections[6] = {
        {0, +1, 1, 2}, {0, -1, 1, 2}, {1, +1, 0, 2}, {1, -1, 0, 2}, {2, +1, 0, 1}, {2, -1, 0, 1},
    };
    VoxelQuads out;
    const int size[3] = {c.sizeX, c.sizeY, c.sizeZ};
    // Distance in cells between neighbours along x, y and z, with x running fastest.
    const int stride[3] = {1, c.sizeX, c.sizeX * c.sizeY};
    const float half[3] = {c.sizeX / 2.0f, c.sizeY / 2.0f, c.sizeZ / 2.0f};
    std::vector<std::uint8_t> face(c.cells.size());
    for (const Direction& d : kDirections) {
        for (int z = 0, i = 0; z < size[2]; ++z)
            for (int y = 0; y < size[1]; ++y)
                for (int x = 0; x < size[0]; ++x, ++i) {
                    const int p[3] = {x, y, z};
                    const int n = p[d.axis] + d.sign;
                    // The bounds are tested first, so the neighbour is read only when it lies
                    // inside the grid. Faces on the grid's edge count as open.
                    const bool open = n < 0 || n >= size[d.axis] || c.cells[i + d.sign * stride[d.axis]] == 0;
                    // Keeps the colour itself and not just a flag, so that the growth below can
                    // stop where the colour changes.
                    face[i] = c.cells[i] && open ? c.cells[i] : 0;
                }
        const int s1 = stride[d.grow1], s2 = stride[d.grow2];
        int p[3];
        for (p[0] = 0; p[0] < size[0]; ++p[0])
            for (p[1] = 0; p[1] < size[1]; ++p[1])
                for (p[2] = 0; p[2] < size[2]; ++p[2]) {
                    // Here z runs fastest, the reverse of the storage order, so the index is
                    // worked out from the position and not counted up.
                    const int i = p[0] + stride[1] * p[1] + stride[2] * p[2];
                    const std::uint8_t colour = face[i];
                    if (!colour) continue;
                    int len1 = 1;
                    while (p[d.grow1] + len1 < size[d.grow1] && face[i + len1 * s1] == colour) ++len1;
                    int len2 = 1;
                    // A further strip joins only if all len1 of its cells match. With a first
                    // strip of 3 and a second where only 2 match, len2 stays 1 and those 2 cells
                    // are left for a later quad.
                    while (p[d.grow2] + len2 < size[d.grow2]) {
                        int j = 0;
                        while (j < len1 && face[i + len2 * s2 + j * s1] == colour) ++j;
                        if (j < len1) break;
                        ++len2;
                    }
                    // Cleared cells are skipped later in the walk, so no face ends up in two
                    // quads.
                    for (int b = 0; b < len2; ++b)
                        for (int a = 0; a < len1; ++a) face[i + b * s2 + a * s1] = 0;
                    float lo[3], up[3];
                    for (int a = 0; a < 3; ++a) {
                        // Along the face's own axis the box is one cell thick. In a grid 4 wide, a
                        // start at 1 with length 2 gives lo = 1 - 2 = -1 and up = 3 - 2 = 1.
                        const int extent = a == d.grow1 ? len1 : a == d.grow2 ? len2 : 1;
                        lo[a] = static_cast<float>(p[a]) - half[a];
                        up[a] = static_cast<float>(p[a] + extent) - half[a];
                    }
                    const float xa = lo[0], xb = up[0], ya = lo[1], yb = up[1], za = lo[2], zb = up[2];
                    // One row per direction, in the order of kDirections. In each row the cross
                    // product of the first two edges points along the outward normal.
                    const eng::Vec3 corners[6][4] = {
                        {{xb, ya, za}, {xb, yb, za}, {xb, yb, zb}, {xb, ya, zb}},
                        {{xa, ya, za}, {xa, ya, zb}, {xa, yb, zb}, {xa, yb, za}},
                        {{xb, yb, za}, {xa, yb, za}, {xa, yb, zb}, {xb, yb, zb}},
                        {{xb, ya, za}, {xb, ya, zb}, {xa, ya, zb}, {xa, ya, za}},
                        {{xa, yb, zb}, {xa, ya, zb}, {xb, ya, zb}, {xb, yb, zb}},
                        {{xa, yb, za}, {xb, yb, za}, {xb, ya, za}, {xa, ya, za}},
                    };
                    eng::Vec3 normal{0, 0, 0};
                    (d.axis == 0 ? normal.x : d.axis == 1 ? normal.y : normal.z) = static_cast<float>(d.sign);
                    // Cell value 0 means empty, so colour 1 uses palette entry 0.
                    const eng::codec::VoxColor pc = c.palette[static_cast<std::uint8_t>(colour - 1)];
                    // The row is axis * 2, plus 1 for the negative side: axis 1 with sign -1 takes
                    // row 3.
                    for (const eng::Vec3& v : corners[d.axis * 2 + (d.sign > 0 ? 0 : 1)]) {
                        out.vertices.push_back(v);
                        out.normals.push_back(normal);
                        out.colors.push_back({pc.r, pc.g, pc.b, pc.a});
                    }
                }
    }
    return out;
}

// Floats are compared exactly, so a mesh that works out its corners with other rounding fails. A
// failed assertion leaves only this function, and differing vertex counts return before anything
// is indexed.
inline void ExpectSameQuads(const VoxelQuads& got, const VoxelQuads& want) {
    ASSERT_EQ(got.vertices.size(), want.vertices.size());
    for (std::size_t i = 0; i < want.vertices.size(); ++i) {
        const eng::Vec3 a = got.vertices[i], b = want.vertices[i], na = got.normals[i], nb = want.normals[i];
        const eng::Color32 ca = got.colors[i], cb = want.colors[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && na.x == nb.x && na.y == nb.y && na.z == nb.z &&
                    ca.r == cb.r && ca.g == cb.g && ca.b == cb.b && ca.a == cb.a)
            << "vertex " << i << " of " << want.vertices.size();
    }
}

}  // namespace model_test
