/*
 * Checks which content days unlock after a time away, how that result is stored, and how owned
 * pictures reach the catalogue. DealTime works out the range that is due, DealMax cuts it at the
 * highest configured day, and SyncData then commits it, so the calls have to come in this order.
 * The StateTest cases use the PlayerData and PngManager singletons, which work on shared state.
 */
#include <gtest/gtest.h>

#include "game/colouring/PngManager.h"
#include "game/state/PlayerData.h"
#include "state_fixture.h"

namespace {

using state_test::local;
using state_test::StateTest;

PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}

TEST(ContentDays, AnchorIsNoonOfTheDayOrOfTheDayBefore) {
    PlayerData p;
    // A content day begins at noon. 09:30 on the 17th still belongs to the day that began at 12:00
    // on the 16th, while 12:00 sharp already opens the new one. The notification is due one minute
    // after the anchor.
    p.SetPicUpdateTime(local(2026, 12, 17, 9, 30));
    EXPECT_EQ(p.GetPicUpdateTime(), local(2026, 12, 16, 12));
    EXPECT_EQ(p.GetNotifyDateTime(), local(2026, 12, 16, 12, 1));
    p.SetPicUpdateTime(local(2026, 12, 17, 12, 0));
    EXPECT_EQ(p.GetPicUpdateTime(), local(2026, 12, 17, 12));
    p.SetPicUpdateTime(local(2026, 1, 1, 0, 0, 1));
    EXPECT_EQ(p.GetPicUpdateTime(), local(2025, 12, 31, 12));
}

TEST(ContentDays, MissedDaysAreForgivenAndAtMostThreeUnlockPerLaunch) {
    PlayerData p;
    // Last sync on real day 1 unlocked up to day 2.
    p.curUpdateDay = 2;
    p.MissingUpdateDayCount = 0;
    // Back on real day 6: days 3 to 7 are due, 3 to 5 unlock.
    p.DealTime(eng::TimeSpan::fromDays(6.4));
    EXPECT_TRUE(p.isPassDay);
    EXPECT_EQ(p.updateBeginDay, 3);
    EXPECT_EQ(p.updateEndDay, 5);
    EXPECT_EQ(p.curGameDay(), 5);
    p.AimVersionCode = 4;
    p.DealMax(30);
    EXPECT_TRUE(p.isNeedUpdate);
    p.SyncData();
    EXPECT_EQ(p.GetCurUpdateDay(), 5);
    // Real day 6 makes 6 + 1 = 7 days due, of which 5 are unlocked, so 7 - 5 = 2 are written off.
    // Later checks subtract them: day 6.9 gives 7 - 2 = 5, nothing new, and day 7.0 gives 8 - 2 =
    // 6.
    EXPECT_EQ(p.MissingUpdateDayCount, 2);
    EXPECT_EQ(p.GetVersionCode(), 4);
    EXPECT_EQ(p.NetTimeGameDay(), 5);

    // Again on real day 6: nothing is due. On day 7 day 6 unlocks.
    p.DealTime(eng::TimeSpan::fromDays(6.9));
    EXPECT_FALSE(p.isPassDay);
    p.DealTime(eng::TimeSpan::fromDays(7.0));
    EXPECT_TRUE(p.isPassDay);
    EXPECT_EQ(p.updateBeginDay, 6);
    EXPECT_EQ(p.updateEndDay, 6);
    EXPECT_EQ(p.curGameDay(), 7);

    // The settings name 5 as the highest day: nothing unlocks.
    p.DealMax(5);
    // The range began at 6; cutting its end to 5 leaves it empty.
    EXPECT_FALSE(p.isNeedUpdate);
    EXPECT_EQ(p.updateEndDay, 5);
}

TEST_F(StateTest, SyncTakesTheNewestUnlockFromTheStore) {
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    p.curRealGameDay = 4;
    p.SyncData(4);
    // No unlock in this launch: the range starts at the current day once.
    EXPECT_EQ(p.NewUpdateBegin, 4);
    EXPECT_EQ(p.NewUpdateEnd, 4);
    PngManager& store = *Single<PngManager>::m_Instance();
    store.isHaveUpdateDay = true;
    store.UpdateBeginDay = 5;
    store.UpdateEndDay = 7;
    p.curRealGameDay = 7;
    p.SyncData(7);
    EXPECT_EQ(p.NewUpdateBegin, 5);
    EXPECT_EQ(p.NewUpdateEnd, 7);
    // Same sum as above: 7 + 1 days due less the 7 unlocked.
    EXPECT_EQ(p.MissingUpdateDayCount, 1);
}

TEST_F(StateTest, OwnedPicturesAreMarkedInTheCatalogue) {
    PngManager& store = *Single<PngManager>::m_Instance();
    ASSERT_TRUE(store.Init({}));
    // The catalogue has to be filled before ParseHavePic, which looks up each owned id in it. 999
    // has no entry: it is logged, yet it stays in the saved list.
    store.SetConfig(1101, 1, 1, 10, 1, "", 1);
    store.SetConfig(1102, 1, 1, 10, 1, "", 2);
    writePlayerFile(R"({"isFirstLogin": false,"buyPic": "1102|999|"})");
    ASSERT_TRUE(player().Init({}));
    testing_support::LogCapture log;
    player().ParseHavePic();
    EXPECT_TRUE(store.GetPNGPacket(1102)->isBuy);
    EXPECT_FALSE(store.GetPNGPacket(1101)->isBuy);
    EXPECT_TRUE(log.contains("999"));
    player().BuyPic(1101);
    EXPECT_TRUE(store.GetPNGPacket(1101)->isBuy);
    EXPECT_NE(player().SaveDataToSting().find(R"("buyPic": "1102|999|1101|",)"), std::string::npos);
}

}  // namespace
