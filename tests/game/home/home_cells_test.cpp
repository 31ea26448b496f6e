/*
 * Checks how a picture cell looks and how it answers a tap. The parameterised half builds a packet
 * by hand, makes a cell for it from the home's own cell template, and compares the icons after
 * SetLoaded and then after SetEmpty. The tap half takes a cell the booted game has already
 * decoded, changes flags on its packet, and taps it to reach one branch at a time. The packet is
 * the shared state: the cell reads it at the tap, so the flags must be set first.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/secondary/UGUI_Daily.h"
#include "home_fixture.h"
#include "support/log_capture.h"

namespace home_test {
namespace {

std::shared_ptr<eng::Sprite> SpriteOf(int side) {
    auto t = eng::Texture2D::Create(side, side);
    return eng::Sprite::Create(t, eng::Rect(0, 0, static_cast<float>(side), static_cast<float>(side)), {0.5f, 0.5f},
                               100.0f);
}

// The first five fields go into the packet and the last five are expected of the cell. Rows are
// filled by position, so a reordered field changes every row. For example, cost 1001 unbought
// expects only the lock look, and the same cost bought expects the thumbnail, the mask and the new
// icon.
struct Look {
    int cost;
    bool bought, finished, latest, mask;
    // What shows.
    bool lockLook, thumbnail, maskShown, finishIcon, newIcon;
};

class CellTest : public HomeTest, public ::testing::WithParamInterface<Look> {};

TEST_P(CellTest, TheLoadedLookFollowsTheRecord) {
    BootGame();
    const Look& l = GetParam();
    auto packet = std::make_shared<PNGPacket>(5000, 0);
    packet->UnlockCost(l.cost);
    packet->isBuy = l.bought;
    packet->isDrawOver = l.finished;
    packet->isLatest = l.latest;
    packet->graySprite = SpriteOf(16);
    if (l.mask) packet->maskSprite = SpriteOf(16);
    eng::GameObject* obj = eng::GameObject::Instantiate(Home()->itemPre.get(), Home()->rowRoot.get(), false);
    obj->SetActive(true);
    auto cell = unitItem::Create(obj, packet.get(), false, 0, nullptr, 0, true);
    EXPECT_EQ(packet->homeNormalUI.get(), cell.get());
    // SetLoaded does not imply isLoaded: for the unbought 1001 row the cell takes the lock look
    // and isLoaded stays false, even though the packet has a grey sprite.
    cell->SetLoaded();
    EXPECT_EQ(cell->mLockIcon->activeSelf(), l.lockLook);
    // Comparing two booleans tests both directions: a locked board must have the lock tint, and an
    // unlocked one must not.
    EXPECT_EQ(cell->mBoard->color() == unitItem::DailyLockCol, l.lockLook);
    EXPECT_EQ(cell->isLoaded, l.thumbnail);
    EXPECT_EQ(cell->mGray->gameObject()->activeSelf(), l.thumbnail);
    EXPECT_EQ(cell->mMask->gameObject()->activeSelf(), l.maskShown);
    EXPECT_EQ(cell->mFinishIcon->activeSelf(), l.finishIcon);
    EXPECT_EQ(cell->mNewIcon->activeSelf(), l.newIcon);
    cell->SetEmpty();
    EXPECT_FALSE(cell->isLoaded);
    EXPECT_FALSE(cell->mGray->gameObject()->activeSelf());
    EXPECT_FALSE(cell->mGray->sprite());
    EXPECT_FALSE(cell->mNewIcon->activeSelf() || cell->mFinishIcon->activeSelf() || cell->mLoading->activeSelf() ||
                 cell->mDownload->activeSelf());
}

// cost, bought, finished, latest, mask -> lock look, thumbnail, mask, finish icon, new icon
INSTANTIATE_TEST_SUITE_P(Looks, CellTest,
                         ::testing::Values(Look{1001, false, false, true, true, true, false, false, false, false},
                                           Look{1001, true, false, true, true, false, true, true, false, true},
                                           Look{1000, false, false, false, false, false, true, false, false, false},
                                           Look{0, false, true, true, true, false, true, true, true, false},
                                           Look{0, false, false, true, false, false, true, false, false, true},
                                           Look{1001, true, true, false, false, false, true, false, true, false}));

class TapTest : public HomeTest {
protected:
    // A cell of the latest row whose picture is decoded.
    static unitItem* Decoded() {
        // The loader has to drain first, or isHaveLoaded may still be false on the whole row.
        // Cells with a dailyIndex are passed over so that the daily lock cannot interfere with a
        // test that has not asked for it. The result is null when no cell qualifies, which callers
        // assert on.
        LoadAll();
        for (const auto& cell : Row(0).mItemList)
            if (cell->mAimPacket->isHaveLoaded && cell->mAimPacket->dailyIndex == 0) return cell.get();
        return nullptr;
    }
};

TEST_F(TapTest, LockedHomeAndUndecodedPicturesIgnoreTheTap) {
    BootGame();
    unitItem* cell = Decoded();
    ASSERT_TRUE(cell);
    Home()->Lock();
    Tap(cell->mMainObj.get());
    Seconds(0.5f);
    EXPECT_FALSE(board().isGaming);
    // Unlocking before the second tap leaves the cleared isHaveLoaded as the only reason for it to
    // be ignored.
    Home()->UnLock();
    cell->mAimPacket->isHaveLoaded = false;
    Tap(cell->mMainObj.get());
    Seconds(0.5f);
    EXPECT_FALSE(board().isGaming);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
}

TEST_F(TapTest, AMissingPictureRetriesItsDownloadOnce) {
    BootGame();
    unitItem* cell = Decoded();
    ASSERT_TRUE(cell);
    PNGPacket* p = cell->mAimPacket;
    // Only isFinish is cleared. The picture still counts as decoded, so the tap gets past that
    // guard and reaches the download branch.
    p->isFinish = false;
    testing_support::LogCapture log;
    Tap(cell->mMainObj.get());
    EXPECT_TRUE(p->isDownloading);
    EXPECT_TRUE(cell->mLoading->activeSelf());
    EXPECT_TRUE(log.contains("RetryNoAddTime")) << "the download queue was asked";
    // A second capture starts here because the first already contains the retry line from the
    // first tap.
    testing_support::LogCapture again;
    Tap(cell->mMainObj.get());
    EXPECT_FALSE(again.contains("RetryNoAddTime")) << "a second tap during the download does nothing";
    EXPECT_FALSE(board().isGaming);
}

TEST_F(TapTest, ALockedDailyPictureOpensTheCalendarOrSaysWhyNot) {
    BootGame();
    unitItem* cell = Decoded();
    ASSERT_TRUE(cell);
    PNGPacket* p = cell->mAimPacket;
    // An ordinary picture is turned into a locked daily one by giving it a day and taking away the
    // purchase. DailyChance then picks the branch: true opens the calendar, false shows text 1051
    // as a toast.
    p->dailyIndex = 3;
    p->isBuy = false;
    PlayerData::m_Instance()->DailyChance(true);
    {
        testing_support::LogCapture log;
        Tap(cell->mMainObj.get());
        EXPECT_TRUE(log.contains("open daily"));
        EXPECT_TRUE(pages().CheckIsActive("UGUI_Daily"));
        EXPECT_FALSE(Home()->CheckIsLock()) << "the cell opens the calendar without locking the home";
        EXPECT_FALSE(board().isGaming);
    }
    Settle();
    pages().GetUI<UGUI_Daily>("UGUI_Daily")->Back();
    Settle();
    EXPECT_FALSE(Home()->CheckIsLock());
    PlayerData::m_Instance()->DailyChance(false);
    Tap(cell->mMainObj.get());
    EXPECT_TRUE(Toasted(LocalizationManager::m_Instance()->GetText(1051)));
    EXPECT_FALSE(board().isGaming);
}

TEST_F(TapTest, ALongPressOnALoadingMineCellDoesNothing) {
    BootGame();
    const int id = Row(0).mItemList.front()->mAimPacket->PNGID;
    store().StartListCheck(id);
    TapTab(1);
    unitItem* cell = Home()->MinePage()->CellAt(0);
    // The flag is cleared by hand since the picture may already be decoded by now. The hold lasts
    // 0.5 seconds, the same as the one that opens UGUI_PicInfo in the delete dialog test, so the
    // press is not refused for being too short.
    cell->mAimPacket->isHaveLoaded = false;
    Hold(cell->mMainObj.get(), 0.5f);
    EXPECT_FALSE(pages().Find("UGUI_PicInfo"));
    EXPECT_FALSE(Home()->CheckIsLock());
}

}  // namespace
}  // namespace home_test
