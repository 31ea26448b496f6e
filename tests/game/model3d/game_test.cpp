// The model game in the whole game: entering, automatic saving, finishing, leaving with the rating or
// the interstitial, and the stale state that must not outlive a model.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/files.h"
#include "engine/ui/pointer_event_data.h"
#include "game/model3d/ModelFiles.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game_fixture.h"

using namespace model_game_test;

namespace {

class ModelGame : public ModelGameTest {
protected:
    // Painted cubes in the stored "drawColor.txt"; -1 when there is none.
    static int SavedPainted(int id) {
        auto bytes = eng::Files::readBytes(ModelFile(id, "drawColor.txt"));
        if (!bytes) return -1;
        auto map = ModelFiles::DecodeDrawColor(*bytes);
        if (!map) return -1;
        int n = 0;
        for (auto& [k, v] : *map) n += v != 0 ? 1 : 0;
        return n;
    }
    // Paints `count` more cubes right.
    static void PaintSome(int count) {
        for (auto& [k, c] : *models().cubeList) {
            if (count == 0) return;
            if (c->mIsFinish) continue;
            models().curColorIndex = c->mRightColorIndex;
            models().ClickCube(k);
            --count;
        }
    }
};

}  // namespace

TEST_F(ModelGame, TheFirstOpeningShowsAGrayModelWithItsPaletteAndNoEraserPinOrTips) {
    BootGame();
    auto page = Open(kSmallestModel);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->is3D);
    ModelPacket* p = models().GetModelPacket(kSmallestModel);
    ASSERT_TRUE(p);
    EXPECT_EQ(page->modelPacket, p);
    EXPECT_TRUE(models().isGaming);
    EXPECT_TRUE(models().isStartGame);
    ASSERT_FALSE(p->cubeList.empty());
    for (auto& [k, c] : p->cubeList) EXPECT_FALSE(c->mIsFinish);
    EXPECT_TRUE(models().orderList.empty());
    EXPECT_TRUE(eng::Files::isFile(ModelFile(kSmallestModel, "gmtvm.txt")));
    EXPECT_TRUE(eng::Files::isFile(ModelFile(kSmallestModel, "colorList.txt")));
    EXPECT_FALSE(eng::Files::isFile(ModelFile(kSmallestModel, "drawColor.txt")));

    EXPECT_EQ(page->colorCount, p->GetColorCount());
    for (int n = 1; n <= p->GetColorCount(); ++n) EXPECT_TRUE(At("board/sr/grid/" + std::to_string(n))->activeSelf()) << n;
    EXPECT_FALSE(At("board/fixedPos")->activeSelf());
    EXPECT_FALSE(At("board/erase")->activeSelf());
    EXPECT_FALSE(At("board/tool/sv/grid/tips")->activeSelf());
    EXPECT_FALSE(At("top/help/click")->activeSelf());
    EXPECT_TRUE(Global::m_Instance()->modelCamera->enabled());
    EXPECT_TRUE(models().inputControl->activeInHierarchy());

    // A palette button chooses the number on the model.
    Tap(At("board/sr/grid/2/item"));
    EXPECT_EQ(models().curColorIndex, 2);
}

// The start view is the farthest one: the first model of the 3D row, of a usual size, is seen whole across
// the portrait screen and not as a speck.
TEST_F(ModelGame, TheStartViewShowsTheWholeFirstModelAcrossTheScreen) {
    BootGame();
    Open(1);
    ASSERT_TRUE(models().isGaming);
    EXPECT_FLOAT_EQ(models().CurrentCameraDistance(), DudiRuz3DManager::cameraMaxPosZ);
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    float left = w, right = 0.0f, bottom = h, top = 0.0f;
    for (auto& [k, c] : *models().cubeList) {
        const eng::Vec2 s = ScreenOfCube(*c);
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        bottom = std::min(bottom, s.y);
        top = std::max(top, s.y);
    }
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, w);
    EXPECT_GT(bottom, 0.0f);
    EXPECT_LT(top, h);
    EXPECT_GT(right - left, 0.4f * w);
}

struct FrameCase {
    int w, h;    // the size the model opens at
    int w2, h2;  // the size the window takes then
};

