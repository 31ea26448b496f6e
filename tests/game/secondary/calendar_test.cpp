// The calendar in the booted game: the looks of its days, the claim and what it grants, the claim animation,
// the page across midnight, the automatic opening and the home's hold while the calendar stands over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/UGUI_Daily.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"
#include "ingame_fixture.h"
#include "support/log_capture.h"

namespace {

using ingame_test::InGameTest;
using Look = UGUI_Daily::unitItem::Look;
using P = DailyLogin::DailyLoginParas;

// Alpha is left out, so two colours that agree in red, green and blue match whatever their
// transparency. The tolerance of 0.01 is about two and a half steps of an 8-bit channel.
bool Near(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

// Records the name of each clip the shared mixer reports, so that a test can ask at a given moment
// whether a sound has started. The page helpers look their page up again at each call, so they
// need BootGame to have run first.
class CalendarTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        eng::AudioMixer::shared().setPlayListener([this](const eng::PlayRecord& r) { played_.push_back(r.clip); });
    }
    void TearDown() override {
        // The listener captures this fixture while the mixer is shared beyond it. It is cleared
        // before the base tear-down, so that a sound started from there on cannot write into
        // played_.
        eng::AudioMixer::shared().setPlayListener(nullptr);
        InGameTest::TearDown();
    }

    static std::shared_ptr<UGUI_Home> Home() { return pages().GetUI<UGUI_Home>("UGUI_Home"); }
    static std::shared_ptr<UGUI_Daily> Calendar() { return pages().GetUI<UGUI_Daily>("UGUI_Daily"); }
    // Uses EXPECT because ASSERT macros need a function that returns void. A missing page or path
    // is reported with its name and comes back as null.
    static eng::GameObject* CalendarAt(const std::string& path) {
        auto page = Calendar();
        eng::Transform* t = page ? Extension::ExtFindChild(page->resource.get(), path) : nullptr;
        EXPECT_TRUE(t) << "no " << path << " on the calendar";
        return t ? t->gameObject() : nullptr;
    }
    static eng::GameObject* HomeAt(const std::string& path) {
        eng::Transform* t = Extension::ExtFindChild(Home()->resource.get(), path);
        return t ? t->gameObject() : nullptr;
    }
    // Through the home's calendar button.
    void OpenByButton() {
        Tap(HomeAt("topboard/calendar/click"));
        Settle();
        // A failed ASSERT in here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(Calendar());
        ASSERT_TRUE(pages().CheckIsActive("UGUI_Daily"));
    }
    static std::string ClaimLabel() {
        auto* t = CalendarAt("board/claim/des")->GetComponent<eng::Text>();
        return t ? t->text() : "";
    }
    static std::string Text(int id) { return LocalizationManager::m_Instance()->GetText(id); }
    static std::string DayTitle(int day) { return LocalizationManager::m_Instance()->GetTextByFormat(1012, {day}); }
    // Goes from the day to the picture id and hands out the store's own record, not a copy, so a
    // test that sets isBuy or the pot reward changes what the game itself reads. The day must have
    // an entry, since at() throws without one.
    static PNGPacket& Daily(int day) { return *store().GetPNGPacket(store().DailyIndexToId.at(day)); }
    // Searches everything played since SetUp, so a clip that has played once stays played. A check
    // that a clip has not played therefore has to come before the moment it is due.
    bool Played(const std::string& clip) const {
        for (const auto& c : played_)
            if (c == clip) return true;
        return false;
    }
    static bool RedDot() { return HomeAt("topboard/calendar/redPoint")->activeSelf(); }
    static void Back() {
        // Press and release each get a frame of their own, so that the game sees the key go down
        // before it sees it come up.
        eng::Input::keyDown(eng::KeyCode::Escape);
        Frames(1);
        eng::Input::keyUp(eng::KeyCode::Escape);
        Frames(1);
    }
    // Checks one item's look as the table of looks gives it.
    static void ExpectLook(const UGUI_Daily::unitItem& item, Look look, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(item.look, look);
        const bool claimed = look == Look::Claimed;
        // A look at rest has the group either fully shown or fully hidden; values in between
        // belong to the running claim fade.
        EXPECT_FLOAT_EQ(item.mCanvasGroup->alpha, claimed ? 0.0f : 1.0f);
        EXPECT_EQ(item.mSkeleton_Ok->gameObject()->activeSelf(), claimed);
        // A day claimed in this run keeps its pot raised and transparent.
        const eng::SkeletonGraphic& pot = *item.mSpint_Paint;
        if (claimed) EXPECT_TRUE(!pot.gameObject()->activeSelf() || pot.color().a == 0.0f);
        else EXPECT_TRUE(pot.gameObject()->activeSelf());
        EXPECT_FALSE(item.mImage_Ok->activeSelf());
        EXPECT_TRUE(Near(item.mTitleBoard->color(), claimed ? P::PS_Title_HaveClaimedColor
                                                   : look == Look::Today ? P::PS_Title_TodayClaimedColor
                                                                         : P::PS_Title_DontHaveClaimedColor));
        // Only today's item swaps its title for a fixed text. A claimed day and a day still to
        // come both show the title made from their day number.
        EXPECT_EQ(item.mTitleDes->text(), look == Look::Today ? Text(1013) : DayTitle(item.mDay));
    }

