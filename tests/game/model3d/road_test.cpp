// The model game's whole road: open the smallest model, turn and zoom it, paint by tap, by hold, with the
// pot and the boom, finish it, watch the end animation, the replay and the share panel, go home, and find
// the progress again after a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "game_fixture.h"

using namespace model_game_test;

namespace {

class ModelRoad : public ModelGameTest {
protected:
    static int RightCubes() {
        int n = 0;
        for (auto& [k, c] : *models().cubeList) n += c->mIsFinish ? 1 : 0;
        return n;
    }
    static void TapCube(const DudiRuz3DUnit* c) {
        ASSERT_TRUE(c) << "no cube in sight";
        page_driver::TapScreen(ScreenOfCube(*c));
    }
    void Choose(int number) {
        Tap(At("board/sr/grid/" + std::to_string(number) + "/item"));
        ASSERT_EQ(models().curColorIndex, number);
    }
};

}  // namespace

TEST_F(ModelRoad, PlayTheSmallestModelToTheEndAndFindItAgainAfterARestart) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        BootGame();
        player().PaintPotNum(3);
        player().PaintBoomNum(3);
        auto page = Open(kSmallestModel);
        ASSERT_TRUE(page);
        // The open screen between the top bar and the bottom board.
        const eng::Vec2 middle{static_cast<float>(eng::Screen::width()) / 2, static_cast<float>(eng::Screen::height()) * 0.6f};

        // Turn: a drag sideways changes the yaw; a pinch brings the camera nearer.
        const float yaw = models().rotateY;
        Drag(middle, middle + eng::Vec2{60, 0});
        EXPECT_LT(models().rotateY, yaw);
        eng::Input::pinchBegin(middle, 40);
        Frames(2);
        for (int d = 50; d <= 140; d += 10) {
            eng::Input::pinchMove(middle, static_cast<float>(d));
            Frames(1);
        }
        eng::Input::pinchEnd();
        Frames(3);
        EXPECT_LT(models().cameraDis, 60.0f);
        EXPECT_EQ(models().type, ControlType::StandBy);

        // A tap paints one cube right.
        DudiRuz3DUnit* c = VisibleCube();
        ASSERT_TRUE(c);
        Choose(c->mRightColorIndex);
        TapCube(c);
        EXPECT_TRUE(c->mIsFinish);
        EXPECT_EQ(models().orderList.size(), 1u);

        // A hold switches to the brush, which paints where the finger rests and then where it passes.
        DudiRuz3DUnit* h = VisibleCube(c->mRightColorIndex);
        ASSERT_TRUE(h);
        eng::Input::touchDown(0, ScreenOfCube(*h));
        Seconds(0.35f);
        EXPECT_EQ(models().type, ControlType::Brush);
        EXPECT_TRUE(h->mIsFinish);
        eng::Input::touchUp(0, ScreenOfCube(*h));
        Frames(2);
        EXPECT_EQ(models().type, ControlType::StandBy);

        // The pot floods a number's connected cubes, the boom bursts around a cube.
        const int before = RightCubes();
        Tap(At("board/tool/sv/grid/paintpot"));
        EXPECT_EQ(models().curColorIndex, -2);
        TapCube(VisibleCube());
        EXPECT_TRUE(Until([] { return !models().isBeginPaintPot; }, 3.0f, 0.05f));
        const int afterPot = RightCubes();
        EXPECT_GT(afterPot, before);
        Tap(At("board/tool/sv/grid/boom"));
        EXPECT_EQ(models().curColorIndex, -3);
        TapCube(VisibleCube());
        EXPECT_TRUE(Until([] { return !models().isBeginBoom; }, 3.0f));
        EXPECT_GT(RightCubes(), afterPot);
        EXPECT_EQ(player().PaintPotNum(), 2);
        EXPECT_EQ(player().PaintBoomNum(), 2);

        // The rest, and the finish: end animation, replay, share panel.
        PaintAllRight();
        EXPECT_TRUE(models().GetModelPacket(kSmallestModel)->isDrawOver);
        EXPECT_TRUE(Until([] { return models().isPlayOrderAnimationFlag; }, 3.0f, 0.05f));
        EXPECT_TRUE(Until([] { return !models().IsPlayingSequence(); }, 6.0f, 0.1f));
        EXPECT_TRUE(page->IsShareShown());
        Tap(At("share/back"));
        EXPECT_TRUE(Until([] { return !models().isOnlyRotate; }, 2.0f));
        Tap(At("top/back/click"));
        Settle();
        Frames(3);
        Settle();
        EXPECT_FALSE(models().isGaming);
        EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
        Global::m_Instance()->FinishPendingSaves();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run failed (its output is above)";

    // The program starts again on the same data folder: the model is listed finished and opens complete.
    BootGame();
    ModelPacket* p = models().GetModelPacket(kSmallestModel);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isDrawOver);
    EXPECT_EQ(models().finishList, std::vector<int>{kSmallestModel});
    Open(kSmallestModel);
    EXPECT_EQ(RightCubes(), static_cast<int>(p->cubeList.size()));
    EXPECT_EQ(models().orderList.size(), p->cubeList.size());
    EXPECT_TRUE(At("order")->activeSelf()) << "the finish button shows";
}

// A long play: open, paint, leave, again and again.
TEST_F(ModelRoad, VisitingTheModelAgainLeavesNothingMoreBehind) {
    BootGame();
    const auto visit = [&] {
        ASSERT_TRUE(Open(kSmallestModel));
        for (int t = 0; t < 6; ++t) {
            DudiRuz3DUnit* c = VisibleCube();
            if (!c) break;
            Choose(c->mRightColorIndex);
            TapCube(c);
        }
        Tap(At("top/back/click"));
        Settle();
        Frames(3);
        Settle();
        ASSERT_FALSE(models().isGaming);
        ASSERT_TRUE(page_driver::LoadersDone());
    };
    page_driver::ExpectRepeatedVisitsLeaveNothingMore(visit);
}
