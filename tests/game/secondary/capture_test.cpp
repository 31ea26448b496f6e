// Screen captures: the share image and the album copies of a finished picture, captured through the in-game
// page's buttons from the board camera with and without the watermark, and the capture itself on cameras
// set up by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codec/codec.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/page_driver.h"
#include "game/frame/Global.h"
#include "game/secondary/ScreenShotManager.h"
#include "ingame_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ingame_test::Grid;
using ingame_test::InGameTest;

// A file that cannot be read gives nullopt, so one check on the result covers both that the file
// exists and that it decodes.
std::optional<eng::codec::Image> Decode(const fs::path& file) {
    auto bytes = eng::Files::readBytes(file);
    if (!bytes) return std::nullopt;
    return eng::codec::decodePng(*bytes);
}

// Reads four bytes for each pixel, so the decoded image must be RGBA even when the file holds no
// alpha. Such a file is expected to read as alpha 255.
eng::Color32 PixelOf(const eng::codec::Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Pixels that differ between two images of one size, inside a rectangle (x, y from the bottom).
int Differing(const eng::codec::Image& a, const eng::codec::Image& b, int x0, int y0, int x1, int y1) {
    // The upper bounds are excluded, and a pixel counts once however many of its channels differ.
    // There is no bounds check, so the rectangle must lie inside both images.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (PixelOf(a, x, y) != PixelOf(b, x, y)) ++n;
    return n;
}

// The captures are checked from outside, through the files they leave and the arguments that reach
// the native device, not through the capture code's own state.
class CaptureTest : public InGameTest {
protected:
    // A finished two-colour picture with its share panel shown.
    void FinishPicture() {
        const Grid grid(8, "rrrrgggg");
        AddPicture(1901, grid);
        auto page = Open(1901);
        ASSERT_TRUE(page);
        // Painting all 64 cells completes the picture, which sets off the finish replay.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Paint(*page->packet, x, y);
        // The panel alone is not enough: the page must also have unlocked before a test taps the
        // buttons on it.
        ASSERT_TRUE(Until([&] { return page->IsShareShown() && !page->CheckIsLock(); }, 15.0f))
            << "the finish replay reached the share panel";
        Settle();
    }
    static fs::path SharePath() { return eng::DataFolders::persistent() / "share.png"; }
    // Album copies are named after the picture, so saving the same picture again lands on the same
    // path.
    static fs::path AlbumPath(const std::string& name) {
        return eng::DataFolders::persistent() / "DCIM" / "Camera" / (name + ".png");
    }
    // The last matching call wins. Calls without arguments or with a first argument that is not a
    // string are passed over, and with no match the result is empty.
    static std::string LastArg(const std::string& method) {
        std::string last;
        for (const eng::NativeCall& call : eng::NativeDevice::shared().callLog())
            if (call.method == method && !call.args.empty())
                if (const auto* s = std::get_if<std::string>(&call.args.front())) last = *s;
        return last;
    }
    // The path is the second argument of this call, which is why LastArg cannot be used for it.
    static std::string ShareArg() {
        std::string last;
        for (const eng::NativeCall& call : eng::NativeDevice::shared().callLog())
            if (call.method == "saA" && call.args.size() > 1)
                if (const auto* s = std::get_if<std::string>(&call.args[1])) last = *s;
        return last;
    }
};

TEST_F(CaptureTest, AFinishedPictureIsSharedWithTheWatermarkAndSavedToTheAlbumWithout) {
    BootGame();
    FinishPicture();
    auto page = Page();
    eng::GameObject* watermark = Global::m_Instance()->copyRightRoot.get();
    ASSERT_TRUE(watermark);

    Tap(At("share/share"));
    EXPECT_FALSE(watermark->activeSelf()) << "the watermark is hidden again within the tap";
    // Read straight after the tap with no frames in between, so the file must be written before
    // the tap returns.
    auto shared = Decode(SharePath());
    ASSERT_TRUE(shared) << "share.png was written";
    EXPECT_EQ(ShareArg(), SharePath().string()) << "the share hands over the file it wrote";

    Tap(At("share/grid/save"));
    auto album = Decode(AlbumPath("dk_1901"));
    ASSERT_TRUE(album) << "the album copy was written";
    EXPECT_EQ(LastArg("sIgTPhAm"), AlbumPath("dk_1901").string());

    for (const auto* img : {&*shared, &*album}) {
        EXPECT_EQ(img->width, 270);
        EXPECT_EQ(img->height, 480);
        // The picture lies centred on the board camera: red cells on the left of the centre, green on the right.
        const eng::Color32 left = PixelOf(*img, 135 - 20, 240), right = PixelOf(*img, 135 + 20, 240);
        // The limits are loose on purpose: they tell red from green without fixing the exact
        // shades.
        EXPECT_GT(left.r, 150);
        EXPECT_LT(left.g, 120);
        EXPECT_GT(right.g, 130);
        EXPECT_LT(right.r, 130);
        EXPECT_EQ(left.a, 255) << "no alpha in the file";
    }
    // The watermark sits at the bottom centre of the share image and nowhere on the album copy.
    EXPECT_GT(Differing(*shared, *album, 60, 0, 210, 80), 500) << "watermark in the share image only";
    // Not one pixel may differ from row 120 up, so nothing in the view may move between the two
    // taps. Rows 80 to 119 are compared by neither check.
    EXPECT_EQ(Differing(*shared, *album, 0, 120, 270, 480), 0) << "the rest of both captures is the same frame";
}

TEST_F(CaptureTest, CapturingAgainReplacesTheFileAndTheNextShareSendsTheNewOne) {
    BootGame();
    FinishPicture();
    Tap(At("share/share"));
    // Plain text is no PNG, so if the file decodes after the next share, it must have been written
    // anew.
    ASSERT_TRUE(eng::Files::writeText(SharePath(), "stale"));
    Tap(At("share/grid/other"));
    auto second = Decode(SharePath());
    ASSERT_TRUE(second) << "the second share wrote a fresh image over the first";
    // The device numbers what it receives, so the second share in this test arrives as share_2.
    const fs::path sent = eng::DataFolders::device() / "share" / "share_2.png";
    auto copy = Decode(sent);
    ASSERT_TRUE(copy) << "the device received the second capture";
    // Every pixel must be equal, which ties the file the device received to the second capture and
    // not to the first.
    EXPECT_EQ(copy->pixels, second->pixels);

    // Saved twice on purpose: the count below would be two if each save took a new name.
    Tap(At("share/grid/save"));
    Tap(At("share/grid/save"));
    auto listed = eng::Files::list(AlbumPath("dk_1901").parent_path());
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u) << "one copy per picture, written again";
    EXPECT_TRUE(Decode(AlbumPath("dk_1901")));
}

