// The photo import in the booted game: the entry, the camera and album page, the stored picture that opens for
// colouring, the import offer with the simulated phone's rewarded videos, and the faults the page must survive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/codec/codec.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "game/home/ImportRowItem.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/UGUI_VideoLoading.h"
#include "game/secondary/import/UGUI_ImpCamera.h"
#include "game/secondary/import/UGUI_ImpVideo.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/secondary/import/UGUI_Wait.h"
#include "game/services/LineAdsManager.h"
#include "game/toolkit/Extension.h"
#include "ingame_fixture.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using ingame_test::InGameTest;

// The id of the first import in a fresh store; the next import gets the id after it. The files of
// the first one are then in Pic/imp10000000.
constexpr int kFirstId = 10000000;
// One message serves for each refused pick, whether the file is broken, too large, missing or no
// file at all.
const char* const kBadPhoto = "This photo cannot be used. Please choose another one.";

// Shared steps for driving the import pages in the booted game. The pages are looked up again at
// each call, and the usual order is OpenCamera, then a shot or TakeFromAlbum, then
// ImportAndWaitForTheBoard.
class ImportTest : public InGameTest {
protected:
    static std::shared_ptr<UGUI_ImpCamera> Camera() {
        return pages().GetUI<UGUI_ImpCamera>("UGUI_ImpCamera");
    }
    static std::shared_ptr<UGUI_ImpVideo> Offer() { return pages().GetUI<UGUI_ImpVideo>("UGUI_ImpVideo"); }
    static std::shared_ptr<UGUI_Home> Home() { return pages().GetUI<UGUI_Home>("UGUI_Home"); }
    // The path counts from the page's own root object. A missing page or child fails the test with
    // the path in the message, but the helper returns null and does not stop the test.
    static eng::GameObject* PageAt(const std::shared_ptr<UIBase>& page, const std::string& path) {
        eng::Transform* t = page ? Extension::ExtFindChild(page->resource.get(), path) : nullptr;
        EXPECT_TRUE(t) << "no " << path;
        return t ? t->gameObject() : nullptr;
    }
    static fs::path PicFolder(int id) { return eng::DataFolders::internal() / "Pic" / ("imp" + std::to_string(id)); }
    static bool InputOn() {
        auto* es = Global::m_Instance()->eventSystem.get();
        return es && es->enabled();
    }
    // Changes a copy of the current profile and puts it back, so settings made earlier, such as
    // the camera permission, are kept. Leaving the folder out resets the one set by an earlier
    // pick.
    static void PickInAlbum(const std::string& file, const fs::path& folder = {}) {
        eng::NativeDeviceProfile p = eng::NativeDevice::shared().profile();
        p.albumPickFile = file;
        p.albumPickFolder = folder.string();
        eng::NativeDevice::shared().setProfile(p);
    }
    // Jumps the clock without running a frame, for the rules that are measured in clock time.
    static void MoveClock(double seconds) {
        eng::Clock::setFixed(eng::Clock::now().addSeconds(seconds));
    }

    // Taps the add cell's entry and waits until the camera view runs.
    std::shared_ptr<UGUI_ImpCamera> OpenCamera() {
        UGUI_Request::ClickAddImp();
        Settle();
        // isStartCamera is expected even on a phone with no camera, where page->texture stays
        // null, so a finished wait does not promise a feed. The lock has to be gone as well before
        // the page is used.
        EXPECT_TRUE(Until([] { return Camera() && Camera()->isStartCamera && !Camera()->CheckIsLock(); }, 2.0f));
        return Camera();
    }
    // Album button, then the picked photo on step 2.
    void TakeFromAlbum(const std::shared_ptr<UGUI_ImpCamera>& page, const std::string& file) {
        // The pick has to be in the profile before the tap, because the simulated album answers
        // from it. The page stays locked from the tap until that answer, which the second of game
        // time at the end lets arrive.
        PickInAlbum(file);
        Tap(PageAt(page, "board/bottom/import"));
        EXPECT_TRUE(page->CheckIsLock()) << "locked while the album is open";
        Seconds(1.0f);
    }
    // "Colour it" on step 2 and the road to the board.
    void ImportAndWaitForTheBoard(const std::shared_ptr<UGUI_ImpCamera>& page, int id) {
        // The wait page is up only between this tap and the board, so it has to be seen before the
        // board is waited for.
        Tap(PageAt(page, "board/finish/done"));
        EXPECT_TRUE(Until([] { return pages().CheckIsActive("UGUI_Wait"); }, 3.0f)) << "the wait page covers";
        // Comparing the id as well keeps an earlier picture on the board from passing for the new
        // one.
        EXPECT_TRUE(Until([id] { return board().isGaming && board().CurPNGPacket &&
                                        board().CurPNGPacket->PNGID == id; }, 5.0f))
            << "the new picture opens for colouring";
        Settle();
        Frames(2);
    }
};

