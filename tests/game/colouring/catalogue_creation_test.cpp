/*
 * Runs the picture store against real folders: textures go in through InternetPNGCreate or
 * InternetImpPNGCreate, and the tests read back the files, records and download queue that result.
 * The fixture supplies the store, the folder paths and AddPicture, which sets up a picture for a
 * test to damage or extend. Some tests install hooks on eng::Files to watch syncs or make a
 * replacement fail; such a hook stays active until an empty one is set, so it is removed before
 * the remaining checks. Others follow LocalResCheck and the day list calls, which decide what
 * enters needDownLoadPicIdList.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/colouring/PngManager.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::GridTexture;
using picture_fixture::StoreTest;
using PictureCreation = StoreTest;

// Rows are listed from the top while texture y grows upwards, so the first r is pixel (0, 2) and
// the last row lies at y = 0.
const picture_fixture::Grid kPicture = {"rg.", "bwk", "yyr"};

// Builds an opaque texture whose pixels cycle through the given number of colours. All of them
// occur only if width times height is at least that number.
std::shared_ptr<eng::Texture2D> Band(int width, int height, int colours) {
    auto t = eng::Texture2D::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row-major pixel index wraps at the colour count: 17 x 17 gives 289 pixels, so
            // both 255 and 256 colours are used completely.
            const int c = (x + y * width) % colours;
            // The index is split over red and green to keep colours distinct past one byte: 255
            // gives (255, 0) and 256 would give (0, 1).
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(c % 256), static_cast<std::uint8_t>(c / 256), 7, 255});
        }
    t->Apply();
    return t;
}

TEST_F(PictureCreation, ASourceBecomesTrueAndGreyFilesAndIsDestroyed) {
    // The record has to exist beforehand, because the last check reads its isFinish flag after the
    // files are made.
    store().SetConfig(1203, 2, 0, 0, 3, "A", 5);
    // The test keeps its own reference, so the texture object can still be asked whether it was
    // destroyed after the store has used it.
    auto source = GridTexture(kPicture, picture_fixture::kColours);
    ASSERT_TRUE(store().InternetPNGCreate(1203, source));
    EXPECT_TRUE(source->destroyed());
    const auto folder = Folder(1203);
    const auto truePng = picture_fixture::ReadFile(folder / "true.png");
    const auto decoded = eng::Texture2D::FromImageBytes(truePng);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->GetPixel32(0, 2).r, 255) << "top-left is red";
    EXPECT_TRUE(eng::Files::isFile(folder / "gray.png"));
    EXPECT_FALSE(store().GetPNGPacket(1203)->isFinish) << "the caller marks it present";
}

TEST_F(PictureCreation, ASourceMadeAgainKeepsTheProgressOfTheFolder) {
    PNGPacket& p = AddPicture(1203, kPicture);
    picture_fixture::WriteFile(Folder(1203) / "maskData.txt", {1, 2, 3});
    picture_fixture::WriteFile(Folder(1203) / "drawOrder.txt", {9});
    (void)p;
    // The new source is 2 x 2 while the folder held a 3 x 3 picture, so both image files really
    // change while the progress files beside them must not.
    ASSERT_TRUE(store().InternetPNGCreate(1203, GridTexture({"rr", "rr"}, picture_fixture::kColours)));
    EXPECT_EQ(picture_fixture::ReadFile(Folder(1203) / "maskData.txt"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(eng::Files::exists(Folder(1203) / "drawOrder.txt"));
    EXPECT_TRUE(PngManager::PictureFilesIntact(1203, 0));
    // A source is written under a temporary name and then moved into place; a leftover here would
    // mean the last step did not happen.
    EXPECT_FALSE(eng::Files::exists(Folder(1203) / "true.png.tmp"));
}

TEST_F(PictureCreation, NoUsableSourceWritesNothingAndLeavesTheFolder) {
    testing_support::LogCapture log;
    AddPicture(1203, kPicture);
    // Keeping the old bytes lets each refusal be compared exactly, which also catches a file
    // rewritten with other contents.
    const auto before = picture_fixture::ReadFile(Folder(1203) / "true.png");
    picture_fixture::WriteFile(Folder(1203) / "maskData.txt", {1, 2, 3});
    struct Case {
        const char* name;
        std::shared_ptr<eng::Texture2D> source;
    };
    // Each source breaks one rule: the 101 x 101 band has just two colours, so its size alone is
    // at fault, and the 17 x 17 band is square and small, so its colour count is.
    for (const Case& c :
         {Case{"none", nullptr}, Case{"not square", Band(4, 3, 2)}, Case{"too large", Band(101, 101, 2)},
          Case{"256 colours", Band(17, 17, 256)}, Case{"all transparent", eng::Texture2D::Create(4, 4)}}) {
        EXPECT_FALSE(store().InternetPNGCreate(1203, c.source)) << c.name;
        EXPECT_EQ(picture_fixture::ReadFile(Folder(1203) / "true.png"), before) << c.name;
        EXPECT_TRUE(eng::Files::isFile(Folder(1203) / "maskData.txt")) << c.name;
    }
    // Same size as the refused band with one colour fewer, which pins the limit between 255 and
    // 256. It comes last because it replaces the stored picture.
    EXPECT_TRUE(store().InternetPNGCreate(1203, Band(17, 17, 255))) << "255 colours fit the progress bytes";
    EXPECT_TRUE(log.contains("source refused"));
}

// A picture of at most 256 colours is stored as palette files, one of more as RGBA: either way the source
// decodes to the texture's pixels and the grey image to what the grey writer makes of them.
TEST_F(PictureCreation, StoredFilesDecodeToTheSourceAndItsGreyWhateverTheirPngKind) {
    // Entries a and f differ only in alpha, and t and u are fully transparent with different RGB.
    // A writer that merged colours by RGB, or cleared the RGB under zero alpha, would fail the
    // pixel comparison.
    const picture_fixture::Palette faint = {{'a', {200, 100, 50, 255}}, {'f', {200, 100, 50, 100}},
                                           {'h', {10, 220, 90, 128}},  {'t', {7, 8, 9, 0}},
                                           {'u', {9, 8, 7, 0}},        {'w', {255, 255, 255, 255}}};
    // 200 opaque colours and 200 transparent pixels of as many colours: a playable source past 256 colours.
    auto many = [] {
        auto t = eng::Texture2D::Create(20, 20);
        // Pixels 0 to 199 are opaque and 200 to 399 transparent. Pixel 0 is (0, 0, 3, 255) and
        // pixel 200 is (0, 100, 3, 0), so all 400 values differ while the opaque ones stay below
        // the limit of playable colours.
        for (int i = 0; i < 400; ++i)
            t->SetPixel32(i % 20, i / 20,
                          {static_cast<std::uint8_t>(i % 200), static_cast<std::uint8_t>(i / 2), 3,
                           static_cast<std::uint8_t>(i < 200 ? 255 : 0)});
        t->Apply();
        return t;
    };
    struct Case {
        const char* name;
        // A factory rather than a texture, because storing a picture destroys its source and the
        // test needs an equal one to compare with.
        std::function<std::shared_ptr<eng::Texture2D>()> make;
        std::uint8_t colourType;
    };
    int id = 1300;
    for (const Case& c : {Case{"few colours", [&] { return GridTexture({"aftw", "hwua", "tfah", "wwaa"}, faint); }, 3},
                          Case{"more than a palette holds", many, 6}}) {
        SCOPED_TRACE(c.name);
        ++id;
        const std::shared_ptr<eng::Texture2D> source = c.make();
        ASSERT_TRUE(store().InternetPNGCreate(id, c.make()));
        // The expected grey image comes from the same grey writer, so the test checks how it is
        // stored and not the grey formula.
        const std::shared_ptr<eng::Texture2D> grey = store().CreateGrayPNG(*source, id + 100);
        ASSERT_TRUE(grey);
        for (const auto& [name, want] : {std::pair{"true.png", source}, std::pair{"gray.png", grey}}) {
            const auto bytes = picture_fixture::ReadFile(Folder(id) / name);
            ASSERT_GT(bytes.size(), 25u) << name;
            // In a PNG the 8 byte signature, 8 bytes of chunk length and type, 8 bytes of size and
            // 1 byte of bit depth come first, which puts the colour type at offset 25. Type 3 is a
            // palette and 6 is RGBA.
            EXPECT_EQ(bytes[25], c.colourType) << name << ": the colour type in its header";
            const auto decoded = eng::Texture2D::FromImageBytes(bytes);
            ASSERT_NE(decoded, nullptr) << name;
            EXPECT_EQ(decoded->GetPixels32(), want->GetPixels32()) << name;
        }
    }
}

TEST_F(PictureCreation, ImportedPicturesLiveInTheirImpFolder) {
    // The picture root is made before the hook is installed, so creating it adds nothing to the
    // recorded syncs.
    ASSERT_TRUE(eng::Files::createDirectories(Folder(10000002, 1).parent_path()));
    std::vector<std::filesystem::path> synced;
    // Only file names are recorded, in call order. The hook refers to the local vector, so it is
    // removed once the counts are checked.
    eng::Files::setSyncHook([&synced](const std::filesystem::path& p) { synced.push_back(p.filename()); });
    ASSERT_TRUE(store().InternetImpPNGCreate(10000002, GridTexture(kPicture, picture_fixture::kColours)));
    // One sync per file (the source, its copy, the grey image), the new folder once for all three, and
    // the picture root once, for the new folder's entry: everything that later refers to the picture
    // (the player file's lists, its progress) is written only after this returns.
    EXPECT_EQ(synced, (std::vector<std::filesystem::path>{"true.png.tmp", std::string(PngManager::SourceCopyName) + ".tmp",
                                                          "gray.png.tmp", "Pic", "imp10000002"}));
    // Made again in its folder, the picture needs no sync of the root.
    synced.clear();
    ASSERT_TRUE(store().InternetImpPNGCreate(10000002, GridTexture(kPicture, picture_fixture::kColours)));
    // Three files and the picture's own folder; the root drops out because its entry for the
    // folder already exists.
    EXPECT_EQ(synced.size(), 4u);
    eng::Files::setSyncHook({});
    EXPECT_TRUE(eng::Files::isFile(Folder(10000002, 1) / "gray.png"));
    const auto source = picture_fixture::ReadFile(Folder(10000002, 1) / "true.png");
    EXPECT_FALSE(source.empty());
    EXPECT_EQ(picture_fixture::ReadFile(Folder(10000002, 1) / PngManager::SourceCopyName), source)
        << "the copy is stored with the source";
    // The second argument selects the class of folder, and an import must not create one of class
    // 0 under the same id.
    EXPECT_FALSE(eng::Files::exists(Folder(10000002, 0)));
    store().CreateImpPacket(10000002);
    PNGPacket* p = store().GetImpPNGPacket(10000002);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isFinish);
    EXPECT_TRUE(p->isBuy);
    EXPECT_EQ(p->PicClass, 1);
    // Set only as a mark: a second CreateImpPacket that replaced the record would lose it.
    p->isStartDraw = true;
    store().CreateImpPacket(10000002);
    EXPECT_EQ(store().PNGImportList.size(), 1u);
    EXPECT_TRUE(store().GetImpPNGPacket(10000002)->isStartDraw) << "an existing record is kept";
    // Imported records are kept apart from the catalogue, so the ordinary lookup does not find
    // this id.
    EXPECT_EQ(store().GetPNGPacket(10000002), nullptr);
}

TEST_F(PictureCreation, AFolderACrashLeftWithoutItsFilesIsNoPicture) {
    // A crash after the folder was made: before any new file, or while one was written.
    ASSERT_TRUE(eng::Files::createDirectories(Folder(10000004, 1)));
    ASSERT_TRUE(eng::Files::createDirectories(Folder(10000005, 1)));
    picture_fixture::WriteFile(Folder(10000005, 1) / "true.png.tmp", {0x89, 'P'});
    // Init clears the half-written temporary file, which is why it runs before the lists are
    // rebuilt from the folders.
    ASSERT_TRUE(store().Init({}));
    EXPECT_FALSE(eng::Files::exists(Folder(10000005, 1) / "true.png.tmp"));
    EXPECT_EQ(store().RebuildListsFromFolders(), 0);
    EXPECT_TRUE(store().PNGImportDraingList.empty());
    EXPECT_TRUE(store().PNGImportFinishList.empty());
    for (int id : {10000004, 10000005}) {
        EXPECT_FALSE(PngManager::PictureFilesIntact(id, 1)) << id;
        // The picture can still be stored there.
        ASSERT_TRUE(store().InternetImpPNGCreate(id, GridTexture(kPicture, picture_fixture::kColours))) << id;
        EXPECT_TRUE(PngManager::PictureFilesIntact(id, 1)) << id;
    }
}

TEST_F(PictureCreation, AGreyImageThatIsNotWrittenTakesTheSourceWithIt) {
    testing_support::LogCapture log;
    // Returning false makes the replacement fail for gray.png alone, so the source and its copy
    // are already in place when the grey image fails.
    eng::Files::setReplaceHook([](const std::filesystem::path&, const std::filesystem::path& target) {
        return target.filename() != "gray.png";
    });
    EXPECT_FALSE(store().InternetImpPNGCreate(10000003, GridTexture(kPicture, picture_fixture::kColours)));
    eng::Files::setReplaceHook({});
    // The files that did succeed are taken back, so no source is left without its grey image.
    EXPECT_FALSE(eng::Files::exists(Folder(10000003, 1) / "true.png"));
    EXPECT_FALSE(eng::Files::exists(Folder(10000003, 1) / PngManager::SourceCopyName));
    EXPECT_FALSE(PngManager::PictureFilesIntact(10000003, 1));
    EXPECT_TRUE(log.contains("grey image not written"));
}

TEST_F(PictureCreation, PresenceCheckQueuesMissingSourcesOnce) {
    testing_support::LogCapture log;
    AddPicture(1203, kPicture).isFinish = false;
    store().SecondSetConfig(1801, 8, 0, 0, 4, "http://cdn.example/1801.png", 0);
    // Configuring a picture can itself queue a download, so the list is emptied to leave only what
    // the presence check adds.
    store().needDownLoadPicIdList.clear();
    // The files of 1203 exist although its flag says otherwise, so the check sets the flag. 1801
    // has a record but no files, and two checks must queue it once.
    store().LocalResCheck(1203);
    store().LocalResCheck(1801);
    store().LocalResCheck(1801);
    store().LocalResCheck(4242);  // no record: nothing
    EXPECT_TRUE(store().GetPNGPacket(1203)->isFinish);
    EXPECT_FALSE(store().GetPNGPacket(1801)->isFinish);
    EXPECT_EQ(store().needDownLoadPicIdList, (std::vector<int>{1801}));
    EXPECT_TRUE(log.contains("1801not exist"));
}

TEST_F(PictureCreation, ASourceOrGreyImageThatDoesNotDecodeIsFetchedAgain) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::uint8_t> bytes;  // empty: the file is removed
    };
    // The cut file still starts with a valid PNG signature, so looking at its presence or first
    // bytes would not reveal the damage; it has to be decoded.
    const std::vector<Case> cases = {
        {"grey image missing", "gray.png", {}},
        {"grey image cut short", "gray.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}},
        {"source damaged", "true.png", {1, 2, 3, 4}},
    };
    int id = 1300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPicture(++id, kPicture);
        picture_fixture::WriteFile(Folder(id) / "maskData.txt", {1, 2, 3});
        if (c.bytes.empty())
            eng::Files::removeFile(Folder(id) / c.file);
        else
            picture_fixture::WriteFile(Folder(id) / c.file, c.bytes);
        EXPECT_FALSE(PngManager::PictureFilesIntact(id, 0));
        store().needDownLoadPicIdList.clear();
        store().LocalResCheck(id);
        EXPECT_FALSE(store().GetPNGPacket(id)->isFinish);
        EXPECT_EQ(store().needDownLoadPicIdList, (std::vector<int>{id}));
        // The download lands: the files are whole again and the progress is still there.
        ASSERT_TRUE(store().InternetPNGCreate(id, GridTexture(kPicture, picture_fixture::kColours)));
        EXPECT_TRUE(PngManager::PictureFilesIntact(id, 0));
        EXPECT_EQ(picture_fixture::ReadFile(Folder(id) / "maskData.txt"), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

TEST_F(PictureCreation, ADayListNeverReplacesAShippedPictureOrOneWithProgress) {
    AddPicture(1203, kPicture);  // a record of the shipped lists
    // Clearing isInterPacket makes the picture count as released rather than shipped, so for 1801
    // the progress file is what protects it.
    AddPicture(1801, kPicture).isInterPacket = 0;
    picture_fixture::WriteFile(Folder(1801) / "maskData.txt", {1, 2, 3});
    AddPicture(1802, kPicture).isInterPacket = 0;
    // Being in the list of started pictures protects 1802 although it has no progress file.
    store().PNGDraingList.push_back(1802);
    AddPicture(1803, kPicture).isInterPacket = 0;  // released, never started: its day list may fetch it again
    store().needDownLoadPicIdList.clear();
    testing_support::LogCapture log;
    // Both day list calls run for each id, yet 1803 may be queued only once.
    for (int id : {1203, 1801, 1802, 1803}) {
        store().SecondSetConfig(id, 9, 0, 0, 4, "http://cdn.example/x.png", 0);
        store().SecondFixedConfig(id, 9, 0, 0, 4, "http://cdn.example/x.png", 0);
    }
    EXPECT_EQ(store().needDownLoadPicIdList, (std::vector<int>{1803}));
    EXPECT_TRUE(log.contains("picture 1203 is shipped or has progress"));
    EXPECT_TRUE(log.contains("picture 1801 is shipped or has progress"));
    EXPECT_TRUE(log.contains("picture 1802 is shipped or has progress"));
    EXPECT_NE(store().GetPNGPacket(1203)->Url, "http://cdn.example/x.png") << "a shipped picture keeps its address";
    EXPECT_EQ(picture_fixture::ReadFile(Folder(1801) / "maskData.txt"), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
