/*
 * Checks the small preference records the player state keeps beside its data file, then the
 * copying of old data and the wiping of everything. Init on the shared player decides what a new
 * or returning player starts with and stores it, and the Save methods rewrite single records.
 * Where loading is tested, a separate PlayerData reads those records or hand-written damaged ones,
 * so its values can only come from the store or its defaults. Stored texts are compared character
 * by character, spacing included.
 */
#include <gtest/gtest.h>

#include "game/state/PlayerData.h"
#include "state_fixture.h"

namespace {

using state_test::StateTest;

PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}

TEST_F(StateTest, RecordsAreWrittenInTheCompactFormAndReadBack) {
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    p.RateId = 2;
    p.NewRateIsShow = true;
    p.todayFirstShowAward = true;
    p.SaveRateData();
    EXPECT_EQ(record("RateData"),
              R"({"RateId": 2,"NewRateIsShow": true,"todayFirstShowBigAD": false,"todayFirstShowAward": true})");

    p.mGetModelList = {1, 2, 3};
    p.SaveModelList();
    EXPECT_EQ(record("GetModel"), R"({"ModelList": "1|2|3"})");

    // The record holds the three opportunity counts for kinds 0 to 2, then the three show counts.
    // Here that is 1, 3, 1 followed by 0, 1, 1.
    for (int i = 0; i < 3; ++i)
        p.CoverRateShould(1);
    p.CoverRateShould(0);
    p.CoverRateShow(1);
    p.CoverRateShould(2);
    p.CoverRateShow(2);
    p.SaveCoverRate();
    EXPECT_EQ(record("CoverRate"), R"({"coverValue": "1|3|1|0|1|1"})");

    // Init has already settled this player as new (1). This call reopens the decision, so the
    // check with 0 can store the old-player value.
    p.InitSmokeModelData();
    p.CheckSmokeModel(0);
    EXPECT_EQ(record("smoke"), R"({"smokeModel": 0})");
    p.CheckSmokeModel(1);  // decided once
    EXPECT_EQ(record("smoke"), R"({"smokeModel": 0})");

    // Init is not called on this object, as it would bring in more than the four records.
    PlayerData q;
    q.LoadSmokeModel();
    q.LoadRateData();
    q.LoadModelList();
    q.LoadCoverRate();
    EXPECT_EQ(q.isOldPlayerForSmoke, 0);
    EXPECT_TRUE(q.CheckIsOldPlayerForSmokeModel());
    EXPECT_EQ(q.RateId, 2);
    EXPECT_FALSE(q.CheckIsInRate());
    EXPECT_TRUE(q.CheckRatePlan(2));
    EXPECT_TRUE(q.NewRateIsShow);
    EXPECT_FALSE(q.todayFirstShowBigAD);
    EXPECT_TRUE(q.todayFirstShowAward);
    EXPECT_EQ(q.mGetModelList, (std::vector<int>{1, 2, 3}));
    // Whole percent, rounded down: 1 show in 3 opportunities gives 33. Kind 0 had one opportunity
    // and no show, so it gives 0.
    EXPECT_EQ(q.GetCoverRate(1), 33);
    EXPECT_EQ(q.GetCoverRate(0), 0);
    EXPECT_EQ(q.GetCoverRate(2), 100);
}

TEST_F(StateTest, NewPlayerEndsTheFirstStartWithTheThreeRecords) {
    ASSERT_TRUE(player().Init({}));
    EXPECT_EQ(record("smoke"), R"({"smokeModel": 1})");
    EXPECT_EQ(record("RateData"),
              R"({"RateId": 0,"NewRateIsShow": false,"todayFirstShowBigAD": false,"todayFirstShowAward": false})");
    // The first start stores its single model as a bare number, while the saved list is text
    // joined with bars, so the loader has to accept both.
    EXPECT_EQ(record("GetModel"), R"({"ModelList": 1})");
    EXPECT_EQ(record("CoverRate"), "");
    EXPECT_FALSE(player().CheckIsOldPlayerForSmokeModel());
    EXPECT_TRUE(player().CheckIsInRate());
    EXPECT_EQ(player().mGetModelList, std::vector<int>{1});
}