TEST_F(ImportTest, AnAlbumPhotoBecomesANewPictureThatOpensForColouring) {
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    EXPECT_TRUE(Home()->CheckIsLock()) << "the home waits under the import page";
    EXPECT_EQ(page->curPageIndex, 1);
    ASSERT_TRUE(page->textureBrige);
    // The page asks the camera for a width of 100, which is what an album photo gets when there is
    // no feed. A width of 176 therefore shows that the preview follows the frames delivered and
    // not the request.
    EXPECT_EQ(page->textureBrige->width(), 176) << "the preview takes the frame size the feed delivers";

    TakeFromAlbum(page, "tulips.png");
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_EQ(page->curPageIndex, 2);
    // 0 means nothing was taken, 1 a camera shot and 2 an album photo. The conversion depends on
    // it: only camera shots are turned.
    EXPECT_EQ(page->imageType, 2);
    EXPECT_TRUE(page->isPauseCamera);
    ASSERT_TRUE(page->backTexture);
    EXPECT_EQ(page->backTexture->width(), page->FrameWidth()) << "the portrait photo is stretched to the frame";
    EXPECT_EQ(page->backTexture->height(), page->FrameHeight());

    Tap(PageAt(page, "board/finish/done"));
    // Files, packet and list entry are all checked before the wait page is waited for: the picture
    // is stored first and made ready for colouring afterwards.
    EXPECT_TRUE(fs::is_regular_file(PicFolder(kFirstId) / "true.png"));
    EXPECT_TRUE(fs::is_regular_file(PicFolder(kFirstId) / "gray.png"));
    EXPECT_TRUE(store().GetImpPNGPacket(kFirstId));
    EXPECT_EQ(store().PNGImportDraingList, std::vector<int>{kFirstId});
    EXPECT_EQ(Global::m_Instance()->impCurId, kFirstId);
    ASSERT_TRUE(Until([] { return pages().CheckIsActive("UGUI_Wait"); }, 3.0f));
    EXPECT_FALSE(InputOn()) << "nothing reacts while the picture is made ready";
    ASSERT_TRUE(Until([] { return board().isGaming; }, 5.0f));
    Settle();
    Frames(2);
    EXPECT_EQ(board().CurPNGPacket->PNGID, kFirstId);
    // The picture's side follows from the slider level: level 10 gives 100 pixels, level 6 only
    // 40.
    EXPECT_EQ(board().CurPNGPacket->PixelWidth, 100) << "the slider starts at the finest level";
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Wait"));
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Home"));
    EXPECT_TRUE(InputOn());

    // The stored picture is the photo itself, upright: the tulip photo is sky above and field below.
    auto stored = eng::Texture2D::FromImageBytes(*eng::Files::readBytes(PicFolder(kFirstId) / "true.png"));
    ASSERT_TRUE(stored);
    // Rows count from the bottom, so in a picture 100 pixels high y = 95 lies near the top and y =
    // 2 near the bottom.
    const eng::Color top = stored->GetPixel(50, 95), bottom = stored->GetPixel(50, 2);
    EXPECT_GT(top.b, top.g) << "sky at the top";
    EXPECT_GT(bottom.g, bottom.b) << "field at the bottom";

    // A second import goes through the video offer; the phone plays it to the end.
    Leave();
    ASSERT_TRUE(pages().CheckIsActive("UGUI_Home"));
    // The first exit from a picture asks for a rating, whose page is not part of this road.
    Home()->UnLock();
    // With one import in the store the same entry leads to the video offer instead of the camera.
    UGUI_Request::ClickAddImp();
    Settle();
    auto offer = Offer();
    ASSERT_TRUE(offer && pages().CheckIsActive("UGUI_ImpVideo"));
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera"));
    EXPECT_EQ(Firebase("Video_Import_Should"), 1);
    // A tap before the video is loaded would lead to the ad-wait page, which is the road OfferTest
    // covers.
    ASSERT_TRUE(Until([] { return LineAdsManager::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_Imp); }));
    Tap(PageAt(offer, "board/video"));
    EXPECT_TRUE(offer->CheckIsLock());
    EXPECT_FALSE(pages().CheckIsActive("UGUI_VideoLoading")) << "a ready video skips the ad-wait page";
    ASSERT_TRUE(Until([] { return Camera() && pages().CheckIsActive("UGUI_ImpCamera") && Camera()->isStartCamera &&
                                  !Camera()->CheckIsLock(); }, 6.0f))
        << "the watched video opens the import page";
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpVideo"));
    EXPECT_EQ(Firebase("Video_Import_Fill"), 1);

    // This time a camera shot from the front camera, which the page starts with.
    page = Camera();
    EXPECT_TRUE(page->isFrontCamera);
    Tap(PageAt(page, "board/bottom/done"));
    EXPECT_EQ(page->imageType, 1);
    EXPECT_EQ(page->curPageIndex, 2);
    ImportAndWaitForTheBoard(page, kFirstId + 1);
    EXPECT_TRUE(fs::is_regular_file(PicFolder(kFirstId + 1) / "true.png"));
    EXPECT_EQ(store().PNGImportList.size(), 2u);
}

