/*
 * Checks when the board raises a save request, by setting the count of pending changes directly
 * and stepping time in half-second frames. UsefulControlNum is that count and a request sets it
 * back to zero. TakeSave removes the request from the shared flag, so a test has to empty it
 * before it looks for the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "boardtools_fixture.h"
#include "engine/input/input.h"
#include "game/frame/GameMain.h"

namespace board_test {
namespace {

// Four cells are enough, as most tests set the count by hand instead of colouring.
const Grid kTwo = {"rg", "rg"};

class AutoSaveTest : public BoardToolsTest {
protected:
    void SetUp() override {
        BoardToolsTest::SetUp();
        OpenWithPage(1301, kTwo);
    }
    // Half-second frames with no finger down, counting the save requests raised meanwhile.
    static int IdleSaves(int halfSeconds) {
        // Taking the request after each frame counts separate requests; several left in the flag
        // would be seen as one.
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
    // Six half seconds make the 3 s of idling. 15 changes are too few, five frames (2.5 s) are too
    // short, and 18 frames still give one save because the first cleared the count.
    for (const Case c : {Case{15, 6, 0}, Case{16, 5, 0}, Case{16, 6, 1}, Case{16, 18, 1}, Case{20, 6, 1}}) {
        // Both values are set anew for each case, or idle time and changes would carry over from
        // the case before.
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
    // 6 s with a finger down is twice the idle time, and with the 2 s before it still far from the
    // 30 s timer.
    EXPECT_EQ(IdleSaves(12), 0);
    EXPECT_FALSE(board().isTimerForInput);
    eng::Input::touchUp(0, ScreenCentre());
    Frame();
    TakeSave();
    board().UsefulControlNum = 16;
    // The first frame without a finger starts the timer from zero.
    EXPECT_EQ(IdleSaves(6), 0) << "the 3 s start again from the lift";
    // The seventh frame: one to start the timer and six for its 3 s.
    EXPECT_EQ(IdleSaves(1), 1);
}

TEST_F(AutoSaveTest, TheThirtySecondTimerSavesWhileAFingerRests) {
    eng::Input::touchDown(0, ScreenCentre());
    Frame();
    board().UsefulControlNum = 16;
    // 60 half seconds are 30 s. The resting finger keeps the idle check off, so the request can
    // only come from the longer timer.
    EXPECT_EQ(IdleSaves(60), 1);
    board().UsefulControlNum = 15;
    EXPECT_EQ(IdleSaves(60), 0);
    eng::Input::touchUp(0, ScreenCentre());
}

TEST_F(AutoSaveTest, LeavingOrLosingFocusSavesFromOneChange) {
    // The argument replaces the usual limit of 15: with 0, no change is still not enough and one
    // change is.
    board()._AutoSaveDataCheck(0);
    EXPECT_FALSE(TakeSave()) << "nothing changed";
    board().UsefulControlNum = 1;
    board()._AutoSaveDataCheck(0);
    EXPECT_TRUE(TakeSave());
    EXPECT_EQ(board().UsefulControlNum, 0);
}

// Every trigger against the changes pending: the timer and the idle check need more than 15, leaving and
// losing focus one, the completion none.
TEST_F(AutoSaveTest, EachTriggerSavesFromItsOwnCount) {
    enum Trigger { Timer, Idle, Leave, FocusLoss, FocusLossBeforeHome, Completion };
    struct Case {
        Trigger trigger;
        int pending;
        bool saves;
    };
    const Case cases[] = {
        {Timer, 15, false},    {Timer, 16, true},
        {Idle, 15, false},     {Idle, 16, true},
        {Leave, 0, false},     {Leave, 1, true},
        {FocusLoss, 0, false}, {FocusLoss, 1, true},
        {FocusLoss, 16, true}, {FocusLossBeforeHome, 16, false},
        {Completion, 0, true}, {Completion, 16, true},
    };
    eng::GameObject* host = eng::GameObject::Create("focus host");
    host->SetActive(false);  // its Start would start the whole hub
    GameMain* gameMain = host->AddComponent<GameMain>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "trigger " << c.trigger << ", " << c.pending << " pending");
        // The focus handler asks for a save only once the game has been entered, which is the one
        // difference between the two focus triggers.
        Global::HaveEnterGame = c.trigger != FocusLossBeforeHome;
        board().UsefulControlNum = c.pending;
        board().InputCoolTime = 0.0f;
        switch (c.trigger) {
            case Timer:
                eng::Input::touchDown(0, ScreenCentre());
                // The finger rules out the idle check, and 30 s contain one firing of the timer
                // wherever in its period the case begins.
                Frame(60, 0.5f);  // 30 s
                eng::Input::touchUp(0, ScreenCentre());
                break;
            case Idle:
                // Seven frames cover the 3 s even if the first of them only starts the timer.
                Frame(7, 0.5f);
                break;
            case Leave:
                board()._AutoSaveDataCheck(0);
                break;
            case FocusLoss:
            case FocusLossBeforeHome:
                gameMain->OnApplicationFocus(false);
                break;
            case Completion:
                board().ForceSaveData();
                break;
        }
        EXPECT_EQ(TakeSave(), c.saves);
        EXPECT_EQ(board().UsefulControlNum, c.saves ? 0 : c.pending) << "a request clears the count";
        // Lets the lifted finger pass through a frame and drops whatever that raised, so the next
        // case starts from an empty flag.
        Frame(1, 0.5f);
        TakeSave();
    }
    // With no picture open (the home, a model) losing focus has nothing of the board to write.
    Global::HaveEnterGame = true;
    board().StopNormalGame();
    board().UsefulControlNum = 5;
    gameMain->OnApplicationFocus(false);
    EXPECT_FALSE(TakeSave());
}

TEST_F(AutoSaveTest, APictureWithoutItsFilesIsNeverWritten) {
    // isFinish tells that the picture's files are there; without it even the forced save raises
    // nothing, whatever the count.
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
    // The count is still zero, so the request below comes from the completion itself and not from
    // a limit.
    EXPECT_EQ(board().UsefulControlNum, 0);
    EXPECT_TRUE(TakeSave());
}

TEST_F(AutoSaveTest, TheEndOfAFillMakesTheNextCheckSave) {
    // Called without a running fill: ending one sets the count to 20, above the limit of 15, and
    // the next ordinary check then saves.
    board().EndPaintBoom();
    EXPECT_EQ(IdleSaves(6), 1);
    board().EndPaintPot();
    board()._AutoSaveDataCheck();
    EXPECT_TRUE(TakeSave());
}

}  // namespace
}  // namespace board_test
