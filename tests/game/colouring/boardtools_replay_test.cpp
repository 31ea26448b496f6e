/*
 * Plays the replay of a picture's draw order frame by frame and checks its timing, its order and
 * its clean-up. The event moves from hideUI through autoDraw and showShareUI to standBy; from
 * there a retry draws again and StartBack returns to the board. Tests walk these steps in that
 * order with FramesAt, which returns at once when the event is at another step, so a skipped step
 * shows up in the next check. The order layer's texels tell which cells have been replayed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boardtools_fixture.h"
#include "engine/platform/native_device.h"
#include "game/colouring/NormalEvent_AutoDraw.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"

namespace board_test {
namespace {

using Step = NormalEvent_AutoDraw::stepState;
// One colour and 400 cells: any painted texel has the same colour, and 4 s over 400 points gives a
// round 0.01 s each.
const Grid kTwenty(20, std::string(20, 'r'));

class ReplayTest : public BoardToolsTest {
protected:
    void SetUp() override {
        BoardToolsTest::SetUp();
        OpenWithPage(1501, kTwenty);
    }
    // Colours the first `cells` cells row by row with the tools' rule (the last one may finish the picture).
    static void Colour(int cells) {
        // Goes through the cells in index order, so entry i of the draw order is cell (i % 20, i /
        // 20).
        for (int i = 0; i < cells; ++i)
            board().PaintToolByPixel(i % 20, i / 20);
    }
    // Without an event the result is finish, so FramesAt can wait for a step whose end removes the
    // event, as backToDraw does.
    static Step CurStep() { return board().autoDrawEvent ? board().autoDrawEvent->step : Step::finish; }
    // Frames of 1/60 s while the replay stays at `step`.
    static int FramesAt(Step step) {
        // The frame that leaves the step is counted too. The cap keeps a stuck step from hanging
        // the run.
        int frames = 0;
        while (CurStep() == step && frames < 2000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    eng::Color32 OrderTexel(int x, int y) const { return board().orderTexture->GetPixel32(x, y); }
    bool OrderLayerShown() const { return board().orderLayer->gameObject()->activeSelf(); }
};

TEST_F(ReplayTest, AFinishedPictureReplaysItsDrawOrderInFourSeconds) {
    Colour(400);
    ASSERT_TRUE(packet->isDrawOver);
    Frame();  // the zoom-out ends at once: the whole picture is in view
    ASSERT_TRUE(board().autoDrawEvent);
    EXPECT_TRUE(board().isFinishAutoDraw);
    EXPECT_FALSE(board().isHaveShowFinishAd);
    EXPECT_TRUE(OrderLayerShown());
    EXPECT_FLOAT_EQ(board().autoDrawEvent->perPointCostTime, 0.01f);

    FramesAt(Step::hideUI);
    ASSERT_EQ(CurStep(), Step::autoDraw);
    Frame();
    // A frame brings 0.0167 s: one point of 0.01 s is drawn and 0.0067 s is kept. The next frame
    // makes that 0.0233 s, enough for two more points, hence 3.
    EXPECT_EQ(board().autoDrawEvent->curIndex, 1);
    Frame();
    EXPECT_EQ(board().autoDrawEvent->curIndex, 3) << "the remainder carries over";
    EXPECT_NE(OrderTexel(2, 0).a, OrderTexel(3, 0).a) << "in draw order";
    // The two frames already stepped are added back: 400 points of 0.01 s are 4 s, or 240 frames.
    EXPECT_EQ(FramesAt(Step::autoDraw) + 2, 240);
    EXPECT_EQ(OrderTexel(19, 19), eng::Color32::FromColor(packet->DudiRuzColorList.begin()->second.color));

    FramesAt(Step::showShareUI);
    EXPECT_EQ(CurStep(), Step::standBy);
    EXPECT_TRUE(board().isHaveShowFinishAd) << "the finish interstitial was considered";
    EXPECT_FALSE(page->CheckIsLock());

    // Again: the layer is cleared and the replay starts from the first entry.
    board().ClickRetry();
    // The check of index 0 depends on stopping at the very frame that enters autoDraw, before a
    // point is drawn.
    FramesAt(Step::retry);
    EXPECT_EQ(CurStep(), Step::autoDraw);
    EXPECT_EQ(board().autoDrawEvent->curIndex, 0);
    EXPECT_EQ(OrderTexel(19, 19).a, eng::Color32::FromColor(board().initColor).a);
    FramesAt(Step::autoDraw);
    FramesAt(Step::showShareUI);
    EXPECT_EQ(CurStep(), Step::standBy);

    // Leaving the share card removes the event and hides its layer, so later taps meet the plain
    // board.
    board().autoDrawEvent->StartBack();
    FramesAt(Step::backToDraw);
    EXPECT_FALSE(board().autoDrawEvent);
    EXPECT_FALSE(OrderLayerShown());
    EXPECT_EQ(board().NEContainer.Count(), 0u);
}

TEST_F(ReplayTest, TheReplayButtonPlaysTheProgressSoFar) {
    Colour(100);
    board().StartAutoDraw(false);
    EXPECT_FALSE(board().isFinishAutoDraw);
    FramesAt(Step::hideUI);
    // The time of a point comes from the whole picture and not from the entries: 100 points of
    // 0.01 s last 1 s.
    EXPECT_NEAR(FramesAt(Step::autoDraw), 60, 1) << "a quarter done lasts 1 s";
    FramesAt(Step::showShareUI);
    EXPECT_EQ(CurStep(), Step::standBy);
    EXPECT_TRUE(board().isHaveShowFinishAd) << "no finish interstitial for a replay of progress";
}

TEST_F(ReplayTest, CellsReappearExactlyInTheirDrawOrder) {
    // 100 cells coloured in a scattered order (a step of 37 through the first five rows).
    std::vector<int> order;
    // 37 and 100 have no common factor, so the 100 steps reach each index below 100 once: 0, 37,
    // 74, 11, 48 and so on.
    for (int k = 0; k < 100; ++k)
        order.push_back(k * 37 % 100);
    for (int i : order)
        board().PaintToolByPixel(i % 20, i / 20);
    ASSERT_EQ(packet->drawOrderList.size(), 100u);
    board().StartAutoDraw(false);
    FramesAt(Step::hideUI);
    // The alpha of the cleared layer marks a cell that has not been replayed yet.
    const std::uint8_t empty = eng::Color32::FromColor(board().initColor).a;
    int frames = 0;
    while (CurStep() == Step::autoDraw && frames < 200) {
        Frame();
        ++frames;
        const int painted = board().autoDrawEvent->curIndex;
        int wrong = 0;
        for (int k = 0; k < 100; ++k) {
            const bool shown = OrderTexel(order[k] % 20, order[k] / 20).a != empty;
            // Counts both kinds of error: a cell shown before its turn and a cell whose turn has
            // passed but which is still empty.
            wrong += shown != (k < painted) ? 1 : 0;
        }
        ASSERT_EQ(wrong, 0) << "after " << frames << " frames, " << painted << " painted";
    }
    EXPECT_NEAR(frames, 60, 1) << "a quarter done lasts 1 s";
    EXPECT_EQ(OrderTexel(0, 5).a, empty) << "uncoloured cells stay empty";
}

TEST_F(ReplayTest, LeavingDuringTheReplayEndsItAndTheNextPictureIsPlayable) {
    Colour(400);
    Frame();
    FramesAt(Step::hideUI);
    // Half a second into a drawing of 4 s, so the picture is left with the event in the middle of
    // its work.
    Frame(30);
    ASSERT_EQ(CurStep(), Step::autoDraw);
    board().StopNormalGame();
    EXPECT_FALSE(board().autoDrawEvent);
    EXPECT_EQ(board().NEContainer.Count(), 0u);

    OpenWithPage(1502, {"rg", "gr"});
    // Gives anything left over from the first replay a chance to run on in the new picture.
    Frame(10);
    EXPECT_EQ(board().NEContainer.Count(), 0u);
    EXPECT_EQ(OrderTexel(0, 0), eng::Color32::FromColor(board().initColor)) << "the order layer starts empty";
    EXPECT_FLOAT_EQ(board().maskMat->GetColor("_Color").a, 1.0f) << "the coloured layer is shown again";
    ASSERT_TRUE(control().controlMoveRoot);
    EXPECT_TRUE(control().controlMoveRoot->gameObject()->activeSelf()) << "the camera takes touches again";
    // The number is looked up because it depends on the order in which colours appear in the grid.
    board().SelectColor(NumberOf(*packet, 0, 0));
    TapCell(0, 0);
    EXPECT_EQ(packet->CompleteCount, 1);
}

TEST_F(ReplayTest, AnEmptyDrawOrderEndsTheDrawingAtOnce) {
    board().StartAutoDraw(false);
    ASSERT_TRUE(board().autoDrawEvent);
    // With no entries and no coloured cells, a plain division for the time per point could give
    // infinity or NaN.
    EXPECT_TRUE(std::isfinite(board().autoDrawEvent->perPointCostTime));
    FramesAt(Step::hideUI);
    EXPECT_EQ(FramesAt(Step::autoDraw), 1);

    // A damaged order (entries outside the picture, progress lost after the drawing) replays what it can.
    board().autoDrawEvent->StartBack();
    // The first replay has to be gone before the list is replaced and a new one started.
    FramesAt(Step::backToDraw);
    packet->drawOrderList = {-5, 0, 30000, 1};
    board().StartAutoDraw(false);
    EXPECT_TRUE(std::isfinite(board().autoDrawEvent->perPointCostTime));
    FramesAt(Step::hideUI);
    // At 0.01 s a point four entries would need three frames; with no cell coloured the step ends
    // after one.
    EXPECT_EQ(FramesAt(Step::autoDraw), 1);
}

TEST_F(ReplayTest, TheFinishInterstitialComesOnceAtTheShareCard) {
    // The ad has to be ready and allowed before the picture is finished, otherwise a count of zero
    // before the share card would prove nothing.
    LineAdsManager::m_Instance()->Init({});
    LineAdsManager::m_Instance()->InitPlaceMent(0);
    eng::NativeDevice::shared().update(5.0f);  // an interstitial is ready
    SDKManager::m_Instance()->isShowBigAd = true;
    Global* g = Global::m_Instance();
    g->BigAdFlag = true;
    eng::NativeDevice::shared().clearCallLog();

    Colour(400);
    Frame();
    FramesAt(Step::hideUI);
    FramesAt(Step::autoDraw);
    EXPECT_EQ(eng::NativeDevice::shared().callCount("shIG"), 0u) << "not before the share card";
    FramesAt(Step::showShareUI);
    EXPECT_EQ(eng::NativeDevice::shared().callCount("shIG"), 1u);
    EXPECT_FALSE(g->isFirstPlayBigAdFlag) << "only entering and resuming mark it";

    // Raised again so that this flag is not what holds back a second ad; the finish has already
    // had its one.
    g->BigAdFlag = true;
    board().ClickRetry();
    FramesAt(Step::retry);
    FramesAt(Step::autoDraw);
    FramesAt(Step::showShareUI);
    EXPECT_EQ(eng::NativeDevice::shared().callCount("shIG"), 1u) << "once per finish";
}

}  // namespace
}  // namespace board_test