    std::vector<std::string> played_;
};

TEST_F(CalendarTest, FirstLaunchShowsDayOneAsTodayAndTheLooksFollowClaimChanceAndDay) {
    BootGame();
    EXPECT_TRUE(RedDot());
    OpenByButton();
    auto page = Calendar();
    ASSERT_EQ(page->dailyUnitList.size(), 12u);
    EXPECT_EQ(ClaimLabel(), Text(1016));
    ExpectLook(*page->Item(1), Look::Today, "day 1");
    // The one open claim lights the current day only; the eleven days after it must all look the
    // same.
    for (int day = 2; day <= 12; ++day) ExpectLook(*page->Item(day), Look::NotYet, "day " + std::to_string(day));
    // Day icons by day number, pot skins by the pots granted.
    EXPECT_EQ(page->Item(7)->mIcon->sprite()->name(), "7");
    EXPECT_EQ(page->Item(1)->mSpint_Paint->initialSkinName, "pifu");
    EXPECT_EQ(page->Item(4)->mSpint_Paint->initialSkinName, "pifu2");

    // Each day's look on a fresh copy of the item template.
    struct Case {
        bool bought, chance;
        int day, current;
        Look look;
    };
    // A bought day is Claimed whatever the chance, as day 1 shows twice. An unbought day is Today
    // only with the chance open and its number equal to the current one: day 2 of 2 with the
    // chance is Today, without it NotYet. Day 3 is still ahead and day 1 was passed without being
    // bought, so both are NotYet although the chance is open.
    const Case cases[] = {
        {true, true, 1, 2, Look::Claimed},  {true, false, 1, 2, Look::Claimed}, {false, true, 2, 2, Look::Today},
        {false, false, 2, 2, Look::NotYet}, {false, true, 3, 2, Look::NotYet},  {false, true, 1, 2, Look::NotYet},
        {false, true, 4, 4, Look::Today},
    };
    for (const Case& c : cases) {
        // The player and the record are set before the item is built, because the look is checked
        // straight after the constructor with no refresh in between.
        player().DailyChance(c.chance);
        player().CurDailyIndex(c.current);
        Daily(c.day).isBuy = c.bought;
        eng::GameObject* copy = eng::GameObject::Instantiate(page->unitItemPrefab.get(), page->mItemGrid.get(), false);
        copy->SetActive(true);
        UGUI_Daily::unitItem item(copy, &Daily(c.day), c.day);
        ExpectLook(item, c.look,
                   "bought " + std::to_string(c.bought) + " chance " + std::to_string(c.chance) + " day " +
                       std::to_string(c.day) + " current " + std::to_string(c.current));
        // Undone so that each case starts with no day bought; otherwise day 1 would stay bought
        // after the first two cases.
        Daily(c.day).isBuy = false;
    }
}

