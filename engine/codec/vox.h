#pragma once
// Reader of .vox voxel files (versions 150 and 200): the models (SIZE + XYZI pairs) and the palette (RGBA, or
// the default palette when the file has none). Other chunks are skipped; every chunk length is checked
// against its parent, and a file that breaks any of it is refused with a log line.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng::codec {

struct VoxColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const VoxColor&) const = default;
};

struct Voxel {
    std::uint8_t x = 0, y = 0, z = 0;  // file axes: z is up
    std::uint8_t colorIndex = 0;       // 1..255; palette entry colorIndex - 1
    bool operator==(const Voxel&) const = default;
};

struct VoxModel {
    int sizeX = 0, sizeY = 0, sizeZ = 0;  // 1..256 each; every voxel lies inside
    std::vector<Voxel> voxels;            // in file order
};

// Palette entry i is the colour of colour index i + 1, as the RGBA chunk stores it.
using VoxPalette = std::array<VoxColor, 256>;

struct VoxFile {
    std::vector<VoxModel> models;  // at least one, in file order
    VoxPalette palette{};
    bool hasPaletteChunk = false;

    // The colour of a voxel's colour index (index 0, which editors never write, reads the last entry).
    VoxColor color(std::uint8_t colorIndex) const { return palette[static_cast<std::uint8_t>(colorIndex - 1)]; }
};

// The palette used when a file has no RGBA chunk: the editor's default (a 6 x 6 x 6 colour cube without
// black, then ramps of red, green, blue and grey), in the same entry order as an RGBA chunk.
const VoxPalette& voxDefaultPalette();

std::optional<VoxFile> readVox(std::span<const std::uint8_t> bytes);

}  // namespace eng::codec
