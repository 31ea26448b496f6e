#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/clock.h"
#include "game/colouring/PngManager.h"
#include "game/frame/Global.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "support/log_capture.h"

namespace {

// A returning launch's network-time step against a stored state, then the commit as the loader makes it.
struct DayCase {
    const char* name;
    int zoneMinutes;
    const char* anchor;  // stored content anchor, local
    int reached;         // stored content day
    int missing;         // stored MissingUpdateDayCount
    const char* date;    // Date header of the time server
    int maxDay;          // highest day of the settings text
    // Expected:
    int realDay;
    bool passDay;
    int begin, end;
    bool needUpdate;
    int committedDay, committedMissing;
};

void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentDayArithmetic : public ::testing::TestWithParam<DayCase> {
protected:
    void TearDown() override { eng::Clock::setTimeZone(eng::TimeZone::system()); }
};

TEST_P(ContentDayArithmetic, NetworkTimeToUnlockRangeAndCommit) {
    const DayCase& c = GetParam();
    eng::Clock::setTimeZone(eng::TimeZone::fixed(c.zoneMinutes));
    auto* stamper = eng::GameObject::Create("ServiceTime")->AddComponent<AsyncDownLoadTimeStamp>();
    NetWorManager& net = *Single<NetWorManager>::m_Instance();
    net.Init({});
    PlayerData& p = *Single<PlayerData>::m_Instance();
    p.UpdateCoolTimer = eng::DateTime::parseInvariant(c.anchor, eng::DateTimeKind::Local).value();
    p.curUpdateDay = c.reached;
    p.MissingUpdateDayCount = c.missing;
    p.versionCode = 6;

    net.SecondFetchTimerStamp();
    // The time component hands over the header's time in local time, as after a real answer.
    ASSERT_TRUE(stamper->action);
    stamper->action(AsyncDownLoadTimeStamp::FormattingGMT(c.date));
    EXPECT_EQ(p.curRealGameDay, c.realDay);
    EXPECT_EQ(p.isPassDay, c.passDay);
    EXPECT_EQ(p.updateBeginDay, c.begin);
    if (p.isPassDay) {
        p.DealMax(c.maxDay);
        EXPECT_EQ(p.isNeedUpdate, c.needUpdate);
    }
    EXPECT_EQ(p.updateEndDay, c.end);
    net.CommitSync(p.updateEndDay);
    EXPECT_EQ(p.GetCurUpdateDay(), c.committedDay);
    EXPECT_EQ(p.MissingUpdateDayCount, c.committedMissing);
    EXPECT_EQ(p.GetVersionCode(), 6) << "no settings text read: the version stays";
}

INSTANTIATE_TEST_SUITE_P(
    Days, ContentDayArithmetic,
    ::testing::Values(
        // Last sync on real day 2 reached day 3 (offset 0): day 4 is due from noon of real day 3.
        DayCase{"NoonOfTheNextRealDay", 0, "12/10/2026 12:00:00", 3, 0, "Sun, 13 Dec 2026 12:00:00 GMT", 30,  //
                3, true, 4, 4, true, 4, 0},
        DayCase{"OneSecondBeforeNoon", 0, "12/10/2026 12:00:00", 3, 0, "Sun, 13 Dec 2026 11:59:59 GMT", 30,  //
                2, false, 4, 3, false, 3, 0},
        // The same instant read in three zones: noon in UTC+8, 23:00 the day before in UTC-5.
        DayCase{"EastOfGreenwich", 8 * 60, "12/10/2026 12:00:00", 3, 0, "Sun, 13 Dec 2026 04:00:00 GMT", 30,  //
                3, true, 4, 4, true, 4, 0},
        DayCase{"WestOfGreenwich", -5 * 60, "12/10/2026 12:00:00", 3, 0, "Sun, 13 Dec 2026 04:00:00 GMT", 30,  //
                2, false, 4, 3, false, 3, 0},
        DayCase{"NumericZone", 0, "12/10/2026 12:00:00", 3, 0, "Sun, 13 Dec 2026 20:00:00 +0800", 30,  //
                3, true, 4, 4, true, 4, 0},
        // Away for a week: at most three days unlock, and the next one is due a real day later.
        DayCase{"ThreeDayLimit", 0, "12/10/2026 12:00:00", 3, 0, "Sun, 20 Dec 2026 13:00:00 GMT", 30,  //
                10, true, 4, 6, true, 6, 5},
        DayCase{"LimitThenOneDayLater", 0, "12/10/2026 12:00:00", 6, 5, "Mon, 21 Dec 2026 13:00:00 GMT", 30,  //
                11, true, 7, 7, true, 7, 5},
        DayCase{"LimitSameRealDayAgain", 0, "12/10/2026 12:00:00", 6, 5, "Sun, 20 Dec 2026 18:00:00 GMT", 30,  //
                10, false, 7, 6, false, 6, 5},
        // The settings cap the days: nothing beyond the highest day, and the day reached stays.
        DayCase{"HighestDayCapsTheRange", 0, "12/10/2026 12:00:00", 3, 0, "Sun, 20 Dec 2026 13:00:00 GMT", 5,  //
                10, true, 4, 5, true, 5, 6},
        DayCase{"HighestDayBelowTheDayReached", 0, "12/10/2026 12:00:00", 4, 0, "Sun, 20 Dec 2026 13:00:00 GMT", 2, 10,
                true, 5, 2, false, 4, 7},
        // Real days counted back (the player moved west since the last sync): the day reached never
        // moves back, and the next day is due a real day later all the same.
        DayCase{"RealDayGoesBack", -10 * 60, "12/10/2026 12:00:00", 4, 0, "Sun, 13 Dec 2026 06:00:00 GMT", 30,  //
                2, false, 5, 3, false, 4, -1}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST(ServerTexts, BoundedIntegers) {
    struct Case {
        const char* text;
        long long lo, hi;
        std::optional<int> value;
    };
    for (Case c :
         {Case{"12", 0, 100, 12}, Case{" 7\r", 0, 100, 7}, Case{"\t-3 ", -10, 100, -3}, Case{"0", 0, 0, 0},
          Case{"", 0, 100, std::nullopt}, Case{"1e3", 0, 10000, std::nullopt}, Case{"12abc", 0, 100, std::nullopt},
          Case{"+5", 0, 100, std::nullopt}, Case{"101", 0, 100, std::nullopt}, Case{"-4", 0, 100, std::nullopt},
          Case{"99999999999999999999999", 0, 100, std::nullopt}, Case{"1 2", 0, 100, std::nullopt}})
        EXPECT_EQ(NetWorManager::ParseBoundedInt(c.text, c.lo, c.hi), c.value) << c.text;
}

TEST(ServerTexts, SettingsText) {
    EXPECT_EQ(NetWorManager::ParseSettingText("version,3\nmaxday,40\nnew,6"), (std::vector<int>{3, 40, 6}));
    EXPECT_EQ(NetWorManager::ParseSettingText("version,3\r\nmaxday,40\r\nnew,6\r\nextra,line\r\n"),
              (std::vector<int>{3, 40, 6}));
    EXPECT_EQ(NetWorManager::ParseSettingText("a,3,x\nb,40,y\nc,6,z"), (std::vector<int>{3, 40, 6}));
    for (const char* bad : {"", "version,3\nmaxday,40", "version,3\nmaxday\nnew,6", "version,x\nmaxday,40\nnew,6",
                            "version,3\nmaxday,4000000\nnew,6", "<html>\n<body>\n</body>\n</html>"})
        EXPECT_FALSE(NetWorManager::ParseSettingText(bad)) << bad;
}

TEST(ServerTexts, ChangedDayLists) {
    testing_support::LogCapture log;
    EXPECT_EQ(NetWorManager::ParseDayList("3\n\n5\r\n"), (std::vector<int>{3, 5}));
    EXPECT_EQ(NetWorManager::ParseDayList(""), (std::vector<int>{})) << "a version that changed no day";
    EXPECT_EQ(NetWorManager::ParseDayList("3\nx\n0\n5"), (std::vector<int>{3, 5}));
    EXPECT_TRUE(log.contains("line refused"));
    EXPECT_FALSE(NetWorManager::ParseDayList("<html>\n</html>"));
    EXPECT_FALSE(NetWorManager::ParseDayList("-1\n999999999"));
}

TEST(ServerTexts, DownloadAddresses) {
    for (const char* good : {"http://cdn.example/p/1.png", "https://cdn.example/p/1.png?v=2", "HTTPS://A/b"})
        EXPECT_TRUE(NetWorManager::IsDownloadAddress(good)) << good;
    for (const char* bad : {"", "pic/1101.png", "file:///etc/passwd", "ftp://a/b", "http://a/b c.png",
                            "http://a/b|c.png", "http:///nohost", "http://", "javascript:alert(1)", "http://a/\tb"})
        EXPECT_FALSE(NetWorManager::IsDownloadAddress(bad)) << bad;
}

TEST(ServerTexts, PictureLinesAreCheckedOneByOne) {
    testing_support::LogCapture log;
    PngManager& store = *Single<PngManager>::m_Instance();
    for (int kind : {0, 1, 2, 3})
        store.PNGListKindSortMap[kind] = kind + 1;
    const std::string header = "id,unlockid,unlockcost,kind,url,sort\r\n";
    struct Case {
        const char* line;
        bool taken;
    };
    for (Case c :
         {Case{"1801,0,0,1,http://a/1801.png,5", true}, Case{" 1801 , 1 , 1000 , 2 , https://a/x.png , -3 \r", true},
          Case{"1801,0,0,1,http://a/1801.png,5,extra", true},
          Case{"10000000,0,0,1,http://a/i.png,5", false},  // imported range
          Case{"100003,0,0,1,http://a/d.png,5", false},    // a calendar picture
          Case{"0,0,0,1,http://a/z.png,5", false},         // not a picture id
          Case{"1801,0,0,9,http://a/1801.png,5", false},   // no such kind
          Case{"1801,0,0,0,http://a/1801.png,5", false},   // the latest kind is no picture's kind
          Case{"1801,0,0,1,pic/1801.png,5", false},        // not a download address
          Case{"1801,0,0,1,http://a/b c.png,5", false}, Case{"1801,0,0,1,http://a/b|c.png,5", false},
          Case{"1801,0,0,1,http://a/1801.png", false},  // five fields
          Case{"1801,x,0,1,http://a/1801.png,5", false}, Case{"1801,0,99999999999,1,http://a/1801.png,5", false}}) {
        const std::string text = header + "1701,0,0,1,http://a/ok.png,1\r\n" + c.line + "\r\n";
        const auto lines = NetWorManager::ParsePicInfoLines(text, 8, true);
        ASSERT_TRUE(lines) << c.line;
        EXPECT_EQ(lines->size(), c.taken ? 2u : 1u) << c.line;
    }
    // The same lines from a shipped list need no download address.
    const auto shipped = NetWorManager::ParsePicInfoLines(header + "1101,0,0,1,pic/1101.png,200\n", 1, false);
    ASSERT_TRUE(shipped);
    ASSERT_EQ(shipped->size(), 1u);
    EXPECT_EQ((*shipped)[0].url, "pic/1101.png");
    EXPECT_EQ((*shipped)[0].sortValue, 200);
    // Answers that are no picture list at all.
    for (const char* bad : {"", "\r\n\r\n", "<html><body>portal</body></html>", "<html>\n<p>a</p>\n</html>",
                            "id,unlockid,unlockcost,kind,url,sort\nrubbish\n"})
        EXPECT_FALSE(NetWorManager::ParsePicInfoLines(bad, 8, true)) << bad;
    // A header alone is a day without pictures.
    const auto empty = NetWorManager::ParsePicInfoLines(header, 8, true);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