// The grant happens at the tap and not at the end of the animation: index, chance, picture, pots,
// red dot and label are all checked while the calendar is still locked for the claim.
TEST_F(CalendarTest, ClaimingDayOneUnlocksItsPictureAddsItsPotsAndSaves) {
    BootGame();
    // Taken before the tap, so that the grant can be checked as a gain of 10 whatever number of
    // pots the player starts with.
    const int pots = player().PaintPotNum();
    OpenByButton();
    Tap(CalendarAt("board/claim"));
    EXPECT_EQ(player().CurDailyIndex(), 2);
    EXPECT_FALSE(player().DailyChance());
    EXPECT_TRUE(Daily(1).isBuy);
    EXPECT_EQ(player().PaintPotNum(), pots + Daily(1).dailyRewardPaintPot);
    EXPECT_EQ(Daily(1).dailyRewardPaintPot, 10);
    EXPECT_FALSE(RedDot());
    EXPECT_EQ(ClaimLabel(), Text(1063));
    EXPECT_TRUE(Calendar()->CheckIsLock());

    // The back key and a second tap do nothing while the claim plays.
    Back();
    Tap(CalendarAt("board/claim"));
    // A second claim would have moved the index on to 3.
    EXPECT_EQ(player().CurDailyIndex(), 2);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Daily"));

    // The save has to be on disk before the file is read, or the text below could come from before
    // the claim.
    FinishPendingSaves();
    const std::string saved =
        eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("");
    EXPECT_NE(saved.find("100001|"), std::string::npos);
    EXPECT_NE(saved.find("\"CurDailyIndex\": 2"), std::string::npos) << saved.substr(0, 400);

    // The page closes by itself and the home unlocks the picture; reopened, day 1 stays claimed and the
    // claim button only closes.
    ASSERT_TRUE(Until([] { return !pages().CheckIsActive("UGUI_Daily"); }, 5.0f));
    // Waited for only after the page has closed. The home's unlock starts at that point, so an
    // earlier look would find it not running simply because it had not begun.
    ASSERT_TRUE(Until([] { return !Home()->IsDailyUnlockRunning(); }, 5.0f));
    EXPECT_FALSE(Home()->CheckIsLock());
    OpenByButton();
    ExpectLook(*Calendar()->Item(1), Look::Claimed, "day 1 reopened");
    // Day 2 is now the current day, but the chance is spent, so it does not get today's look.
    ExpectLook(*Calendar()->Item(2), Look::NotYet, "day 2 reopened");
    EXPECT_EQ(ClaimLabel(), Text(1063));
    Tap(CalendarAt("board/claim"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Daily"));
    // The index stays at 2, which shows that the tap closed the page without claiming day 2.
    EXPECT_EQ(player().CurDailyIndex(), 2);
    EXPECT_FALSE(Home()->CheckIsLock());
}

// Walks the claim's timeline: fade for about a second, tick, tick sound, idle tick, pot rise, then
// a pause before the page closes. Changing the length of one phase shifts all the moments checked
// after it.
TEST_F(CalendarTest, TheClaimAnimationFadesTicksRaisesThePotThenHandsOverToTheHome) {
    BootGame();
    OpenByButton();
    auto page = Calendar();
    UGUI_Daily::unitItem& day = *page->Item(1);
    Tap(CalendarAt("board/claim"));
    ASSERT_TRUE(page->isBeginAnimation);
    EXPECT_TRUE(Played("audio_fade"));
    // The tap's up frame already ran one frame of the fade.
    float t = ingame_test::kFrame;
    // Runs whole frames until the given time since the tap. It only moves forward, so the moments
    // must be asked for in rising order. The small margin keeps the rounding error of the summed
    // frame times from adding an extra frame.
    auto at = [&](float when) {
        while (t + 1e-4f < when) {
            Frames(1);
            t += ingame_test::kFrame;
        }
    };
    at(0.5f);
    // Halfway through the one-second fade the alpha has dropped from 1 to about a half, and the
    // tick must wait until it reaches zero.
    EXPECT_NEAR(day.mCanvasGroup->alpha, 0.5f, 0.04f);
    EXPECT_FALSE(day.mSkeleton_Ok->gameObject()->activeSelf());
    at(1.05f);
    EXPECT_FLOAT_EQ(day.mCanvasGroup->alpha, 0.0f);
    EXPECT_TRUE(Near(day.mTitleBoard->color(), P::PS_Title_HaveClaimedColor));
    ASSERT_TRUE(day.mSkeleton_Ok->gameObject()->activeSelf());
    EXPECT_EQ(day.mSkeleton_Ok->AnimationState()->GetCurrent(0)->animationName(), "animation");
    // The tick's sound trails its animation: the animation is already running at 1.05 s, the sound
    // comes between here and 1.3 s.
    EXPECT_FALSE(Played("audio_gou"));
    at(1.3f);
    EXPECT_TRUE(Played("audio_gou"));
    at(1.95f);
    // By now the tick has gone over to its idle loop, and the pot has not started to rise.
    EXPECT_EQ(day.mSkeleton_Ok->AnimationState()->GetCurrent(0)->animationName(), "idle2");
    EXPECT_FALSE(Played("audio_unlockpaint"));
    at(2.27f);
    EXPECT_TRUE(Played("audio_unlockpaint"));
    // Each phase that ends starts the next in the same frame, so the rise runs a frame or two early.
    EXPECT_NEAR(day.mSpint_Paint->gameObject()->transform()->localPosition().y, 78.0f, 4.0f);
    // Height and transparency do not keep step: the pot has covered about 78 of its 100 units
    // while its alpha has fallen only to about 0.46.
    EXPECT_NEAR(day.mSpint_Paint->color().a, 0.46f, 0.08f);
    at(2.55f);
    // The animation flag drops as soon as the pot has gone, while the page is still open.
    EXPECT_FALSE(page->isBeginAnimation);
    EXPECT_NEAR(day.mSpint_Paint->gameObject()->transform()->localPosition().y, 100.0f, 0.01f);
    EXPECT_NEAR(day.mSpint_Paint->color().a, 0.0f, 0.01f);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Daily"));
    // Half a second later the page closes; once hidden, the home takes over with input off.
    at(3.1f);
    ASSERT_TRUE(Until([] { return !pages().CheckIsActive("UGUI_Daily"); }, 1.0f));
    EXPECT_TRUE(Home()->IsDailyUnlockRunning());
    // The unlock shuts input off twice over, through the event system and through the home's own
    // lock.
    EXPECT_FALSE(Global::m_Instance()->eventSystem->enabled());
    EXPECT_TRUE(Home()->CheckIsLock());
}

TEST_F(CalendarTest, ADayWithoutPotsSkipsThePotRise) {
    BootGame();
    // Set before the calendar opens, so that both the page and the claim see a reward of zero.
    Daily(1).dailyRewardPaintPot = 0;
    const int pots = player().PaintPotNum();
    OpenByButton();
    auto page = Calendar();
    Tap(CalendarAt("board/claim"));
    EXPECT_EQ(player().PaintPotNum(), pots);
    // This moment lies after the tick but before the end of a claim with pots, whose rise is still
    // under way at 2.27 s. A cleared flag here means that the rise was left out, not that it had
    // finished.
    Seconds(2.05f);
    EXPECT_FALSE(page->isBeginAnimation);
    EXPECT_FALSE(Played("audio_unlockpaint"));
}

TEST_F(CalendarTest, TheRollOverGivesTheNextDayTodaysLookWhileTheClaimButtonKeepsItsOpening) {
    BootGame();
    // Builds the state after a claim of day 1 without playing it: its picture bought, day 2
    // current and the chance used up.
    player().BuyPic(100001);
    player().CurDailyIndex(2);
    player().DailyChance(false);
    OpenByButton();
    EXPECT_EQ(ClaimLabel(), Text(1063));
    ExpectLook(*Calendar()->Item(2), Look::NotYet, "before midnight");

    // The new day arrives while the calendar is open. The item and the home's red dot change at
    // once, but the button keeps what it was given at the opening.
    player().OnNewDay();
    ExpectLook(*Calendar()->Item(2), Look::Today, "after midnight");
    EXPECT_TRUE(RedDot());
    EXPECT_EQ(ClaimLabel(), Text(1063));
    Tap(CalendarAt("board/claim"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Daily"));
    EXPECT_EQ(player().CurDailyIndex(), 2) << "the button only closed the page";

    OpenByButton();
    // A new opening reads the chance again, so the button now offers the claim.
    EXPECT_EQ(ClaimLabel(), Text(1016));
}

TEST_F(CalendarTest, AfterTwelveClaimsEveryDayIsClaimedAndTheButtonOnlyCloses) {
    BootGame();
    // The daily pictures have the ids 100001 to 100012, one for each day.
    for (int day = 1; day <= 12; ++day) player().BuyPic(100000 + day);
    // The index 13 is one past the last day. Even with the chance open there is nothing left to
    // claim, so the red dot must stay off.
    player().CurDailyIndex(13);
    player().DailyChance(true);
    Home()->RefreshCalendarRedPoint();
    EXPECT_FALSE(RedDot());
    OpenByButton();
    for (int day = 1; day <= 12; ++day) ExpectLook(*Calendar()->Item(day), Look::Claimed, "day " + std::to_string(day));
    EXPECT_EQ(ClaimLabel(), Text(1063));
    Tap(CalendarAt("board/claim"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Daily"));
    EXPECT_EQ(player().CurDailyIndex(), 13);
    EXPECT_FALSE(Home()->CheckIsLock());
}

TEST_F(CalendarTest, AMissingDailyRecordIsLoggedAndShownAsNotYet) {
    BootGame();
    // Removed before the page opens, because the items are built at the opening. The log capture
    // also has to stand by then to catch the message.
    store().DailyIndexToId.erase(3);
    testing_support::LogCapture log;
    OpenByButton();
    EXPECT_TRUE(log.contains("calendar day 3 has no daily picture"));
    UGUI_Daily::unitItem& day = *Calendar()->Item(3);
    // The item is made even without a record, so code that reads mAimPacket has to allow for null.
    EXPECT_EQ(day.mAimPacket, nullptr);
    EXPECT_EQ(day.look, Look::NotYet);
    EXPECT_FALSE(day.mGrayImage->enabled());
}

TEST_F(CalendarTest, TheCalendarOpensByItselfOnceARunAfterAGameWhenAClaimIsOpen) {
    BootGame();
    struct Case {
        int games;
        bool claimOpen, shown, rateDue, ownRating;
        bool opens, shownAfter;
    };
    const Case cases[] = {
        {0, true, false, false, true, false, false},  // no game left yet: not even tried
        {1, true, false, false, true, true, true},
        {1, false, false, false, true, false, true},  // no claim: tried, so not again this run
        {1, true, true, false, true, false, true},    // already tried this run
        {1, true, false, true, true, true, true},     // the own rating dialog may stand beside it
        {1, true, false, true, false, false, false},  // the platform prompt is due: no calendar
    };
    // The cases share one boot, so each sets all the state that the decision reads before it asks.
    for (const Case& c : cases) {
        SCOPED_TRACE("games " + std::to_string(c.games) + " claim " + std::to_string(c.claimOpen) + " shown " +
                     std::to_string(c.shown) + " rate due " + std::to_string(c.rateDue) + " own " +
                     std::to_string(c.ownRating));
        player().gameCount = c.games;
        player().DailyChance(c.claimOpen);
        player().isShowCalendar = c.shown;
        // The value 0 selects the game's own rating dialog; 1 stands here for the platform's
        // prompt.
        player().RateId = c.ownRating ? 0 : 1;
        UGUI_Request::isShowRate = c.rateDue;
        // Calls the end of the home's entry directly, which stands in for coming back from a
        // picture.
        Home()->EnterFinishCb();
        Settle();
        EXPECT_EQ(pages().CheckIsActive("UGUI_Daily"), c.opens);
        EXPECT_EQ(player().isShowCalendar, c.shownAfter);
        // An open calendar holds the home; where none opened, no hold may be left behind.
        EXPECT_EQ(Home()->CheckIsLock(), c.opens);
        // Closed again so that the next case starts with a free home and no calendar on it.
        if (c.opens) {
            Tap(CalendarAt("board/close"));
            Settle();
            EXPECT_FALSE(Home()->CheckIsLock());
        }
    }
    // This is a static member that outlives the booted game, so a value left set would reach the
    // tests after this one.
    UGUI_Request::isShowRate = false;
}

TEST_F(CalendarTest, WithTheRatingDialogAlsoHoldingTheHomeItUnlocksOnlyWhenBothLetGo) {
    BootGame();
    auto home = Home();
    home->HoldLock();  // the rating dialog's hold
    home->OpenCalendar();
    Settle();
    Tap(CalendarAt("board/close"));
    Settle();
    // Two holds were taken and closing the calendar gave back one, so the home stays locked.
    EXPECT_TRUE(home->CheckIsLock()) << "the rating dialog still stands";

    // A claim hands the calendar's hold to the unlock, whose end gives input back but not the home.
    home->OpenCalendar();
    Settle();
    Tap(CalendarAt("board/claim"));
    ASSERT_TRUE(Until([] { return !pages().CheckIsActive("UGUI_Daily"); }, 5.0f));
    ASSERT_TRUE(Until([&] { return !home->IsDailyUnlockRunning(); }, 5.0f));
    // Input and the home's lock are separate switches: the end of the unlock turns the event
    // system on again but releases only the hold it took over.
    EXPECT_TRUE(Global::m_Instance()->eventSystem->enabled());
    EXPECT_TRUE(home->CheckIsLock());
    // Gives back the hold taken at the top of the test, the last one left.
    home->ReleaseLock();
    EXPECT_FALSE(home->CheckIsLock());
}

}  // namespace