TEST_F(StateTest, ExistingPlayerWithoutRecordsBecomesAnOldPlayerWithTheModelsOfItsDays) {
    // The stored date is the fixture's fixed today, so day 4 stands as it is and gives 10 + (4 -
    // 1) = 13 models.
    writePlayerFile(R"({"isFirstLogin": false,"curModelDay": 4,"curModelDate": "12/17/2026 00:00:00"})");
    // The capture has to exist before Init, which writes the line checked at the end.
    testing_support::LogCapture log;
    ASSERT_TRUE(player().Init({}));
    EXPECT_EQ(record("smoke"), R"({"smokeModel": 0})");
    EXPECT_TRUE(player().CheckIsOldPlayerForSmokeModel());
    // Ten starting models and one per model day after the first.
    EXPECT_EQ(player().mGetModelList.size(), 13u);
    EXPECT_EQ(player().mGetModelList.back(), 13);
    EXPECT_EQ(record("GetModel"), R"({"ModelList": "1|2|3|4|5|6|7|8|9|10|11|12|13"})");
    EXPECT_TRUE(log.contains("fix for free model :13"));
}

TEST_F(StateTest, ModelListReadsNumbersTextsAndSkipsJunk) {
    struct Case {
        std::string stored;
        std::vector<int> expected;
    };
    // Valid JSON with an empty or absent list gives no models at all, unlike the unreadable
    // records at the end. Within a list, empty and non-numeric parts are dropped and the rest keep
    // their order.
    const Case cases[] = {
        {R"({"ModelList": 1})", {1}},
        {R"({"ModelList": "1"})", {1}},
        {R"({"ModelList": "1|5|9"})", {1, 5, 9}},
        {R"({"ModelList": "|3||4|"})", {3, 4}},
        {R"({"ModelList": "2|x|6"})", {2, 6}},
        {R"({"ModelList": ""})", {}},
        {R"({"other": 1})", {}},
        // No record, an empty one, or one that is not JSON: the first model only.
        {"", {1}},
        {"ModelList=3", {1}},
        {R"({"ModelList": "1|2")", {1}},
    };
    for (const Case& c : cases) {
        setRecord("GetModel", c.stored);
        PlayerData p;
        p.LoadModelList();
        EXPECT_EQ(p.mGetModelList, c.expected) << c.stored;
    }
}

TEST_F(StateTest, DamagedRecordsKeepTheirDefaults) {
    // The unquoted key makes this invalid JSON, so the flag stays at -1, undecided. In the next
    // record the number 1 does not count as true.
    setRecord("smoke", "{smokeModel: 1}");
    setRecord("RateData", R"({"RateId": "x","NewRateIsShow": 1})");
    // Three numbers are too few for six counts, so none of them is taken, not even the first
    // three.
    setRecord("CoverRate", R"({"coverValue": "1|2|3"})");
    PlayerData p;
    p.LoadSmokeModel();
    p.LoadRateData();
    p.LoadCoverRate();
    EXPECT_EQ(p.isOldPlayerForSmoke, -1);
    EXPECT_EQ(p.RateId, 0);  // a member that is no number reads as 0
    EXPECT_FALSE(p.NewRateIsShow);
    EXPECT_EQ(p.GetCoverRate(0), -1);
    EXPECT_EQ(p.mAdShouldArray, (std::array<int, 3>{0, 0, 0}));

    // A seventh number is ignored: kind 0 has 3 opportunities and 1 show, hence 33. The fraction
    // in 1.9 below is cut off, not rounded up to 2.
    setRecord("CoverRate", R"({"coverValue": "3|0|0|1|0|0|8"})");
    setRecord("smoke", R"({"smokeModel": 1.9})");
    p.LoadCoverRate();
    p.LoadSmokeModel();
    EXPECT_EQ(p.GetCoverRate(0), 33);
    EXPECT_EQ(p.isOldPlayerForSmoke, 1);
}

