#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "engine/render/camera.h"
#include "engine/platform/native_device.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameMain.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/UGUI_Home.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/frame/game_fixture.h"

namespace {

using HubTest = GameFixture;

TEST_F(HubTest, StartUpOpensTheLoadingPageThenEntersTheHomeOnce) {
    EXPECT_FALSE(Single<Global>::m_Instance()->CheckBigAdCouldPlay()) << "the cooldown runs out at the first tick";
    boot();
    frames(1);
    Global* g = Single<Global>::m_Instance();
    EXPECT_TRUE(g->CheckIsInit());
    for (bool started : {Single<ABManagerDepend>::m_Instance()->CheckIsInit(),
                         Single<ABAudioManagerDepend>::m_Instance()->CheckIsInit(),
                         Single<PngManager>::m_Instance()->CheckIsInit(), Single<PlayerData>::m_Instance()->CheckIsInit(),
                         Single<LineAdsManager>::m_Instance()->CheckIsInit(),
                         Single<LocalizationManager>::m_Instance()->CheckIsInit(),
                         Single<ABUIManagerDepend>::m_Instance()->CheckIsInit(),
                         Single<TimeTaskManager>::m_Instance()->CheckIsInit(),
                         Single<SDKManager>::m_Instance()->CheckIsInit()})
        EXPECT_TRUE(started);
    EXPECT_TRUE(Single<LineAdsManager>::m_Instance()->isInitAds);
    // The 15 sounds of the start-up list, from the content pack.
    const auto& clips = Single<ABAudioManagerDepend>::m_Instance()->mSoundClips;
    EXPECT_EQ(clips.size(), ABAudioManagerDepend::SoundNames.size());
    for (const std::string& name : ABAudioManagerDepend::SoundNames) {
        auto it = clips.find("single/audio/sound/" + name);
        EXPECT_TRUE(it != clips.end() && it->second) << name;
    }
    EXPECT_EQ(g->initTrace,
              (std::vector<std::string>{"ABManagerDepend", "ABAudioManagerDepend", "PngManager", "PlayerData",
                                        "ThreadLoad3DManager", "ThreadLoadManager", "ScreenShotManager",
                                        "LineAdsManager", "LocalizationManager", "ControlManager", "DudiRuzManager",
                                        "ABUIManagerDepend", "NetWorManager", "TipsManager", "TimeTaskManager",
                                        "SDKManager", "DudiRuz3DManager"}))
        << "each manager once, in the start-up order";
    EXPECT_TRUE(g->CheckBigAdCouldPlay());
    // The kind order follows the rows of "picturekind", counting from 1.
    const auto& order = Single<PngManager>::m_Instance()->PNGListKindSortMap;
    ASSERT_FALSE(order.empty());
    int expected = 1;
    for (const std::string& key : Single<LocalizationManager>::m_Instance()->GetAllRowName("picturekind"))
        EXPECT_EQ(order.at(std::stoi(key)), expected++);
    EXPECT_TRUE(untilHome());
    auto home = Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_Home>("UGUI_Home");
    ASSERT_TRUE(home);
    EXPECT_EQ(g->newHome, home);
    g->EnterHall();  // a second path reaching the entry does nothing
    EXPECT_EQ(g->newHome, home);
    frames(60);  // the loading page's exit animation, then its removal
    EXPECT_FALSE(Single<ABUIManagerDepend>::m_Instance()->CheckIsActive("UGUI_Loading"));
}

TEST(HubFrameRate, TextIsTheIntegerPartOfTheRate) {
    struct Case {
        float frameTime;
        int text;
    };
    for (Case c : {Case{0.02f, 50}, Case{0.025f, 40}, Case{1.0f / 60, 59} /* 1 / (1/60) is 59.999996 in single precision */, Case{1.5f, 0}, Case{0.0f, 0}, Case{-1.0f, 0}})
        EXPECT_EQ(GameMain::FrameRateOf(c.frameTime), c.text) << c.frameTime;
}

class HubFocusTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 12, 27, 10, 0, 0, 0, eng::DateTimeKind::Utc));
        boot();
        ASSERT_TRUE(untilHome());
        main = eng::GameObject::Find("Main Camera")->GetComponent<GameMain>();
        ASSERT_NE(main, nullptr);
    }
    // Leaves the app for `seconds` of wall-clock time and comes back.
    void away(double seconds) {
        eng::World::current().applicationFocus(false);
        eng::Clock::advance(seconds);
        eng::World::current().applicationFocus(true);
    }
    GameMain* main = nullptr;
};

TEST_F(HubFocusTest, ReturnAfterThirtySecondsLeavesOrShowsTheResumeInterstitial) {
    Global* g = Single<Global>::m_Instance();
    away(29);
    EXPECT_TRUE(g->resumeNeedPlayBigAd) << "less than 30 s away: nothing, still armed";
    EXPECT_EQ(g->curBigAdName, -1);
    // No interstitial ready yet at launch: the resume event waits under "resume".
    away(31);
    EXPECT_FALSE(g->resumeNeedPlayBigAd);
    EXPECT_EQ(g->curBigAdName, 3);
    EXPECT_TRUE(g->CheckBigAdCouldPlay());
    // Within the next 120 s a long absence shows nothing; the re-arm task brings it back.
    away(40);
    EXPECT_FALSE(g->resumeNeedPlayBigAd);
    frames(4 * 121, 0.25f);  // coarse steps: the timer task only needs its 120 s of game time
    EXPECT_TRUE(g->resumeNeedPlayBigAd);
    // Meanwhile an interstitial became ready and the waiting resume event ran once; no picture has been
    // left in this run, so the facade showed nothing.
    EXPECT_EQ(g->NE_Map_Container.Find("resume")->Count(), 0u);
    EXPECT_TRUE(g->isFirstPlayBigAdFlag);
    EXPECT_EQ(eng::NativeDevice::shared().callCount("shIG"), 0u);
}

TEST_F(HubFocusTest, FocusLossSavesThePlayerFile) {
    away(1);
    FinishPendingSaves();
    EXPECT_TRUE(std::filesystem::exists(eng::DataFolders::internal() / "Data" / "data.txt"));
}

TEST_F(HubFocusTest, ReturnBeforeTheHomeCountsAsLongAbsence) {
    // FocusOffTimer still holds the earliest date: the first return is a long absence, and the
    // subtraction does not overflow.
    EXPECT_TRUE(main->FocusOffTimer.isMinValue());
    eng::World::current().applicationFocus(true);
    EXPECT_FALSE(Single<Global>::m_Instance()->resumeNeedPlayBigAd);
}

TEST_F(HubFocusTest, ChangeCameraLeavesExactlyOneGameCamera) {
    Global* g = Single<Global>::m_Instance();
    g->ChangeCamera(true);
    EXPECT_TRUE(g->modelCamera->enabled());
    EXPECT_FALSE(g->pngCamera->enabled());
    g->ChangeCamera(false);
    EXPECT_FALSE(g->modelCamera->enabled());
    EXPECT_TRUE(g->pngCamera->enabled());
}

}  // namespace
