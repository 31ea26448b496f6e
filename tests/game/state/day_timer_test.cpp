/*
 * Checks the timer that fires when the local clock passes a set time of day, and the daily reset
 * of player values that hangs on it. The timer compares its stored time with the time handed to
 * CheckTime, and re-arms from the latter when it fires. PlayerData runs the check while Init reads
 * a saved file and again in Update, so the tests set the clock and write the file before Init,
 * then move the clock between updates.
 */
#include <gtest/gtest.h>

#include "game/frame/Global.h"
#include "game/state/AutoDayCount.h"
#include "game/state/PlayerData.h"
#include "state_fixture.h"

namespace {

using state_test::local;
using state_test::StateTest;

PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}

TEST(AutoDayCount, FiresOnceAtTheFirstCheckAfterMidnight) {
    int fired = 0;
    // Aim 0, 0 is midnight. The start lies after the 17th's own 00:00, so the next one to reach is
    // that of the 18th, and the check at 23:59:50 leaves 10 seconds.
    AutoDayCount timer(local(2026, 12, 17, 23, 59, 30), 0, 0, [&] { ++fired; });
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 23, 59, 50)));
    EXPECT_EQ(timer.disTime, 10);
    EXPECT_EQ(timer.GetDisTimeInStr(), "00:00:10");
    EXPECT_TRUE(timer.CheckTime(local(2026, 12, 18, 0, 0, 5)));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.disTime, 0);
    // Firing stores the moment of the check, not the midnight itself. From there the next aim is
    // the 19th at 00:00, which is 3600 seconds away at 23:00.
    EXPECT_EQ(timer.time, local(2026, 12, 18, 0, 0, 5));
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 18, 23, 0, 0)));
    EXPECT_EQ(timer.disTime, 3600);
    EXPECT_EQ(fired, 1);
}

TEST(AutoDayCount, ThreeDaysAwayFireOnce) {
    int fired = 0;
    AutoDayCount timer(local(2026, 12, 14, 20), 0, 0, [&] { ++fired; });
    // The midnights of the 15th, 16th and 17th have all passed, but the timer re-arms from the
    // present moment and does not work through them one by one, so the check a second later finds
    // nothing due.
    EXPECT_TRUE(timer.CheckTime(local(2026, 12, 17, 9)));
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 9, 0, 1)));
    EXPECT_EQ(fired, 1);
}

TEST(AutoDayCount, ClockSetBackReArmsWithoutFiring) {
    int fired = 0;
    AutoDayCount timer(local(2026, 12, 17, 23, 30), 0, 0, [&] { ++fired; });
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 23, 40)));
    // 22:40 lies before the start time of 23:30, so the timer takes it as its new start. Without
    // this it would measure from a moment that is still to come. Midnight then fires once, as if
    // the clock had never moved.
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 22, 40)));
    EXPECT_EQ(timer.disTime, 0);
    EXPECT_EQ(timer.time, local(2026, 12, 17, 22, 40));
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 23, 59, 59)));
    EXPECT_TRUE(timer.CheckTime(local(2026, 12, 18, 0, 0, 0)));
    EXPECT_EQ(fired, 1);
}

TEST(AutoDayCount, AimLaterInTheDayFiresThatDay) {
    int fired = 0;
    AutoDayCount timer(local(2026, 12, 17, 6), 8, 30, [&] { ++fired; });
    // The start at 06:00 lies before the aim, so the same day's 08:30 counts. Reaching the aim
    // exactly is enough; it need not be passed.
    EXPECT_FALSE(timer.CheckTime(local(2026, 12, 17, 8, 29)));
    EXPECT_EQ(timer.disTime, 60);
    EXPECT_TRUE(timer.CheckTime(local(2026, 12, 17, 8, 30)));
    EXPECT_EQ(fired, 1);
}

