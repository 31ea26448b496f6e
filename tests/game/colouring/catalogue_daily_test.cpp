/*
 * Checks the daily pictures from table text to calendar: AddDailyList reads the shipped table into
 * DailyFileInfo and DailyIndexToId, ParseDailyLine splits one row, and InitDailyList applies the
 * rows to catalogue records and decodes their thumbnails. The last test fills those two members by
 * hand, so it needs no bundle and can leave gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/home/ThreadLoadManager.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::StoreTest;
using DailyTable = StoreTest;

const picture_fixture::Grid kPicture = {"rg", "bw"};

TEST_F(DailyTable, ShippedTableGivesTwelveCalendarDays) {
    // The bundle root and the manager must be ready before AddDailyList, which reads the table
    // from a bundle.
    eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
    Single<ABManagerDepend>::m_Instance()->Init({});
    store().AddDailyList();
    ASSERT_EQ(store().DailyFileInfo.size(), 13u) << "the header and twelve pictures";
    ASSERT_EQ(store().DailyIndexToId.size(), 12u);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(store().DailyIndexToId.at(n), 100000 + n);
    // Entry 0 is the header, so the entry index equals the calendar day and row 1 holds picture
    // 100001.
    for (std::size_t i = 1; i < store().DailyFileInfo.size(); ++i) {
        const auto line = PngManager::ParseDailyLine(store().DailyFileInfo[i]);
        ASSERT_TRUE(line) << store().DailyFileInfo[i];
        EXPECT_EQ(line->id, 100000 + static_cast<int>(i));
        ASSERT_TRUE(line->paintPot);
        EXPECT_TRUE(*line->paintPot == 10 || *line->paintPot == 20);
    }
    EXPECT_EQ(Single<ABManagerDepend>::m_Instance()->GetResource<eng::Object>("single/text/daily", "daily"), nullptr)
        << "the bundle is released after reading";
}

TEST(DailyLines, CellsKeepTheirPlaces) {
    // The trailing carriage return of a Windows line must not spoil the last number, here 20.
    const auto windows = PngManager::ParseDailyLine("100004,1,2000,6,pic/daily/100004.png,9,20\r");
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->paintPot, 20);
    EXPECT_EQ(windows->sortValue, 9);
    const auto named = PngManager::ParseDailyLine("100001,1,2000,1,pic/daily/100001.png,12,10,chick");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->url, "pic/daily/100001.png");
    EXPECT_EQ(named->paintPot, 10);
    const auto noPots = PngManager::ParseDailyLine("100001,1,2000,1,u,12,,chick");
    ASSERT_TRUE(noPots) << "an empty cell holds its place";
    EXPECT_FALSE(noPots->paintPot);
    // In order: too few cells, an empty cost, an id that is no number, an empty address, and an
    // address with a space.
    for (const char* bad : {"100001,1,2000,1,u", "100001,1,,1,u,12,10", "x,1,2000,1,u,12,10", "100001,1,2000,1,,12,10",
                            "100001,1,2000,1,a b,12,10"})
        EXPECT_FALSE(PngManager::ParseDailyLine(bad)) << bad;
}

TEST_F(DailyTable, StartOfTheHomeAppliesOnlyWhatTheTableAndCatalogueHold) {
    testing_support::LogCapture log;
    // A table of two pictures; calendar days 1 to 12 all the same.
    store().DailyFileInfo = {"id,unlockid,unlockcost,kind,url,sort,paintpots,name\r",
                             "100001,1,2000,1,pic/daily/100001.png,12,10\r",
                             "100003,1,2000,3,pic/daily/100003.png,10,20,balloons\r"};
    // Twelve days are mapped but only two have rows, so day 2 leads to 100002, which has neither
    // row nor record and must be logged and skipped.
    store().DailyIndexToId.clear();
    for (int n = 1; n <= 12; ++n)
        store().DailyIndexToId[n] = 100000 + n;
    PNGPacket& first = AddPicture(100001, kPicture);
    // Dropping the grey image first means that one found later was decoded by InitDailyList.
    first.gray.reset();
    store().SetConfig(100003, 1, 0, 0, 3, "pic/daily/100003.png", 10);  // owned before, files missing
    // Shows the picture as owned beforehand, so the later false proves that InitDailyList takes
    // ownership back.
    ASSERT_TRUE(store().GetPNGPacket(100003)->isBuy);
    store().InitDailyList();
    EXPECT_EQ(first.dailyRewardPaintPot, 10);
    EXPECT_EQ(first.dailyIndex, 1);
    EXPECT_FALSE(first.isBuy);
    const PNGPacket& third = *store().GetPNGPacket(100003);
    EXPECT_EQ(third.dailyRewardPaintPot, 20);
    EXPECT_EQ(third.dailyIndex, 3);
    EXPECT_FALSE(third.isBuy);
    EXPECT_EQ(store().GetPNGPacket(100002), nullptr);
    EXPECT_TRUE(log.contains("daily picture 100002 of calendar day 2 is not in the catalogue"));
    // The calendar shows the daily pictures at once: decoded here, one use each.
    ASSERT_NE(first.gray, nullptr);
    EXPECT_NE(first.graySprite, nullptr);
    EXPECT_EQ(first.useCount, 1);
    EXPECT_TRUE(ThreadLoadManager::m_Instance()->CheckIsHaveLoad(100001));
    EXPECT_EQ(third.gray, nullptr) << "no files, nothing decoded";
    EXPECT_FALSE(ThreadLoadManager::m_Instance()->CheckIsHaveLoad(100003));
    EXPECT_TRUE(log.contains("thumbnail of picture 100003 not made"));
}

}  // namespace