class ModelFrame : public ModelGame, public ::testing::WithParamInterface<FrameCase> {
protected:
    // The model's outline on screen: every corner of every cube, projected by the model camera.
    static eng::Rect ModelOnScreen() {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        eng::Camera* cam = models().mainCamera.get();
        for (auto& [k, c] : *models().cubeList) {
            eng::Transform* t = c->mCube->transform();
            for (int i = 0; i < 8; ++i) {
                const eng::Vec3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
                const eng::Vec3 s = cam->WorldToScreenPoint(t->TransformPoint(corner));
                left = std::min(left, s.x);
                right = std::max(right, s.x);
                bottom = std::min(bottom, s.y);
                top = std::max(top, s.y);
            }
        }
        return eng::Rect(left, bottom, right - left, top - bottom);
    }
    // The model stands whole in the band between the page's top bar and bottom board, in its middle.
    static void ExpectFramedBetweenTheBars(const char* when) {
        SCOPED_TRACE(when);
        const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
        const UGUI_NormalRun::ScreenCover cover = Page()->BarsCover();
        const float low = cover.bottom * h, high = (1.0f - cover.top) * h;
        ASSERT_GT(cover.bottom, 0.2f) << "the bottom board with the banner's strip";
        const eng::Rect model = ModelOnScreen();
        EXPECT_GE(model.xMin(), 0.0f);
        EXPECT_LE(model.xMax(), w);
        EXPECT_GE(model.yMin(), low);
        EXPECT_LE(model.yMax(), high);
        EXPECT_NEAR(model.center().y, (low + high) / 2.0f, 0.01f * h);
        EXPECT_NEAR(model.center().x, w / 2.0f, 0.01f * w);
    }
};

// On a phone's banner share of the screen, at each size and after a resize, the start view shows the whole
// model above the bottom board and below the top bar; the distance and the number fade are the start
// view's, and a zoom in and out again comes back to the same picture.
TEST_P(ModelFrame, TheStartViewFramesTheWholeModelBetweenThePageBars) {
    const FrameCase c = GetParam();
    // The window's banner of 150 pixels on a 960-pixel screen, at half that size.
    eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
    profile.bannerHeightPx = 75;
    eng::NativeDevice::shared().setProfile(profile);
    ASSERT_TRUE(eng::Screen::setSize(c.w, c.h));
    BootGame();
    Open(2);
    Seconds(0.5f);  // the banner comes 0.2 s after the page
    ASSERT_TRUE(models().isGaming);
    EXPECT_FLOAT_EQ(models().CurrentCameraDistance(), DudiRuz3DManager::cameraMaxPosZ);
    EXPECT_NEAR(models().GetNumberFade(), 0.0f, 1e-5f);
    ExpectFramedBetweenTheBars("opened");
    const eng::Rect start = ModelOnScreen();

    models().PushCamera(30);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(models().CurrentCameraDistance(), 30.0f);
    EXPECT_NEAR(models().GetNumberFade(), 1.0f, 1e-5f);
    models().PopCamera(30);
    Seconds(0.5f);
    const eng::Rect back = ModelOnScreen();
    EXPECT_NEAR(back.yMin(), start.yMin(), 0.5f);
    EXPECT_NEAR(back.xMin(), start.xMin(), 0.5f);

    ASSERT_TRUE(eng::Screen::setSize(c.w2, c.h2));
    Frames(3);
    ExpectFramedBetweenTheBars("after a resize");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModelFrame,
                         ::testing::Values(FrameCase{270, 480, 240, 500}, FrameCase{400, 400, 270, 480},
                                           FrameCase{600, 450, 400, 400}, FrameCase{240, 500, 600, 450}));

TEST_F(ModelGame, AutomaticSavesFollowTheTapCountTheIdleTimeAndTheExit) {
    BootGame();
    Open(kSmallestModel);
    // Ten taps and a minute: under the count, no save.
    PaintSome(10);
    Seconds(60.0f, 0.25f);
    Global::m_Instance()->FinishPendingSaves();
    EXPECT_EQ(SavedPainted(kSmallestModel), -1);
    // Sixteen and three seconds without a finger: one save.
    PaintSome(6);
    Seconds(3.5f, 0.25f);
    Global::m_Instance()->FinishPendingSaves();
    EXPECT_EQ(SavedPainted(kSmallestModel), 16);
    EXPECT_EQ(models().UsefulControlNum, 0);
    // One more and leaving: saved at the exit.
    PaintSome(1);
    Tap(At("top/back/click"));
    Settle();
    Frames(3);
    Settle();
    EXPECT_FALSE(models().isGaming);
    Global::m_Instance()->FinishPendingSaves();
    EXPECT_EQ(SavedPainted(kSmallestModel), 17);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
}

