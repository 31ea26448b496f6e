// Answers of the content server that are refused or false must leave the content day and its offset as
// they were, so that the next honest start unlocks what was due.
#include <gtest/gtest.h>

#include <functional>

#include "sync_fixture.h"

namespace {

using namespace sync_test;

struct Hostile {
    const char* name;
    std::function<void(SyncTest&)> arrange;
    const char* logLine;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileAnswer : public SyncTest, public ::testing::WithParamInterface<Hostile> {
protected:
    // Day 7 reached on real day 13 (offset 7); the clock says real day 16, so days 8 to 10 are due.
    const Returning stored{"12/01/2026 12:00:00", 2, 7, 7};

    void ServeHonestly() {
        SetDate("Thu, 17 Dec 2026 15:00:00 GMT");
        SetSetting(2, 30);
        ServeDay(8, 1801, 2);
        ServeDay(9, 1901, 2);
        ServeDay(10, 2001, 2);
    }
};

// A day list of picture lines with these ids and kinds.
std::string ListOf(SyncTest& t, const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text = "id,unlockid,unlockcost,kind,url,sort\n";
    for (const auto& [id, kind] : lines)
        text += id + ",0,0," + kind + "," + t.settings->url("/pic/1801.png") + ",100\n";
    return text;
}

TEST_P(HostileAnswer, LeavesTheDayAndItsOffsetAndTheNextHonestStartUnlocks) {
    WriteReturning(stored);
    ServeHonestly();
    GetParam().arrange(*this);
    ASSERT_TRUE(EarlierStart([this] {
        Boot();
        EXPECT_TRUE(RunToHome());
        EXPECT_TRUE(log.contains(GetParam().logLine)) << GetParam().logLine;
        EXPECT_EQ(player().GetCurUpdateDay(), 7);
        EXPECT_EQ(player().MissingUpdateDayCount, 7);
        EXPECT_EQ(player().GetVersionCode(), 2);
        EXPECT_EQ(player().GetPicUpdateTime(), Local(2026, 12, 1, 12, 0, 0));
        FinishPendingSaves();
        EXPECT_NE(PlayerFile().find("\"updateDay\": 7,"), std::string::npos) << PlayerFile();
        EXPECT_NE(PlayerFile().find("\"MissingUpdateDayCount\": 7,"), std::string::npos) << PlayerFile();
    })) << "the hostile start failed (its output is above)";

    // The next start on the same data folder meets an honest server.
    ServeHonestly();
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(player().GetCurUpdateDay(), 10);
    EXPECT_EQ(player().MissingUpdateDayCount, 7);
    EXPECT_EQ(player().NewUpdateBegin, 8);
    EXPECT_EQ(store().GetPngIdByDayIndex(8).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    ContentServer, HostileAnswer,
    ::testing::Values(
        Hostile{"TruncatedDayList",
                [](SyncTest& t) {
                    const std::string list = t.DayList(1801, 2);
                    t.routes.Set("/D8", {200, list.substr(0, list.find("/pic/"))});
                },
                "picture list of day 8 refused"},
        Hostile{"IdsOutOfRange",
                [](SyncTest& t) {
                    t.routes.Set("/D8", {200, ListOf(t, {{"0", "1"}, {"10000000", "1"}, {"100001", "1"},
                                                         {"99999999999", "1"}})});
                },
                "picture list of day 8 refused"},
        Hostile{"KindZero",
                [](SyncTest& t) { t.routes.Set("/D8", {200, ListOf(t, {{"1801", "0"}})}); },
                "picture list of day 8 refused"},
        Hostile{"LowerVersion", [](SyncTest& t) { t.SetSetting(1, 30); }, "settings text refused"},
        Hostile{"LowerHighestDay", [](SyncTest& t) { t.SetSetting(2, 5); }, "settings text refused"},
        Hostile{"DateInTheYear9999", [](SyncTest& t) { t.SetDate("Fri, 31 Dec 9999 12:00:00 GMT"); },
                "more than a day ahead"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// A device clock far behind still takes network time close to what the last sync saw.
TEST_F(SyncTest, NetworkTimeAheadOfASlowClockCountsWhileTheLastSyncIsRecent) {
    // The last sync on real day 15 (day 10 at offset 6); the device clock shows a week earlier.
    WriteReturning({"12/01/2026 12:00:00", 2, 10, 6});
    eng::Clock::setFixed(Local(2026, 12, 10, 15, 0, 0));
    SetDate("Thu, 17 Dec 2026 15:00:00 GMT");
    SetSetting(2, 30);
    ServeDay(11, 2101, 2);
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(player().GetCurUpdateDay(), 11);
    EXPECT_FALSE(log.contains("more than a day ahead"));
}

}  // namespace
