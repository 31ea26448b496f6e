/*
 * Checks the encoders and decoders of a model's four progress files, first against byte streams
 * built by hand and then through the manager that saves and loads them. The hand-built streams
 * follow the .NET binary serialization layout, where objects refer to each other by id, so the
 * builder calls must run in stream order. The later tests work in the folder of model 1: they
 * build a small voxel model, write its files, release the in-memory record and read it back. That
 * shows which state comes from disk and how damaged or foreign files are handled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/files.h"
#include "game/frame/Global.h"
#include "game/model3d/ModelFiles.h"
#include "model_fixture.h"
#include "support/log_capture.h"

using namespace model_test;

namespace {

// The records of the format written out by hand.
struct B {
    // The appending methods return the builder itself, so a chained expression reads in the order
    // of the bytes in the file.
    Bytes b;
    B& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    B& i32(std::int32_t v) {
        put32(b, static_cast<std::uint32_t>(v));
        return *this;
    }
    // Low byte first: 32820 is 0x8034 and goes out as 0x34, 0x80. Values must lie within 0 to
    // 65535, as the high part is cut to one byte.
    B& u16(int v) { return u8(v & 0xff).u8(v >> 8); }
    // Copies the float's bit pattern, so the comparison with the encoder is exact to the bit and
    // not a matter of rounding.
    B& f32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(b, u);
        return *this;
    }
    B& str(const std::string& s) {
        // Lowest group first, with the high bit set while more follow: a length of 200 gives 0xC8,
        // 0x01. The exit test stands after the write so that an empty string still gets its single
        // zero byte.
        for (std::size_t n = s.size();;) {  // the length in 7-bit groups
            const int low = static_cast<int>(n & 0x7f);
            n >>= 7;
            u8(n ? low | 0x80 : low);
            if (!n) break;
        }
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Names object 1 as the root, which is why the outermost dictionary or list in each file is
    // given id 1.
    B& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
};

// Must stay above the names built from it: globals of one source file are initialized in the order
// they are written.
const std::string core = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string u16 = "System.UInt16" + core, i32 = "System.Int32" + core;
const std::string unitType = "DudiRuz3DColorUnit, dudiruz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Each type argument has its own inner brackets because an assembly-qualified name contains commas
// itself.
std::string list(const std::string& t) { return "System.Collections.Generic.List`1[[" + t + "]]"; }
std::string pair(const std::string& k, const std::string& v) {
    return "System.Collections.Generic.KeyValuePair`2[[" + k + "],[" + v + "]]";
}

// Writes the dictionary as object 1 and its comparer as object 2. The pair array is only referred
// to, as object 3, so the caller has to append that array next.
B& dictionaryHead(B& b, const std::string& k, const std::string& v, int count, int hashSize) {
    const std::string comparer = "System.Collections.Generic.GenericEqualityComparer`1[[" + k + "]]";
    b.u8(4).i32(1).str("System.Collections.Generic.Dictionary`2[[" + k + "],[" + v + "]]").i32(4);
    b.str("Version").str("Comparer").str("HashSize").str("KeyValuePairs").u8(0).u8(3).u8(0).u8(3);
    b.u8(8).str(comparer).u8(8).str(pair(k, v) + "[]");
    // The values in the order of the member names above: the version, equal to the entry count,
    // then comparer 2, the hash size and pair array 3.
    b.i32(count).u8(9).i32(2).i32(hashSize).u8(9).i32(3);
    return b.u8(4).i32(2).str(comparer).i32(0);
}

// Writes the list as object `id` and its backing array as `id + 1`, so both ids must be free. The
// array's length equals the list's size, with no spare capacity. The caller must then append
// exactly `size` elements of the given primitive type: code 14 takes u16 and code 8 takes i32.
B& listRecord(B& b, int id, const std::string& t, int primitive, int size) {
    b.u8(4).i32(id).str(list(t)).i32(3).str("_items").str("_size").str("_version").u8(7).u8(0).u8(0);
    return b.u8(primitive).u8(8).u8(8).u8(9).i32(id + 1).i32(size).i32(size).u8(15).i32(id + 1).i32(size).u8(primitive);
}

TEST(ModelFiles, ExactBytesOfEachFileOfATinyModel) {
    // order.txt: cube keys 5, 7.
    B order;
    // The closing byte 11 marks the end of the stream, as in the other three files.
    listRecord(order.header(), 1, u16, 14, 2).u16(5).u16(7).u8(11);
    EXPECT_EQ(ModelFiles::EncodeOrder({5, 7}), order.b);
    EXPECT_EQ(*ModelFiles::DecodeOrder(order.b), (std::vector<std::uint16_t>{5, 7}));

    // drawColor.txt: cube 3 painted with number 1.
    B draw;
    // Array 3, promised by the head, with one element; the pair itself follows as object 4.
    dictionaryHead(draw.header(), u16, u16, 1, 3).u8(7).i32(3).u8(0).i32(1).i32(1).u8(3).str(pair(u16, u16));
    draw.u8(4).i32(4).str(pair(u16, u16)).i32(2).str("key").str("value").u8(0).u8(0).u8(14).u8(14).u16(3).u16(1).u8(11);
    EXPECT_EQ(ModelFiles::EncodeDrawColor({{3, 1}}), draw.b);
    EXPECT_EQ(*ModelFiles::DecodeDrawColor(draw.b), (CubeDataMap{{3, 1}}));

    // gmtvm.txt: cube 3 with unit faces 0 and 1.
    B faces;
    dictionaryHead(faces.header(), u16, list(u16), 1, 3).u8(7).i32(3).u8(0).i32(1).i32(1).u8(3).str(pair(u16, list(u16)));
    faces.u8(4).i32(4).str(pair(u16, list(u16))).i32(2).str("key").str("value").u8(0).u8(3).u8(14).str(list(u16));
    // The pair holds its key inline but its list only as a reference to object 5, so the list
    // record comes after the pair.
    faces.u16(3).u8(9).i32(5);
    // The entries are first vertex indices, four to a face: face 0 is stored as 0 and face 1 as 4.
    listRecord(faces, 5, u16, 14, 2).u16(0).u16(4).u8(11);
    EXPECT_EQ(ModelFiles::EncodeGmtvm({{3, {0, 4}}}), faces.b);
    EXPECT_EQ(*ModelFiles::DecodeGmtvm(faces.b), (CubeFaceMap{{3, {0, 4}}}));

    // colorList.txt: number 1, red, on cube 32820.
    DudiRuz3DColorUnit red(1, 255, {1, 0, 0, 1});
    red.AddCubeIndex(32820);
    B colours;
    dictionaryHead(colours.header(), i32, unitType, 1, 3);
    // The colour unit belongs to the game's own assembly, so that assembly is declared under an id
    // before any record refers to it.
    colours.u8(12).i32(1000000).str("dudiruz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    colours.u8(7).i32(3).u8(0).i32(1).i32(1).u8(3).str(pair(i32, unitType));
    colours.u8(4).i32(4).str(pair(i32, unitType)).i32(2).str("key").str("value").u8(0).u8(4).u8(8);
    colours.str("DudiRuz3DColorUnit").i32(1000000).i32(1).u8(9).i32(5);
    colours.u8(5).i32(5).str("DudiRuz3DColorUnit").i32(12);
    for (const char* n : {"mColorIndex", "mColorFlagCode", "rightR", "rightG", "rightB", "grayR", "grayG", "grayB",
                          "errorR", "errorG", "errorB", "mContainCubeList"})
        colours.str(n);
    // Member types come first: eleven primitives and one list. Then come the details in the same
    // order: two integers, nine floats and the list's type name. The assembly id closes the
    // description.
    for (int i = 0; i < 11; ++i) colours.u8(0);
    colours.u8(3).u8(8).u8(8);
    for (int i = 0; i < 9; ++i) colours.u8(11);
    colours.str(list(i32)).i32(1000000);
    // The values for pure red: number 1, flag code 255, the right colour, 0.3 in each gray
    // channel, and an error colour of 1, 0.5, 0.5. Alpha is not stored.
    colours.i32(1).i32(255).f32(1).f32(0).f32(0).f32(0.3f).f32(0.3f).f32(0.3f).f32(1).f32(0.5f).f32(0.5f);
    colours.u8(9).i32(6);
    // Cube keys are 32-bit here, unlike the 16-bit keys of the other files.
    listRecord(colours, 6, i32, 8, 1).i32(32820).u8(11);
    EXPECT_EQ(ModelFiles::EncodeColorList({{1, red}}), colours.b);
    const auto back = ModelFiles::DecodeColorList(colours.b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1).mColorFlagCode, 255);
    EXPECT_EQ(back->at(1).errorG, 0.5f);
    EXPECT_EQ(back->at(1).mContainCubeList, (std::vector<int>{32820}));
}

TEST(ModelFiles, RoundTripsWithNoneOneAndManyEntries) {
    for (int n : {0, 1, 700}) {
        SCOPED_TRACE(n);
        CubeDataMap draw;
        std::vector<std::uint16_t> order;
        CubeFaceMap faces;
        ColorTable table;
        for (int i = 0; i < n; ++i) {
            // The keys stay distinct: the largest product is 699 * 91 = 63609, below the modulus,
            // so 700 rounds give 700 entries.
            const auto k = static_cast<std::uint16_t>(i * 91 % 64000);
            draw[k] = static_cast<std::uint16_t>(i % 21);
            order.push_back(k);
            faces[k] = std::vector<std::uint16_t>(static_cast<std::size_t>(i % 6 + 1), static_cast<std::uint16_t>(4 * i));
            if (i < 20) {
                DudiRuz3DColorUnit u(i + 1, i * 1000, {i / 20.0f, 0.25f, 1, 1});
                // Each fourth unit, starting with the first, keeps an empty cube list, so empty
                // lists make the round trip too.
                for (int c = 0; c < i % 4; ++c) u.AddCubeIndex(c * 7);
                table[i + 1] = u;
            }
        }
        EXPECT_EQ(*ModelFiles::DecodeDrawColor(ModelFiles::EncodeDrawColor(draw)), draw);
        EXPECT_EQ(*ModelFiles::DecodeOrder(ModelFiles::EncodeOrder(order)), order);
        EXPECT_EQ(*ModelFiles::DecodeGmtvm(ModelFiles::EncodeGmtvm(faces)), faces);
        const auto back = ModelFiles::DecodeColorList(ModelFiles::EncodeColorList(table));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), table.size());
        for (const auto& [k, u] : table) {
            const DudiRuz3DColorUnit& r = back->at(k);
            EXPECT_EQ(r.mColorIndex, u.mColorIndex);
            EXPECT_EQ(r.mColorFlagCode, u.mColorFlagCode);
            EXPECT_EQ(r.rightR, u.rightR);
            EXPECT_EQ(r.grayB, u.grayB);
            EXPECT_EQ(r.errorG, u.errorG);
            EXPECT_EQ(r.mContainCubeList, u.mContainCubeList);
        }
    }
}

TEST(ModelFiles, TornOrForeignBytesAreRefused) {
    DudiRuz3DColorUnit u(1, 5, {0.2f, 0.4f, 0.6f, 1});
    u.AddCubeIndex(9);
    const Bytes files[] = {ModelFiles::EncodeDrawColor({{1, 2}, {3, 4}}), ModelFiles::EncodeOrder({1, 2, 3}),
                           ModelFiles::EncodeGmtvm({{1, {0, 4}}, {2, {8}}}), ModelFiles::EncodeColorList({{1, u}})};
    // Cuts start at the empty file and stay short of the full length, so each piece is truly
    // incomplete.
    for (const Bytes& f : files)
        for (std::size_t cut = 0; cut < f.size(); cut += 3) {
            const Bytes torn(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(ModelFiles::DecodeDrawColor(torn));
            EXPECT_FALSE(ModelFiles::DecodeOrder(torn));
            EXPECT_FALSE(ModelFiles::DecodeGmtvm(torn));
            EXPECT_FALSE(ModelFiles::DecodeColorList(torn));
        }
    // A complete file of another kind is the wrong type, not a map.
    EXPECT_FALSE(ModelFiles::DecodeDrawColor(files[2]));
    // A dictionary where a list is expected; the two checks below differ from their file only in
    // the dictionary's type arguments.
    EXPECT_FALSE(ModelFiles::DecodeOrder(files[0]));
    EXPECT_FALSE(ModelFiles::DecodeGmtvm(files[0]));
    EXPECT_FALSE(ModelFiles::DecodeColorList(files[0]));
}

class ModelProgress : public ModelFixture {
protected:
    std::filesystem::path folder() const { return m->ModelFolder(1); }
    // Only for a file known to exist, as the result is dereferenced unchecked.
    Bytes read(const char* name) const { return *eng::Files::readBytes(folder() / name); }
};

TEST_F(ModelProgress, AModelsFirstSaveSyncsItsNewFolderInTheModelsFolder) {
    std::vector<std::filesystem::path> synced;
    // Keeps only the last path component, so syncing the parent folder shows up as "Model". The
    // hook refers to a local vector and is therefore removed before the test ends.
    eng::Files::setSyncHook([&synced](const std::filesystem::path& p) { synced.push_back(p.filename()); });
    ASSERT_TRUE(DudiRuz3DManager::WriteColorFile(folder(), CubeDataMap{{32821, 1}}));
    ASSERT_TRUE(DudiRuz3DManager::WriteColorFile(folder(), CubeDataMap{{32821, 2}}));
    eng::Files::setSyncHook({});
    // The new folder's entry once, when it is made, so a power cut cannot take the synced file with it.
    EXPECT_EQ(std::count(synced.begin(), synced.end(), std::filesystem::path("Model")), 1) << ::testing::PrintToString(synced);
    EXPECT_EQ(*ModelFiles::DecodeDrawColor(read("drawColor.txt")), (CubeDataMap{{32821, 2}}));
}

TEST_F(ModelProgress, TheSaveWritesTheCopyMadeWhenItWasRequested) {
    ASSERT_TRUE(build(1, vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}})));
    // The fixed files are written at once, not through the save request; the reload further down
    // depends on them.
    m->SerializeGMTOVM();
    m->SerializeColorList();
    (*m->cubeDataList)[32821] = 1;
    m->orderList = {32821};
    m->ForceSaveData();
    const CubeDataMap requested = *m->cubeDataList;
    (*m->cubeDataList)[32819] = 2;  // painted after the request
    m->orderList.push_back(32819);
    // Switching the current model as well would send a write that looked at live state to the
    // wrong folder.
    m->CurModeId = 2;
    // Taking the request out lets the test run the write itself, after the live data has changed.
    SaveRequest::Write write = Global::m_Instance()->threadSaveFlagFor3D.Take();
    ASSERT_TRUE(write);
    write();
    EXPECT_EQ(*ModelFiles::DecodeDrawColor(read("drawColor.txt")), requested);
    EXPECT_EQ(*ModelFiles::DecodeOrder(read("order.txt")), (std::vector<std::uint16_t>{32821}));
    for (const char* temp : {"drawColorTemp.txt", "orderTemp.txt", "gmtvmTemp.txt", "colorListTemp.txt"})
        EXPECT_FALSE(eng::Files::exists(folder() / temp)) << temp;

    // Read back into a fresh record, the thumbnail takes the painted number's true colour on its faces.
    ModelPacket* p = m->GetModelPacket(1);
    // A copy, because the record is about to be released and filled again from disk.
    const auto faces = *p->gameModeToVoxModeList;
    p->RealeasePNG();
    ASSERT_TRUE(m->LoadVoxelFile(1, vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}})));
    DudiRuz3DBreakUp breakUp(p->showModel, m->showModeMaterial);
    // Runs the stepwise break-up to its end before colours are applied to the mesh.
    while (breakUp.MoveNext()) {
    }
    m->DeSerializeColor(1);
    m->DeSerializeGMTOVM(1);
    m->DeSerializeColorList(1);
    ASSERT_TRUE(p->CheckIsCouldParseInfoToUI());
    EXPECT_EQ(*p->gameModeToVoxModeList, faces);
    m->ParseShowStepInfo(1);
    const auto& colours = p->showModel->mMesh->colors32();
    for (std::uint16_t f : faces.at(32821)) EXPECT_EQ(colours[f], (eng::Color32{0, 255, 0, 255}));
    for (std::uint16_t f : faces.at(32819)) EXPECT_NE(colours[f].r, 255);  // not painted: still gray
    m->DeSerializeOrder(1);
    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{32821}));
}

TEST_F(ModelProgress, DamagedFilesReadAsAbsentAndTheFixedOnesAreWrittenAgain) {
    ASSERT_TRUE(build(1, vox(1, 1, 1, {{0, 0, 0, 1}})));
    eng::Files::createDirectories(folder());
    // Four bytes that begin like a real header, which is 17 bytes long.
    const Bytes torn{0, 1, 0, 0};
    for (const char* name : {"drawColor.txt", "gmtvm.txt", "colorList.txt", "order.txt"})
        eng::Files::writeBytes(folder() / name, torn);
    ModelPacket* p = m->GetModelPacket(1);
    const ColorTable built = *p->colorList;
    m->Clear();  // the end of that game
    p->RealeasePNG();
    {
        testing_support::LogCapture log;
        m->DeSerializeColor(1);
        m->DeSerializeGMTOVM(1);
        m->DeSerializeColorList(1);
        EXPECT_TRUE(log.contains("colorList.txt refused"));
    }
    EXPECT_FALSE(p->isHaveLoadCubeDataList || p->isHaveLoadGMTOVM || p->isHaveLoadColorList);
    EXPECT_FALSE(p->cubeDataList || p->gameModeToVoxModeList || p->colorList);
    // Stale keys are put in first, so an empty list afterwards proves that the failed read cleared
    // it.
    m->orderList = {1, 2};
    m->DeSerializeOrder(1);
    EXPECT_TRUE(m->orderList.empty());

    // The next game start builds the maps again and replaces the damaged fixed files.
    ASSERT_TRUE(build(1, vox(1, 1, 1, {{0, 0, 0, 1}})));
    m->SerializeGMTOVM();
    m->SerializeColorList();
    EXPECT_TRUE(ModelFiles::DecodeGmtvm(read("gmtvm.txt")));
    EXPECT_EQ(ModelFiles::DecodeColorList(read("colorList.txt"))->at(1).mContainCubeList,
              built.at(1).mContainCubeList);
    // The model's own fixed file is left as it is; a sound one of another model is set aside and
    // written again.
    const Bytes own = read("colorList.txt");
    // Removes any copy set aside by the earlier replacement, so the check below can only see one
    // made by the next call.
    eng::Files::removeFile(folder() / "colorList.txt.bad");
    m->SerializeColorList();
    EXPECT_EQ(read("colorList.txt"), own);
    EXPECT_FALSE(eng::Files::exists(folder() / "colorList.txt.bad"));
    // An empty table decodes without error but does not match this model, so being readable is not
    // enough to be kept.
    eng::Files::writeBytes(folder() / "colorList.txt", ModelFiles::EncodeColorList({}));
    m->SerializeColorList();
    EXPECT_EQ(read("colorList.txt"), own);
    EXPECT_EQ(read("colorList.txt.bad"), ModelFiles::EncodeColorList({}));
}

}  // namespace