TEST(AutoDayCount, TextsAndDeserialisation) {
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not wrap at 24, so 90000 seconds read as 25 hours.
    EXPECT_EQ(AutoDayCount::ParseIntToTimeInHour(3725), "01:02:05");
    EXPECT_EQ(AutoDayCount::ParseIntToTimeInHour(90000), "25:00:00");
    EXPECT_EQ(AutoDayCount::ParseIntToTimeInHour(0), "00:00:00");
    AutoDayCount timer(local(2026, 1, 2, 3, 4, 5), 0, 0, nullptr);
    EXPECT_EQ(timer.Serialization(), "01/02/2026 03:04:05");
    // A text that cannot be read returns false and leaves the stored time as it was.
    EXPECT_FALSE(timer.DeserializeExt("yesterday"));
    EXPECT_EQ(timer.time, local(2026, 1, 2, 3, 4, 5));
    EXPECT_TRUE(timer.DeserializeExt("12/17/2026 17:44:32"));
    EXPECT_EQ(timer.time, local(2026, 12, 17, 17, 44, 32));
    EXPECT_EQ(timer.aimDate, local(2026, 12, 17));
    // No callback set: it still re-arms.
    EXPECT_TRUE(timer.CheckTime(local(2026, 12, 19)));
}

// A file saved yesterday evening with the day's chances used up.
std::string eveningFile(const std::string& savedAt) {
    // `savedAt` goes into the text unchanged, so it must have the month/day/year form that the
    // timer reads. The other values differ from those of a fresh day, which lets a test see
    // whether the reset ran.
    return R"({"isFirstLogin": false,"PaintPotNum": 2,"WatchVideoChanceCount": 0,"watchVideoCountTimer": ")" + savedAt +
           R"(","DailyChance": false,"CurLoginIsShowRate": true,"firstEnterModel": true})";
}

TEST_F(StateTest, RollOverRunsWhileReadingAFileSavedBeforeMidnight) {
    // This record is separate from the player file and must exist before Init, because the reset
    // already runs in there.
    setRecord("RateData",
              R"({"RateId": 0,"NewRateIsShow": true,"todayFirstShowBigAD": true,"todayFirstShowAward": true})");
    writePlayerFile(eveningFile("12/16/2026 21:15:00"));
    testing_support::LogCapture log;
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    EXPECT_TRUE(log.contains("UpdateWatchVideoCount"));
    EXPECT_TRUE(p.DailyChance());
    EXPECT_EQ(p.WatchVideoChanceCount(), 3);
    EXPECT_FALSE(p.CurLoginIsShowRate);
    EXPECT_FALSE(p.isFirstEnterModelDaily);
    EXPECT_TRUE(p.IsNeedDayTimeCountCheck());
    // Not a per-day value.
    EXPECT_EQ(p.PaintPotNum(), 2);
    EXPECT_EQ(p.watchVideoCountTimer.time, local(2026, 12, 17, 9, 30));
    // The reset clears the two "today" flags in the stored record at once and keeps the rest,
    // while the player's own values wait for a save.
    EXPECT_EQ(record("RateData"),
              R"({"RateId": 0,"NewRateIsShow": true,"todayFirstShowBigAD": false,"todayFirstShowAward": false})");
    // The roll-over does not save by itself; the next save carries the new day.
    EXPECT_FALSE(Single<Global>::m_Instance()->playerDataFlag.IsRaised());
    EXPECT_NE(p.SaveDataToSting().find(R"("watchVideoCountTimer": "12/17/2026 09:30:00")"), std::string::npos);
}

TEST_F(StateTest, NoRollOverForAFileSavedEarlierToday) {
    writePlayerFile(eveningFile("12/17/2026 00:00:01"));
    ASSERT_TRUE(player().Init({}));
    EXPECT_FALSE(player().DailyChance());
    EXPECT_EQ(player().WatchVideoChanceCount(), 0);
    EXPECT_TRUE(player().CurLoginIsShowRate);
    // The clock stands at 09:30, so 14 hours and 30 minutes remain until midnight.
    EXPECT_EQ(player().watchVideoCountTimer.disTime, 14 * 3600 + 30 * 60);
}

