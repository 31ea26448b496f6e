// The older loading and creation forms of pictures and the byte-file probe.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "game/colouring/Pointer.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/HallItem.h"
#include "game/home/UGUI_Hall.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::kFourByFour;

class OlderLoadingTest : public picture_fixture::StoreTest {
protected:
    // Progress bytes of kFourByFour: cell 0 correct (1), cell 1 wrong (1 on a 2), cell 3 correct (3),
    // cell 5 a number no colour has; milestone 2.
    static std::vector<std::uint8_t> Progress() {
        // 16 cells and one byte after them. A cell's index is x + y * 4, so byte 3 is cell (3, 0)
        // and byte 5 is cell (1, 1).
        std::vector<std::uint8_t> bytes(17, 0);
        bytes[0] = 1;
        bytes[1] = 1;
        bytes[3] = 3;
        bytes[5] = 9;
        bytes[16] = 2;
        return bytes;
    }
    static bool Same(const eng::Color& a, const eng::Color& b) {
        // One step of an 8-bit channel is about 0.004, so colours that were rounded to bytes still
        // match, while a difference of three steps does not.
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
               std::abs(a.a - b.a) < 0.01f;
    }
    // Steps the world by hand at 60 frames a second, which is how the tests carry started
    // coroutines past their waits.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            eng::World::current().frame(1.0f / 60.0f);
    }
};

TEST_F(OlderLoadingTest, TheLayerIsPaintedFromTheProgressAndAnExistingLayerIsKept) {
    PNGPacket& p = AddPicture(7, kFourByFour);
    picture_fixture::WriteFile(Folder(7) / "maskData.txt", Progress());
    testing_support::LogCapture log;
    ASSERT_TRUE(store().LocalResInitPNG(7));
    ASSERT_TRUE(p.mask);
    EXPECT_TRUE(log.contains("holds 9")) << "a number outside the palette is named";
    // Of the four numbers written, those on cells 0 and 3 count. Cell 1 holds a wrong one, and the
    // 9 is logged without making the load fail.
    EXPECT_EQ(p.CompleteCount, 2);
    EXPECT_EQ(p.firstFinishFlag, 2);
    EXPECT_TRUE(p.SandUnitList[0][0].isFinish);
    EXPECT_FALSE(p.SandUnitList[0][1].isFinish);
    EXPECT_EQ(p.SandUnitList[0][1].curColorIndex, 1);
    EXPECT_TRUE(Same(p.mask->GetPixel(0, 0), p.GetTrueColorByIndex(1)));
    // The wrong colour follows the number that was put on the cell, here 1, and not the number the
    // cell should have. GetPixel takes x first while SandUnitList takes the row first, so both
    // name the same cell.
    EXPECT_TRUE(Same(p.mask->GetPixel(1, 0), p.GetWrongColorByIndex(1)));
    EXPECT_TRUE(Same(p.mask->GetPixel(2, 0), PNGPacket::initColor));
    EXPECT_TRUE(p.gray);
    EXPECT_TRUE(p.isFinish);
    EXPECT_FALSE(p.isDrawOver);
    EXPECT_EQ(p.drawOrderList.size(), 2u) << "the correct cells are listed";

    auto layer = p.mask;
    EXPECT_TRUE(store().LoadMaskPNG(7));
    // Compares the texture objects themselves: a second load must not swap the layer for an equal
    // copy.
    EXPECT_EQ(p.mask, layer) << "a record with a layer is left alone";
    EXPECT_EQ(store().GetMaskPNG(7), layer);
    EXPECT_EQ(store().GetGaryPNG(7), p.gray);
    EXPECT_EQ(store().GetGaryPNG(404), nullptr);
    EXPECT_EQ(store().GetTruePNG(404), nullptr);
}

TEST_F(OlderLoadingTest, ProgressOfAnotherSizeGivesABlankLayerAndNoReadPastItsEnd) {
    PNGPacket& p = AddPicture(8, kFourByFour);
    ASSERT_TRUE(store().LoadTruePNG(8, 0));
    // The fitting size is 17. Even 16 bytes, enough for the cells but without the last byte, are
    // turned down as a whole.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{16}, std::size_t{40}}) {
        SCOPED_TRACE(size);
        // A record that has a layer is left alone, so without this the later sizes would never be
        // read.
        p.mask.reset();
        // Filled with ones because cell 0 belongs to colour 1: if any such bytes were used,
        // CompleteCount would rise above 0.
        picture_fixture::WriteFile(Folder(8) / "maskData.txt", std::vector<std::uint8_t>(size, 1));
        ASSERT_TRUE(store().LoadMaskPNG(8));
        ASSERT_TRUE(p.mask);
        EXPECT_EQ(p.CompleteCount, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_TRUE(Same(p.mask->GetPixel(x, y), PNGPacket::initColor));
    }
}