TEST_F(ModelGame, FinishingPlaysTheEndAnimationTheReplayAndTheShareAndListsTheModel) {
    BootGame();
    auto page = Open(kSmallestModel);
    PaintAllRight();
    ModelPacket* p = models().GetModelPacket(kSmallestModel);
    EXPECT_TRUE(p->isDrawOver);
    EXPECT_EQ(models().finishList, std::vector<int>{kSmallestModel});
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_TRUE(models().isPlayEndAnimation);
    EXPECT_TRUE(DudiRuzManager::m_Instance()->isFinishAutoDraw);
    EXPECT_TRUE(Until([] { return models().isPlayOrderAnimationFlag; }, 2.0f, 0.05f));
    // The whole model repaints in four seconds (coarse frames keep the test quick).
    float t = 0.0f;
    while (models().isPlayOrderAnimationFlag && t < 6.0f) {
        Frames(1, 0.1f);
        t += 0.1f;
    }
    EXPECT_NEAR(t, 4.0f, 0.15f);
    EXPECT_TRUE(Until([] { return !models().IsPlayingSequence(); }, 1.0f, 0.05f));
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_TRUE(page->IsShareShown());
    EXPECT_TRUE(DudiRuzManager::m_Instance()->isHaveShowFinishAd) << "the finish interstitial was tried";

    // Replay again from the share panel: the panel fades, the finish interstitial is not tried again.
    Tap(At("share/retry/click"));
    EXPECT_TRUE(models().isOnlyRotate);
    EXPECT_TRUE(Until([] { return !models().IsPlayingSequence(); }, 6.0f, 0.1f));
    EXPECT_TRUE(page->IsShareShown());
    // Back to play, then home.
    Tap(At("share/back"));
    EXPECT_TRUE(Until([] { return !models().isOnlyRotate; }, 2.0f));
    EXPECT_FALSE(page->IsShareShown());
}

TEST_F(ModelGame, LeavingOpensTheRatingWhenOneIsDueElseTriesTheInterstitial) {
    struct Case {
        const char* what;
        int rateId;
        bool ownDue;
        bool newRateShown;
        bool ownDialog;
        bool reviewPrompt;
    } cases[] = {
        {"own dialog due", 0, true, false, true, false},
        {"own dialog not due", 0, false, false, false, false},
        {"platform prompt never shown", 1, false, false, false, true},
        {"platform prompt shown before", 1, false, true, false, false},
    };
    // No interstitial ever gets ready, so each attempt leaves its event and none counts as shown.
    eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
    profile.interstitial.fetchFails = true;
    eng::NativeDevice::shared().setProfile(profile);
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(kSmallestModel);
        PlayerData& pd = player();
        pd.RateId = c.rateId;
        pd.IsShowRate = false;
        pd.CurLoginIsShowRate = false;
        pd.IsNeedCheckShowRate = c.ownDue;
        pd.NewRateIsShow = c.newRateShown;
        const int prompts = NativeCalls("sRaApN");
        // The interstitial cooldown has run out; no interstitial is ready, so an attempt leaves its event.
        Global* g = Global::m_Instance();
        g->SetBigAdAlready();
        g->curBigAdName = -1;
        g->isHaveShowBigAd = false;
        Tap(At("top/back/click"));
        Settle();
        Frames(3);
        Settle();
        EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
        EXPECT_EQ(UGUI_Request::isShowRate, c.ownDialog || c.reviewPrompt);
        EXPECT_EQ(NativeCalls("sRaApN") > prompts, c.reviewPrompt);
        if (c.reviewPrompt) {
            EXPECT_TRUE(pd.NewRateIsShow);
        }
        const bool interstitial = !c.ownDialog && !c.reviewPrompt;
        EXPECT_EQ(g->curBigAdName, interstitial ? 1 : -1) << "the back-home interstitial event";
        if (pages().CheckIsActive("UGUI_Rate")) pages().CloseUI("UGUI_Rate", true, false, nullptr, 1.0f);
        pages().UnLockUI("UGUI_Home");
        Settle();
    }
}