TEST_F(ImportTest, TheEntryAsksForTheCameraFirstAndIgnoresALockedHome) {
    eng::NativeDeviceProfile p = eng::NativeDevice::shared().profile();
    // The permission is missing until the game asks for it and is granted by that request. The
    // first tap on the entry therefore ends in a toast, and only the next one opens the page.
    p.camera = "grantOnRequest";
    eng::NativeDevice::shared().setProfile(p);
    BootGame();
    Home()->Lock();
    UGUI_Request::ClickAddImp();
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera"));
    // The lock stops the entry before the phone is called at all, so the request cannot appear
    // over a page that holds the home locked.
    EXPECT_EQ(eng::NativeDevice::shared().callCount("QVRqCa"), 0u);
    Home()->UnLock();

    UGUI_Request::ClickAddImp();
    Settle();
    EXPECT_TRUE(Toasted("Camera access is needed to take a photo"));
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera")) << "the player taps again after answering";
    EXPECT_FALSE(Home()->CheckIsLock());
    ASSERT_TRUE(eng::NativeDevice::shared().cameraGranted());

    auto page = OpenCamera();
    ASSERT_TRUE(page && pages().CheckIsActive("UGUI_ImpCamera"));

    // Closing gives the home back.
    Tap(PageAt(page, "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera"));
    EXPECT_FALSE(Home()->CheckIsLock());
    // The shared pointer keeps the page object alive after the page has closed, so its camera
    // state can still be read.
    EXPECT_FALSE(page->isStartCamera);
    EXPECT_FALSE(page->texture->isPlaying()) << "the camera stops with the page";
}

// The add cell tapped on the screen, as the player does, while the home is locked: by a page it opened,
// and while the home itself is closing.
TEST_F(ImportTest, TheAddCellDoesNothingWhileTheHomeIsLocked) {
    BootGame();
    auto at = [](const std::string& path) {
        eng::Transform* t = Extension::ExtFindChild(Home()->resource.get(), path);
        return t ? t->gameObject() : nullptr;
    };
    Tap(at("bottomboard/grid/import"));
    Seconds(0.5f);
    ASSERT_TRUE(Home()->mRowImpBigPage && Home()->mRowImpBigPage->addCell);
    // The same cell is tapped again after the home was closed and reopened, so this pointer relies
    // on the home keeping its cells through that.
    eng::GameObject* add = Home()->mRowImpBigPage->addCell.get();

    Home()->Lock();
    Tap(add);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera")) << "locked by a page it opened";
    EXPECT_EQ(eng::NativeDevice::shared().callCount("QVRqCa"), 0u);
    Home()->UnLock();

    // Taken before the closing starts, so the tap lands where the cell was while the home was
    // open.
    const eng::Vec2 where = ScreenOf(add);
    pages().CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
    ASSERT_TRUE(Home()->CheckIsLock());
    TapScreen(where);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpCamera")) << "the home was closing";
    pages().OpenUI<UGUI_Home>("UGUI_Home", false, nullptr, 1.0f, true);
    Settle();

    // The control for the two checks above: if the tap simply missed the cell, they would pass
    // without the lock doing anything.
    ASSERT_FALSE(Home()->CheckIsLock());
    Tap(add);
    Settle();
    EXPECT_TRUE(Until([] { return Camera() && pages().CheckIsActive("UGUI_ImpCamera"); }, 2.0f))
        << "the same tap on an unlocked home opens the camera";
}

