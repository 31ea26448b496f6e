#include "game/model3d/VoxelImporter.h"

#include <cstring>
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

namespace {

// One quad of a direction: its first cell on the program axes, its extent along the two growth axes.
struct QuadCell {
    std::uint16_t p[3];
    std::uint16_t len1, len2;
    std::uint8_t colour;
};

// The greedy merge of one slice's face mask, laid out as rows along grow1 of n2 cells along grow2 (the
// order cells are visited in, so the scan walks memory in order). The mask is cleared as quads take it.
void MergeSlice(std::uint8_t* m, int n1, int n2, const Direction& d, int slice, std::vector<QuadCell>& out) {
    for (int r = 0; r < n1; ++r) {
        std::uint8_t* row = m + static_cast<std::size_t>(r) * n2;
        for (int col = 0; col < n2; ++col) {
            if (col + 8 <= n2) {
                std::uint64_t word;
                std::memcpy(&word, row + col, sizeof word);
                if (word == 0) {
                    col += 7;
                    continue;
                }
            }
            const std::uint8_t colour = row[col];
            if (!colour) continue;
            auto at = [&](int rr, int cc) { return m[static_cast<std::size_t>(rr) * n2 + cc]; };
            int len1 = 1;
            while (r + len1 < n1 && at(r + len1, col) == colour) ++len1;
            int len2 = 1;
            while (col + len2 < n2) {
                int j = 0;
                while (j < len1 && at(r + j, col + len2) == colour) ++j;
                if (j < len1) break;
                ++len2;
            }
            for (int j = 0; j < len1; ++j) std::memset(row + static_cast<std::size_t>(j) * n2 + col, 0, len2);
            QuadCell q{};
            q.p[d.axis] = static_cast<std::uint16_t>(slice);
            q.p[d.grow1] = static_cast<std::uint16_t>(r);
            q.p[d.grow2] = static_cast<std::uint16_t>(col);
            q.len1 = static_cast<std::uint16_t>(len1);
            q.len2 = static_cast<std::uint16_t>(len2);
            q.colour = colour;
            out.push_back(q);
            col += len2 - 1;
        }
    }
}

// Quads found slice by slice put back in the order of their first cells, x, then y, then z: a stable
// counting sort on the cell's place in the (x, y) plane or on x alone.
void OrderByCell(std::vector<QuadCell>& quads, std::vector<QuadCell>& spare, int keys, bool byXY, int sizeY) {
    auto key = [&](const QuadCell& q) { return byXY ? q.p[0] * sizeY + q.p[1] : q.p[0]; };
    std::vector<int> start(static_cast<std::size_t>(keys) + 1, 0);
    for (const QuadCell& q : quads) ++start[static_cast<std::size_t>(key(q)) + 1];
    for (int k = 0; k < keys; ++k) start[k + 1] += start[k];
    spare.resize(quads.size());
    for (const QuadCell& q : quads) spare[static_cast<std::size_t>(start[key(q)]++)] = q;
    quads.swap(spare);
}

void EmitQuad(const VoxelChunk& c, const Direction& d, const QuadCell& q, const float half[3], VoxelQuads& out) {
    // Bounds on each axis in model space (cell box edges).
    float lo[3], up[3];
    for (int a = 0; a < 3; ++a) {
        const int extent = a == d.grow1 ? q.len1 : a == d.grow2 ? q.len2 : 1;
        lo[a] = static_cast<float>(q.p[a]) - half[a];
        up[a] = static_cast<float>(q.p[a] + extent) - half[a];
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
    const eng::codec::VoxColor pc = c.palette[static_cast<std::uint8_t>(q.colour - 1)];
    const eng::Color32 col{pc.r, pc.g, pc.b, pc.a};
    for (const eng::Vec3& corner : v) {
        out.vertices.push_back(corner);
        out.normals.push_back(normal);
        out.colors.push_back(col);
    }
}

}  // namespace

VoxelQuads GreedyMesh(const VoxelChunk& c) {
    VoxelQuads out;
    const int sx = c.sizeX, sy = c.sizeY, sz = c.sizeZ;
    if (sx < 1 || sy < 1 || sz < 1 || c.cells.size() != static_cast<std::size_t>(sx) * sy * sz) return out;
    const float half[3] = {sx / 2.0f, sy / 2.0f, sz / 2.0f};
    const std::uint8_t* cells = c.cells.data();
    auto rowOf = [&](int y, int z) { return cells + static_cast<std::size_t>(sx) * (y + static_cast<std::size_t>(sy) * z); };

    // Axis by axis, the slices of the grid as rows along grow1 of cells along grow2, the layout the merge walks
    // in memory order: for x a copy of the grid turned x-outermost (rows read in memory order, written in
    // runs), for y and z each slice gathered from its rows as it comes. A slice's open faces on either side are
    // its cells whose neighbour slice is empty there (or missing), worked out for both directions in one pass.
    // The faces of one direction stay in one slice, so the greedy merge of each slice alone gives the quads of
    // a walk over the whole grid.
    std::vector<QuadCell> found[6];
    std::vector<QuadCell> spare;
    std::vector<std::uint8_t> turned, rolling, plus, minus, empty;
    for (int axis = 0; axis < 3; ++axis) {
        const int n1 = axis == 0 ? sy : sx;
        const int n2 = axis == 2 ? sy : sz;
        const int slices = axis == 0 ? sx : axis == 1 ? sy : sz;
        const std::size_t area = static_cast<std::size_t>(n1) * n2;
        if (axis == 0) {
            turned.resize(area * sx);
            for (int y = 0; y < sy; ++y)
                for (int z = 0; z < sz; ++z) {
                    const std::uint8_t* row = rowOf(y, z);
                    std::uint8_t* to = turned.data() + static_cast<std::size_t>(y) * sz + z;
                    for (int x = 0; x < sx; ++x) to[area * x] = row[x];
                }
        } else {
            rolling.resize(area * 3);
        }
        // Slice s: a plane of `turned`, or one of three rolling buffers gathered when first asked for.
        auto slice = [&](int s) -> const std::uint8_t* {
            if (axis == 0) return turned.data() + area * s;
            std::uint8_t* to = rolling.data() + area * static_cast<std::size_t>(s % 3);
            for (int c2 = 0; c2 < n2; ++c2) {
                const std::uint8_t* row = axis == 1 ? rowOf(s, c2) : rowOf(c2, s);
                for (int x = 0; x < sx; ++x) to[static_cast<std::size_t>(x) * n2 + c2] = row[x];
            }
            return to;
        };
        plus.resize(area);
        minus.resize(area);
        empty.assign(area, 0);  // the neighbour of the first and the last slice
        const std::uint8_t* prev = empty.data();
        const std::uint8_t* cur = slice(0);
        for (int s = 0; s < slices; ++s) {
            const std::uint8_t* next = s + 1 < slices ? slice(s + 1) : empty.data();
            std::uint8_t* up = plus.data();
            std::uint8_t* down = minus.data();
            for (std::size_t i = 0; i < area; ++i) {
                up[i] = next[i] == 0 ? cur[i] : 0;
                down[i] = prev[i] == 0 ? cur[i] : 0;
            }
            MergeSlice(plus.data(), n1, n2, kDirections[axis * 2], s, found[axis * 2]);
            MergeSlice(minus.data(), n1, n2, kDirections[axis * 2 + 1], s, found[axis * 2 + 1]);
            prev = cur;
            cur = next;
        }
        if (axis > 0)
            for (int k = axis * 2; k < axis * 2 + 2; ++k)
                OrderByCell(found[k], spare, axis == 1 ? sx : sx * sy, axis == 2, sy);
    }

    std::size_t total = 0;
    for (const auto& f : found) total += f.size();
    out.vertices.reserve(total * 4);
    out.normals.reserve(total * 4);
    out.colors.reserve(total * 4);
    for (int k = 0; k < 6; ++k)
        for (const QuadCell& q : found[k]) EmitQuad(c, kDirections[k], q, half, out);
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

std::string CheckSize(const VoxelChunk& c) {
    if (c.sizeX > VoxelLimits::MaxSide || c.sizeY > VoxelLimits::MaxSide || c.sizeZ > VoxelLimits::MaxSide)
        return "more than " + std::to_string(VoxelLimits::MaxSide) + " cells on a side";
    return {};
}

std::optional<VoxelQuads> MeshWithinLimits(const VoxelChunk& c, std::string& why) {
    why = CheckSize(c);
    if (!why.empty()) return std::nullopt;
    VoxelQuads quads = GreedyMesh(c);
    why = CheckLimits(c, quads);
    if (!why.empty()) return std::nullopt;
    return quads;
}

std::string CheckLimits(const VoxelChunk& c, const VoxelQuads& quads) {
    if (std::string why = CheckSize(c); !why.empty()) return why;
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