TEST(CapturePath, TheShareOperationsGetTheBareNameOnlyOnIos) {
    const std::string full = "/data/persistent/share.png";
    EXPECT_EQ(ScreenShotManager::PicturePathFor(eng::RuntimePlatform::Android, "share.png", full), full);
    EXPECT_EQ(ScreenShotManager::PicturePathFor(eng::RuntimePlatform::Desktop, "share.png", full), full);
    EXPECT_EQ(ScreenShotManager::PicturePathFor(eng::RuntimePlatform::IPhone, "share.png", full), "share.png");
}

// Cameras set up by hand: a scene camera clearing to blue, then an overlay camera whose canvas draws a white
// square; with and without a depth buffer (the model game passes 24, the board -1).
class CaptureCameras : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The data root is moved to a fresh folder before the device is reset and the screen
        // booted, so that whatever they store stays inside this test.
        data_ = std::make_unique<testing_support::TempDir>();
        eng::DataFolders::setRoot(data_->path());
        eng::NativeDevice::resetShared();
        page_driver::BootSmallScreen();
    }
    std::unique_ptr<testing_support::TempDir> data_;
};

TEST_P(CaptureCameras, RenderInOrderIntoOneTargetAndGoBackToTheScreen) {
    auto* scene = eng::GameObject::Create("scene")->AddComponent<eng::Camera>();
    scene->clearFlags = eng::CameraClearFlags::SolidColor;
    scene->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    auto* over = eng::GameObject::Create("over")->AddComponent<eng::Camera>();
    // Clearing only the depth keeps the colours the scene camera has drawn. A solid clear here
    // would wipe out the blue expected at 80, 50.
    over->clearFlags = eng::CameraClearFlags::Depth;
    // The higher depth puts this camera after the scene camera, in the same order as in the list
    // given to the capture.
    over->depth = 1;
    eng::GameObject* root = eng::GameObject::Create("mark");
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::Ref<eng::Camera>(over);
    eng::GameObject* square = eng::GameObject::Create("square", root);
    auto* rt = square->AddComponent<eng::RectTransform>();
    // With both anchors and the pivot at the lower left corner, the square covers 0 to 40 in both
    // directions. The point 10, 10 is therefore inside it and 80, 50 outside.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({40, 40});
    rt->setAnchoredPosition({0, 0});
    square->AddComponent<eng::Image>()->setColor({1, 1, 1, 1});

    auto shot = ScreenShotManager::m_Instance();
    shot->Init({});
    auto img = shot->CaptureCameraToAlbum({0, 0, 100, 60}, "dkm_7", GetParam(), {scene, over});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->format(), eng::TextureFormat::RGB24);
    // A camera left with a target would go on drawing into the capture's texture instead of the
    // screen, and an active texture left set would catch later drawing.
    EXPECT_EQ(scene->targetTexture(), nullptr);
    EXPECT_EQ(over->targetTexture(), nullptr);
    EXPECT_EQ(eng::RenderTexture::active(), nullptr);
    auto file = Decode(eng::DataFolders::persistent() / "DCIM" / "Camera" / "dkm_7.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 100);
    EXPECT_EQ(file->height, 60);
    EXPECT_EQ(PixelOf(*file, 10, 10), (eng::Color32{255, 255, 255, 255})) << "the later camera draws over";
    EXPECT_EQ(PixelOf(*file, 80, 50), (eng::Color32{0, 0, 255, 255})) << "the earlier camera's picture stays";

    // A width of zero must give an empty result, even though the height is valid.
    EXPECT_FALSE(shot->CaptureCamera({0, 0, 0, 60}, GetParam(), {scene})) << "nothing to capture";
}

INSTANTIATE_TEST_SUITE_P(Depth, CaptureCameras, ::testing::Values(-1, 24));

}  // namespace