TEST_F(OlderLoadingTest, ADailySourceIsReplacedAloneAndADownloadedOneMadePlayable) {
    AddPicture(100003, kFourByFour);
    for (const char* name : {"maskData.txt", "mask.png", "drawOrder.txt"})
        picture_fixture::WriteFile(Folder(100003) / name, {1, 2, 3});
    // The new source is 2 x 2 against the 4 x 4 one already there, so a width of 2 shows that
    // true.png was replaced.
    auto source = picture_fixture::GridTexture({"rr", "gb"}, picture_fixture::kColours);
    ASSERT_TRUE(store().DailyCreateTruePNG(*source, 100003));
    for (const char* name : {"maskData.txt", "mask.png", "drawOrder.txt", "gray.png"})
        EXPECT_TRUE(eng::Files::isFile(Folder(100003) / name)) << name;
    auto written = eng::Texture2D::FromImageBytes(picture_fixture::ReadFile(Folder(100003) / "true.png"), "t");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 2);

    store().SetConfig(9, 1, 0, 0, 1, "http://example.invalid/9.png", 0);
    PNGPacket& p = *store().GetPNGPacket(9);
    // Three wide and two high, so it is refused, and the refusal must leave no true.png in the
    // folder.
    EXPECT_FALSE(store().InternetResInitPNG(9, picture_fixture::GridTexture({"rr.", "gb."}, picture_fixture::kColours)))
        << "not square";
    EXPECT_FALSE(eng::Files::exists(Folder(9) / "true.png"));
    ASSERT_TRUE(store().InternetResInitPNG(9, picture_fixture::GridTexture(kFourByFour, picture_fixture::kColours)));
    EXPECT_TRUE(p.isFinish);
    EXPECT_EQ(p.GetColorTypeCount(), 3);
    EXPECT_TRUE(p.gray && p.mask && p.graySprite && p.maskSprite);
    EXPECT_TRUE(PngManager::PictureFilesIntact(9, 0));
}

TEST_F(OlderLoadingTest, TheMaskStepPaintsABlankLayerOrEndsWithALogLineWhenProgressWaits) {
    // The reset comes before the helper is fetched, so the coroutines run in the fresh world that
    // RunFrames steps.
    eng::World::reset();
    CoroutineHelper* helper = CoroutineHelper::Instance();
    for (bool progress : {false, true}) {
        SCOPED_TRACE(progress);
        const int id = progress ? 12 : 11;
        AddPicture(id, kFourByFour);
        ASSERT_TRUE(store().LoadTruePNG(id, 0));
        if (progress) picture_fixture::WriteFile(Folder(id) / "maskData.txt", Progress());
        auto record = store().PNGList.Get(id);
        testing_support::LogCapture log;
        helper->StartCoroutine(store().ThreadLoadMaskPNG(record));
        // Starting the routine must not build the layer yet; that happens in one of the frames run
        // below.
        EXPECT_FALSE(record->mask) << "one frame later";
        RunFrames(3);
        ASSERT_TRUE(record->mask);
        // A layer exists in both cases, so ParseMaskFlag is what tells them apart: with a waiting
        // maskData.txt it stays false and a log line is written.
        EXPECT_EQ(record->ParseMaskFlag, !progress);
        EXPECT_EQ(log.contains("no progress bytes"), progress);
        if (!progress) {
            EXPECT_TRUE(Same(record->mask->GetPixel(3, 3), PNGPacket::initColor));
        }
    }
}

TEST_F(OlderLoadingTest, TheRoutinesParseAndRestoreAFrameLaterAndTheCellsRepaintTheLayer) {
    eng::World::reset();
    AddPicture(13, kFourByFour);
    auto record = store().PNGList.Get(13);
    // The routine parses the texture held by the record, so it is put there by hand in place of a
    // load.
    record->trueColor = eng::Texture2D::FromImageBytes(picture_fixture::ReadFile(Folder(13) / "true.png"), "t");
    CoroutineHelper* helper = CoroutineHelper::Instance();
    helper->StartCoroutine(PNGPacket::CorParseTrueColorPNG(record));
    EXPECT_FALSE(record->ParseTrueFlag);
    RunFrames(2);
    ASSERT_TRUE(record->ParseTrueFlag);
    ASSERT_EQ(record->GetColorTypeCount(), 3);

    record->mask = eng::Texture2D::Create(4, 4);
    // A second pointer to the layer, kept to tell restoring into it from replacing it.
    auto layer = record->mask;
    helper->StartCoroutine(PNGPacket::CorDeserializeMask(record, Progress()));
    EXPECT_EQ(record->CompleteCount, 0);
    RunFrames(2);
    EXPECT_EQ(record->mask, layer) << "restored into the layer it has";
    EXPECT_EQ(record->CompleteCount, 2);
    EXPECT_TRUE(Same(layer->GetPixel(3, 0), record->GetTrueColorByIndex(3)));

    // A wrong number put on cell 3 shows as that number's wrong colour once the layer is made again.
    record->SandUnitList[0][3].curColorIndex = 2;
    record->ParseMaskPNG();
    EXPECT_NE(record->mask, layer);
    // The count is worked out again from the numbers on the cells. Cell 3 now holds 2 where 3
    // belongs, so of the two correct cells only cell 0 is left.
    EXPECT_EQ(record->CompleteCount, 1);
    EXPECT_TRUE(Same(record->mask->GetPixel(3, 0), record->GetWrongColorByIndex(2)));
    EXPECT_TRUE(Same(record->mask->GetPixel(0, 0), record->GetTrueColorByIndex(1)));
    EXPECT_EQ(record->mask->wrapMode(), eng::WrapMode::Repeat);
}

