/*
 * Follows the video offer from its scheduled check to the granted tools. A check queued under
 * "propVideo" waits for its delay and a ready video, then shows the badge, which passes from
 * eEnter to eUpdate and, if unanswered, to eNone with a new check queued. Tapping the badge starts
 * the video; the report that it was watched grants ten of the tool named by
 * isPropVideoGetPaintPot, and a flight then brings the new count to the counter. Tests call Start
 * first, since it boots the game and sets the page they use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "game/colouring/NormalEvent_Prop_Check.h"
#include "game/colouring/UIMono_GetProp.h"
#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "ingame_fixture.h"

namespace ingame_test {
namespace {

const Grid kTwo = {"rrrr", "rrrr", "gggg", "gggg"};
using State = UGUI_NormalRun::PropVideoState;

class PropVideoTest : public InGameTest {
protected:
    // A separate call rather than SetUp, because video readiness must be settled before the boot
    // and the pot stock before the picture opens. The queue is emptied last, after the entry has
    // had its chance to add to it.
    void Start(bool videoReady = true, int pots = 5) {
        if (!videoReady) Rewarded("finished", 3.0, 1e6);
        BootGame();
        player().PaintPotNum(pots);
        AddPicture(1901, kTwo);
        page = Open(1901);
        ASSERT_TRUE(page);
        // Whatever the entry left under the key, the tests add their own checks.
        Global::m_Instance()->ClearSingleNormalMap("propVideo", false);
    }
    static void AddCheck(float delay) {
        Global::m_Instance()->AddNormalMapEvent("propVideo", std::make_shared<NormalEvent_Prop_Check>(delay));
    }
    // No list under the key counts as no checks, so the null result of Find becomes 0.
    static size_t Pending() {
        NormalEventContainer* list = Global::m_Instance()->NE_Map_Container.Find("propVideo");
        return list ? list->Count() : 0;
    }
    static bool VideoReady() { return LineAdsManager::m_Instance()->CheckReward(""); }
    // The ring runs from 1 down to 0 over the 15 s the badge stays.
    float Ring() const { return At("propVideo/root/board/pro")->GetComponent<eng::Image>()->fillAmount(); }
    bool BadgeShown() const { return At("propVideo")->activeSelf(); }
    // Shows the badge offering pots (or booms) and waits out its enter animation.
    void ShowBadge(bool pots) {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(Until(VideoReady));
        page->PropVideoPlay();
        // Set after PropVideoPlay, so the test's choice stands whatever that call left in the
        // flag.
        page->isPropVideoGetPaintPot = pots;
        ASSERT_TRUE(Until([&] { return page->mPropVideoState == State::eUpdate; }, 2.0f));
    }
    std::string Counter(bool pots) const {
        return TextAt(pots ? "board/tool/sv/grid/paintpot/icon/num/des" : "board/tool/sv/grid/boom/icon/num/des");
    }
    static std::string PlayerFile() {
        Global::m_Instance()->FinishPendingSaves();
        return eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("");
    }

    std::shared_ptr<UGUI_NormalRun> page;
};

TEST_F(PropVideoTest, TheCheckWaitsForItsDelayAndAReadyVideo) {
    Start();
    ASSERT_TRUE(Until(VideoReady));
    AddCheck(2.0f);
    Seconds(1.5f);
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(Pending(), 1u);
    // 1.5 s have passed, so the 2 s delay ends well within this further second.
    ASSERT_TRUE(Until([&] { return BadgeShown(); }, 1.0f));
    EXPECT_EQ(page->mPropVideoState, State::eEnter) << "its enter animation plays first";
    EXPECT_FLOAT_EQ(Ring(), 1.0f);
    EXPECT_EQ(Pending(), 0u) << "a check that showed the badge is done";
    // Either tool may be offered, so the test asks for exactly one icon and then for the one that
    // matches the page's flag.
    EXPECT_NE(At("propVideo/root/board/paintPot")->activeSelf(), At("propVideo/root/board/paintBoom")->activeSelf())
        << "one tool is offered";
    EXPECT_EQ(At("propVideo/root/board/paintPot")->activeSelf(), page->isPropVideoGetPaintPot);
}

TEST_F(PropVideoTest, WithoutAReadyVideoTheCheckKeepsWaiting) {
    Start(false);
    AddCheck(0.5f);
    // Six times the delay, so the missing video is what holds the check back. It has to stay
    // queued, or a video that became ready later would bring no badge.
    Seconds(3.0f, 0.1f);
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(Pending(), 1u);
}

TEST_F(PropVideoTest, AnUnansweredBadgeCountsDownAndComesBackLater) {
    Start();
    ShowBadge(true);
    // Half of the 15 s, hence a ring of 0.5; the tolerance of 0.02 allows 0.3 s for the
    // animation's end and the frame steps.
    Seconds(7.5f, 0.05f);
    EXPECT_NEAR(Ring(), 0.5f, 0.02f);
    EXPECT_TRUE(BadgeShown());
    // 15.5 s in all, just past the end of the countdown.
    Seconds(8.0f, 0.05f);
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(page->mPropVideoState, State::eNone);
    ASSERT_EQ(Pending(), 1u) << "the next offer waits 300 s";
    // About 290.5 s after the badge went, still short of 300. The next 15 s lead to about 305.5,
    // when the badge is back and its own 15 s are not yet over.
    Seconds(290.0f, 0.5f);
    EXPECT_FALSE(BadgeShown());
    Seconds(15.0f, 0.5f);
    EXPECT_TRUE(BadgeShown());
}

TEST_F(PropVideoTest, ASecondCheckRestartsAShownBadge) {
    Start();
    ShowBadge(false);
    // A third of the time is gone, so the ring stands near 0.67 and a return to 1 can't be missed.
    Seconds(5.0f, 0.05f);
    ASSERT_LT(Ring(), 0.8f);
    AddCheck(0.0f);
    Frames(2);
    EXPECT_EQ(page->mPropVideoState, State::eEnter);
    EXPECT_FLOAT_EQ(Ring(), 1.0f);
    ASSERT_TRUE(Until([&] { return page->mPropVideoState == State::eUpdate; }, 2.0f));
    // With the 5 s from before the restart, the first countdown would have run out by now.
    Seconds(10.0f, 0.05f);
    EXPECT_TRUE(BadgeShown()) << "a fresh 15 s";
}

// The tools are the player's when the video is reported watched; the flight only shows them arrive.
class PropRewardTest : public PropVideoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PropRewardTest, AWatchedVideoGrantsTenAndTheFlightShowsThem) {
    const bool pots = GetParam();
    // Pots start at 0 and booms at their initial 5, so ten more make 10 and 15.
    Start(true, 0);
    EXPECT_EQ(page->curPaintPotState, UGUI_NormalRun::PaintPotState::NoUse);
    ShowBadge(pots);
    Tap(At("propVideo/root/board"));
    EXPECT_FALSE(BadgeShown());
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_EQ(SDKManager::m_Instance()->awardVideoComeFrom, 8);
    EXPECT_FALSE(Global::m_Instance()->resumeNeedPlayBigAd);

    ASSERT_TRUE(Until([&] { return !page->isWaitPropVideo; }, 6.0f)) << "the phone reports the video watched";
    EXPECT_EQ(pots ? player().PaintPotNum() : player().PaintBoomNum(), pots ? 10 : 15);
    EXPECT_NE(PlayerFile().find(pots ? "\"PaintPotNum\": 10" : "\"PaintBoomNum\": 15"), std::string::npos)
        << "saved before the flight lands";
    if (pots) {
        EXPECT_EQ(page->curPaintPotState, UGUI_NormalRun::PaintPotState::Time) << "the pot is usable again";
    }
    // The stock is already raised and saved, but the counter keeps the old text until the flight
    // has landed.
    EXPECT_EQ(Counter(pots), pots ? "+" : "5") << "the counter waits for the flight";

    UIMono_GetProp* fly = page->mPropVideoGetMono.get();
    ASSERT_TRUE(fly);
    EXPECT_TRUE(fly->mRoot->activeSelf());
    EXPECT_EQ(fly->mPaintPot->gameObject()->activeSelf(), pots);
    Seconds(1.0f);
    EXPECT_FALSE(fly->mRoot->activeSelf()) << "landed";
    // The text changes during the pop that follows the landing; the longer wait below lets the
    // counter settle at its scale of 0.6.
    Seconds(0.16f);
    EXPECT_EQ(Counter(pots), pots ? "10" : "15") << "the counter pops with the new count";
    Seconds(0.5f);
    EXPECT_FALSE(fly->IsPlaying());
    EXPECT_NEAR(At(pots ? "board/tool/sv/grid/paintpot/icon/num" : "board/tool/sv/grid/boom/icon/num")
                    ->transform()
                    ->localScale()
                    .x,
                0.6f, 1e-4f);
    Seconds(4.0f, 0.1f);
    EXPECT_FALSE(page->CheckIsLock());
    // Unlike a badge that ran out, a watched one queues no further check.
    EXPECT_EQ(Pending(), 0u) << "after a watched offer no other comes in this game";
}

INSTANTIATE_TEST_SUITE_P(PotsAndBooms, PropRewardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pots" : "Booms"; });

// The player may leave once the badge's lock is over; a video reported watched after that still grants,
// but the flight belongs to the game that was left.
TEST_F(PropVideoTest, AVideoWatchedAfterLeavingGrantsWithoutAFlight) {
    // The video takes 8 s so that it outlasts the page's lock: at 4.5 s the lock is over and the
    // result still due, which leaves room to leave the game in between.
    Rewarded("finished", 8.0);
    Start(true, 0);
    ShowBadge(true);
    Tap(At("propVideo/root/board"));
    Seconds(4.5f, 0.1f);
    ASSERT_FALSE(page->CheckIsLock());
    ASSERT_TRUE(page->isWaitPropVideo);
    Leave();
    ASSERT_FALSE(board().isGaming);
    ASSERT_TRUE(Until([&] { return !page->isWaitPropVideo; }, 6.0f));
    EXPECT_EQ(player().PaintPotNum(), 10);
    EXPECT_NE(PlayerFile().find("\"PaintPotNum\": 10"), std::string::npos);
    UIMono_GetProp* fly = page->mPropVideoGetMono.get();
    ASSERT_TRUE(fly);
    EXPECT_FALSE(fly->IsPlaying());
    EXPECT_FALSE(fly->mRoot->activeSelf());

    // The next game must show the new count from its entry on, with no flight kept over from the
    // game before.
    Open(1901);
    Frames(5);
    EXPECT_FALSE(fly->mRoot->activeSelf()) << "no flight in the next game";
    EXPECT_EQ(Counter(true), "10");
    EXPECT_EQ(page->curPaintPotState, UGUI_NormalRun::PaintPotState::Time);
}

// Developer keys: K is a watched video (one grant, the flight only shows it); R and T fly and grant the
// current offer when they land.
TEST_F(PropVideoTest, DeveloperKeysGrantOncePerFlight) {
    Start(true, 5);
    // The key stays down for one frame, so the page sees it before it is released.
    auto press = [](eng::KeyCode key) {
        eng::Input::keyDown(key);
        Frames(1);
        eng::Input::keyUp(key);
    };
    page->isPropVideoGetPaintPot = false;
    press(eng::KeyCode::K);
    EXPECT_EQ(player().PaintBoomNum(), 15);
    // Longer than the flight. A second grant at the landing would make it 25.
    Seconds(1.5f);
    EXPECT_EQ(player().PaintBoomNum(), 15) << "no second grant when the flight lands";
    EXPECT_EQ(Counter(false), "15");

    page->isPropVideoGetPaintPot = true;
    press(eng::KeyCode::T);
    // T starts the flight without granting, so the stock is still 5 here and becomes 15 at the
    // landing.
    EXPECT_EQ(player().PaintPotNum(), 5);
    Seconds(1.5f);
    EXPECT_EQ(player().PaintPotNum(), 15) << "the grant follows the page's offer";
    EXPECT_EQ(player().PaintBoomNum(), 15);
    EXPECT_EQ(Counter(true), "15");
}

TEST_F(PropVideoTest, TheFlightGoesFromTheBadgeToTheToolButton) {
    Start();
    ShowBadge(true);
    UIMono_GetProp* fly = page->mPropVideoGetMono.get();
    ASSERT_TRUE(fly);
    // Both ends are read before the flight starts, as the expected start and landing points.
    const eng::Vec3 from = At("propVideo/root/board")->transform()->position();
    const eng::Vec3 to = At("board/tool/sv/grid/paintpot/icon")->transform()->position();
    fly->StartAnimation(true);
    EXPECT_NEAR(fly->mRoot->transform()->position().x, from.x, 0.01f);
    EXPECT_NEAR(fly->mRoot->transform()->position().y, from.y, 0.01f);
    Seconds(0.3f);
    EXPECT_NEAR(fly->mRoot->transform()->localScale().x, 2.5f, 0.1f) << "grown at the badge";
    // 0.65 s into the flight; the next wait brings it to 1.05 s, past the landing.
    Seconds(0.35f);
    EXPECT_TRUE(fly->mRoot->activeSelf()) << "on its way";
    Seconds(0.4f);
    EXPECT_FALSE(fly->mRoot->activeSelf());
    // The hidden object keeps its last position and scale, so the landing can still be measured.
    const eng::Vec3 at = fly->mRoot->transform()->position();
    EXPECT_NEAR(at.x, to.x, 0.5f);
    EXPECT_NEAR(at.y, to.y, 0.5f);
    EXPECT_NEAR(fly->mRoot->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(PropVideoTest, APressWithoutAReadyVideoDoesNothing) {
    Start(false);
    // Called directly because neither a queued check nor ShowBadge gets as far as a badge without
    // a ready video.
    page->PropVideoPlay();
    ASSERT_TRUE(Until([&] { return page->mPropVideoState == State::eUpdate; }, 2.0f));
    Tap(At("propVideo/root/board"));
    EXPECT_TRUE(BadgeShown());
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_FALSE(page->isWaitPropVideo);
}

}  // namespace
}  // namespace ingame_test
