#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "game/frame/Global.h"
#include "game/home/RowItem.h"
#include "game/home/UGUI_Home.h"
#include "game/home/unitItem.h"
#include "sync_fixture.h"

namespace {

// The home's rows that hold a use of the picture's thumbnail.
int HomeUses(const PNGPacket* p) {
    int n = 0;
    if (const auto& home = Global::m_Instance()->newHome)
        for (const auto& [kind, row] : home->mRowsMap)
            for (const auto& [index, cell] : row->loadList)
                if (cell->mAimPacket == p) ++n;
    return n;
}

using namespace sync_test;

int CacheRecordCount(const std::string& cache) {
    return static_cast<int>(std::count(cache.begin(), cache.end(), '|'));
}

// What every first launch ends with, whichever way it took its time and settings.
void ExpectDayOneInstalled() {
    PngManager& png = *Single<PngManager>::m_Instance();
    PlayerData& p = *Single<PlayerData>::m_Instance();
    EXPECT_FALSE(p.CheckIsFirstLogin());
    EXPECT_EQ(p.GetCurUpdateDay(), 1);
    EXPECT_TRUE(p.IsFixedKindId());
    EXPECT_TRUE(p.IsCreateDailyPic());
    EXPECT_EQ(p.theDayFromBeginDay, 1);
    const std::vector<int>& day1 = png.GetPngIdByDayIndex(1);
    ASSERT_EQ(day1.size(), 20u + 12u) << "the shipped day 1 and the calendar pictures";
    for (int id : day1) {
        const PNGPacket* r = png.GetPNGPacket(id);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->isFinish) << id;
        EXPECT_EQ(r->isInterPacket, 1) << id;
        EXPECT_TRUE(eng::Files::isFile(PicFolder(id) / "true.png")) << id;
        EXPECT_TRUE(eng::Files::isFile(PicFolder(id) / "gray.png")) << id;
    }
    for (int n = 1; n <= 12; ++n) {
        const PNGPacket* r = png.GetPNGPacket(100000 + n);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->dailyIndex, n);
        EXPECT_FALSE(r->isBuy);
        EXPECT_GT(r->dailyRewardPaintPot, 0);
        // Decoded for the calendar at the start of the home, plus one use for each row cell showing it.
        EXPECT_EQ(r->useCount, 1 + HomeUses(r)) << "decoded for the calendar at the start of the home";
    }
    EXPECT_EQ(CacheRecordCount(Cache()), 32);
    FinishPendingSaves();
    const std::string file = PlayerFile();
    EXPECT_NE(file.find("\"isFirstLogin\": false"), std::string::npos) << file;
    EXPECT_NE(file.find("\"updateDay\": 1"), std::string::npos) << file;
}

TEST_F(SyncTest, FirstLaunchOnlineTakesNetworkTimeAndTheServerSettings) {
    SetDate("Thu, 17 Dec 2026 08:30:00 GMT");
    eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));  // 16:30 local
    SetSetting(5, 40, 4);
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    EXPECT_EQ(Steps(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(log.contains("use net time"));
    EXPECT_TRUE(log.contains("use net set"));
    EXPECT_FALSE(log.contains("use local set"));
    EXPECT_EQ(player().GetPicUpdateTime(), Local(2026, 12, 17, 12, 0, 0));
    EXPECT_EQ(player().GetVersionCode(), 5);
    EXPECT_EQ(player().MaxDay(), 40);
    EXPECT_EQ(player().FirstDayNewPicNum(), 4);
    EXPECT_EQ(routes.Hits("/Setting"), 1);
    EXPECT_FALSE(store().GetPNGPacket(1101)->isDownloading) << "shipped pictures are never downloaded";
}

TEST_F(SyncTest, FirstLaunchWithoutAnyServerUsesTheLocalClockAndTheShippedTexts) {
    AsyncDownLoadTimeStamp::TimeServerUrl.clear();
    NetWorManager::SettingServerHost.clear();
    eng::Clock::setFixed(Local(2026, 12, 17, 9, 30, 0));
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    EXPECT_EQ(Steps(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(log.contains("use local time"));
    EXPECT_TRUE(log.contains("use local set"));
    // Before noon: anchored at noon of the day before, so day 2 is due at noon today.
    EXPECT_EQ(player().GetPicUpdateTime(), Local(2026, 12, 16, 12, 0, 0));
    EXPECT_EQ(player().GetVersionCode(), 1);
    EXPECT_EQ(player().MaxDay(), 7);
    EXPECT_EQ(player().FirstDayNewPicNum(), 6);
    EXPECT_EQ(timeHits.load(), 0);
    EXPECT_EQ(routes.Hits("/Setting"), 0);
}

TEST_F(SyncTest, FirstLaunchWithServersDownFallsBackWithinTheTimeLimits) {
    AsyncDownLoadTimeStamp::TimeServerUrl = net_test::ClosedPortUrl("https");
    UseSettingsServer(net_test::ClosedPortUrl("http"));
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    EXPECT_TRUE(log.contains("use local time"));
    EXPECT_TRUE(log.contains("use local set"));
    // Time failed twice at once; the settings were tried again and again until the 3 s fallback.
    EXPECT_GE(frameCount, 180);
    EXPECT_LT(frameCount, 180 + 120);
}

TEST_F(SyncTest, FirstLaunchAgainstStalledServersNeverStalls) {
    net_test::SilentServer silentTime;
    net_test::SilentServer silentSettings;
    AsyncDownLoadTimeStamp::TimeServerUrl = silentTime.url("https");
    UseSettingsServer(silentSettings.url("http"));
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    // Two time attempts of 3 s and the 3 s settings fallback, then 32 pictures one per frame.
    EXPECT_GE(frameCount, 9 * 60);
    EXPECT_LT(frameCount, 9 * 60 + 120);
}

TEST_F(SyncTest, FirstLaunchAsksAFailingSettingsServerAtAPace) {
    routes.Set("/Setting", {500, "down"});
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    EXPECT_TRUE(log.contains("use local set"));
    // One request in flight and half a second between answers, over the 3 s fallback.
    EXPECT_GE(routes.Hits("/Setting"), 2);
    EXPECT_LE(routes.Hits("/Setting"), 7);
    const int hits = routes.Hits("/Setting");
    Run(120);
    EXPECT_EQ(routes.Hits("/Setting"), hits) << "nothing more after the fallback";
}

TEST_F(SyncTest, FirstLaunchWithAnUnreadableSettingsAnswerTakesTheShippedOne) {
    routes.Set("/Setting", {200, "<html>captive portal</html>", "text/html"});
    Boot();
    ASSERT_TRUE(RunToHome());
    ExpectDayOneInstalled();
    EXPECT_TRUE(log.contains("use net time"));
    EXPECT_TRUE(log.contains("settings text refused"));
    EXPECT_TRUE(log.contains("use local set"));
    EXPECT_EQ(player().GetVersionCode(), 1);
    EXPECT_EQ(player().MaxDay(), 7);
}

TEST_F(SyncTest, FirstLaunchIgnoresASettingsAnswerThatComesAfterTheFallback) {
    // Late by far more than the 3 s of frame time the fallback waits, even on a loaded machine.
    routes.Set("/Setting", {200, "version,9\nmaxday,90\nnew,9\n", "text/plain", 12000});
    Boot();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.contains("use local set"));
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(13000))
        Frame();
    EXPECT_EQ(routes.Hits("/Setting"), 1);
    EXPECT_FALSE(log.contains("use net set"));
    EXPECT_EQ(player().GetVersionCode(), 1);
    EXPECT_EQ(player().MaxDay(), 7);
}

}  // namespace
