/*
 * Drives whole returning launches against a local server and checks which content days unlock,
 * what is fetched and what is saved. Each test stores a player with an anchor time, version,
 * reached day and day offset, sets up the server's answers, boots, and runs frames until the home
 * page opens. The stored state and routes must be in place before Boot, because the launch reads
 * them as it goes. The due day is the whole days since the anchor plus one, less the offset, and
 * days commit one by one in order. The route hit counts and the shown loading steps then tell how
 * far the launch came, on good answers as well as on failing, unreadable or late ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "game/frame/initCoroutine.h"
#include "sync_fixture.h"

namespace {

using namespace sync_test;

// Checks the record flag and the file on disk separately, since either could be set without the
// other. The ASSERT leaves only this helper, before the null record is read; the calling test goes
// on.
void ExpectPresent(const std::vector<int>& ids) {
    for (int id : ids) {
        const PNGPacket* r = store().GetPNGPacket(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_TRUE(r->isFinish) << id;
        EXPECT_TRUE(eng::Files::isFile(PicFolder(id) / "true.png")) << id;
    }
}

// From 12/15 noon two whole days have passed, so the due day is 2 + 1 - 0 = 3, which is already
// reached. The launch then goes from step 14 straight to step 19, leaving out the lists, the day
// fetches and the commit.
TEST_F(SyncTest, ReturningOnTheSameDayTakesOnlyTheTimeAndKeepsTheVersion) {
    // Anchored two days back at noon with day 3 reached: nothing is due before tomorrow noon.
    WriteReturning({"12/15/2026 12:00:00", 4, 3, 0});
    // The server offers version 9 against the stored 4, so a launch that read the settings text by
    // mistake would show in the version check below.
    SetSetting(9, 30);
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(Steps(), (std::vector<int>{11, 12, 13, 14, 19}));
    EXPECT_EQ(timeHits.load(), 1);
    EXPECT_EQ(routes.Hits("/Setting"), 0);
    EXPECT_FALSE(player().isPassDay);
    EXPECT_EQ(player().GetCurUpdateDay(), 3);
    EXPECT_EQ(player().MissingUpdateDayCount, 0);
    // The version applied before stays: no settings text was read in this launch.
    EXPECT_EQ(player().GetVersionCode(), 4);
    // Shipped pictures whose files were gone were made again from their bundles.
    ExpectPresent(store().GetPngIdByDayIndex(3));
    EXPECT_TRUE(log.contains("sync:"));
    // Saves are still pending when the home opens, so they must be finished before the player file
    // is read.
    FinishPendingSaves();
    EXPECT_NE(PlayerFile().find("\"versionCode\": 4"), std::string::npos);
}

// The same anchor as above but with day 2 reached, so day 3 is due. Steps 16 and 17 are missing
// from the sequence because there is no changed day to fetch and the new day is shipped, not
// downloaded.
TEST_F(SyncTest, ReturningOnANewDayUnlocksOneShippedDay) {
    WriteReturning({"12/15/2026 12:00:00", 1, 2, 0});
    SetSetting(1, 30);
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(Steps(), (std::vector<int>{11, 12, 13, 14, 15, 18, 19}));
    EXPECT_EQ(routes.Hits("/Setting"), 1);
    EXPECT_EQ(routes.Hits("/1"), 0) << "the stored version is the server's: no changed-day lists";
    EXPECT_EQ(player().GetCurUpdateDay(), 3);
    EXPECT_EQ(player().MissingUpdateDayCount, 0);
    // Begin and end are both inclusive, so a single unlocked day gives the same number twice.
    EXPECT_EQ(player().NewUpdateBegin, 3);
    EXPECT_EQ(player().NewUpdateEnd, 3);
    const std::vector<int>& day3 = store().GetPngIdByDayIndex(3);
    ASSERT_EQ(day3.size(), 7u);
    ExpectPresent(day3);
    EXPECT_EQ(routes.Hits("/D3"), 0) << "shipped days never come from the server";
    const std::string cache = Cache();
    EXPECT_NE(cache.find("1301 "), std::string::npos);
    // Shipped pictures are made from their bundles, so unlocking them must not queue a download.
    EXPECT_TRUE(store().needDownLoadPicIdList.empty());
}

// The anchor gives 10 + 1 - 0 = 11 as the due day. Stored version 1 against the server's 3 means
// that the lists of versions 2 and 3 are read before any new day is fetched.
TEST_F(SyncTest, ReturningAfterFourDaysUnlocksThreeAndRefetchesChangedDays) {
    // Ten real days after the anchor with day 7 reached: days 8 to 11 are due, 8 to 10 unlock.
    WriteReturning({"12/07/2026 12:00:00", 1, 7, 0});
    SetSetting(3, 30);
    // The two lists differ in line endings on purpose: bare line feeds here, and carriage returns
    // with a blank line in the next one. Both forms must be read.
    routes.Set("/2", {200, "2\n5\n"});
    routes.Set("/3", {200, "5\r\n\r\n12\r\n"});  // day 12 is not reached yet: not fetched again
    // The new row gives picture 1201 kind 4 and sort value 999, which are checked below to show
    // that a changed day overwrites a record already in the store.
    routes.Set("/D2",
               {200, "id,unlockid,unlockcost,kind,url,sort\n1201,0,0,4," + settings->url("/pic/1201.png") + ",999\n"});
    routes.Set("/pic/1201.png", {200, BandPng(20), "image/png"});
    // A day list with a header and no rows is accepted, so day 5 neither changes a record nor
    // stops the launch.
    routes.Set("/D5", {200, "id,unlockid,unlockcost,kind,url,sort\n"});
    ServeDay(8, 1801, 3);
    ServeDay(9, 1901, 2);
    ServeDay(10, 2001, 4);
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(Steps(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    NetWorManager& net = *Single<NetWorManager>::m_Instance();
    // Version 2 names days 2 and 5, version 3 names 5 and 12. The second 5 is merged with the
    // first and 12 is dropped because it lies beyond the reached day 7, which leaves 2 and 5.
    EXPECT_EQ(net.needUpdateDaysList, (std::vector<int>{2, 5}));
    for (const char* path : {"/Setting", "/2", "/3", "/D2", "/D5", "/D8", "/D9", "/D10"})
        EXPECT_EQ(routes.Hits(path), 1) << path;
    EXPECT_EQ(routes.Hits("/D11"), 0);
    EXPECT_EQ(routes.Hits("/D12"), 0);
    EXPECT_EQ(player().GetCurUpdateDay(), 10);
    // Four days were due and three unlocked, so the day left over goes into the offset: 11 = 10 +
    // 1. Later launches count from there, and the skipped real day does not come due again.
    EXPECT_EQ(player().MissingUpdateDayCount, 1);
    EXPECT_EQ(player().GetVersionCode(), 3);
    EXPECT_EQ(player().NewUpdateBegin, 8);
    EXPECT_EQ(player().NewUpdateEnd, 10);
    // The changed day updated its record; new days came as downloadable records.
    const PNGPacket* changed = store().GetPNGPacket(1201);
    EXPECT_EQ(changed->PicKind, 4);
    EXPECT_EQ(changed->sortValue, 999);
    for (int id : {1801, 1902, 2004}) {
        const PNGPacket* r = store().GetPNGPacket(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->isInterPacket, 0);
        EXPECT_TRUE(r->isDownloading) << "downloads start with the home";
    }
    EXPECT_EQ(store().GetPngIdByDayIndex(10).size(), 4u);
    // The home started the downloads: every new picture and the changed one arrive.
    for (int i = 0; i < 600; ++i) {
        // A picture counts as busy only while its record says so; its id may stay in the list
        // after the download has ended. The 600 frames are a bound, so a stuck download fails the
        // checks below instead of hanging the test.
        const bool busy = std::any_of(store().needDownLoadPicIdList.begin(), store().needDownLoadPicIdList.end(),
                                      [](int id) { return store().GetPNGPacket(id)->isDownloading; });
        if (!busy) break;
        Frame();
    }
    ExpectPresent({1201, 1801, 1802, 1803, 1901, 1902, 2001, 2002, 2003, 2004});
    for (int id : {1201, 1801, 2004})
        EXPECT_FALSE(store().GetPNGPacket(id)->isDownloading);
    const std::string cache = Cache();
    // One cache record, closed by a bar. The values follow the order of the day list's columns,
    // with the content day 10 put in between the kind 1 and the address; 97 is the sort value.
    EXPECT_NE(cache.find("2004 0 0 1 10 " + settings->url("/pic/2004.png") + " 97 0|"), std::string::npos) << cache;
}

// The stored version is 1, so the launch reads lists 2 up to 1 + MaxVersionsPerStart and then
// stops. Day 1 is below the reached day 2, so it qualifies as a changed day, and the due day 3
// still unlocks although versions remain.
TEST_F(SyncTest, AFarAheadServerVersionIsFollowedAFewVersionsPerStart) {
    WriteReturning({"12/15/2026 12:00:00", 1, 2, 0});
    SetSetting(500, 30);
    // All versions up to 500 get a valid list, so the stop after the last permitted one comes from
    // the limit and not from a failed request.
    for (int v = 2; v <= 500; ++v)
        routes.Set("/" + std::to_string(v), {200, "1\n"});
    routes.Set("/D1", {200, "id,unlockid,unlockcost,kind,url,sort\n"});
    Boot();
    ASSERT_TRUE(RunToHome());
    const int last = 1 + NetWorManager::MaxVersionsPerStart;
    EXPECT_EQ(routes.Hits("/" + std::to_string(last)), 1);
    EXPECT_EQ(routes.Hits("/" + std::to_string(last + 1)), 0);
    EXPECT_EQ(routes.Hits("/D1"), 1) << "a changed day is fetched once however many versions name it";
    EXPECT_EQ(player().GetVersionCode(), last) << "the rest waits for the next start";
    EXPECT_EQ(player().GetCurUpdateDay(), 3);
}

// Each way a returning launch can fail; every one must end on the home page with the stored content day
// (or the days before a failed new day) and a written catalogue cache.
struct Failure {
    // Also used as the test name suffix by the lambda at the end of the suite, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    // Runs after the healthy routes are set and before Boot, so a case needs to replace only the
    // one answer that it spoils.
    std::function<void(SyncTest&)> arrange;
    int reachedDay;                                 // content day after the launch
    std::vector<std::pair<const char*, int>> hits;  // settings server paths and how often they were asked
    const char* logLine;
    int lastStep;  // the last loading step shown before the home opened
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Failure. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

// SyncTest is already a fixture used with TEST_F, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class SyncFailure : public SyncTest, public ::testing::WithParamInterface<Failure> {};

// Sets up a launch that would succeed, lets the case spoil one part of it, and checks that loading
// stops there. The due day is 11, so without the fault days 8 to 10 would unlock.
TEST_P(SyncFailure, AbandonsToTheHome) {
    const Failure& f = GetParam();
    // Ten real days after the anchor with day 7 reached: version 2 names changed day 3, days 8 to 10 are new.
    WriteReturning({"12/07/2026 12:00:00", 1, 7, 0});
    SetSetting(2, 30);
    routes.Set("/2", {200, "3\n"});
    routes.Set("/D3", {200, "id,unlockid,unlockcost,kind,url,sort\n"});
    ServeDay(8, 1801, 2);
    ServeDay(9, 1901, 2);
    ServeDay(10, 2001, 2);
    f.arrange(*this);
    Boot();
    ASSERT_TRUE(RunToHome());
    // Taken before the extra 300 frames below, which would otherwise count towards the limit on
    // reaching the home.
    const int framesToHome = frameCount;
    EXPECT_TRUE(log.contains(f.logLine)) << f.logLine;
    const std::vector<int> steps = Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), f.lastStep);
    EXPECT_EQ(player().GetCurUpdateDay(), f.reachedDay);
    for (const auto& [path, n] : f.hits)
        EXPECT_EQ(routes.Hits(path), n) << path;
    // Loading stays abandoned: nothing more is asked and nothing commits later.
    Run(300);
    // The same counts are compared again: a retry or a next step that was still scheduled when
    // loading was abandoned would raise them.
    for (const auto& [path, n] : f.hits)
        EXPECT_EQ(routes.Hits(path), n) << path << " after the home opened";
    EXPECT_EQ(player().GetCurUpdateDay(), f.reachedDay);
    EXPECT_LT(framesToHome, 1200);
    // The catalogue as it stood went to the cache.
    const std::string cache = Cache();
    EXPECT_NE(cache.find("1701 "), std::string::npos);
    if (f.reachedDay == 8) {
        // Day 8 was committed before day 9 failed, so its second picture must be in the cache as
        // well.
        EXPECT_NE(cache.find("1802 "), std::string::npos);
    }
}

// Served with status 200, so the transfer itself succeeds and only the check of the content can
// reject it.
const std::string kGarbage = "<html>\n<body>Welcome to the hotel network</body>\n</html>\n";

// The hit counts fix the number of attempts for each step: two for the settings, three for a
// changed-day list, four for a day list. Text that arrives but cannot be read is asked for only
// once, because the same answer would come again. A count of 0 shows that the step after the
// failed one was never begun.
INSTANTIATE_TEST_SUITE_P(Steps, SyncFailure,
                         ::testing::Values(Failure{"TimeServerDown",
                                                   [](SyncTest&) {
                                                       AsyncDownLoadTimeStamp::TimeServerUrl =
                                                           net_test::ClosedPortUrl("https");
                                                   },
                                                   7,
                                                   {{"/Setting", 0}},
                                                   "SecondFetchTimerStamp failed",
                                                   13},
                                           Failure{"SettingsFailTwice",
                                                   [](SyncTest& t) {
                                                       // Both attempts end in status 500, so the version on
                                                       // the server stays unknown and no changed-day list
                                                       // is asked for.
                                                       t.routes.Set("/Setting", {500, "down"});
                                                   },
                                                   7,
                                                   {{"/Setting", 2}, {"/2", 0}},
                                                   "download",
                                                   14},
                                           Failure{"SettingsUnreadable",
                                                   [](SyncTest& t) {
                                                       t.routes.Set("/Setting", {200, kGarbage});
                                                   },
                                                   7,
                                                   {{"/Setting", 1}, {"/2", 0}},
                                                   "settings text refused",
                                                   14},
                                           Failure{"ChangedDayListFailsThreeTimes",
                                                   [](SyncTest& t) {
                                                       t.routes.Set("/2", {404, "gone"});
                                                   },
                                                   7,
                                                   {{"/2", 3}, {"/D3", 0}, {"/D8", 0}},
                                                   "download",
                                                   15},
                                           Failure{"ChangedDayListUnreadable",
                                                   [](SyncTest& t) {
                                                       t.routes.Set("/2", {200, kGarbage});
                                                   },
                                                   7,
                                                   {{"/2", 1}, {"/D3", 0}},
                                                   "changed-day list refused",
                                                   15},
                                           Failure{"ChangedDayFailsFourTimes",
                                                   [](SyncTest& t) {
                                                       // A changed day that cannot be fetched also stops
                                                       // the new days: /D8 is not asked and day 7 stays.
                                                       t.routes.Set("/D3", {500, "down"});
                                                   },
                                                   7,
                                                   {{"/D3", 4}, {"/D8", 0}},
                                                   "download",
                                                   16},
                                           Failure{"FirstNewDayFails",
                                                   [](SyncTest& t) {
                                                       // Days must unlock without a gap, so day 9 is not
                                                       // tried once day 8 has failed.
                                                       t.routes.Set("/D8", {503, "busy"});
                                                   },
                                                   7,
                                                   {{"/D8", 4}, {"/D9", 0}},
                                                   "download",
                                                   17},
                                           Failure{"SecondNewDayFailsAfterTheFirstCommitted",
                                                   [](SyncTest& t) {
                                                       // Each new day commits before the next is asked for.
                                                       // Day 8 therefore stays unlocked when day 9 fails,
                                                       // and day 10 is left for a later start.
                                                       t.routes.Set("/D9", {503, "busy"});
                                                   },
                                                   8,
                                                   {{"/D8", 1}, {"/D9", 4}, {"/D10", 0}},
                                                   "sync:",
                                                   17},
                                           Failure{"NewDayUnreadable",
                                                   [](SyncTest& t) {
                                                       t.routes.Set("/D9", {200, kGarbage});
                                                   },
                                                   8,
                                                   {{"/D9", 1}, {"/D10", 0}},
                                                   "picture list of day 9 refused",
                                                   17},
                                           Failure{"StalledSettingsServer",
                                                   [](SyncTest& t) {
                                                       // Static, so that the server outlives this lambda; a
                                                       // local one would be gone before Boot connects to
                                                       // it. The requests do not go through the route
                                                       // table, so the case lists no hits.
                                                       static net_test::SilentServer silent;
                                                       (void)t;
                                                       SyncTest::UseSettingsServer(silent.url("http"));
                                                   },
                                                   7,
                                                   {},
                                                   "delay jump",
                                                   14},
                                           Failure{"NetworkTimeBeforeTheAnchor",
                                                   [](SyncTest& t) { t.SetDate("Tue, 01 Dec 2026 10:00:00 GMT"); },
                                                   7,
                                                   {{"/Setting", 0}},
                                                   "before the content anchor: a failed attempt",
                                                   13}),
                         [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// The anchor of 12/20 lies after the network time. Counting from it would give a negative number
// of days, so the answer is treated like a failed request and the settings are never asked for.
TEST_F(SyncTest, NetworkTimeBeforeTheAnchorIsAFailedAttemptAndNeverMovesTheAnchorBack) {
    WriteReturning({"12/20/2026 12:00:00", 1, 2, 0});
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(timeHits, 2) << "tried twice, as after any failed attempt";
    EXPECT_EQ(player().GetPicUpdateTime(), Local(2026, 12, 20, 12, 0, 0));
    EXPECT_EQ(player().GetCurUpdateDay(), 2);
    EXPECT_EQ(routes.Hits("/Setting"), 0);
    FinishPendingSaves();
    // The anchor is checked in the saved file too, since the next launch starts from that one and
    // not from memory.
    EXPECT_NE(PlayerFile().find("\"lastMarkTime\": \"12/20/2026 12:00:00\""), std::string::npos) << PlayerFile();
}

// Versions 2 and 3 answer in time and version 4 does not. The launch must go home on the timer,
// and the late text must not add day 4 or restart the sync.
TEST_F(SyncTest, AStepThatTimesOutIgnoresItsLateAnswer) {
    // The third changed-day list answers after the step timer ran out.
    WriteReturning({"12/07/2026 12:00:00", 1, 7, 0});
    SetSetting(4, 30);
    routes.Set("/2", {200, "2\n"});
    routes.Set("/3", {200, "3\n"});
    // Late by far more than the 4 s step timer, even on a loaded machine.
    routes.Set("/4", {200, "4\n", "text/plain", 14000});
    Boot();
    // The wait below is measured from here, so its 15 s must cover the 14 s delay plus the time
    // until /4 is asked for. Change the two numbers together.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.contains("delay jump"));
    // Keep the frames going until the late answer has surely come in.
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(15000))
        Frame();
    EXPECT_EQ(routes.Hits("/4"), 1);
    // Days 2 and 3 were collected before the timeout and stay in the list, but neither is fetched:
    // the list alone commits nothing.
    EXPECT_EQ(Single<NetWorManager>::m_Instance()->needUpdateDaysList, (std::vector<int>{2, 3}));
    EXPECT_EQ(routes.Hits("/D2"), 0);
    EXPECT_EQ(player().GetCurUpdateDay(), 7);
    EXPECT_EQ(player().GetVersionCode(), 1) << "nothing was committed";
    EXPECT_FALSE(log.contains("sync:"));
}

}  // namespace