TEST_F(OlderLoadingTest, TheOlderGalleryQueueLoadsOnePicturePerCallAndHandsItsCellOver) {
    AddPicture(21, kFourByFour);
    AddPicture(22, kFourByFour);
    auto first = eng::makeObject<HallItem>();
    first->AimPNG = store().GetPNGPacket(21);
    auto twice = eng::makeObject<HallItem>();
    twice->AimPNG = store().GetPNGPacket(21);
    auto second = eng::makeObject<HallItem>();
    second->AimPNG = store().GetPNGPacket(22);
    auto hall = std::make_shared<UGUI_Hall>();
    Global* global = Global::m_Instance();
    global->home = hall;
    // Two of the three cells show picture 21. The first one queued keeps the place, which is why
    // loadList later holds that cell for it.
    for (HallItem* cell : {first.get(), twice.get(), second.get()})
        global->AddLoadEvent(cell);
    EXPECT_EQ(global->loadQueue.size(), 2u) << "a queued picture is not queued again";

    // One call takes one picture from the queue, so 22 must still be unloaded after it.
    global->UpdateLoadPNG();
    EXPECT_TRUE(store().GetPNGPacket(21)->isHaveLoaded);
    EXPECT_TRUE(store().GetPNGPacket(21)->mask);
    EXPECT_FALSE(store().GetPNGPacket(22)->isHaveLoaded);
    ASSERT_EQ(hall->loadList.count(21), 1u);
    EXPECT_EQ(hall->loadList.at(21), first.get());
    global->UpdateLoadPNG();
    EXPECT_TRUE(store().GetPNGPacket(22)->isHaveLoaded);
    EXPECT_TRUE(global->loadQueue.empty());
    EXPECT_TRUE(global->loadMap.empty());
    // A call with an empty queue has to pass without effect.
    global->UpdateLoadPNG();
    // Global is reached through a shared instance that outlives the test, so the hall is taken out
    // of it again.
    global->home.reset();
}

TEST(PointerProbe, SavesExactly255BytesAndItsThreadEndsWithIt) {
    testing_support::TempDir data;
    eng::DataFolders::setRoot(data.path());
    eng::World::reset();
    eng::GameObject* obj = eng::GameObject::Create("pointer");
    Pointer* pointer = obj->AddComponent<Pointer>();

    // Over a longer file, from a list shorter than the file.
    picture_fixture::WriteFile(Pointer::Folder() / "maskData.txt", std::vector<std::uint8_t>(400, 7));
    // Each number is cut to its low byte: 258 becomes 2 and -1 becomes 255. The places after the
    // third are filled with zeros, and none of the 400 old bytes may stay behind.
    pointer->list = {1, 258, -1};
    ASSERT_TRUE(pointer->Save());
    const auto bytes = picture_fixture::ReadFile(Pointer::Folder() / "maskData.txt");
    ASSERT_EQ(bytes.size(), 255u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 0);
    // Emptied so that the 255 entries can come only from the file.
    pointer->list.clear();
    pointer->Load();
    EXPECT_EQ(pointer->list.size(), 255u);

    // Capturing begins before the frame that starts the thread, so its first line is not missed.
    testing_support::LogCapture log;
    eng::World::current().frame(1.0f / 60.0f);  // starts the thread
    pointer->flag = true;
    // The thread clears the flag in its own time, so this waits for it, at most 100 times 10 ms or
    // about one second.
    for (int i = 0; i < 100 && pointer->flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(pointer->flag) << "the thread took the flag";
    // The exit line is looked for right after this with no further wait, so destroying the object
    // must not return before the thread has ended.
    eng::DestroyImmediate(obj);
    EXPECT_TRUE(log.contains("Run Func_NoArguments"));
    EXPECT_TRUE(log.contains("exit")) << "the thread ended with its component";
}

}  // namespace
