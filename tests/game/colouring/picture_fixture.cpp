/*
 * Builds small pictures from text grids, stores them as catalogue or imported pictures, and plays
 * on them without the game's screens. A grid becomes an image, then PNG bytes, then a texture, so
 * the textures have passed through the real codec. AddPicture and AddImport write the source and
 * grey images and return the record; the picture must then be opened before Put can colour it.
 * Save and Forget together imitate the end of a run. Data folders are temporary: one for the whole
 * program, then one set by StoreTest for its own tests.
 */
#include "picture_fixture.h"

#include <fstream>
#include <iterator>

#include "engine/codec/png.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"

namespace picture_fixture {

namespace {
// Every test of the program keeps its data below a folder of its own, never in the user's.
class TempDataRoot : public ::testing::Environment {
public:
    void SetUp() override { eng::DataFolders::setRoot(dir_.path()); }

private:
    testing_support::TempDir dir_;
};
// Registered during static initialisation, before the tests run. Google Test takes ownership of
// the environment and deletes it, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const gTempDataRoot = ::testing::AddGlobalTestEnvironment(new TempDataRoot);
}  // namespace

// The first row sets the width, so no later row may be shorter. A dot gives a fully transparent
// pixel; any other character must be in the palette, or at() throws.
eng::codec::Image GridImage(const Grid& rowsTopFirst, const Palette& palette) {
    const int h = static_cast<int>(rowsTopFirst.size());
    const int w = h ? static_cast<int>(rowsTopFirst[0].size()) : 0;
    eng::codec::Image image = eng::codec::Image::blank(w, h);
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;  // the last text row is the bottom row
        for (int x = 0; x < w; ++x) {
            const char c = rowsTopFirst[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            eng::Color32 colour{0, 0, 0, 0};
            if (c != '.') colour = palette.at(c);
            std::uint8_t* px = image.pixel(x, y);
            px[0] = colour.r;
            px[1] = colour.g;
            px[2] = colour.b;
            px[3] = colour.a;
        }
    }
    return image;
}

std::vector<std::uint8_t> GridPng(const Grid& rowsTopFirst, const Palette& palette) {
    return *eng::codec::encodePng(GridImage(rowsTopFirst, palette));
}

std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst, const Palette& palette) {
    return eng::Texture2D::FromImageBytes(GridPng(rowsTopFirst, palette));
}

// Horizontal bands of distinct colours, up to 256 of them. With side 8 and 4 colours, rows 2 and 3
// give band 1, coloured (2, 254, 0). A band is left out if there are more colours than rows.
eng::codec::Image BandImage(int side, int colours) {
    eng::codec::Image image = eng::codec::Image::blank(side, side);
    for (int y = 0; y < side; ++y) {
        const int band = y * colours / side;
        for (int x = 0; x < side; ++x) {
            std::uint8_t* px = image.pixel(x, y);
            px[0] = static_cast<std::uint8_t>(band * 2);
            px[1] = static_cast<std::uint8_t>(255 - band);
            px[2] = 0;
            px[3] = 255;
        }
    }
    return image;
}

// A file that cannot be read gives the same empty result as an empty one; check existence
// separately where that matters.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    auto bytes = eng::Files::readBytes(path);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// A failed ASSERT leaves only this function, so the calling test runs on, already marked as
// failed.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(eng::Files::createDirectories(path.parent_path()));
    ASSERT_TRUE(eng::Files::writeBytes(path, bytes));
}

void StoreTest::SetUp() {
    eng::DataFolders::setRoot(temp_.path());
    ASSERT_TRUE(store().Init({}));
}

PNGPacket& StoreTest::AddPicture(int id, const Grid& rowsTopFirst, const Palette& palette) {
    store().SetConfig(id, 1, 0, 0, 1, "http://example.invalid/" + std::to_string(id) + ".png", 0);
    PNGPacket& p = *store().GetPNGPacket(id);
    auto source = GridTexture(rowsTopFirst, palette);
    // The source goes first: making it clears the folder and would remove a grey image written
    // earlier.
    EXPECT_TRUE(store().CreateTruePNG(*source, id));
    p.gray = store().CreateGrayPNG(*source, id);
    // PrepareSaveData gives nothing while this is false.
    p.isFinish = true;
    return p;
}

PNGPacket& StoreTest::AddImport(int id, const Grid& rowsTopFirst, const Palette& palette) {
    store().PNGImportList.Add(std::make_shared<PNGPacket>(id, 1));
    PNGPacket& p = *store().GetImpPNGPacket(id);
    auto source = GridTexture(rowsTopFirst, palette);
    EXPECT_TRUE(store().CreateImpTruePNG(*source, id));
    p.gray = store().CreateImpGrayPNG(*source, id);
    return p;
}

// Colours one cell and keeps its number, the progress bytes, the counters, the draw order and the
// layer in step. The change is 1 when the cell becomes right, -1 when it stops being right and 0
// otherwise. A red 1 on a green cell gives 0: the wrong colour is painted and no order entry is
// added.
void StoreTest::Put(PNGPacket& p, int x, int y, int number) {
    SandUnit& cell = p.SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    if (cell.isFinish) return;
    p.ParseMaskSaveBytes();
    // Has to be read before SetCurColorIndex replaces it.
    const int before = cell.curColorIndex;
    const int change = cell.SetCurColorIndex(number, p.DudiRuzColorList);
    if (change == -1) p.AddDontFinishPoint(x, y);
    if (change == 1) p.RemoveDontFinishPoint(x, y);
    p.SetMaskSaveBytes(x, y, number);
    p.CompleteCount += change;
    p.DudiRuzColorList.at(cell.flagCode).completeCount += change;
    p.finishRateCheck();
    if (before == number) return;
    if (change == 1) {
        // A cell enters the draw order once, at its first right fill.
        if (!cell.isOrder) {
            p.AddDrawOrder(x, y);
            cell.OrderWrite();
        }
        p.mask->SetPixel(x, y, p.GetTrueColorByIndex(number));
    } else {
        // Number 0 clears the cell back to the nearly transparent empty colour.
        p.mask->SetPixel(x, y, number ? p.GetWrongColorByIndex(number) : PNGPacket::empColor);
    }
    p.mask->Apply();
}

// Writes on the calling thread, so the files are there when it returns.
void StoreTest::Save(PNGPacket& p) {
    auto data = p.PrepareSaveData();
    ASSERT_TRUE(data);
    PNGPacket::WriteSaveData(*data);
}

// Both releases are needed for a later run: one drops the textures, the other the parsed cells.
// The record and its files stay.
void StoreTest::Forget(PNGPacket& p) {
    p.RealeasePNG();
    p.RealeaseParseInfo();
}

}  // namespace picture_fixture
