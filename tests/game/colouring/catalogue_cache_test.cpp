/*
 * Writes the picture catalogue to its cache file and reads it back, checking the text format, the
 * treatment of damaged records and what remains after a failed write. A record is id, unlock id,
 * unlock cost, kind, day, url, sort value and shipped flag, parted by blanks and closed by a bar.
 * Reading fills the packet list and the lookups by day and kind together, so the tests look at
 * both. The store is shared within a test, and Init empties it to imitate a new start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/colouring/PngManager.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::StoreTest;
using CatalogueCache = StoreTest;

std::filesystem::path CachePath() {
    return std::filesystem::path(PNGPacket::maskPrePath) / "Config.txt";
}

// Keeps the order of the list, so comparisons also check the order in which records were read.
std::vector<int> Ids(const PacketMap& map) {
    std::vector<int> ids;
    for (const auto& p : map)
        ids.push_back(p->PNGID);
    return ids;
}

TEST_F(CatalogueCache, WritesOneRecordPerPictureAndReadsThemBack) {
    // The arguments are in another order than the file: the day comes second here and fifth in a
    // record. SetConfig marks the picture as shipped (last field 1), SecondSetConfig does not (0).
    store().SetConfig(1203, 2, 0, 0, 3, "A", 5);
    store().SecondSetConfig(1801, 8, 1, 1000, 4, "http://cdn.example/1801.png", -7);
    store().SecondSetConfig(1802, 8, 0, 0, 4, "http://cdn.example/1802.png", 0);
    ASSERT_TRUE(store().SerializeConfig());
    // The fallback text tells a missing file from an empty one.
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"),
              "1203 0 0 3 2 A 5 1|"
              "1801 1 1000 4 8 http://cdn.example/1801.png -7 0|"
              "1802 0 0 4 8 http://cdn.example/1802.png 0 0|");
    // The text goes to a .tmp file first and is renamed over the cache, so no .tmp may be left
    // after a success.
    EXPECT_FALSE(eng::Files::exists(CachePath().string() + ".tmp"));

    // The next start begins from an empty store and the file.
    ASSERT_TRUE(store().Init({}));
    store().DeSerializeConfig();
    EXPECT_EQ(Ids(store().PNGList), (std::vector<int>{1203, 1801, 1802}));
    const PNGPacket& shipped = *store().GetPNGPacket(1203);
    EXPECT_EQ(shipped.DayIndex, 2);
    EXPECT_EQ(shipped.PicKind, 3);
    EXPECT_EQ(shipped.Url, "A");
    EXPECT_EQ(shipped.sortValue, 5);
    EXPECT_EQ(shipped.isInterPacket, 1);
    EXPECT_TRUE(shipped.isBuy) << "free: unlock id 0, cost not 1000";
    EXPECT_FALSE(shipped.isFinish) << "presence is checked by the loader";
    const PNGPacket& video = *store().GetPNGPacket(1801);
    EXPECT_EQ(video.UnlockId(), 1);
    EXPECT_EQ(video.UnlockCost(), 1000);
    EXPECT_EQ(video.sortValue, -7);
    EXPECT_EQ(video.isInterPacket, 0);
    EXPECT_FALSE(video.isBuy);
    // The lookups are not stored in the file; they are built again from the day and kind of the
    // records.
    EXPECT_EQ(store().GetPngIdByDayIndex(8), (std::vector<int>{1801, 1802}));
    EXPECT_EQ(store().GetPngIdByKindId(3), (std::vector<int>{1203}));
    ASSERT_TRUE(store().SerializeConfig());
    // Writing what was read gives the same text, so repeated starts do not change the cache.
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"),
              "1203 0 0 3 2 A 5 1|1801 1 1000 4 8 http://cdn.example/1801.png -7 0|"
              "1802 0 0 4 8 http://cdn.example/1802.png 0 0|");
}

TEST_F(CatalogueCache, EmptyCatalogueAndNoFile) {
    // A missing file leaves the store empty and is no error.
    store().DeSerializeConfig();  // a first launch has no file
    EXPECT_TRUE(store().PNGList.empty());
    ASSERT_TRUE(store().SerializeConfig());
    // With no earlier records to lose, an empty catalogue may be written, and the file then exists
    // with no text.
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"), "");
}

TEST_F(CatalogueCache, OlderAndDamagedRecordsNeverStopTheRead) {
    testing_support::LogCapture log;
    // Written by hand, as the store itself would not produce these records. A good record follows
    // the damaged ones, which shows that reading goes on to the end.
    picture_fixture::WriteFile(CachePath(), [] {
        const std::string text =
            "1203 0 0 3 2 A 5|"              // an older file's seven fields: not shipped
            "1204  0 0  3 2 B 6 1||"         // blanks and bars twice are one separator
            "1205 0 0 x 2 C 7 1|"            // kind is no number
            "1206 0 0|"                      // too few fields
            "10000001 0 0 1 1 D 1 1|"        // an imported id has no catalogue record
            "1203 9 9 9 9 Z 9 1|"            // listed twice: the first one stays
            "1207 0 0 3 2 E 8 2|"            // shipped flag neither 0 nor 1
            "1209 0 0 3 99999999999 G 1 1|"  // day out of range
            "1208 0 0 3 2 F 9 1";            // the last record without its bar
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    store().DeSerializeConfig();
    // Seven fields are the least a record needs. A flag of 2 and a day too large for an int each
    // cost the whole record, not just the field.
    EXPECT_EQ(Ids(store().PNGList), (std::vector<int>{1203, 1204, 1208}));
    EXPECT_EQ(store().GetPNGPacket(1203)->isInterPacket, 0);
    EXPECT_EQ(store().GetPNGPacket(1203)->Url, "A");
    EXPECT_EQ(store().GetPNGPacket(1204)->Url, "B");
    EXPECT_EQ(store().GetPNGPacket(1204)->isInterPacket, 1);
    // Skipped records must leave nothing in the day lookup either; this also shows that the second
    // 1203, with day 9, did not move the first.
    EXPECT_EQ(store().GetPngIdByDayIndex(2), (std::vector<int>{1203, 1204, 1208}));
    EXPECT_TRUE(log.contains("damaged record skipped: 1205"));
    EXPECT_TRUE(log.contains("damaged record skipped: 1206"));
    EXPECT_TRUE(log.contains("damaged record skipped: 10000001"));
    EXPECT_TRUE(log.contains("picture 1203 listed twice"));
}

TEST_F(CatalogueCache, AWriteCutShortLeavesTheLastCache) {
    store().SetConfig(1203, 2, 0, 0, 3, "A", 5);
    ASSERT_TRUE(store().SerializeConfig());
    store().SetConfig(1204, 2, 0, 0, 3, "B", 6);
    // The fault strikes when the new text is in the .tmp file but has not replaced the cache, so
    // the old single record must still be readable.
    eng::Files::setFault(eng::FileFault::BeforeRename);
    EXPECT_FALSE(store().SerializeConfig());
    eng::Files::setFault(eng::FileFault::None);
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"), "1203 0 0 3 2 A 5 1|");
    // The store kept both pictures in memory, so simply writing again brings the cache up to date.
    ASSERT_TRUE(store().SerializeConfig());
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"), "1203 0 0 3 2 A 5 1|1204 0 0 3 2 B 6 1|");

    // An empty catalogue never goes over a cache that holds records.
    testing_support::LogCapture log;
    // Only the list is emptied; the file still holds two records, and this is what makes the write
    // refuse.
    store().PNGList.clear();
    EXPECT_FALSE(store().SerializeConfig());
    EXPECT_TRUE(log.contains("the catalogue is empty and the last cache is not"));
    EXPECT_EQ(eng::Files::readText(CachePath()).value_or("<none>"), "1203 0 0 3 2 A 5 1|1204 0 0 3 2 B 6 1|");
}

TEST(CatalogueRecord, FieldsOfOneRecord) {
    PNGPacket p(0, 0);
    // The cost of 1000 alone locks the picture, although the unlock id is 0; a free one needs both
    // conditions.
    EXPECT_TRUE(PngManager::DeSerializeConfigRecord(p, {"1203", "0", "1000", "3", "2", "A", "5", "1"}));
    EXPECT_EQ(p.PNGID, 1203);
    EXPECT_FALSE(p.isBuy) << "cost 1000: unlocked by a video";
    EXPECT_EQ(PngManager::SerializeConfigRecord(p), "1203 0 1000 3 2 A 5 1");
    PNGPacket q(0, 0);
    // One fault each: six fields instead of seven, a negative id, a negative day and a sort value
    // that is no number. A negative sort value would be accepted, as -7 is above.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"1203", "0", "0", "3", "2", "A"},
                                                {"-5", "0", "0", "3", "2", "A", "5"},
                                                {"1203", "0", "0", "3", "-2", "A", "5"},
                                                {"1203", "0", "0", "3", "2", "A", "five"}}) {
        EXPECT_FALSE(PngManager::DeSerializeConfigRecord(q, bad)) << bad[0];
        // The same packet goes through all four records, so an id taken over before the later
        // fields were checked would show here.
        EXPECT_EQ(q.PNGID, 0) << "a refused record is left as it was";
    }
}

}  // namespace
