/*
 * Checks the offer of paint pots or bombs in return for a watched video. OpenOffer empties one
 * tool, opens a picture and taps the tool's button; the tests then tap the video or close button
 * and let the simulated phone answer in time, late or not at all. What counts is the number of
 * tools, the saved file, the chosen tool and whether the paused game resumes. Phone settings made
 * with Rewarded come before BootGame, and the game must be booted before OpenOffer is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "game/colouring/UGUI_PaintBoom.h"
#include "game/colouring/UGUI_PaintPot.h"
#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"
#include "ingame_fixture.h"

namespace ingame_test {
namespace {

// Two regions of eight cells. GridTexture turns the rows over, so green fills y = 0 and 1 and red
// y = 2 and 3.
const Grid kTwo = {"rrrr", "rrrr", "gggg", "gggg"};

// Keeps the in-game page in `run`, so a test can look at it while the offer lies on top.
class OfferTest : public InGameTest {
protected:
    // Opens a picture with no tool of the kind left and presses that tool's button.
    std::shared_ptr<ToolOfferPage> OpenOffer(bool pot) {
        // The count is emptied before the page opens, so the page comes up with none left. A test
        // that empties it later calls ResetPaintPot or SetPaintBoom afterwards.
        if (pot)
            player().PaintPotNum(0);
        else
            player().PaintBoomNum(0);
        AddPicture(1901, kTwo);
        run = Open(1901);
        EXPECT_TRUE(run);
        Tap(At(pot ? "board/tool/sv/grid/paintpot" : "board/tool/sv/grid/boom"));
        Settle();
        const char* name = pot ? "UGUI_PaintPot" : "UGUI_PaintBoom";
        // Both offers are handled through their common base, so one helper serves the pot and the
        // boom.
        auto offer = pages().GetUI<ToolOfferPage>(name);
        EXPECT_TRUE(offer && pages().CheckIsActive(name));
        return offer;
    }
    // Searches under the offer's own root, whereas At searches the in-game page.
    eng::GameObject* OfferAt(const std::shared_ptr<ToolOfferPage>& offer, const std::string& path) const {
        eng::Transform* t = Extension::ExtFindChild(offer->resource.get(), path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    // A video becomes ready only after the profile's readyDelay, so tests wait on this before
    // tapping the video button; a tap made sooner leads to the ad-wait page.
    static bool VideoReady() { return LineAdsManager::m_Instance()->CheckReward(""); }
    // The game under the offer is paused: the in-game page locked, the board taking no taps.
    bool Paused() const { return run->CheckIsLock() && !board().isClick; }

    // Has to be set before Paused is called. Paused needs both the lock and the closed board, so
    // it turns false as soon as one of them is lifted; the watched test therefore checks the two
    // separately after the reward.
    std::shared_ptr<UGUI_NormalRun> run;
};

// The parameter is true for the pot and false for the boom.
class WatchedTest : public OfferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchedTest, AWatchedVideoGrantsFiveSelectsTheToolAndResumes) {
    const bool pot = GetParam();
    BootGame();
    auto offer = OpenOffer(pot);
    ASSERT_TRUE(offer);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Firebase(pot ? "Video_Paint_Should" : "Video_Spray_Should"), 1);
    // The pot's label is read in both runs: "+" when the pots were emptied, "5" in the boom run,
    // where the fresh player's five pots are untouched.
    EXPECT_EQ(TextAt("board/tool/sv/grid/paintpot/icon/num/des"), pot ? "+" : "5");
    ASSERT_TRUE(Until(VideoReady));
    Tap(OfferAt(offer, "board/video"));
    EXPECT_TRUE(offer->CheckIsLock());
    EXPECT_EQ(SDKManager::m_Instance()->awardVideoComeFrom, pot ? 3 : 7);

    // The phone plays the video and reports it finished.
    ASSERT_TRUE(Until([&] { return !offer->isWaitVideo; }, 6.0f));
    // Checked before Settle, so the grant is shown not to depend on the offer having finished
    // closing.
    EXPECT_EQ(pot ? player().PaintPotNum() : player().PaintBoomNum(), 5) << "granted when the reward arrives";
    // The save may still be pending, so it is finished before the file is read. A missing file
    // reads as empty text and fails the search below.
    Global::m_Instance()->FinishPendingSaves();
    const std::string file = eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("");
    EXPECT_NE(file.find(pot ? "\"PaintPotNum\": 5" : "\"PaintBoomNum\": 5"), std::string::npos) << "and saved";
    Settle();
    EXPECT_FALSE(pages().CheckIsActive(pot ? "UGUI_PaintPot" : "UGUI_PaintBoom"));
    EXPECT_FALSE(run->CheckIsLock());
    EXPECT_TRUE(board().isClick);
    // CurChooseColor holds palette numbers and tools alike: -2 is the pot, -3 the boom and -1
    // nothing chosen.
    EXPECT_EQ(board().CurChooseColor, pot ? -2 : -3) << "the tool is chosen";
    EXPECT_EQ(TextAt(pot ? "board/tool/sv/grid/paintpot/icon/num/des" : "board/tool/sv/grid/boom/icon/num/des"), "5");
    EXPECT_EQ(Firebase("Video_Spray_Fill"), pot ? 0 : 1) << "only the boom page counts a watched video";
}

INSTANTIATE_TEST_SUITE_P(PotAndBoom, WatchedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PaintPot" : "PaintBoom"; });

// A video that ends without its reward, or never answers: the 4 s unlock grants only when 18 s of wall
// clock have passed since the request without any answer.
struct Unanswered {
    // Becomes part of the test's name, so it may hold only characters GoogleTest accepts there.
    const char* name;
    // Passed to Rewarded as the way the phone ends the video.
    const char* result;
    double duration;     // of the video on the phone
    double awaySeconds;  // wall clock that passes while the video plays (the game is paused meanwhile)
    // Pots owned at the end, starting from 0. Zero also means that the offer must still be open
    // and the game still paused.
    int granted;
};

// GoogleTest finds this by its argument type and prints the case by name, not as raw bytes.
void PrintTo(const Unanswered& c, std::ostream* os) { *os << c.name; }

class UnansweredTest : public OfferTest, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(UnansweredTest, TheOfferStaysOrTheSafetyRuleGrants) {
    const Unanswered c = GetParam();
    Rewarded(c.result, c.duration);
    BootGame();
    auto offer = OpenOffer(true);
    ASSERT_TRUE(Until(VideoReady));
    Tap(OfferAt(offer, "board/video"));
    // Moves the wall clock without running a frame. With 20 s the 18 s rule is met; with 2 s, even
    // the 4.5 s of frames below would bring it to just 6.5 s.
    eng::Clock::advance(c.awaySeconds);
    // Half a second past the 4 s unlock, yet well before the 8 s video of the late case ends.
    Seconds(4.5f, 0.1f);
    EXPECT_EQ(player().PaintPotNum(), c.granted);
    Settle();
    EXPECT_EQ(pages().CheckIsActive("UGUI_PaintPot"), c.granted == 0) << "a page without a reward stays open";
    EXPECT_FALSE(offer->CheckIsLock());
    EXPECT_EQ(Paused(), c.granted == 0);
    // Whatever arrives later is no second video.
    Seconds(6.0f, 0.1f);
    // In the late case 4.5 + 6 s of frames go past the 8 s video, so its answer arrives during
    // this wait. A second grant would show as 10.
    EXPECT_EQ(player().PaintPotNum(), c.granted);
}

INSTANTIATE_TEST_SUITE_P(Results, UnansweredTest,
                         ::testing::Values(Unanswered{"Interrupted", "interrupted", 1.0, 0.0, 0},
                                           Unanswered{"NoAnswerSoon", "none", 3.0, 2.0, 0},
                                           Unanswered{"NoAnswerAfterAWhileAway", "none", 3.0, 20.0, 5},
                                           Unanswered{"LateAnswerAfterTheSafetyGrant", "finished", 8.0, 20.0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 4 s unlock came before the answer and the player closed the offer: the video still counts once it
// is reported watched, but the game it paused has resumed, so nothing else is chosen, paused or resumed.
TEST_F(OfferTest, AnAnswerAfterTheOfferClosedGrantsOnly) {
    // Eight seconds leave room to pass the 4 s unlock and close the offer before the phone
    // answers.
    Rewarded("finished", 8.0);
    BootGame();
    auto offer = OpenOffer(true);
    ASSERT_TRUE(Until(VideoReady));
    Tap(OfferAt(offer, "board/video"));
    Seconds(4.5f, 0.1f);
    ASSERT_EQ(player().PaintPotNum(), 0) << "too soon for the safety rule";
    Tap(OfferAt(offer, "board/close/click"));
    Settle();
    ASSERT_FALSE(pages().CheckIsActive("UGUI_PaintPot"));
    ASSERT_FALSE(Paused());
    // A chosen colour and a locked page are what a late reward could wrongly change; both are
    // checked after the answer.
    run->ClickPaletteItem(1);
    run->Lock();  // a replay, say, holds the in-game page

    ASSERT_TRUE(Until([&] { return !offer->isWaitVideo; }, 6.0f));
    EXPECT_EQ(player().PaintPotNum(), 5);
    // Nothing of the offer is open any more, so this shows that the late grant reaches the file as
    // well.
    Global::m_Instance()->FinishPendingSaves();
    const std::string file = eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("");
    EXPECT_NE(file.find("\"PaintPotNum\": 5"), std::string::npos);
    EXPECT_EQ(TextAt("board/tool/sv/grid/paintpot/icon/num/des"), "5");
    EXPECT_EQ(run->curPaintPotState, UGUI_NormalRun::PaintPotState::Time);
    EXPECT_EQ(run->curUseColorId, 1) << "the colour stays chosen";
    Settle();
    EXPECT_TRUE(run->CheckIsLock()) << "the in-game page is not unlocked under its replay";
    EXPECT_FALSE(pages().CheckIsActive("UGUI_PaintPot"));
    run->UnLock();

    // The offer opens and closes as before.
    player().PaintPotNum(0);
    // Called because the count was changed on the player directly and not through the page.
    run->ResetPaintPot();
    Tap(At("board/tool/sv/grid/paintpot"));
    Settle();
    ASSERT_TRUE(pages().CheckIsActive("UGUI_PaintPot"));
    // The earlier video must not leave the reopened offer locked.
    EXPECT_FALSE(offer->CheckIsLock());
    Tap(OfferAt(offer, "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_PaintPot"));
    EXPECT_FALSE(Paused());
}

// The whole road of the pot offer: the last pot floods, the next tap opens the offer, the phone plays the
// video, and the granted pot floods the next region.
TEST_F(OfferTest, RunningOutOfPotsTheOfferRefillsThemAndTheFloodRuns) {
    BootGame();
    // One pot is enough for the first region and leaves none for the second.
    player().PaintPotNum(1);
    PNGPacket& p = AddPicture(1901, kTwo);
    run = Open(1901);
    // True when the four cells of one row are finished; a region is done when both its rows are.
    auto regionDone = [&](int row) {
        for (int x = 0; x < 4; ++x)
            if (!CellOf(p, x, row).CheckIsFinish()) return false;
        return true;
    };
    // Unlike Paint, this clicks without choosing a colour first, so the chosen pot stays in use.
    auto tapCell = [](int x, int y) {
        board().Click(board().BeginPos + eng::Vec3{0.01f * static_cast<float>(x), 0.01f * static_cast<float>(y), 0.0f});
    };
    Tap(At("board/tool/sv/grid/paintpot"));
    tapCell(0, 0);
    // Waits for isClick as well as the cells, since the next tap needs the board to take clicks
    // again.
    ASSERT_TRUE(Until([&] { return regionDone(0) && regionDone(1) && board().isClick; }, 3.0f))
        << "the last pot floods its region";
    EXPECT_EQ(player().PaintPotNum(), 0);
    EXPECT_TRUE(board().isPaintTips);

    // Cell (0, 3) lies in the other region. With no pot left the tap must open the offer and
    // colour nothing.
    tapCell(0, 3);
    Settle();
    auto offer = pages().GetUI<UGUI_PaintPot>("UGUI_PaintPot");
    ASSERT_TRUE(offer && pages().CheckIsActive("UGUI_PaintPot")) << "the tap opened the pot offer";
    EXPECT_FALSE(CellOf(p, 0, 3).CheckIsFinish());
    ASSERT_TRUE(Until(VideoReady));
    Tap(OfferAt(offer, "board/video"));
    // Waits for the offer to close by itself; 8 s covers the default 3 s video and the closing.
    ASSERT_TRUE(Until([&] { return !pages().CheckIsActive("UGUI_PaintPot"); }, 8.0f));
    Settle();
    EXPECT_EQ(player().PaintPotNum(), 5);
    EXPECT_EQ(board().CurChooseColor, -2) << "the pot is chosen";
    EXPECT_TRUE(board().isClick);

    // No tool is pressed again: the reward left the pot chosen, so this tap floods at once and
    // takes the count from 5 to 4.
    tapCell(0, 3);
    ASSERT_TRUE(Until([&] { return regionDone(2) && regionDone(3); }, 3.0f)) << "the granted pot floods";
    EXPECT_EQ(player().PaintPotNum(), 4);
    // Two floods of eight cells complete all sixteen.
    EXPECT_TRUE(p.isDrawOver);
}

TEST_F(OfferTest, WithNoVideoThePlayerIsToldAndTheOfferStaysUsable) {
    // With a ready delay of a million seconds no video becomes available during the test.
    Rewarded("finished", 3.0, 1e6);
    BootGame();
    auto offer = OpenOffer(true);
    ASSERT_FALSE(VideoReady());
    Tap(OfferAt(offer, "board/video"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_VideoLoading")) << "the ad-wait page waits 5 s for a video";
    // Outlasts the 5 s wait by half a second.
    Seconds(5.5f);
    Settle();
    EXPECT_TRUE(Toasted("No video is available right now. Please try again later."));
    EXPECT_FALSE(offer->CheckIsLock());
    EXPECT_TRUE(pages().CheckIsActive("UGUI_PaintPot"));
    EXPECT_EQ(player().PaintPotNum(), 0);
    Tap(OfferAt(offer, "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_PaintPot"));
    EXPECT_FALSE(Paused()) << "closing resumes the game";
}

TEST_F(OfferTest, TheBackKeyClosesWithoutRewardAndCountsTheMissedFill) {
    BootGame();
    auto offer = OpenOffer(true);
    ASSERT_TRUE(Until(VideoReady));
    eng::Input::keyDown(eng::KeyCode::Escape);
    // One frame runs with the key held, so the game can see the press before the release.
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Settle();
    EXPECT_EQ(Firebase("Video_Paint_Fill"), 1);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_PaintPot"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_NormalRun")) << "the back key closed only the offer";
    EXPECT_FALSE(Paused());
    EXPECT_EQ(player().PaintPotNum(), 0);
    // No tool is chosen, in contrast to the -2 a watched video leaves.
    EXPECT_EQ(board().CurChooseColor, -1);
}

TEST_F(OfferTest, TheOfferTextsNameTheReward) {
    BootGame();
    auto pot = OpenOffer(true);
    auto text = [&](const std::shared_ptr<ToolOfferPage>& page, const char* path) {
        return OfferAt(page, path)->GetComponent<eng::Text>()->text();
    };
    EXPECT_EQ(text(pot, "board/title"), "Paint Pot");
    EXPECT_EQ(text(pot, "board/title/content"), "Watch a short video to get it for free");
    EXPECT_EQ(text(pot, "board/video/des1"), "Watch Video");
    EXPECT_EQ(text(pot, "board/video/des2"), "Get 5");
    Tap(OfferAt(pot, "board/close/click"));
    Settle();
    Tap(At("board/tool/sv/grid/boom"));  // booms are owned: no offer
    // A null page shows that the boom offer was not even created.
    EXPECT_FALSE(pages().GetUI<UGUI_PaintBoom>("UGUI_PaintBoom"));
    player().PaintBoomNum(0);
    run->SetPaintBoom();
    // Moves the choice off the boom selected by the tap above, so the next tap is a new press of
    // the boom, now with none left.
    run->ClickPaletteItem(1);
    Tap(At("board/tool/sv/grid/boom"));
    Settle();
    auto boom = pages().GetUI<ToolOfferPage>("UGUI_PaintBoom");
    ASSERT_TRUE(boom);
    EXPECT_EQ(text(boom, "board/title"), "Paint Bomb");
}

}  // namespace
}  // namespace ingame_test
