// The home's daily unlock after a calendar claim: its timeline, its guards and the lock it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "game/frame/NormalEventContainer.h"
#include "game/home/UGUI_Home.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
#include "home_fixture.h"

namespace home_test {
namespace {

// The calendar and the rating dialog open together each hold the home; it unlocks when the last lets go.
TEST(HomeLockHolds, TheHomeUnlocksOnlyWhenTheLastHolderLetsGo) {
    UGUI_Home home;
    home.HoldLock();
    home.HoldLock();
    home.ReleaseLock();
    EXPECT_TRUE(home.CheckIsLock());
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
    EXPECT_EQ(home.LockHolds(), 0);

    // A hold given back some other way (the home unlocked directly) is not counted against the next one.
    home.HoldLock();
    home.UnLock();
    home.HoldLock();
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
}

class DailyUnlockTest : public HomeTest {
protected:
    static bool InputOn() { return Global::m_Instance()->eventSystem->enabled(); }
    // A claimed daily picture of a kind that has a row, and its cell's place on that row; with `shown`, one
    // whose cell showed the lock before the claim.
    static PNGPacket* Claimed(int& cell, bool shown = false) {
        if (shown) LoadAll();
        for (int day = 1; day <= 12; ++day) {
            PNGPacket& p = *store().GetPNGPacket(100000 + day);
            const std::vector<int>& ids = store().GetPngIdByKindId(p.PicKind);
            cell = static_cast<int>(std::find(ids.begin(), ids.end(), p.PNGID) - ids.begin());
            if (!Home()->mRowsMap.count(p.PicKind) || cell >= static_cast<int>(ids.size())) continue;
            const unitItem& c = *Row(p.PicKind).mItemList[static_cast<std::size_t>(cell)];
            if (shown && !c.mLockIcon->activeSelf()) continue;
            player().BuyPic(p.PNGID);
            return &p;
        }
        return nullptr;
    }
    static float Mix(const eng::Color& c) { return (c.r - unitItem::DailyLockCol.r) / (1.0f - unitItem::DailyLockCol.r); }
};

TEST_F(DailyUnlockTest, StepsBackScrollsToTheCellFadesTheLockThenThePictureAndGivesInputBack) {
    BootGame();
    int index = 0;
    PNGPacket* claimed = Claimed(index, true);
    ASSERT_TRUE(claimed) << "no daily picture's cell shows its lock";
    PNGPacket& p = *claimed;
    ASSERT_LT(index, static_cast<int>(Row(p.PicKind).mItemList.size()));
    unitItem& cell = *Row(p.PicKind).mItemList[static_cast<std::size_t>(index)];
    // The kind's page is open: the home steps back to the rows, and the page's own cell unlocks at once.
    Home()->ShowBigPage(p.PicKind);
    Seconds(0.5f);
    ASSERT_EQ(Home()->CurBigPageIndex, p.PicKind);
    ASSERT_TRUE(p.homeMoreUI);
    const float rowStart = Row(p.PicKind).mSr->horizontalNormalizedPosition();

    Home()->HoldLock();  // the calendar's hold, handed over
    Home()->AutoMoveOnDailyReward(index, p.PicKind);
    float t = 0.0f;
    auto at = [&](float when) {
        while (t + 1e-4f < when) {
            Frames(1);
            t += ingame_test::kFrame;
        }
    };
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(Home()->CheckIsLock());
    at(0.5f);
    EXPECT_EQ(Home()->CurBigPageIndex, UGUI_Home::NoBigPage);
    at(1.6f);
    EXPECT_TRUE(cell.mLockIcon->activeSelf()) << "the lock waits for the row to arrive";
    if (index > 0) {
        EXPECT_GT(Row(p.PicKind).mSr->horizontalNormalizedPosition(), rowStart);
    }
    at(1.95f);
    EXPECT_FALSE(p.homeMoreUI->mLockIcon->activeSelf());
    EXPECT_TRUE(cell.mLockIcon->activeSelf());
    EXPECT_NEAR(cell.mLockIconImage->color().a, 0.5f, 0.1f);
    EXPECT_NEAR(Mix(cell.mBoard->color()), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(cell.mGray->color().a, 0.0f);
    at(2.45f);
    EXPECT_FALSE(cell.mLockIcon->activeSelf());
    EXPECT_NEAR(cell.mGray->color().a, 0.5f, 0.1f);
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(Home()->CheckIsLock());
    at(2.8f);
    EXPECT_FALSE(Home()->IsDailyUnlockRunning());
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(Home()->CheckIsLock());
    EXPECT_FLOAT_EQ(cell.mGray->color().a, 1.0f);
    EXPECT_FLOAT_EQ(Mix(cell.mBoard->color()), 1.0f);
}

TEST_F(DailyUnlockTest, AKindRowOrCellThatCannotBeFoundEndsAtOnceWithInputOnAndTheHomeUnlocked) {
    BootGame();
    int index = 0;
    PNGPacket& p = *Claimed(index);
    struct Case {
        int kind, cell;
    };
    const Case cases[] = {{4242, 0}, {p.PicKind, -1}, {p.PicKind, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " cell " + std::to_string(c.cell));
        Home()->HoldLock();
        Home()->AutoMoveOnDailyReward(c.cell, c.kind);
        Frames(1);
        EXPECT_FALSE(Home()->IsDailyUnlockRunning());
        EXPECT_TRUE(InputOn());
        EXPECT_FALSE(Home()->CheckIsLock());
    }
}

TEST_F(DailyUnlockTest, AScrollThatNeverArrivesTimesOut) {
    BootGame();
    int index = 0;
    PNGPacket& p = *Claimed(index);
    Home()->HoldLock();
    Home()->AutoMoveOnDailyReward(index, p.PicKind);
    // The scroll events are lost.
    Global::m_Instance()->NE_Container->Clear(false);
    Seconds(UGUI_Home::DailyUnlockTimeOut - 0.3f);
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(Home()->CheckIsLock());
    Seconds(0.5f);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(Home()->CheckIsLock());
    EXPECT_FALSE(Home()->IsDailyUnlockRunning());
}

}  // namespace
}  // namespace home_test
