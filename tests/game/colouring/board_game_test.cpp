/*
 * Checks the life of a game on the board: opening a picture, leaving it, refusing one that cannot
 * be played, handing progress to the saver and deciding on interstitials. The tests mostly call
 * the board directly and read its public state, running frames where running events matter.
 * Leaving has to undo what opening and playing set up, so several tests open a second picture to
 * show that nothing carried over. The interstitial rule is tested as a table, where each row sets
 * the plan, the cooldown and the readiness and then lists the result and its side effects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "board_fixture.h"
#include "engine/platform/native_device.h"
#include "game/colouring/BoardBigAd.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

namespace board_test {
namespace {

using eng::Vec3;

// Colour numbers follow the cells from the bottom row up, so in both grids 'b' is 1, 'w' is 2, 'r'
// is 3 and 'g' is 4. Cell (0, 0) is therefore a right target for colour 1.
const Grid kSmall = {"rg", "bw"};
const Grid kLarge = {"rrgg", "rrgg", "bbww", "bbww"};

// A fill or a replay still running: it counts its ticks and its release.
struct ProbeEvent : NormalEventBase {
    int runs = 0;
    int releases = 0;
    bool Run(float) override {
        ++runs;
        // Returning false reports the event as unfinished, so the container keeps it and runs it
        // again on the next tick.
        return false;
    }
    void Realease(bool) override { ++releases; }
};

// Looks at the object's own flag only, so a layer under an inactive parent would still count as
// shown.
bool Shown(const eng::Ref<eng::SpriteRenderer>& layer) {
    return layer && layer->gameObject()->activeSelf();
}

TEST_F(BoardTest, OpeningBindsThePictureToTheLayersAndTheCamera) {
    PNGPacket& p = Open(1201, kLarge);
    EXPECT_TRUE(board().isGaming);
    EXPECT_TRUE(board().isClick);
    EXPECT_EQ(board().CurPNGPacket.get(), &p);
    EXPECT_EQ(board().PixelWidth, 4);
    EXPECT_FLOAT_EQ(board().BoardLeft, -0.02f);
    EXPECT_FLOAT_EQ(board().BoardTop, 0.02f);
    EXPECT_NEAR(board().BeginPos.x, -0.015f, 1e-7f);
    for (const auto* layer : {&board().grayLayer, &board().maskLayer, &board().chooseLayer, &board().orderLayer})
        EXPECT_TRUE(Shown(*layer));
    EXPECT_EQ(board().grayLayer->sprite->texture(), p.gray);
    EXPECT_EQ(board().maskLayer->sprite->texture(), p.mask);
    EXPECT_EQ(board().orderLayer->sprite->rect(), eng::Rect(0, 0, 4, 4));
    // One byte more than the 4 x 4 = 16 cells.
    EXPECT_EQ(p.maskSaveBytes.size(), 17u);
    EXPECT_TRUE(control().controlMoveRoot->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 0.06f);  // a picture this small is seen whole at the closest view
    // Opening adds one task under this type; leaving has to remove it again, as the test of
    // leaving checks.
    EXPECT_EQ(TimeTaskManager::m_Instance()->TaskCount(15), 1u);
}

// The smallest board: its edges are half a cell from the origin, the first cell's centre is the
// origin itself, and a single right click completes the picture.
TEST_F(BoardTest, APictureOfOneCell) {
    Open(1201, {"r"});
    EXPECT_FLOAT_EQ(board().BoardLeft, -0.005f);
    EXPECT_FLOAT_EQ(board().BoardRight, 0.005f);
    EXPECT_EQ(board().BeginPos, (Vec3{0.0f, 0.0f, 0.0f}));
    board().SelectColor(1);
    board().Click({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(board().CurPNGPacket->isDrawOver);
}

TEST_F(BoardTest, TheHighlightTextureFollowsThePictureSize) {
    Open(1201, kLarge);
    // Holding the pointer across both games shows that the texture is resized in place, from 4 x 4
    // to 2 x 2, and not replaced.
    std::shared_ptr<eng::Texture2D> highlight = board().chooseTexture;
    board().StopNormalGame();
    Open(1202, kSmall);
    EXPECT_EQ(board().chooseTexture, highlight);
    EXPECT_EQ(highlight->width(), 2);
    EXPECT_EQ(highlight->GetPixel32(1, 1), eng::Color32::FromColor(board().initColor));
    // The second half covers an unchanged size. Colour 1 marks cell (0, 0), and the next 2 x 2
    // picture must still start with a cleared highlight although no resize takes place.
    board().SelectColor(1);
    board().StopNormalGame();
    Open(1203, kSmall);
    EXPECT_EQ(highlight->GetPixel32(0, 0), eng::Color32::FromColor(board().initColor));
}

TEST_F(BoardTest, LeavingClosesTheGameAndChoosesNothing) {
    PNGPacket& p = Open(1201, kLarge);
    board().SelectColor(2);
    board().StopNormalGame();
    EXPECT_FALSE(board().isGaming);
    EXPECT_FALSE(board().isChooseColor);
    EXPECT_EQ(board().CurChooseColor, -1);
    EXPECT_EQ(board().paintTool, nullptr);
    for (const auto* layer : {&board().grayLayer, &board().maskLayer, &board().chooseLayer, &board().orderLayer})
        EXPECT_FALSE(Shown(*layer));
    EXPECT_EQ(TimeTaskManager::m_Instance()->TaskCount(15), 0u);
    EXPECT_EQ(PlayerData::m_Instance()->gameCount, 1);
    EXPECT_TRUE(SDKManager::m_Instance()->isShowBigAd);       // the first exit allows interstitials
    EXPECT_EQ(board().chooseTexture->GetPixel32(2, 0).a, 0);  // the highlight of the chosen colour went
    // The reference stays valid because leaving ends the game without removing the packet from the
    // store.
    EXPECT_EQ(p.PNGID, 1201);
}

TEST_F(BoardTest, LeavingInTheMiddleOfAFillLeavesNothingBehind) {
    Open(1201, kLarge);
    auto fill = std::make_shared<ProbeEvent>();
    // The probe never finishes by itself, so only leaving can take it off the list. One release is
    // expected, neither none nor two.
    board().NEContainer.Add(fill);
    board().isClick = false;  // as while a boom fills
    Frame(3);
    EXPECT_EQ(fill->runs, 3);
    board().StopNormalGame();
    EXPECT_EQ(fill->releases, 1);
    EXPECT_EQ(board().NEContainer.Count(), 0u);
    EXPECT_TRUE(board().isClick);
    // Running frames in a second picture proves the old fill is detached: its counters must stand
    // still.
    Open(1202, kSmall);
    Frame(5);
    EXPECT_EQ(fill->runs, 3);
    EXPECT_EQ(fill->releases, 1);
    EXPECT_TRUE(board().isClick);

    // Whatever was left on the list before a game starts is dropped too.
    board().StopNormalGame();
    // Added while no game is open. Starting the next game must release it before the first frame,
    // hence no runs and one release.
    auto stray = std::make_shared<ProbeEvent>();
    board().NEContainer.Add(stray);
    Open(1203, kSmall);
    Frame(2);
    EXPECT_EQ(stray->runs, 0);
    EXPECT_EQ(stray->releases, 1);
}

// Covers two refusals: a record without files and an id without a record. In both cases the board
// must stay closed with no current packet.
TEST_F(BoardTest, APictureThatCannotBePlayedIsNotOpened) {
    store().SetConfig(1201, 1, 0, 0, 1, "http://example.invalid/1201.png", 0);  // no files
    board().StartNormalGame(1201, false);
    EXPECT_FALSE(board().isGaming);
    EXPECT_EQ(board().CurPNGPacket, nullptr);
    board().StartNormalGame(4242, false);  // no record at all
    EXPECT_FALSE(board().isGaming);
    // With no picture open a click has to return without touching one; reaching the next line is
    // the whole check.
    board().Click({0.0f, 0.0f, 0.0f});
    SUCCEED();
}

TEST_F(BoardTest, LeavingAfterAChangeHandsTheProgressToTheSaveThread) {
    PNGPacket& p = Open(1201, kLarge);
    // Nothing has been drawn yet, so the check must not raise a save.
    board()._AutoSaveDataCheck(0);
    EXPECT_FALSE(Global::m_Instance()->threadSaveFlag.IsRaised());
    board().SelectColor(1);
    // BeginPos is the centre of cell (0, 0), whose number is 1, so this is a right fill and counts
    // as a change to save.
    board().Click(board().BeginPos);
    board()._AutoSaveDataCheck(0);
    ASSERT_TRUE(Global::m_Instance()->threadSaveFlag.IsRaised());
    EXPECT_EQ(board().UsefulControlNum, 0);
    EXPECT_EQ(board().SavePNGPacket.get(), &p);
    // Takes the job out and runs it here on the test's own thread, so the files are already
    // written when the next lines look for them. The ASSERT above guarantees that there is a job
    // to run.
    Global::m_Instance()->threadSaveFlag.Take()();
    EXPECT_TRUE(std::filesystem::exists(p.GetFolderPath() / "maskData.txt"));
    EXPECT_TRUE(std::filesystem::exists(p.GetFolderPath() / "mask.png"));
    EXPECT_TRUE(std::filesystem::exists(p.GetFolderPath() / "drawOrder.txt"));
}

// The interstitial rule: each trigger is a row of parameters; the conditions are the ad plan, whether
// the 30 s cooldown has run out and whether an interstitial is ready.
struct AdCase {
    // Becomes part of the gtest name, so it must be unique and made of letters and digits.
    const char* name;
    const BoardBigAd::Rule* rule;
    int plan;
    bool cooldownOver;
    bool ready;
    BoardBigAd::Result result;
    const char* pendingKey;  // the interstitial event left, or null
    bool counted;            // the opportunity restarted the theoretical cooldown
};

// gtest finds this by argument lookup and prints the row's name in place of the raw bytes of the
// struct.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class InterstitialRule : public BoardTest, public ::testing::WithParamInterface<AdCase> {};

// Sets the three conditions, empties the call log, asks for one decision and then compares the
// result with its traces: the native call, the first-play mark, the pending lists and the
// theoretical cooldown.
TEST_P(InterstitialRule, Decides) {
    const AdCase& c = GetParam();
    Global* g = Global::m_Instance();
    LineAdsManager::m_Instance()->Init({});
    // The start-up plan 0 registers the units with the SDK; a remote-config plan may replace it later.
    LineAdsManager::m_Instance()->InitPlaceMent(0);
    LineAdsManager::m_Instance()->InitPlaceMent(c.plan);
    // Advancing the device by 5 seconds lets the requested interstitial load; rows that are not
    // ready skip this and keep it loading.
    if (c.ready) eng::NativeDevice::shared().update(5.0f);
    SDKManager::m_Instance()->isShowBigAd = true;
    g->BigAdFlag = c.cooldownOver;
    // Cleared after the setup so that the count below holds only the calls made by Decide.
    eng::NativeDevice::shared().clearCallLog();

    EXPECT_EQ(BoardBigAd::Decide(*c.rule), c.result);
    const bool shown = c.result == BoardBigAd::Result::Shown;
    EXPECT_EQ(eng::NativeDevice::shared().callCount("shIG"), shown ? 1u : 0u);
    EXPECT_EQ(g->isFirstPlayBigAdFlag, shown && c.rule->marksFirstPlay) << "only entering marks it";
    if (shown) {
        EXPECT_FALSE(g->CheckBigAdCouldPlay());  // 30 s until the next one
    }
    // Goes through every trigger's list, so an event left under the wrong key fails as well. A
    // null pendingKey expects all of them empty, and a list not created yet counts as 0.
    for (const std::string& key : Global::bigAdName) {
        NormalEventContainer* list = g->NE_Map_Container.Find(key);
        const size_t pending = list ? list->Count() : 0;
        EXPECT_EQ(pending, c.pendingKey && key == c.pendingKey ? 1u : 0u) << key;
    }
    EXPECT_EQ(g->CheckTheoryBigAd(), !c.counted);
}

using R = BoardBigAd::Result;
// Compare the rows in pairs. On entry plan 2 shows even during the cooldown, and an ad that is not
// ready is missed instead of left pending. During the cooldown entering does not count the
// opportunity, while going home does. Under plan 2 going home and finishing do nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Board, InterstitialRule,
    ::testing::Values(AdCase{"EnterCooldown", &BoardBigAd::SwitchIn, 0, false, true, R::None, nullptr, false},
                      AdCase{"EnterReady", &BoardBigAd::SwitchIn, 0, true, true, R::Shown, nullptr, true},
                      AdCase{"EnterNotReady", &BoardBigAd::SwitchIn, 0, true, false, R::Pending, "switchIn", true},
                      AdCase{"EnterPlan2Ready", &BoardBigAd::SwitchIn, 2, false, true, R::Shown, nullptr, true},
                      AdCase{"EnterPlan2NotReady", &BoardBigAd::SwitchIn, 2, true, false, R::Missed, nullptr, true},
                      AdCase{"HomeCooldown", &BoardBigAd::SwitchOut, 0, false, true, R::None, nullptr, true},
                      AdCase{"HomeReady", &BoardBigAd::SwitchOut, 1, true, true, R::Shown, nullptr, true},
                      AdCase{"HomeNotReady", &BoardBigAd::SwitchOut, 0, true, false, R::Pending, "switchOut", true},
                      AdCase{"HomePlan2", &BoardBigAd::SwitchOut, 2, true, true, R::None, nullptr, false},
                      AdCase{"FinishNotReady", &BoardBigAd::Finish, 0, true, false, R::Pending, "finish", true},
                      AdCase{"FinishPlan2", &BoardBigAd::Finish, 2, true, true, R::None, nullptr, false}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(BoardTest, EnteringAPictureAsksForTheEntryInterstitial) {
    LineAdsManager::m_Instance()->Init({});
    LineAdsManager::m_Instance()->InitPlaceMent(0);
    Global::m_Instance()->BigAdFlag = true;
    AddPicture(1201, kSmall);
    // Called directly because Open passes false. No frame has advanced the device, so the
    // interstitial is not ready and the request stays pending, as in the row EnterNotReady.
    board().StartNormalGame(1201, true);
    NormalEventContainer* pending = Global::m_Instance()->NE_Map_Container.Find("switchIn");
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->Count(), 1u);
    // Without the flag (a new import, a video reward) nothing is asked.
    board().StopNormalGame();
    AddPicture(1202, kSmall);
    // Empties the list left by the first part, so that a count of 0 below proves that nothing new
    // was asked. The key itself stays, which the unchecked lookup relies on.
    Global::m_Instance()->ClearSingleNormalMap("switchIn", false);
    board().StartNormalGame(1202, false);
    EXPECT_EQ(Global::m_Instance()->NE_Map_Container.Find("switchIn")->Count(), 0u);
}

}  // namespace
}  // namespace board_test
