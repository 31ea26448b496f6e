/*
 * Plays a picture through the gallery and checks that the progress then shows on its home cell and
 * at the front of the Mine page. The fixture finds a cell whose picture has DayIndex 1, taps it
 * open, paints up to six active cells and leaves; its helpers then compare the cell's mask with
 * the progress sprite held by the packet. One test does this in a single run. The other plays in a
 * forked child and boots the game afresh in the parent, so the picture's id crosses by a pipe and
 * the progress by saved data.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ui/image.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "home_fixture.h"

namespace home_test {
namespace {

class RoadTest : public HomeTest {
protected:
    // The first cell of the latest row whose picture is of the first day.
    static unitItem* DayOneCell() {
        for (const auto& cell : Row(0).mItemList)
            if (cell && cell->mAimPacket && cell->mAimPacket->DayIndex == 1) return cell.get();
        return nullptr;
    }
    // Taps the cell, colours the first row of cells the picture has and leaves.
    void PlayAndLeave(unitItem* cell) {
        ASSERT_TRUE(cell);
        const int id = cell->mAimPacket->PNGID;
        ASSERT_TRUE(Until([&] { return cell->mAimPacket->isHaveLoaded; })) << "the thumbnail is decoded";
        Tap(cell->mMainObj.get());
        ASSERT_TRUE(Until([] { return board().isGaming; })) << "the cell opens the picture";
        Settle();
        PNGPacket& p = *store().GetPNGPacket(id);
        // Both loops test the count, so painting stops at six cells even in the middle of a row; a
        // row with fewer active cells carries on into the next one.
        int painted = 0;
        for (int y = 0; y < p.PixelHeight && painted < 6; ++y)
            for (int x = 0; x < p.PixelWidth && painted < 6; ++x)
                if (CellOf(p, x, y).CheckIsActive()) {
                    Paint(p, x, y);
                    ++painted;
                }
        EXPECT_GT(p.CompleteCount, 0);
        Leave();
        EXPECT_FALSE(board().isGaming);
        EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
    }
    static void ExpectProgressShown(unitItem* cell) {
        ASSERT_TRUE(cell->mAimPacket->maskSprite) << "the progress layer is kept for the thumbnail";
        ASSERT_TRUE(cell->mMask);
        EXPECT_TRUE(cell->mMask->gameObject()->activeSelf());
        EXPECT_EQ(cell->mMask->sprite(), cell->mAimPacket->maskSprite);
        EXPECT_TRUE(cell->mGray->gameObject()->activeSelf());
    }
    void ExpectFirstOnMine(int id) {
        TapTab(1);
        EXPECT_EQ(Home()->CurBigPageIndex, UGUI_Home::MinePageId);
        SpeRowItem* mine = Home()->MinePage();
        ASSERT_TRUE(mine);
        ASSERT_FALSE(Ids(*mine).empty());
        EXPECT_EQ(Ids(*mine).front(), id);
        LoadAll();
        unitItem* first = mine->CellAt(0);
        EXPECT_TRUE(first->isLoaded);
        ExpectProgressShown(first);
    }
};

TEST_F(RoadTest, FromTheFirstFrameACellOpensItsPictureAndTheGalleryShowsTheProgress) {
    BootGame();
    EXPECT_TRUE(HomeAt("host")->activeSelf());
    EXPECT_EQ(Home()->CurSelectIndex, 0);
    unitItem* cell = DayOneCell();
    PlayAndLeave(cell);
    LoadAll();
    ExpectProgressShown(cell);
    ExpectFirstOnMine(cell->mAimPacket->PNGID);
}

TEST_F(RoadTest, AfterARestartTheSameDataShowsTheProgressAndTheMinePage) {
    int id = 0;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The fork comes before the parent boots anything, so the parent's later BootGame starts
    // without the state the child built up in memory.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(pipeFds[0]);
        BootGame();
        unitItem* cell = DayOneCell();
        PlayAndLeave(cell);
        // Zero stands for no cell found: the parent still reads a whole int, and the exit status
        // then reports the failure.
        const int played = cell ? cell->mAimPacket->PNGID : 0;
        // Must come before _exit, which ends the process without the usual teardown; the parent's
        // run depends on what was saved.
        Global::m_Instance()->FinishPendingSaves();
        [[maybe_unused]] ssize_t n = write(pipeFds[1], &played, sizeof played);
        // _exit does not flush stdio, so failure messages still in the buffer would be lost.
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    // With its own write end closed, the parent's read returns at end of file if the child dies
    // before writing, instead of blocking forever.
    close(pipeFds[1]);
    ASSERT_EQ(read(pipeFds[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run failed (its output is above)";

    BootGame();
    PNGPacket* p = store().GetPNGPacket(id);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isStartDraw);
    unitItem* cell = p->homeUpdateUI.get();
    ASSERT_TRUE(cell);
    LoadAll();
    ExpectProgressShown(cell);
    ExpectFirstOnMine(id);
}

}  // namespace
}  // namespace home_test