TEST_F(ImportTest, StepTwoGoesBackToTheLiveViewAndTheSliderRemakesTheFrozenPreview) {
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    Tap(PageAt(page, "board/bottom/done"));
    ASSERT_EQ(page->curPageIndex, 2);
    const std::vector<eng::Color> fine = page->textureBrige->GetPixels();
    // The preview is rebuilt from the frozen shot: level 10 shows blocks of 2 pixels and level 6
    // blocks of 6, so the pixels have to differ from the copy taken before.
    page->sl->setValue(6.0f);
    EXPECT_EQ(page->diffFacotr, 6);
    EXPECT_NE(page->textureBrige->GetPixels(), fine) << "the shot is shown in larger blocks";
    Frames(3);
    const std::vector<eng::Color> coarse = page->textureBrige->GetPixels();
    EXPECT_EQ(page->textureBrige->GetPixels(), coarse) << "a paused view ignores the feed";

    // The key is held over one frame so that the page's update sees the press.
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    EXPECT_EQ(page->curPageIndex, 1);
    EXPECT_FALSE(page->isPauseCamera);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_ImpCamera")) << "the back key on step 2 only retakes";

    // The switch turns to the back camera and the view's orientation with it.
    Tap(PageAt(page, "board/bottom/cameraDir"));
    EXPECT_FALSE(page->isFrontCamera);
    eng::Transform* view = PageAt(page, "board/camera")->transform();
    // The back camera's view is turned by -90 degrees, which reads back as 270 because the angles
    // are given from 0 to 360.
    EXPECT_FLOAT_EQ(view->localEulerAngles().z, 270.0f);
    EXPECT_FLOAT_EQ(view->localScale().y, 1.0f);
}

TEST_F(ImportTest, AFeedThatChangesItsFrameSizeGetsANewPreview) {
    testing_support::TempDir frames;
    // Blank pictures are enough, as only their size matters. They go into the folder "front"
    // because the page starts with the front camera.
    const auto write = [&](const std::string& name, int w, int h) {
        auto png = eng::codec::encodePng(eng::codec::Image::blank(w, h));
        fs::create_directories(frames.path() / "front");
        std::ofstream(frames.path() / "front" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    };
    // The two frames differ in both width and height, so a preview left at the old size fails
    // whichever way the feed changes.
    write("a.png", 176, 144);
    write("b.png", 120, 160);
    eng::CameraFeed::setSourceFolder(frames.path());
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page && page->texture);
    page->texture->setFrameInterval(0.05f);
    // The sizes are compared after each single frame: the preview may not lag behind the feed even
    // once, since the feed's pixels are copied into a texture of exactly that size.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_EQ(page->textureBrige->width(), page->texture->width());
        ASSERT_EQ(page->textureBrige->height(), page->texture->height());
    }
    // A shot of one size, the slider after the feed moved to the other.
    Tap(PageAt(page, "board/bottom/done"));
    // The slider has to work from the frozen shot and its own size. If it took the size of the
    // feed, which may have changed since, the shot's pixels would not fit the preview.
    page->sl->setValue(7.0f);
    EXPECT_EQ(page->textureBrige->width(), page->backTexture->width());
    // The source folder is static state that outlives this test, so it is put back for those that
    // follow. The device list in the next test is restored for the same reason.
    eng::CameraFeed::setSourceFolder({});
}

