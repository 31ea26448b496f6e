#pragma once
// Small pictures written as text grids (top row first, as they are seen), and a store in a fresh data
// folder with picture folders made from such grids.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/colouring/PngManager.h"
#include "support/temp_dir.h"

namespace picture_fixture {

// '.' is a transparent pixel; every other character is looked up in the palette.
using Palette = std::map<char, eng::Color32>;
using Grid = std::vector<std::string>;

eng::codec::Image GridImage(const Grid& rowsTopFirst, const Palette& palette);
std::vector<std::uint8_t> GridPng(const Grid& rowsTopFirst, const Palette& palette);
std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst, const Palette& palette);
// A side x side picture of `colours` colours in horizontal bands, every pixel opaque.
eng::codec::Image BandImage(int side, int colours);

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The colours the grids of the tests use.
inline const Palette kColours = {{'r', {255, 0, 0, 255}},     {'g', {0, 255, 0, 255}}, {'b', {0, 0, 255, 255}},
                                 {'w', {255, 255, 255, 255}}, {'k', {0, 0, 0, 255}},   {'h', {0, 0, 255, 100}},
                                 {'y', {255, 255, 0, 255}}};

// 4 x 4, numbers r 1, g 2, b 3 (bottom row first); cell 12 (top left) is a hole.
inline const Grid kFourByFour = {
    ".rbb",
    "gggb",
    "rrgb",
    "rgbb",
};

// The store, initialised over a fresh internal data folder.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A catalogue record whose folder holds "true.png" and "gray.png" made from the grid.
    PNGPacket& AddPicture(int id, const Grid& rowsTopFirst, const Palette& palette = kColours);
    // An imported record with its folder made from the grid.
    PNGPacket& AddImport(int id, const Grid& rowsTopFirst, const Palette& palette = kColours);
    std::filesystem::path Folder(int id, int picClass = 0) const { return PNGPacket::FolderOf(id, picClass); }
    // Plays cell (x, y) with a colour number as the board does: cell, progress byte, sets, counters,
    // coloured layer and draw order.
    void Put(PNGPacket& p, int x, int y, int number);
    // Writes the picture's progress as the save thread would.
    void Save(PNGPacket& p);
    // Forgets everything decoded or parsed, as the loader does when the picture scrolls away.
    void Forget(PNGPacket& p);

    PngManager& store() { return *PngManager::m_Instance(); }

    testing_support::TempDir temp_;
};

}  // namespace picture_fixture
