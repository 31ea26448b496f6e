/*
 * Drives the picture store and its packets through files on disk: a picture is opened, coloured,
 * saved, forgotten and opened again, and both the bytes in the folder and the restored cells are
 * compared. Most tests add a picture through the fixture, open it with NewLocalResInitPNG, which
 * builds the cells and the layer, and only then call Put, since Put works on those cells. A save
 * is taken in two steps, a snapshot from PrepareSaveData and a write by WriteSaveData. To make an
 * opening read the files again, the parsed data has to be dropped first; otherwise the cells in
 * memory are kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/platform/files.h"
#include "game/frame/Global.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::ReadFile;
using picture_fixture::StoreTest;
using picture_fixture::WriteFile;
using Bytes = std::vector<std::uint8_t>;

// Cells are numbered row by row from the bottom left, cell = y * 4 + x: (2, 1) is cell 6 and (1,
// 2) is cell 9. The progress bytes and the draw order both use this number.
const picture_fixture::Grid& kPicture = picture_fixture::kFourByFour;

// Bytes that do not decode fail the test but still yield a default colour, because the ASSERT
// macros cannot be used in a function that returns a value.
eng::Color32 pixel32(const Bytes& png, int x, int y) {
    auto image = eng::codec::decodePng(png);
    EXPECT_TRUE(image);
    if (!image) return {};
    const std::uint8_t* p = image->pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class PictureFiles : public StoreTest {};

// Covers the whole round trip. The fills are made out of cell order on purpose, so that the draw
// order 5, 0, 15, 6, 9 cannot be confused with a scan of the correct cells.
TEST_F(PictureFiles, ProgressIsSavedByteExactAndRestored) {
    PNGPacket& p = AddPicture(1203, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(1203));
    ASSERT_TRUE(p.isParseData);
    ASSERT_TRUE(p.mask);
    ASSERT_TRUE(p.maskSprite);
    ASSERT_TRUE(p.graySprite);
    EXPECT_EQ(p.mask->GetPixel32(0, 0), eng::Color32(0, 0, 0, 1)) << "an empty layer is nearly transparent";
    EXPECT_EQ(p.dontFinishMap.size(), 3u);

    // Right fills in the order 5, 0, 15, 6, 9; a wrong 1 on cell 1 (green); nothing elsewhere.
    Put(p, 1, 1, 1);  // cell 5, red: right
    Put(p, 0, 0, 1);  // cell 0, red: right
    Put(p, 3, 3, 3);  // cell 15, blue: right
    Put(p, 2, 1, 2);  // cell 6, green: right
    Put(p, 1, 2, 2);  // cell 9, green: right
    Put(p, 1, 0, 1);  // cell 1, green: wrong
    // Set by hand to a value other than zero, so that its place in the file and its return after
    // reopening can both be seen.
    p.firstFinishFlag = 2;
    Save(p);

    const auto folder = Folder(1203);
    // Sixteen bytes hold the number put on each cell, 0 for none, and the seventeenth holds
    // firstFinishFlag. Byte 1 is 1 although the cell is green: wrong numbers are saved too.
    EXPECT_EQ(ReadFile(folder / "maskData.txt"), (Bytes{1, 1, 0, 0, 0, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 2}));
    EXPECT_EQ(ReadFile(folder / "drawOrder.txt"),
              ReadFile(std::filesystem::path(DUDIRUZ_TEST_DATA_DIR) / "colouring" / "drawOrder_five_of_eight.txt"));
    const Bytes maskPng = ReadFile(folder / "mask.png");
    EXPECT_EQ(pixel32(maskPng, 0, 0), eng::Color32(255, 0, 0, 255));
    // The wrong colour lies halfway to white: red (255, 0, 0) becomes (255, 128, 128).
    EXPECT_EQ(pixel32(maskPng, 1, 0), eng::Color32(255, 128, 128, 255)) << "the wrong colour of red";
    EXPECT_EQ(pixel32(maskPng, 2, 0), eng::Color32(0, 0, 0, 1));
    for (const char* temp : {"maskTemp.txt", "maskTemp.png", "drawOrderTemp.txt"})
        EXPECT_FALSE(eng::Files::exists(folder / temp)) << temp;

    // A later run: the thumbnail loader has decoded "mask.png"; opening restores the cells from the files.
    Forget(p);
    // Forget released the layer, so it is put back here by hand from the saved image before the
    // opening.
    p.mask = eng::Texture2D::FromImageBytes(maskPng);
    ASSERT_TRUE(store().NewLocalResInitPNG(1203));
    // Five, not six: the wrong number on cell 1 comes back as the cell's current number but does
    // not count as complete.
    EXPECT_EQ(p.CompleteCount, 5);
    EXPECT_EQ(p.firstFinishFlag, 2);
    EXPECT_EQ(p.SandUnitList[0][1].curColorIndex, 1);
    EXPECT_FALSE(p.SandUnitList[0][1].isFinish);
    EXPECT_EQ(p.drawOrderList, (std::vector<std::int16_t>{5, 0, 15, 6, 9}));
    EXPECT_TRUE(p.SandUnitList[3][3].isOrder);
    EXPECT_FALSE(p.SandUnitList[0][1].isOrder);
    EXPECT_EQ(p.mask->GetPixel32(1, 0), eng::Color32(255, 128, 128, 255));
}

// Reads the stored list instead of writing it: the unused places in its array must not turn up as
// entries for cell 0.
TEST_F(PictureFiles, ADrawOrderWithSpareCapacityHoldsOnlyItsCount) {
    PNGPacket& p = AddPicture(4, kPicture);
    // The progress has to be there as well, since an order entry is kept only for a cell whose
    // saved number is correct.
    WriteFile(Folder(4) / "maskData.txt", Bytes{1, 1, 0, 0, 0, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 2});
    WriteFile(Folder(4) / "drawOrder.txt",
              ReadFile(std::filesystem::path(DUDIRUZ_TEST_DATA_DIR) / "colouring" / "drawOrder_five_of_eight.txt"));
    ASSERT_TRUE(store().NewLocalResInitPNG(4));
    EXPECT_EQ(p.drawOrderList, (std::vector<std::int16_t>{5, 0, 15, 6, 9}));
}

// Guards the counters across a second parse. If the opening added the restored cells to the kept
// count, three would become six, and a picture of four cells could never end with CompleteCount
// equal to TotalCount.
TEST_F(PictureFiles, APictureReopenedInTheSameRunCompletesWhenAllItsCellsAreCorrect) {
    PNGPacket& p = AddPicture(8, {"rg", "br"});
    ASSERT_TRUE(store().NewLocalResInitPNG(8));
    // Numbers follow the first appearance of a colour from the bottom left, so this grid gives
    // blue 1, red 2 and green 3, unlike the larger picture.
    Put(p, 0, 0, 1);  // bottom row "br": b is 1, r is 2; green is 3
    Put(p, 1, 0, 2);
    Put(p, 0, 1, 2);
    EXPECT_EQ(p.CompleteCount, 3);
    Save(p);

    // The loader drops the parsed data, which keeps the counters; the next opening parses again.
    p.RealeaseParseInfo();
    ASSERT_TRUE(store().NewLocalResInitPNG(8));
    EXPECT_EQ(p.CompleteCount, 3);
    EXPECT_FALSE(p.isDrawOver);
    Put(p, 1, 1, 3);
    EXPECT_TRUE(p.CheckOver());
    EXPECT_EQ(p.CompleteCount, p.TotalCount);
}

// The cells are the source of truth and the layer image can be derived from them, wrong numbers
// included, so losing "mask.png" costs no progress.
TEST_F(PictureFiles, WithoutMaskPngTheLayerIsPaintedFromTheRestoredCells) {
    PNGPacket& p = AddPicture(9, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(9));
    Put(p, 0, 0, 1);  // right
    Put(p, 1, 0, 3);  // wrong: blue's wrong colour
    Save(p);
    ASSERT_TRUE(eng::Files::removeFile(Folder(9) / "mask.png"));

    Forget(p);  // no coloured layer decoded: there is no "mask.png"
    ASSERT_TRUE(store().NewLocalResInitPNG(9));
    ASSERT_TRUE(p.mask);
    EXPECT_EQ(p.mask->GetPixel32(0, 0), eng::Color32(255, 0, 0, 255));
    EXPECT_EQ(p.mask->GetPixel32(1, 0), eng::Color32(128, 128, 255, 255));
    EXPECT_EQ(p.mask->GetPixel32(2, 0), eng::Color32(0, 0, 0, 1));
    // The repainted layer must also reach the disk, so the save that follows makes the missing
    // file again.
    Save(p);
    EXPECT_EQ(pixel32(ReadFile(Folder(9) / "mask.png"), 1, 0), eng::Color32(128, 128, 255, 255));

    // The same when only the thumbnail was released while the parsed cells stayed.
    p.RealeasePNG();
    ASSERT_TRUE(store().NewLocalResInitPNG(9));
    ASSERT_TRUE(p.mask);
    EXPECT_EQ(p.mask->GetPixel32(0, 0), eng::Color32(255, 0, 0, 255));
}

// Plays both threads in one, in a fixed order: snapshot, request, further colouring, then the
// write. The write must see only the snapshot, or a save could mix progress from different
// moments.
TEST_F(PictureFiles, ASaveRequestCarriesItsOwnCopyOfTheProgress) {
    PNGPacket& p = AddPicture(10, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(10));
    Put(p, 0, 0, 1);
    auto data = p.PrepareSaveData();
    ASSERT_TRUE(data);
    // The data is moved into the closure, so the request owns it and does not reach back into the
    // packet.
    Global::m_Instance()->threadSaveFlag.Raise([data = std::move(*data)] { PNGPacket::WriteSaveData(data); });

    // The main thread goes on colouring before the save thread takes the request.
    Put(p, 1, 1, 1);
    // Paints the layer directly without touching the cell, which shows that the pixels are copied
    // as well as the progress bytes.
    p.mask->SetPixel(3, 3, {0, 1, 0, 1});
    SaveRequest::Write write = Global::m_Instance()->threadSaveFlag.Take();
    ASSERT_TRUE(write);
    write();

    const auto folder = Folder(10);
    const Bytes progress = ReadFile(folder / "maskData.txt");
    ASSERT_EQ(progress.size(), 17u);
    EXPECT_EQ(progress[0], 1);
    // Byte 5 is cell (1, 1), since 1 * 4 + 1 = 5.
    EXPECT_EQ(progress[5], 0) << "a change after the request is not in it";
    EXPECT_EQ(pixel32(ReadFile(folder / "mask.png"), 3, 3), eng::Color32(0, 0, 0, 1));
    auto order = eng::codec::decodeNrbfInt16List(ReadFile(folder / "drawOrder.txt"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->values, (std::vector<std::int16_t>{0}));
}

// With isFinish cleared, PrepareSaveData returns nothing even though the picture is open and
// parsed, so callers must test the result before using it.
TEST_F(PictureFiles, APictureWithoutItsFilesIsNeverSaved) {
    PNGPacket& p = AddPicture(11, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(11));
    p.isFinish = false;
    EXPECT_FALSE(p.PrepareSaveData());
}

// Two kinds of damage: first files of the wrong form, then a readable order list that disagrees
// with the progress.
TEST_F(PictureFiles, DamagedProgressFilesCountAsAbsent) {
    PNGPacket& p = AddPicture(12, kPicture);
    const auto folder = Folder(12);
    // Three bytes where a picture of sixteen cells needs seventeen, so the length alone rules the
    // file out.
    WriteFile(folder / "maskData.txt", Bytes{1, 1, 1});
    WriteFile(folder / "drawOrder.txt", Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    testing_support::LogCapture log;
    ASSERT_TRUE(store().NewLocalResInitPNG(12));
    EXPECT_EQ(p.CompleteCount, 0);
    EXPECT_EQ(p.dontFinishMap.at(p.DudiRuzColorMap.at(1)).size(), 4u) << "every cell is still to colour";
    EXPECT_TRUE(p.drawOrderList.empty());
    EXPECT_TRUE(log.contains("treated as no progress"));
    EXPECT_TRUE(log.contains("drawOrder.txt without progress removed"));

    // Entries outside the picture, on no cell, on a cell not correct, or listed twice are dropped.
    Bytes progress(17, 0);
    progress[3] = progress[15] = 3;
    progress[6] = 1;  // green cell, wrong
    WriteFile(folder / "maskData.txt", progress);
    eng::codec::Int16List list;
    // Traced for cells 0 to 15: -1, 16 and 9999 are out of range, the second 3 is a repeat, 6
    // holds a wrong number and 12 holds none. That leaves 3 and 15, in their listed order.
    list.values = {-1, 3, 16, 9999, 3, 6, 15, 12};
    WriteFile(folder / "drawOrder.txt", *eng::codec::encodeNrbfInt16List(list));
    // Without this the picture would still count as parsed, and the new files would not be read.
    Forget(p);
    ASSERT_TRUE(store().NewLocalResInitPNG(12));
    EXPECT_EQ(p.drawOrderList, (std::vector<std::int16_t>{3, 15}));
}

TEST_F(PictureFiles, AMissingOrRefusedSourceDoesNotOpen) {
    store().SetConfig(20, 1, 0, 0, 1, "http://example.invalid/20.png", 0);
    EXPECT_FALSE(store().NewLocalResInitPNG(20));
    // Asked twice on purpose: a repeated failure must not queue the same id again.
    EXPECT_FALSE(store().NewLocalResInitPNG(20));
    EXPECT_EQ(store().needDownLoadPicIdList, (std::vector<int>{20})) << "queued for download once";
    EXPECT_FALSE(store().GetPNGPacket(20)->isParseData);
    EXPECT_FALSE(store().NewLocalResInitPNG(404)) << "no such record";

    // Three cells wide and two high; it decodes, yet the opening turns it down and leaves no
    // parsed data or source texture behind.
    PNGPacket& wide = AddPicture(21, {"rgb", "rgb"});
    testing_support::LogCapture log;
    EXPECT_FALSE(store().NewLocalResInitPNG(21));
    EXPECT_FALSE(wide.isParseData);
    EXPECT_FALSE(wide.trueColor);
    EXPECT_TRUE(log.contains("refused"));

    WriteFile(Folder(22) / "true.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    store().SetConfig(22, 1, 0, 0, 1, "u", 0);
    EXPECT_FALSE(store().NewLocalResInitPNG(22));
}

// The fill is not saved before the source is removed, so a count of 1 can only come from the cells
// still in memory.
TEST_F(PictureFiles, OpeningAgainWhileParsedReadsNoFile) {
    PNGPacket& p = AddPicture(30, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(30));
    Put(p, 0, 0, 1);
    ASSERT_TRUE(eng::Files::removeFile(Folder(30) / "true.png"));
    ASSERT_TRUE(store().NewLocalResInitPNG(30));
    EXPECT_EQ(p.CompleteCount, 1);
}

// Making the source clears the folder of stale files and subfolders, sparing the progress.
TEST_F(PictureFiles, ANewSourceKeepsOnlyTheProgressAndTheGreyImageKeepsFaintPixels) {
    const auto folder = Folder(40);
    WriteFile(folder / "maskData.txt", Bytes{1, 2, 3});
    WriteFile(folder / "old" / "x.txt", Bytes{1});
    WriteFile(folder / "gray.png", Bytes{1});
    picture_fixture::Palette palette = {{'a', {200, 100, 50, 255}}, {'f', {200, 100, 50, 100}}};
    auto source = picture_fixture::GridTexture({"af", "fa"}, palette);
    // The bottom text row is "fa", so (0, 1) and (1, 1) are the opaque and the faint pixel of the
    // top row.
    ASSERT_TRUE(store().CreateTruePNG(*source, 40));
    auto listing = eng::Files::list(folder);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), 2u);
    EXPECT_EQ((*listing)[0].name, "maskData.txt") << "progress is never lost to a source made again";
    EXPECT_EQ((*listing)[1].name, "true.png");
    EXPECT_EQ(ReadFile(folder / "maskData.txt"), (Bytes{1, 2, 3}));

    auto grey = store().CreateGrayPNG(*source, 40);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->filterMode(), eng::FilterMode::Point);
    // The weighted sum is about 124.5 of 255, between two byte values, so keep this grouping of
    // the additions: another could round differently.
    const float v = (200 / 255.0f * 0.3f + 100 / 255.0f * 0.59f) + 50 / 255.0f * 0.11f;
    EXPECT_EQ(grey->GetPixel32(0, 1), eng::Color32::FromColor({v, v, v, 1}));
    EXPECT_EQ(grey->GetPixel32(1, 1), eng::Color32(200, 100, 50, 100)) << "alpha below 0.5 stays as it is";
    EXPECT_EQ(pixel32(ReadFile(folder / "gray.png"), 0, 1), grey->GetPixel32(0, 1));
    EXPECT_EQ(pixel32(ReadFile(folder / "true.png"), 1, 1), eng::Color32(200, 100, 50, 100));

    EXPECT_EQ(store().ThreadLoadGrayPNG(40, 0), ReadFile(folder / "gray.png"));
    EXPECT_EQ(store().ThreadLoadPNG(40, 0), ReadFile(folder / "true.png"));
    EXPECT_TRUE(store().ThreadLoadMaskPNG(40, 0).empty());
    EXPECT_EQ(store().ThreadLoadMaskByte(40, 0), (Bytes{1, 2, 3}));
}

// A catalogue picture keeps its record and its source and grey images, so that it can be opened
// afresh; only progress and list entries go.
TEST_F(PictureFiles, DeletingProgressKeepsTheSourceOfACataloguePicture) {
    PNGPacket& p = AddPicture(50, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(50));
    Put(p, 0, 0, 1);
    Save(p);
    store().StartListCheck(50);
    p.isDrawOver = true;
    store().PNGFinishList.push_back(50);
    ASSERT_TRUE(p.CheckIsHaveMaskPng());

    p.DeleteData();
    const auto folder = Folder(50);
    for (const char* gone : {"maskData.txt", "mask.png", "drawOrder.txt"})
        EXPECT_FALSE(eng::Files::exists(folder / gone));
    EXPECT_TRUE(eng::Files::exists(folder / "true.png"));
    EXPECT_TRUE(eng::Files::exists(folder / "gray.png"));
    EXPECT_FALSE(p.isStartDraw);
    EXPECT_FALSE(p.isDrawOver);
    EXPECT_EQ(p.CompleteCount, 0);
    EXPECT_FALSE(p.mask);
    EXPECT_FALSE(p.maskSprite);
    EXPECT_FALSE(p.isParseData);
    EXPECT_TRUE(store().PNGDraingList.empty());
    EXPECT_TRUE(store().PNGFinishList.empty());

    ASSERT_TRUE(store().NewLocalResInitPNG(50));
    EXPECT_EQ(p.CompleteCount, 0) << "opens afresh";
}

// An import is removed whole, record included, so the test looks the packet up for the call and
// holds no reference to it afterwards.
TEST_F(PictureFiles, DeletingAnImportRemovesItsFolderAndRecord) {
    const int id = 10000002;
    AddImport(id, kPicture);
    store().PNGImportDraingList = {id};
    // The second id belongs to no record here; it shows that only the deleted import is taken off
    // the list.
    store().PNGImportFinishList = {10000001, id};
    ASSERT_TRUE(store().NewLocalImpResInitPNG(id));
    ASSERT_TRUE(eng::Files::isDirectory(Folder(id, 1)));
    EXPECT_EQ(Folder(id, 1).filename(), "imp10000002");

    store().GetImpPNGPacket(id)->DeleteData();
    EXPECT_FALSE(eng::Files::exists(Folder(id, 1)));
    EXPECT_EQ(store().GetImpPNGPacket(id), nullptr);
    EXPECT_TRUE(store().PNGImportDraingList.empty());
    EXPECT_EQ(store().PNGImportFinishList, (std::vector<int>{10000001}));
    EXPECT_TRUE(Global::m_Instance()->playerDataFlag.IsRaised());
}

}  // namespace
