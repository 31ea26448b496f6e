#pragma once
// The voxel importer of the model game: a .vox file's first model on the program's axes (X = file x,
// Y up = file z, Z = file y) and its greedy quad mesh. The quad order, growth and corner order are fixed:
// the unit faces cut from these quads are numbered in this order, and the stored cube-to-face maps of
// the players depend on it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/codec/vox.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
}

struct VoxelChunk {
    int sizeX = 0, sizeY = 0, sizeZ = 0;  // program axes
    std::vector<std::uint8_t> cells;     // colour index per cell, 0 = empty; x + sizeX * (y + sizeY * z)
    eng::codec::VoxPalette palette{};

    std::uint8_t at(int x, int y, int z) const {
        return cells[static_cast<std::size_t>(x + sizeX * (y + sizeY * z))];
    }
};

// Quads: four consecutive vertices each, with four equal normals and four equal colours.
struct VoxelQuads {
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec3> normals;
    std::vector<eng::Color32> colors;

    std::size_t quadCount() const { return vertices.size() / 4; }
};

// The limits the cube build relies on: cube keys (40 cells a side), the number textures (20 colour
// numbers), the 16-bit face index (16,384 unit faces) and one importer mesh (fewer than 65,000 vertices).
struct VoxelLimits {
    static constexpr int MaxSide = 40;
    static constexpr int MaxColors = 20;
    static constexpr int MaxUnitFaces = 16384;
    static constexpr int MaxQuads = 16249;
};

namespace VoxelImporter {

// The first model of the file; none (with a log line) when the reader refuses the bytes.
std::optional<VoxelChunk> LoadFromBytes(std::span<const std::uint8_t> bytes);

// Every visible face, merged greedily into quads: directions +X, -X, +Y, -Y, +Z, -Z; cells visited x, then
// y, then z ascending; X faces grow along y then z, Y faces along x then z, Z faces along x then y.
VoxelQuads GreedyMesh(const VoxelChunk& chunk);

// Unit faces the quads break into (one per visible voxel face).
int CountUnitFaces(const VoxelChunk& chunk);
// Distinct colour keys of the filled cells.
int CountColors(const VoxelChunk& chunk);

// The empty text when the model's sides are within the limits, else what breaks them; needs no mesh.
std::string CheckSize(const VoxelChunk& chunk);
// The empty text when the model is within the limits, else what breaks them.
std::string CheckLimits(const VoxelChunk& chunk, const VoxelQuads& quads);
// The mesh of a model the game takes, or none with what breaks the limits in `why`. A model larger than the
// limits is refused before it is meshed.
std::optional<VoxelQuads> MeshWithinLimits(const VoxelChunk& chunk, std::string& why);

// A mesh object under `parent` holding the quads (two triangles each), with no material.
eng::GameObject* CreateMeshObject(const VoxelQuads& quads, eng::GameObject* parent);

}  // namespace VoxelImporter
