#include "game/model3d/VoxelImporter.h"

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/toolkit/ExtensionColor.h"

namespace VoxelImporter {
namespace {

struct Direction {
    int axis;  // 0 x, 1 y, 2 z
    int sign;  // +1 upper side, -1 lower side
    int grow1, grow2;
};
constexpr Direction kDirections[6] = {
    {0, +1, 1, 2}, {0, -1, 1, 2}, {1, +1, 0, 2}, {1, -1, 0, 2}, {2, +1, 0, 1}, {2, -1, 0, 1},
};

}  // namespace

std::optional<VoxelChunk> LoadFromBytes(std::span<const std::uint8_t> bytes) {
    std::optional<eng::codec::VoxFile> file = eng::codec::readVox(bytes);
    if (!file) return std::nullopt;
    const eng::codec::VoxModel& m = file->models.front();
    VoxelChunk chunk;
    chunk.sizeX = m.sizeX;
    chunk.sizeY = m.sizeZ;
    chunk.sizeZ = m.sizeY;
    chunk.palette = file->palette;
    chunk.cells.assign(static_cast<std::size_t>(chunk.sizeX) * chunk.sizeY * chunk.sizeZ, 0);
    for (const eng::codec::Voxel& v : m.voxels)
        chunk.cells[static_cast<std::size_t>(v.x + chunk.sizeX * (v.z + chunk.sizeY * v.y))] = v.colorIndex;
    return chunk;
}

VoxelQuads GreedyMesh(const VoxelChunk& c) {
    VoxelQuads out;
    const int size[3] = {c.sizeX, c.sizeY, c.sizeZ};
    const int stride[3] = {1, c.sizeX, c.sizeX * c.sizeY};
    const float half[3] = {c.sizeX / 2.0f, c.sizeY / 2.0f, c.sizeZ / 2.0f};
    // face[i]: the colour of cell i's open face in the current direction (visible, not yet in a quad), or 0.
    std::vector<std::uint8_t> face(c.cells.size());

    for (const Direction& d : kDirections) {
        for (int z = 0, i = 0; z < size[2]; ++z)
            for (int y = 0; y < size[1]; ++y)
                for (int x = 0; x < size[0]; ++x, ++i) {
                    const std::uint8_t colour = c.cells[static_cast<std::size_t>(i)];
                    const int p[3] = {x, y, z};
                    const int n = p[d.axis] + d.sign;
                    face[static_cast<std::size_t>(i)] =
                        colour && (n < 0 || n >= size[d.axis] ||
                                   c.cells[static_cast<std::size_t>(i + d.sign * stride[d.axis])] == 0)
                            ? colour
                            : 0;
                }
        const int s1 = stride[d.grow1], s2 = stride[d.grow2];
        int p[3];
        for (p[0] = 0; p[0] < size[0]; ++p[0])
            for (p[1] = 0; p[1] < size[1]; ++p[1])
                for (p[2] = 0; p[2] < size[2]; ++p[2]) {
                    const int i = p[0] + stride[1] * p[1] + stride[2] * p[2];
                    const std::uint8_t colour = face[static_cast<std::size_t>(i)];
                    if (!colour) continue;
                    auto at = [&](int k) { return face[static_cast<std::size_t>(k)]; };
                    int len1 = 1;
                    while (p[d.grow1] + len1 < size[d.grow1] && at(i + len1 * s1) == colour) ++len1;
                    int len2 = 1;
                    while (p[d.grow2] + len2 < size[d.grow2]) {
                        const int row = i + len2 * s2;
                        int j = 0;
                        while (j < len1 && at(row + j * s1) == colour) ++j;
                        if (j < len1) break;
                        ++len2;
                    }
                    for (int b = 0; b < len2; ++b)
                        for (int a = 0; a < len1; ++a) face[static_cast<std::size_t>(i + b * s2 + a * s1)] = 0;

                    // Bounds on each axis in model space (cell box edges).
                    float lo[3], up[3];
                    for (int a = 0; a < 3; ++a) {
                        const int extent = a == d.grow1 ? len1 : a == d.grow2 ? len2 : 1;
                        lo[a] = static_cast<float>(p[a]) - half[a];
                        up[a] = static_cast<float>(p[a] + extent) - half[a];
                    }
                    const float xa = lo[0], xb = up[0], ya = lo[1], yb = up[1], za = lo[2], zb = up[2];
                    eng::Vec3 v[4];
                    switch (d.axis * 2 + (d.sign > 0 ? 0 : 1)) {
                        case 0: v[0] = {xb, ya, za}; v[1] = {xb, yb, za}; v[2] = {xb, yb, zb}; v[3] = {xb, ya, zb}; break;
                        case 1: v[0] = {xa, ya, za}; v[1] = {xa, ya, zb}; v[2] = {xa, yb, zb}; v[3] = {xa, yb, za}; break;
                        case 2: v[0] = {xb, yb, za}; v[1] = {xa, yb, za}; v[2] = {xa, yb, zb}; v[3] = {xb, yb, zb}; break;
                        case 3: v[0] = {xb, ya, za}; v[1] = {xb, ya, zb}; v[2] = {xa, ya, zb}; v[3] = {xa, ya, za}; break;
                        case 4: v[0] = {xa, yb, zb}; v[1] = {xa, ya, zb}; v[2] = {xb, ya, zb}; v[3] = {xb, yb, zb}; break;
                        default: v[0] = {xa, yb, za}; v[1] = {xb, yb, za}; v[2] = {xb, ya, za}; v[3] = {xa, ya, za}; break;
                    }
                    eng::Vec3 normal{0, 0, 0};
                    (d.axis == 0 ? normal.x : d.axis == 1 ? normal.y : normal.z) = static_cast<float>(d.sign);
                    const eng::codec::VoxColor pc = c.palette[static_cast<std::uint8_t>(colour - 1)];
                    const eng::Color32 col{pc.r, pc.g, pc.b, pc.a};
                    for (const eng::Vec3& corner : v) {
                        out.vertices.push_back(corner);
                        out.normals.push_back(normal);
                        out.colors.push_back(col);
                    }
                }
    }
    return out;
}

int CountUnitFaces(const VoxelChunk& c) {
    int faces = 0;
    for (int z = 0; z < c.sizeZ; ++z)
        for (int y = 0; y < c.sizeY; ++y)
            for (int x = 0; x < c.sizeX; ++x) {
                if (!c.at(x, y, z)) continue;
                faces += (x == 0 || !c.at(x - 1, y, z)) + (x + 1 == c.sizeX || !c.at(x + 1, y, z)) +
                         (y == 0 || !c.at(x, y - 1, z)) + (y + 1 == c.sizeY || !c.at(x, y + 1, z)) +
                         (z == 0 || !c.at(x, y, z - 1)) + (z + 1 == c.sizeZ || !c.at(x, y, z + 1));
            }
    return faces;
}

int CountColors(const VoxelChunk& c) {
    bool used[256] = {};
    for (std::uint8_t v : c.cells) used[v] = true;
    std::set<int> keys;
    for (int i = 1; i < 256; ++i)
        if (used[i]) {
            const eng::codec::VoxColor pc = c.palette[static_cast<std::uint8_t>(i - 1)];
            keys.insert(Extension::GetColorFlagCode(eng::Color32{pc.r, pc.g, pc.b, pc.a}.toColor()));
        }
    return static_cast<int>(keys.size());
}

std::string CheckLimits(const VoxelChunk& c, const VoxelQuads& quads) {
    if (c.sizeX > VoxelLimits::MaxSide || c.sizeY > VoxelLimits::MaxSide || c.sizeZ > VoxelLimits::MaxSide)
        return "more than " + std::to_string(VoxelLimits::MaxSide) + " cells on a side";
    if (const int colours = CountColors(c); colours > VoxelLimits::MaxColors)
        return std::to_string(colours) + " colours";
    if (const int faces = CountUnitFaces(c); faces > VoxelLimits::MaxUnitFaces)
        return std::to_string(faces) + " unit faces";
    if (quads.quadCount() > static_cast<std::size_t>(VoxelLimits::MaxQuads))
        return std::to_string(quads.quadCount()) + " quads";
    if (quads.quadCount() == 0) return "no voxel";
    return {};
}

eng::GameObject* CreateMeshObject(const VoxelQuads& quads, eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::Create("voxelMesh", parent);
    auto mesh = eng::makeObject<eng::Mesh>();
    mesh->setName("voxelMesh");
    std::vector<std::uint32_t> tris;
    tris.reserve(quads.quadCount() * 6);
    for (std::uint32_t q = 0; q < quads.quadCount(); ++q) {
        const std::uint32_t b = 4 * q;
        const eng::Vec3 n = quads.normals[b];
        if (n.x + n.y + n.z > 0)
            tris.insert(tris.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
        else
            tris.insert(tris.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    mesh->setVertices(quads.vertices);
    mesh->setNormals(quads.normals);
    mesh->setColors32(quads.colors);
    mesh->setTriangles(std::move(tris));
    mesh->RecalculateBounds();
    obj->AddComponent<eng::MeshFilter>()->sharedMesh = mesh;
    obj->AddComponent<eng::MeshRenderer>();
    return obj;
}

}  // namespace VoxelImporter