TEST_F(ModelGame, LeavingDuringABoomStopsItSoNothingRunsOnIntoTheNextModel) {
    BootGame();
    Open(kSmallestModel);
    models().curColorIndex = -3;
    models().ClickCube(models().cubeList->begin()->first);
    ASSERT_TRUE(models().isBeginBoom);
    ASSERT_GT(models().boomOrderQueue.size(), 2u);
    models().ExitGame();
    EXPECT_FALSE(models().isBeginBoom);
    EXPECT_TRUE(models().boomOrderQueue.empty());
    Settle();
    // The next model starts clean: no cube turns right by itself.
    Open(23);
    Frames(30);
    for (auto& [k, c] : *models().cubeList) EXPECT_FALSE(c->mIsFinish) << k;
    EXPECT_TRUE(models().orderList.empty());
    EXPECT_TRUE(models().isCouldClick);
}

TEST_F(ModelGame, ADragDuringTheReplayLeavesThePageLocked) {
    BootGame();
    auto page = Open(kSmallestModel);
    PaintSome(3);
    Tap(At("top/order/click"));
    ASSERT_TRUE(Until([] { return models().isHideUIRunning; }, 2.0f));
    EXPECT_TRUE(page->CheckIsLock());
    eng::ui::PointerEventData e;
    models().OnInputBeginDrag(e);
    models().OnInputEndDrag(e);
    EXPECT_TRUE(page->CheckIsLock()) << "the drag gave back a lock it never took";
    EXPECT_TRUE(Until([] { return !models().IsPlayingSequence(); }, 3.0f));
    EXPECT_FALSE(page->CheckIsLock());
    // In play, a drag locks the page and its end unlocks it.
    Tap(At("share/back"));
    ASSERT_TRUE(Until([] { return !models().isOnlyRotate; }, 2.0f));
    models().OnInputBeginDrag(e);
    EXPECT_TRUE(page->CheckIsLock());
    models().OnInputEndDrag(e);
    EXPECT_FALSE(page->CheckIsLock());
}

TEST_F(ModelGame, AModelStartClearsTheFinishFlagsOfTheLastPicture) {
    BootGame();
    DudiRuzManager::m_Instance()->isFinishAutoDraw = true;
    DudiRuzManager::m_Instance()->isHaveShowFinishAd = false;
    Open(kSmallestModel);
    EXPECT_FALSE(DudiRuzManager::m_Instance()->isFinishAutoDraw);
    EXPECT_TRUE(DudiRuzManager::m_Instance()->isHaveShowFinishAd);
}

TEST_F(ModelGame, LiftingThePinchFingersPaintsNoCube) {
    BootGame();
    Open(kSmallestModel);
    // Nearer than fully out, so that a tap would paint rather than zoom.
    models().MoveCamera(40.0f, 0.1f, {});
    Frames(12);
    DudiRuz3DUnit* c = VisibleCube();
    ASSERT_TRUE(c);
    const int number = c->mRightColorIndex;
    Tap(At("board/sr/grid/" + std::to_string(number) + "/item"));
    ASSERT_EQ(models().curColorIndex, number);

    struct Lift {
        const char* what;
        std::vector<int> order;  // fingers lifted, one group a frame; -1 lifts both at once
    };
    const Lift lifts[] = {
        {"both at once", {-1}},
        {"the first finger first", {0, 1}},
        {"the second finger first", {1, 0}},
    };
    for (const Lift& l : lifts) {
        SCOPED_TRACE(l.what);
        // Both fingers on the cube's number, a pinch that barely widens, as a wheel notch makes.
        const std::size_t painted = models().orderList.size();
        const eng::Vec2 s = ScreenOfCube(*VisibleCube(number));
        eng::Input::pinchBegin(s, 2.0f);
        Frames(2);
        for (float d = 8.0f; d <= 80.0f; d += 8.0f) {
            eng::Input::pinchMove(s, d);
            Frames(1);
        }
        for (int f : l.order) {
            if (f < 0)
                eng::Input::pinchEnd();
            else
                eng::Input::touchUp(f);
            Frames(1);
        }
        Frames(3);
        EXPECT_EQ(models().orderList.size(), painted);
        EXPECT_EQ(models().type, ControlType::StandBy);
    }
    // A tap afterwards paints as before.
    DudiRuz3DUnit* t = VisibleCube(number);
    ASSERT_TRUE(t);
    page_driver::TapScreen(ScreenOfCube(*t));
    EXPECT_TRUE(t->mIsFinish);
}