TEST_F(StateTest, CoverRateOfAKindWithoutOpportunities) {
    PlayerData p;
    // -1 means there is no rate yet, as opposed to 0 for opportunities without a show. A show
    // alone does not change that, since there is still nothing to divide by.
    EXPECT_EQ(p.GetCoverRate(1), -1);
    p.CoverRateShow(1);
    EXPECT_EQ(p.GetCoverRate(1), -1);
    p.CoverRateShould(7);  // no such kind: nothing counts
    EXPECT_EQ(p.GetCoverRate(7), -1);
}

TEST_F(StateTest, MigrationCopiesOldDataOnceAndLeavesItsMarker) {
    const auto persistent = eng::DataFolders::persistent();
    eng::Files::createDirectories(persistent / "Data");
    eng::Files::createDirectories(persistent / "Pic" / "1101");
    ASSERT_TRUE(eng::Files::writeText(persistent / "Data" / "data.txt", R"({"isFirstLogin": false,"goldNum": 80})"));
    ASSERT_TRUE(eng::Files::writeText(persistent / "Pic" / "1101" / "maskData.txt", "mask"));
    // Something already in the target is replaced by the copy.
    eng::Files::createDirectories(internal() / "Pic");
    ASSERT_TRUE(eng::Files::writeText(internal() / "Pic" / "stale.txt", "stale"));

    ASSERT_TRUE(player().Init({}));
    // The gold arrives only if Init copies the old folder before it reads the player file.
    EXPECT_EQ(player().GetGoldNum(), 80);
    EXPECT_EQ(eng::Files::readText(internal() / "Pic" / "1101" / "maskData.txt").value_or(""), "mask");
    EXPECT_FALSE(eng::Files::exists(internal() / "Pic" / "stale.txt"));
    EXPECT_EQ(eng::Files::readText(internal() / "SaveConfig" / "Config.txt").value_or(""), "isTransform : true");

    // A second start copies nothing, though the old folder still holds data.
    ASSERT_TRUE(eng::Files::writeText(persistent / "Data" / "data.txt", R"({"isFirstLogin": false,"goldNum": 1})"));
    // A new object holds nothing from the first start, so only the marker on disk can stop a
    // second copy. Gold of 1 would mean the old folder was copied again.
    PlayerData again;
    ASSERT_TRUE(again.Init({}));
    EXPECT_EQ(again.GetGoldNum(), 80);
}

TEST_F(StateTest, MigrationWithNothingToCopyStillLeavesTheMarker) {
    ASSERT_TRUE(player().Init({}));
    EXPECT_TRUE(eng::Files::isDirectory(internal() / "SaveConfig"));
    // Init alone writes no player file for a new player, so its absence shows that nothing was
    // copied.
    EXPECT_FALSE(eng::Files::exists(internal() / "Data" / "data.txt"));
}

TEST_F(StateTest, DeleteAllDataEmptiesTheStoreAndTheDataFolder) {
    writePlayerFile(R"({"isFirstLogin": false})");
    ASSERT_TRUE(player().Init({}));
    eng::Files::createDirectories(internal() / "Pic" / "1101");
    player().DeleteAllData();
    EXPECT_EQ(record("smoke"), "");
    EXPECT_EQ(record("RateData"), "");
    EXPECT_TRUE(eng::Files::isDirectory(internal()));
    // A failed listing falls back to one dummy entry, so it fails the test instead of passing as
    // an empty folder.
    EXPECT_EQ(eng::Files::list(internal()).value_or(std::vector<eng::DirEntry>{{}}).size(), 0u);
}

}  // namespace