TEST_F(StateTest, RollOverOnReadingFollowsTheLocalClockAcrossATimeZoneChange) {
    // Saved at 23:30 in UTC+0. Twenty minutes later the player is in UTC+8, where it is already the
    // next morning: the day rolls over.
    writePlayerFile(eveningFile("12/16/2026 23:30:00"));
    // The zone is given in minutes. 23:30 plus 20 minutes is 23:50 in UTC+0, hence 07:50 on the
    // 17th here. The saved text names no zone and is read as local time, so a midnight lies
    // between the two.
    eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
    eng::Clock::setFixed(local(2026, 12, 17, 7, 50));
    {
        // A local object keeps the singleton unread for the second half. The file still holds the
        // used-up values then, since the reset does not write it.
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        EXPECT_TRUE(p.DailyChance());
        EXPECT_EQ(p.WatchVideoChanceCount(), 3);
    }
    // In UTC-5 the same moment is the afternoon before: no roll-over, and the timer counts the local
    // midnight of the new zone from now.
    eng::Clock::setTimeZone(eng::TimeZone::fixed(-5 * 60));
    // 18:50 is earlier than the saved 23:30, so this counts as a clock set back: the timer starts
    // again from now without firing. Adding 5:09 gives 23:59, and 60 seconds more reach midnight.
    eng::Clock::setFixed(local(2026, 12, 16, 18, 50));
    PlayerData& p = player();
    ASSERT_TRUE(p.Init({}));
    EXPECT_FALSE(p.DailyChance());
    EXPECT_EQ(p.WatchVideoChanceCount(), 0);
    EXPECT_EQ(p.watchVideoCountTimer.time, local(2026, 12, 16, 18, 50));
    eng::Clock::advance(5 * 3600 + 9 * 60);  // 23:59 local
    p.Update(0.016f);
    EXPECT_FALSE(p.DailyChance());
    eng::Clock::advance(60);
    p.Update(0.016f);
    EXPECT_TRUE(p.DailyChance());
}

TEST_F(StateTest, RollOverAtMidnightWhileRunning) {
    eng::Clock::setFixed(local(2026, 12, 17, 23, 59, 50));
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    // Each of these values is moved away from its fresh-day state, so that the reset has something
    // to undo.
    p.DailyChance(false);
    p.WatchVideoChanceCount(0);
    p.CurLoginIsShowRate = true;
    p.AddBigAdShowCount();
    p.AddVideoShowCount();
    p.todayFirstShowBigAD = true;
    testing_support::LogCapture log;
    p.Update(0.016f);
    EXPECT_EQ(p.watchVideoCountTimer.disTime, 10);
    EXPECT_FALSE(p.DailyChance());

    // 23:59:50 plus 15 seconds is 00:00:05 on the 18th.
    eng::Clock::advance(15);
    p.Update(0.016f);
    EXPECT_TRUE(p.DailyChance());
    EXPECT_EQ(p.WatchVideoChanceCount(), 3);
    EXPECT_FALSE(p.CurLoginIsShowRate);
    EXPECT_EQ(p.GetBigAdShowCount(), 0);
    EXPECT_EQ(p.showVideoCountInOneDay, 0);
    EXPECT_FALSE(p.todayFirstShowBigAD);
    EXPECT_EQ(record("RateData"),
              R"({"RateId": 0,"NewRateIsShow": false,"todayFirstShowBigAD": false,"todayFirstShowAward": false})");

    // Once per midnight.
    p.DailyChance(false);
    eng::Clock::advance(3600);
    p.Update(0.016f);
    EXPECT_FALSE(p.DailyChance());

    // Flying east past the next midnight while the game runs rolls the day over at once.
    eng::Clock::advance(19 * 3600);  // 20:00:05 at UTC+0
    p.Update(0.016f);
    EXPECT_FALSE(p.DailyChance());
    // The instant stays the same and only its local reading changes: 20:00:05 on the 18th becomes
    // 04:00:05 on the 19th, past the midnight the timer was waiting for.
    eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
    p.Update(0.016f);
    EXPECT_TRUE(p.DailyChance());
}

}  // namespace
