/*
 * Checks the VOX reader on files assembled in memory. Small helpers build single chunks, cat()
 * joins them, and voxFile() wraps them in a MAIN chunk with lengths that fit, so a malformed case
 * is made either by choosing wrong chunks or by patching a byte at a known offset. Valid files are
 * compared by models, voxels and palette; refused files must give no result and leave a log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/codec/vox.h"
#include "support/log_capture.h"

namespace {

using eng::codec::VoxColor;
using eng::codec::Voxel;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}

// Layout: 4 bytes of id, content length, children length, then content and children. Content
// therefore starts at byte 12 of a chunk, which the patched offsets below rely on. The lengths do
// not include this 12-byte header.
Bytes chunk(const char* id, const Bytes& content, const Bytes& children = {}) {
    Bytes b(id, id + 4);
    put32(b, static_cast<std::uint32_t>(content.size()));
    put32(b, static_cast<std::uint32_t>(children.size()));
    b.insert(b.end(), content.begin(), content.end());
    b.insert(b.end(), children.begin(), children.end());
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

// MAIN has no content of its own and starts at byte 8 of the file, so its content length is at
// byte 12 and its children length at byte 16.
Bytes voxFile(const Bytes& mainChildren, std::uint32_t version = 150) {
    Bytes b{'V', 'O', 'X', ' '};
    put32(b, version);
    return cat({b, chunk("MAIN", {}, mainChildren)});
}

Bytes size(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    Bytes c;
    for (std::uint32_t v : {x, y, z})
        put32(c, v);
    return chunk("SIZE", c);
}

Bytes xyzi(const std::vector<Voxel>& voxels) {
    Bytes c;
    put32(c, static_cast<std::uint32_t>(voxels.size()));
    for (const Voxel& v : voxels)
        c.insert(c.end(), {v.x, v.y, v.z, v.colorIndex});
    return chunk("XYZI", c);
}

Bytes rgba() {
    Bytes c;
    // The first two channels of entry i are i and 255 - i, so a colour read from a neighbouring
    // entry is noticed. Alpha is i with the lowest bit set and differs from 255 in nearly the
    // whole palette.
    for (int i = 0; i < 256; ++i)
        c.insert(c.end(), {std::uint8_t(i), std::uint8_t(255 - i), 7, std::uint8_t(i | 1)});
    return chunk("RGBA", c);
}

// Fits a model of 3 by 2 by 4 and includes its far corner (2, 1, 3). The first and last voxel
// share a position but not a colour, which makes a dropped duplicate visible.
const std::vector<Voxel> kVoxels{{0, 0, 0, 1}, {2, 1, 3, 5}, {1, 0, 2, 255}, {0, 0, 0, 2}};

TEST(Vox, ReadsSizeVoxelsAndPalette) {
    const auto file = eng::codec::readVox(voxFile(cat({size(3, 2, 4), xyzi(kVoxels), rgba()})));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->models.size(), 1u);
    const auto& m = file->models[0];
    EXPECT_EQ(m.sizeX, 3);
    EXPECT_EQ(m.sizeY, 2);
    EXPECT_EQ(m.sizeZ, 4);
    EXPECT_EQ(m.voxels, kVoxels);  // file order, duplicates kept
    EXPECT_TRUE(file->hasPaletteChunk);
    // Colour index c is palette entry c - 1.
    EXPECT_EQ(file->color(1), (VoxColor{0, 255, 7, 1}));
    EXPECT_EQ(file->color(5), (VoxColor{4, 251, 7, 5}));
    EXPECT_EQ(file->color(255), (VoxColor{254, 1, 7, 255}));
    // Index 0 wraps round to the last entry, 255.
    EXPECT_EQ(file->color(0), (VoxColor{255, 0, 7, 255}));
}

TEST(Vox, WithoutRgbaTheDefaultPaletteIsUsed) {
    const auto file = eng::codec::readVox(voxFile(cat({size(1, 1, 1), xyzi({{0, 0, 0, 1}})})));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->hasPaletteChunk);
    EXPECT_EQ(file->palette, eng::codec::voxDefaultPalette());
    // The editor's defaults: colour cube from white, blue changing fastest, then the red, green, blue and
    // grey ramps, and no colour for index 0.
    const std::vector<std::pair<int, VoxColor>> spots{
        {1, {255, 255, 255, 255}},   {2, {255, 255, 204, 255}}, {7, {255, 204, 255, 255}}, {37, {204, 255, 255, 255}},
        {215, {0, 0, 51, 255}},      {216, {238, 0, 0, 255}},   {226, {0, 238, 0, 255}},   {236, {0, 0, 238, 255}},
        {246, {238, 238, 238, 255}}, {255, {17, 17, 17, 255}},  {0, {0, 0, 0, 0}}};
    for (const auto& [index, color] : spots)
        EXPECT_EQ(file->color(static_cast<std::uint8_t>(index)), color) << index;
}

TEST(Vox, SkipsChunksItDoesNotUseAndReadsEveryModel) {
    Bytes pack;
    put32(pack, 2);
    Bytes node(12, 0x11);
    // The XYZI inside nTRN has 3 bytes, too few for a voxel count, so a reader that looked into
    // the children of a skipped chunk would refuse the file. The version here is 200, the other
    // accepted one in these tests.
    const Bytes file =
        voxFile(cat({chunk("PACK", pack), size(2, 2, 2), xyzi({{1, 1, 1, 3}}),
                     chunk("nTRN", node, chunk("XYZI", Bytes(3, 0))), size(1, 4, 1), xyzi({{0, 3, 0, 9}, {0, 0, 0, 8}}),
                     chunk("LAYR", node), rgba(), chunk("MATL", node), chunk("rOBJ", {})}),
                200);
    const auto vox = eng::codec::readVox(file);
    ASSERT_TRUE(vox);
    ASSERT_EQ(vox->models.size(), 2u);
    EXPECT_EQ(vox->models[0].voxels, (std::vector<Voxel>{{1, 1, 1, 3}}));
    EXPECT_EQ(vox->models[1].sizeY, 4);
    EXPECT_EQ(vox->models[1].voxels.size(), 2u);
    EXPECT_TRUE(vox->hasPaletteChunk);
}

TEST(Vox, MalformedFilesAreRefusedWithALogLine) {
    std::vector<std::pair<std::string, Bytes>> cases;
    const Bytes model = cat({size(3, 2, 4), xyzi(kVoxels)});
    const Bytes good = voxFile(model);

    Bytes badMagic = good;
    badMagic[0] = 'P';
    cases.push_back({"not a vox file", badMagic});
    cases.push_back({"version 151", voxFile(model, 151)});
    Bytes noMain = good;
    noMain[11] = 'X';
    cases.push_back({"no MAIN first", noMain});
    Bytes mainTooLong = good;
    // The low byte of the children length goes from 56 to 57, one more than the file holds.
    mainTooLong[16] += 1;
    cases.push_back({"MAIN children past the file", mainTooLong});
    Bytes mainContentTooLong = good;
    mainContentTooLong[12] = 0xFF;
    cases.push_back({"MAIN content past the file", mainContentTooLong});
    cases.push_back({"chunk header cut", voxFile(cat({model, Bytes{'R', 'G', 'B', 'A', 0, 0}}))});
    Bytes longContent = chunk("nTRN", Bytes(4, 0));
    // Claims 5 bytes of content where 4 are stored. As the last chunk in MAIN, it has nothing
    // after it to borrow the fifth from.
    longContent[4] = 5;
    cases.push_back({"content past the parent", voxFile(cat({model, longContent}))});
    Bytes longChildren = chunk("nTRN", Bytes(4, 0));
    // Makes the children length 0xFF0000FF, which is negative as a signed 32-bit number and can
    // wrap when added to an offset in 32 bits.
    longChildren[8] = 0xFF;
    longChildren[11] = 0xFF;
    cases.push_back({"children past the parent", voxFile(cat({model, longChildren}))});
    cases.push_back({"short SIZE", voxFile(cat({chunk("SIZE", Bytes(8, 1)), xyzi({})}))});
    cases.push_back({"side 0", voxFile(cat({size(0, 1, 1), xyzi({})}))});
    // Voxel coordinates are single bytes, so positions past 255 could not be addressed.
    cases.push_back({"side 257", voxFile(cat({size(1, 257, 1), xyzi({})}))});
    cases.push_back({"negative side", voxFile(cat({size(1, 1, 0xFFFFFFFF), xyzi({})}))});
    cases.push_back({"XYZI without SIZE", voxFile(xyzi(kVoxels))});
    // The complete model before it does not make up for the second SIZE being left without voxels.
    cases.push_back({"SIZE without XYZI", voxFile(cat({model, size(1, 1, 1)}))});
    cases.push_back({"two SIZE in a row", voxFile(cat({size(1, 1, 1), model}))});
    Bytes manyVoxels = xyzi(kVoxels);
    manyVoxels[12] = 5;  // count 5, four voxels stored
    cases.push_back({"voxel count past the chunk", voxFile(cat({size(3, 2, 4), manyVoxels}))});
    Bytes hugeCount = xyzi(kVoxels);
    // The count becomes 2^30 + 4. Times 4 bytes that is 2^32 + 16, which wraps in 32 bits to 16,
    // exactly the bytes stored, so the check must not multiply in 32 bits.
    hugeCount[15] = 0x40;
    cases.push_back({"voxel count 2^30", voxFile(cat({size(3, 2, 4), hugeCount}))});
    // A coordinate equal to the side is already outside: x runs from 0 to 2 here.
    cases.push_back({"voxel outside x", voxFile(cat({size(3, 2, 4), xyzi({{3, 0, 0, 1}})}))});
    cases.push_back({"voxel outside z", voxFile(cat({size(3, 2, 4), xyzi({{0, 0, 4, 1}})}))});
    // 1020 bytes are 255 colours, one short of a full palette.
    cases.push_back({"short RGBA", voxFile(cat({model, chunk("RGBA", Bytes(1020, 1))}))});
    cases.push_back({"short PACK", voxFile(cat({chunk("PACK", Bytes(2, 1)), model}))});
    cases.push_back({"no model", voxFile(rgba())});
    cases.push_back({"empty", {}});
    for (std::size_t n = 1; n < good.size(); ++n)
        cases.push_back({"cut to " + std::to_string(n) + " bytes", Bytes(good.begin(), good.begin() + n)});

    for (const auto& [what, bytes] : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(eng::codec::readVox(bytes)) << what;
        EXPECT_TRUE(log.contains("VOX refused")) << what;
    }
}

}  // namespace
