#include <gtest/gtest.h>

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

const picture_fixture::Grid kPicture = {"rg.", "bwk", "yyr"};

std::shared_ptr<eng::Texture2D> Band(int width, int height, int colours) {
    auto t = eng::Texture2D::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = (x + y * width) % colours;
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(c % 256), static_cast<std::uint8_t>(c / 256), 7, 255});
        }
    t->Apply();
    return t;
}

TEST_F(PictureCreation, ASourceBecomesTrueAndGreyFilesAndIsDestroyed) {
    store().SetConfig(1203, 2, 0, 0, 3, "A", 5);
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

TEST_F(PictureCreation, ANewSourceEmptiesAFolderThatHeldProgress) {
    PNGPacket& p = AddPicture(1203, kPicture);
    picture_fixture::WriteFile(Folder(1203) / "maskData.txt", {1, 2, 3});
    picture_fixture::WriteFile(Folder(1203) / "drawOrder.txt", {9});
    (void)p;
    ASSERT_TRUE(store().InternetPNGCreate(1203, GridTexture({"rr", "rr"}, picture_fixture::kColours)));
    EXPECT_FALSE(eng::Files::exists(Folder(1203) / "maskData.txt"));
    EXPECT_FALSE(eng::Files::exists(Folder(1203) / "drawOrder.txt"));
    EXPECT_TRUE(eng::Files::isFile(Folder(1203) / "true.png"));
}

TEST_F(PictureCreation, NoUsableSourceWritesNothingAndLeavesTheFolder) {
    testing_support::LogCapture log;
    AddPicture(1203, kPicture);
    const auto before = picture_fixture::ReadFile(Folder(1203) / "true.png");
    picture_fixture::WriteFile(Folder(1203) / "maskData.txt", {1, 2, 3});
    struct Case {
        const char* name;
        std::shared_ptr<eng::Texture2D> source;
    };
    for (const Case& c :
         {Case{"none", nullptr}, Case{"not square", Band(4, 3, 2)}, Case{"too large", Band(101, 101, 2)},
          Case{"256 colours", Band(17, 17, 256)}, Case{"all transparent", eng::Texture2D::Create(4, 4)}}) {
        EXPECT_FALSE(store().InternetPNGCreate(1203, c.source)) << c.name;
        EXPECT_EQ(picture_fixture::ReadFile(Folder(1203) / "true.png"), before) << c.name;
        EXPECT_TRUE(eng::Files::isFile(Folder(1203) / "maskData.txt")) << c.name;
    }
    EXPECT_TRUE(store().InternetPNGCreate(1203, Band(17, 17, 255))) << "255 colours fit the progress bytes";
    EXPECT_TRUE(log.contains("source refused"));
}

TEST_F(PictureCreation, ImportedPicturesLiveInTheirImpFolder) {
    ASSERT_TRUE(store().InternetImpPNGCreate(10000002, GridTexture(kPicture, picture_fixture::kColours)));
    EXPECT_TRUE(eng::Files::isFile(Folder(10000002, 1) / "true.png"));
    EXPECT_TRUE(eng::Files::isFile(Folder(10000002, 1) / "gray.png"));
    EXPECT_FALSE(eng::Files::exists(Folder(10000002, 0)));
    store().CreateImpPacket(10000002);
    PNGPacket* p = store().GetImpPNGPacket(10000002);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isFinish);
    EXPECT_TRUE(p->isBuy);
    EXPECT_EQ(p->PicClass, 1);
    p->isStartDraw = true;
    store().CreateImpPacket(10000002);
    EXPECT_EQ(store().PNGImportList.size(), 1u);
    EXPECT_TRUE(store().GetImpPNGPacket(10000002)->isStartDraw) << "an existing record is kept";
    EXPECT_EQ(store().GetPNGPacket(10000002), nullptr);
}

TEST_F(PictureCreation, PresenceCheckQueuesMissingSourcesOnce) {
    testing_support::LogCapture log;
    AddPicture(1203, kPicture).isFinish = false;
    store().SecondSetConfig(1801, 8, 0, 0, 4, "http://cdn.example/1801.png", 0);
    store().needDownLoadPicIdList.clear();
    store().LocalResCheck(1203);
    store().LocalResCheck(1801);
    store().LocalResCheck(1801);
    store().LocalResCheck(4242);  // no record: nothing
    EXPECT_TRUE(store().GetPNGPacket(1203)->isFinish);
    EXPECT_FALSE(store().GetPNGPacket(1801)->isFinish);
    EXPECT_EQ(store().needDownLoadPicIdList, (std::vector<int>{1801}));
    EXPECT_TRUE(log.contains("1801not exist"));
}

}  // namespace
