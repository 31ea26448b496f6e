#include <gtest/gtest.h>

#include <string>

#include "boardtools_fixture.h"
#include "engine/input/input.h"

namespace board_test {
namespace {

const Grid kTwo = {"rg", "rg"};

class AutoSaveTest : public BoardToolsTest {
protected:
    void SetUp() override {
        BoardToolsTest::SetUp();
        OpenWithPage(1301, kTwo);
    }
    // Half-second frames with no finger down, counting the save requests raised meanwhile.
    static int IdleSaves(int halfSeconds) {
        int saves = 0;
        for (int i = 0; i < halfSeconds; ++i) {
            Frame(1, 0.5f);
            saves += TakeSave() ? 1 : 0;
        }
        return saves;
    }
};

TEST_F(AutoSaveTest, IdleSavesOnlyAboveFifteenChangesAndOnceEach) {
    struct Case {
        int pending;
        int halfSeconds;
        int saves;
    };
    for (const Case c : {Case{15, 6, 0}, Case{16, 5, 0}, Case{16, 6, 1}, Case{16, 18, 1}, Case{20, 6, 1}}) {
        board().UsefulControlNum = c.pending;
        board().InputCoolTime = 0.0f;
        EXPECT_EQ(IdleSaves(c.halfSeconds), c.saves) << c.pending << " pending, " << c.halfSeconds / 2.0f << " s idle";
        EXPECT_EQ(board().UsefulControlNum, c.saves > 0 ? 0 : c.pending);
    }
}

TEST_F(AutoSaveTest, AFingerRestingStopsTheIdleTimerAndLiftingRestartsIt) {
    board().UsefulControlNum = 16;
    IdleSaves(4);  // 2 s of the 3 s
    eng::Input::touchDown(0, ScreenCentre());
    EXPECT_EQ(IdleSaves(12), 0);
    EXPECT_FALSE(board().isTimerForInput);
    eng::Input::touchUp(0, ScreenCentre());
    Frame();
    TakeSave();
    board().UsefulControlNum = 16;
    // The first frame without a finger starts the timer from zero.
    EXPECT_EQ(IdleSaves(6), 0) << "the 3 s start again from the lift";
    EXPECT_EQ(IdleSaves(1), 1);
}

TEST_F(AutoSaveTest, TheThirtySecondTimerSavesWhileAFingerRests) {
    eng::Input::touchDown(0, ScreenCentre());
    Frame();
    board().UsefulControlNum = 16;
    EXPECT_EQ(IdleSaves(60), 1);
    board().UsefulControlNum = 15;
    EXPECT_EQ(IdleSaves(60), 0);
    eng::Input::touchUp(0, ScreenCentre());
}

TEST_F(AutoSaveTest, LeavingOrLosingFocusSavesFromOneChange) {
    board()._AutoSaveDataCheck(0);
    EXPECT_FALSE(TakeSave()) << "nothing changed";
    board().UsefulControlNum = 1;
    board()._AutoSaveDataCheck(0);
    EXPECT_TRUE(TakeSave());
    EXPECT_EQ(board().UsefulControlNum, 0);
}

TEST_F(AutoSaveTest, APictureWithoutItsFilesIsNeverWritten) {
    packet->isFinish = false;
    board().UsefulControlNum = 30;
    board().ForceSaveData();
    EXPECT_FALSE(TakeSave());
}

TEST_F(AutoSaveTest, CompletingThePictureSavesAtOnceWithNothingPending) {
    // Done by tools, whose cells are never counted as taps.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            board().PaintToolByPixel(x, y);
    EXPECT_EQ(board().UsefulControlNum, 0);
    EXPECT_TRUE(TakeSave());
}

TEST_F(AutoSaveTest, TheEndOfAFillMakesTheNextCheckSave) {
    board().EndPaintBoom();
    EXPECT_EQ(IdleSaves(6), 1);
    board().EndPaintPot();
    board()._AutoSaveDataCheck();
    EXPECT_TRUE(TakeSave());
}

}  // namespace
}  // namespace board_test