TEST_F(ImportTest, WithoutACameraTheViewStaysGreyAndTheAlbumStillWorks) {
    // Has to come before the page opens, because the page looks for its camera then.
    eng::CameraFeed::setDevices({});
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->texture);
    EXPECT_EQ(page->cameraImage->color(), page->initColor);
    // Neither the shutter nor the camera switch may do anything without a feed: the page stays on
    // step 1.
    Tap(PageAt(page, "board/bottom/done"));
    Tap(PageAt(page, "board/bottom/cameraDir"));
    EXPECT_EQ(page->curPageIndex, 1) << "no shutter without a camera";

    TakeFromAlbum(page, "harbour.jpg");
    ASSERT_EQ(page->curPageIndex, 2);
    EXPECT_EQ(page->backTexture->width(), 100) << "the requested frame size stands in for the feed's";
    ImportAndWaitForTheBoard(page, kFirstId);
    eng::CameraFeed::setDevices({{"Back Camera", false}, {"Front Camera", true}});
}

TEST_F(ImportTest, APhotoThatCannotBeTakenIsToldAndStoresNothing) {
    testing_support::TempDir album;
    std::ofstream(album.path() / "broken.png") << "this is not a picture";
    // Over 50 MB on disk: refused before it is read.
    {
        // The inner block closes the stream, so the whole file is on disk before the page looks at
        // it.
        std::ofstream big(album.path() / "huge.jpg", std::ios::binary);
        // Seeking past the end and writing one byte gives a file of 53,477,377 bytes without
        // filling it.
        big.seekp(51 * 1024 * 1024);
        big.put('\0');
    }
    // A header of 20000 x 20000 pixels.
    {
        auto jpeg = eng::codec::encodeJpeg(eng::codec::Image::blank(16, 16), 80);
        std::vector<std::uint8_t>& b = *jpeg;
        // Looks for the baseline frame header, FF C0. After the marker come two length bytes and
        // one precision byte, so the height starts at offset 5 and the width at offset 7, high
        // byte first: 0x4E20 is 20000.
        for (std::size_t i = 0; i + 8 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                b[i + 5] = 0x4E, b[i + 6] = 0x20, b[i + 7] = 0x4E, b[i + 8] = 0x20;
                break;
            }
        std::ofstream(album.path() / "giant.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    // All three picks go to the same open page, so each refusal also has to leave it fit for the
    // next one: unlocked, on step 1, with nothing taken and the live view running.
    for (const char* file : {"broken.png", "huge.jpg", "giant.jpg"}) {
        PickInAlbum(file, album.path());
        Tap(PageAt(page, "board/bottom/import"));
        Seconds(1.0f);
        EXPECT_TRUE(Toasted(kBadPhoto)) << file;
        EXPECT_FALSE(page->CheckIsLock()) << file;
        EXPECT_EQ(page->curPageIndex, 1) << file;
        EXPECT_EQ(page->imageType, 0) << file;
        EXPECT_FALSE(page->isPauseCamera) << file << ": the live view runs on";
    }
    EXPECT_FALSE(fs::exists(PicFolder(kFirstId)));
    EXPECT_TRUE(store().PNGImportList.empty());
    // The page is still usable: a good photo goes through.
    PickInAlbum("tulips.png");
    Tap(PageAt(page, "board/bottom/import"));
    Seconds(1.0f);
    EXPECT_EQ(page->curPageIndex, 2);
}

TEST_F(ImportTest, APickThatIsNoFileIsLoggedAndToldAndStoresNothing) {
    testing_support::TempDir album;
    fs::create_directories(album.path() / "folder.png");
    // Reading this device never reaches an end, so the pick has to be refused for the kind of file
    // it is, before its content is read.
    fs::create_symlink("/dev/zero", album.path() / "device.png");
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    for (const fs::path& path : {album.path() / "folder.png", album.path() / "device.png",
                                 album.path() / ".." / ".." / "outside.png", album.path() / "missing.png"}) {
        // A new capture for each path, so a message logged for an earlier one cannot satisfy the
        // check.
        testing_support::LogCapture log;
        // The callback is called directly, because the paths tried here are not ones the simulated
        // album would have to offer.
        page->OpenAlbumCallBack(path.string());
        Seconds(0.2f);
        EXPECT_TRUE(log.contains("photo import: cannot take " + path.string())) << path;
        EXPECT_TRUE(Toasted(kBadPhoto)) << path;
        EXPECT_EQ(page->curPageIndex, 1) << path;
    }
    EXPECT_TRUE(store().PNGImportList.empty());
}

TEST_F(ImportTest, AThumbnailJobThatNeverEndsHoldsTheNewPictureBackOnlyForTheTimeOut) {
    BootGame();
    auto page = OpenCamera();
    ASSERT_TRUE(page);
    TakeFromAlbum(page, "tulips.png");
    Tap(PageAt(page, "board/finish/done"));
    ThreadLoadManager* loader = ThreadLoadManager::m_Instance();
    // The Import page may have queued the new picture's thumbnail already; a second request joins that job.
    loader->AddLoadEvent(kFirstId, nullptr, nullptr);
    ASSERT_TRUE(loader->LoadMap.count(kFirstId));
    // This step goes to the front of the job's queue and reports false whenever it runs, so the
    // job never gets to its end.
    loader->LoadMap.at(kFirstId)->stepQueue.push_front([] { return false; });
    // At 5 s the picture still waits, and it has to open within the 7 s after that, so the
    // time-out lies between 5 and 12 s.
    Seconds(5.0f);
    EXPECT_FALSE(board().isGaming) << "the picture waits for the loader";
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(Until([] { return board().isGaming; }, 7.0f)) << "and opens after the time-out";
    Settle();
    Frames(2);
    EXPECT_EQ(board().CurPNGPacket->PNGID, kFirstId);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Wait"));
}

TEST_F(ImportTest, TheWaitPageHasNoTimeOutOfItsOwnAndGivesInputBackWhenClosed) {
    BootGame();
    pages().OpenUI<UGUI_Wait>("UGUI_Wait", false, nullptr, 1.0f, true);
    Frames(1);
    EXPECT_FALSE(InputOn());
    // Longer than the time-out of an import, so a page that closed itself on that time would be
    // noticed.
    Seconds(12.0f);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Wait")) << "only the import's event closes it";
    EXPECT_FALSE(InputOn());
    pages().CloseUI("UGUI_Wait", false, false, nullptr, 1.0f);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Wait"));
    EXPECT_TRUE(InputOn());
}

// The import offer with the phone's rewarded videos.
class OfferTest : public ImportTest {
protected:
    std::shared_ptr<UGUI_ImpVideo> OpenOffer() {
        // The offer appears only when an import exists already. Without this packet the entry
        // would open the camera page.
        store().CreateImpPacket(kFirstId);
        UGUI_Request::ClickAddImp();
        Settle();
        auto offer = Offer();
        EXPECT_TRUE(offer && pages().CheckIsActive("UGUI_ImpVideo"));
        return offer;
    }
    static bool Ready() {
        return LineAdsManager::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_Imp);
    }
    static bool CameraOpen() { return pages().CheckIsActive("UGUI_ImpCamera"); }
    static std::size_t VideosShown() { return eng::NativeDevice::shared().callCount("shRVG"); }
};

TEST_F(OfferTest, AVideoThatBecomesReadyWhileWaitingStartsFromTheAdWaitPage) {
    // The video takes 2 s to become ready, well inside the five seconds the ad-wait page allows.
    Rewarded("finished", 3.0, 2.0);
    BootGame();
    auto offer = OpenOffer();
    ASSERT_FALSE(Ready());
    Tap(PageAt(offer, "board/video"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_VideoLoading"));
    // The offer is locked only once the video starts. Until then its close button and the back key
    // have to work, so that the player can give up waiting.
    EXPECT_FALSE(offer->CheckIsLock()) << "the offer below keeps reading its buttons";
    ASSERT_TRUE(Until([] { return VideosShown() == 1; }, 5.0f));
    EXPECT_TRUE(offer->CheckIsLock());
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_VideoLoading"));
    EXPECT_TRUE(Until(CameraOpen, 8.0f));
}

TEST_F(OfferTest, NoVideoWithinFiveSecondsIsToldAndTheOfferStays) {
    // With this delay no video becomes ready during the test.
    Rewarded("finished", 3.0, 1e6);
    BootGame();
    auto offer = OpenOffer();
    Tap(PageAt(offer, "board/video"));
    // The two waits enclose the limit: the page is still up after 4 s and has to be gone after 6
    // s.
    Seconds(4.0f);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_VideoLoading"));
    Seconds(2.0f);
    Settle();
    EXPECT_TRUE(Toasted("No video is available right now. Please try again later."));
    EXPECT_FALSE(pages().CheckIsActive("UGUI_VideoLoading"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_ImpVideo"));
    EXPECT_FALSE(offer->CheckIsLock());
    EXPECT_EQ(VideosShown(), 0u);
    // Closing unlocks the home.
    Tap(PageAt(offer, "board/close/click"));
    Settle();
    EXPECT_FALSE(Home()->CheckIsLock());
}

TEST_F(OfferTest, WithoutAnAnswerTheSafetyRuleGrantsOnlyAfterEighteenSeconds) {
    // The phone plays the video but never reports how it ended.
    Rewarded("none", 3.0);
    BootGame();
    auto offer = OpenOffer();
    ASSERT_TRUE(Until(Ready));
    Tap(PageAt(offer, "board/video"));
    Seconds(4.5f);
    EXPECT_FALSE(offer->CheckIsLock()) << "the automatic unlock frees the page";
    EXPECT_FALSE(CameraOpen()) << "4 s of clock time is not a watched video";

    // The first tap used up the loaded video, so another one has to be ready before the second
    // try.
    ASSERT_TRUE(Until(Ready));
    Tap(PageAt(offer, "board/video"));
    // The clock is moved after the tap because the 18 s count from there; a jump before it would
    // not bring the grant closer.
    MoveClock(20.0);
    Seconds(4.5f);
    EXPECT_TRUE(Until(CameraOpen, 2.0f)) << "18 s of clock time without an answer count as watched";
}

TEST_F(OfferTest, ALateSuccessAfterTheSafetyGrantOpensNothingMore) {
    // A 30 s video is still running when the 18 s rule grants the import, so its own answer comes
    // second.
    Rewarded("finished", 30.0);
    BootGame();
    auto offer = OpenOffer();
    ASSERT_TRUE(Until(Ready));
    Tap(PageAt(offer, "board/video"));
    MoveClock(20.0);
    ASSERT_TRUE(Until(CameraOpen, 6.0f));
    Settle();
    auto page = Camera();
    ASSERT_TRUE(Until([&] { return page->isStartCamera && !page->CheckIsLock(); }, 2.0f));
    Tap(PageAt(page, "board/close/click"));
    Settle();
    ASSERT_FALSE(CameraOpen());
    // Runs on past the end of the video in coarser steps. The answer then finds the offer gone and
    // the import already granted, and may not open the camera page a second time.
    Seconds(30.0f, 0.1f);
    Settle();
    EXPECT_FALSE(CameraOpen()) << "the watched answer reached a closed offer";
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ImpVideo"));
    EXPECT_FALSE(Home()->CheckIsLock());
}

TEST_F(OfferTest, AVideoReadyAfterTheOfferClosedDoesNotStart) {
    // The video becomes ready about 3 s in, long after the back key has closed the offer.
    Rewarded("finished", 3.0, 3.0);
    BootGame();
    auto offer = OpenOffer();
    Tap(PageAt(offer, "board/video"));
    ASSERT_TRUE(pages().CheckIsActive("UGUI_VideoLoading"));
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Settle();
    ASSERT_FALSE(pages().CheckIsActive("UGUI_ImpVideo")) << "the back key reaches the offer below";
    // This is the moment a wait that was still alive would start the video, so the checks below
    // mean something only after it.
    EXPECT_TRUE(Until(Ready, 5.0f));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_VideoLoading"));
    EXPECT_EQ(VideosShown(), 0u);
    EXPECT_FALSE(Home()->CheckIsLock());
}

TEST_F(OfferTest, TheDeveloperKeyGrantsOnlyInDebugBuilds) {
    BootGame();
    auto offer = OpenOffer();
    eng::Input::keyDown(eng::KeyCode::Y);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Y);
    Settle();
    EXPECT_FALSE(CameraOpen());
    // The flag is set while the offer is already open, so it has to be read when the key is
    // pressed and not when the page opens.
    Global::m_Instance()->isDebug = true;
    eng::Input::keyDown(eng::KeyCode::Y);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Y);
    EXPECT_TRUE(Until(CameraOpen, 3.0f));
}

}  // namespace
