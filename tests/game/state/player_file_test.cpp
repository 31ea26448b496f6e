/*
 * Checks how the player's progress becomes one JSON text, reaches the disk and is read back,
 * including from damaged files and values out of range. Init fills PlayerData from the file,
 * SaveDataToSting builds the text, and PlayerData::ThreadSaveData writes it by way of a temporary
 * file. SaveData raises a request on the shared Global, and the save thread takes it and does the
 * writing. Unless a test moves it, the clock reads 17 December 2026, 09:30, and the expected dates
 * and day counts follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "game/colouring/PngManager.h"
#include "game/frame/Global.h"
#include "game/state/PlayerData.h"
#include "state_fixture.h"

namespace {

using state_test::local;
using state_test::StateTest;

// The shared instance. A test that plays a second start builds a separate PlayerData, so that a
// value still in memory cannot hide one missing from the file.
PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}

// A returning player's file, exactly as the game writes it.
const std::string kReturningFile =
    R"({"isFirstLogin": false,"goldNum": 250,"testDay": 0,"beginDay": 3,"lastMarkTime": "12/15/2026 12:00:00",)"
    R"("versionCode": 3,"updateDay": 3,"drawingList": "1101|1203|","finishList": "1102|","buyPic": "1105|1302|",)"
    R"("FirstDayNewPicNum": 6,"isNotify": false,"isFirstSelect": false,"firstFinishFlag": 2,"isFirstAutoDraw": false,)"
    R"("isFirstChangePage": false,"curGameDay": 2,"IsSaveFirstLoginDayInUTC": false,"IsShowRate": false,)"
    R"("IsHaveTutorial": false,"IsTutorial": true,"FixedKindID3": true,"PaintPotNum": 7,"WatchVideoChanceCount": 1,)"
    R"("watchVideoCountTimer": "12/17/2026 08:05:09","IsVibrate": false,"IsCreateDailyPic": true,"CurDailyIndex": 4,)"
    R"("DailyChance": false,"IsFirstEnterPaintBoard": true,"IsShowShareTips": true,"MissingUpdateDayCount": 1,)"
    R"("NewUpdateBegin": 2,"NewUpdateEnd": 3,"ImportDraw": "0|2|","ImportFinish": "1|","ImportPicId": 10000001,)"
    R"("IsClickImport": true,"IsCheckCameraPermission": true,"CurLoginIsShowRate": true,"PaintBoomNum": 4,)"
    R"("DeleteTips": false,"curModelDay": 3,"curModelDate": "12/17/2026 00:00:00","fl": "2|7|",)"
    R"("firstEnterModel": true})";

TEST_F(StateTest, FirstLaunchWritesTheFortySixKeysInOrder) {
    ASSERT_TRUE(player().Init({}));
    EXPECT_TRUE(player().CheckIsFirstLogin());
    // What the first launch does before its save.
    player().SetPicUpdateTime(eng::Clock::localNow());
    player().SetCurUpdateDay(1);
    // Must come before the save: until the first login is finished, the text leaves out the
    // content keys such as "updateDay" and "buyPic".
    player().FinishFirstLogin();
    player().IsFixedKindId(true);
    player().theDayFromBeginDay = 1;
    player().ChangeGold(30);
    player().BuyPic(1101);
    player().BuyPic(1205);

    // The anchor "lastMarkTime" is not the time passed in: at 09:30 on the 17th it is stored as
    // noon of the 16th. The key order and the spacing are part of the format, since the whole text
    // is compared.
    const std::string expected =
        R"({"isFirstLogin": false,"goldNum": 30,"testDay": 0,"beginDay": 1,"lastMarkTime": "12/16/2026 12:00:00",)"
        R"("versionCode": -1,"updateDay": 1,"drawingList": "","finishList": "","buyPic": "1101|1205|",)"
        R"("FirstDayNewPicNum": 0,"isNotify": true,"isFirstSelect": true,"firstFinishFlag": 0,"isFirstAutoDraw": true,)"
        R"("isFirstChangePage": true,"curGameDay": 0,"IsSaveFirstLoginDayInUTC": false,"IsShowRate": false,)"
        R"("IsHaveTutorial": false,"IsTutorial": false,"FixedKindID3": true,"PaintPotNum": 5,)"
        R"("WatchVideoChanceCount": 3,"watchVideoCountTimer": "12/17/2026 09:30:00","IsVibrate": true,)"
        R"("IsCreateDailyPic": false,"CurDailyIndex": 1,"DailyChance": true,"IsFirstEnterPaintBoard": false,)"
        R"("IsShowShareTips": false,"MissingUpdateDayCount": 0,"NewUpdateBegin": 1,"NewUpdateEnd": 1,)"
        R"("ImportDraw": "","ImportFinish": "","ImportPicId": 10000000,"IsClickImport": false,)"
        R"("IsCheckCameraPermission": false,"CurLoginIsShowRate": false,"PaintBoomNum": 5,"DeleteTips": true,)"
        R"("curModelDay": 1,"curModelDate": "12/17/2026 00:00:00","fl": "","firstEnterModel": false})";
    EXPECT_EQ(player().SaveDataToSting(), expected);

    // The save thread's writer puts exactly that text in place, and a new start reads it back.
    ASSERT_TRUE(PlayerData::ThreadSaveData(expected));
    EXPECT_EQ(readPlayerFile(), expected);
    // The temporary file must be gone after a successful write.
    EXPECT_FALSE(eng::Files::exists(internal() / "Data" / "dataTemp.txt"));
    PlayerData again;
    ASSERT_TRUE(again.Init({}));
    // Saving again after a fresh read would show any value that was written but not read back, as
    // it would fall to its default.
    EXPECT_EQ(again.SaveDataToSting(), expected);
}

TEST_F(StateTest, ReturningFileReadsIntoItsValuesAndWritesBackByteForByte) {
    writePlayerFile(kReturningFile);
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    EXPECT_FALSE(p.CheckIsFirstLogin());
    EXPECT_EQ(p.GetGoldNum(), 250);
    // The anchor is 1.9 days old, which alone would give day 2. The stored day 3 is higher and
    // stays.
    EXPECT_EQ(p.theDayFromBeginDay, 3);
    EXPECT_EQ(p.GetPicUpdateTime(), local(2026, 12, 15, 12));
    // The notification time follows from the anchor, one minute after it, and has no key of its
    // own in the file.
    EXPECT_EQ(p.GetNotifyDateTime(), local(2026, 12, 15, 12, 1));
    EXPECT_EQ(p.GetVersionCode(), 3);
    EXPECT_EQ(p.GetCurUpdateDay(), 3);
    // Each id is followed by a bar, so the last bar ends the list and adds no empty entry.
    EXPECT_EQ(p.havePicIdList, (std::vector<int>{1105, 1302}));
    EXPECT_EQ(p.FirstDayNewPicNum(), 6);
    EXPECT_FALSE(p.isNotify());
    EXPECT_FALSE(p.isFirstSelect());
    EXPECT_EQ(p.firstFinishFlag, 2);
    EXPECT_FALSE(p.isFirstAutoDraw());
    EXPECT_FALSE(p.isFirstChangePage());
    EXPECT_EQ(p.curGameDay(), 2);
    EXPECT_TRUE(p.IsTutorial());
    EXPECT_TRUE(p.IsFixedKindId());
    EXPECT_EQ(p.PaintPotNum(), 7);
    EXPECT_EQ(p.WatchVideoChanceCount(), 1);
    EXPECT_EQ(p.watchVideoCountTimer.time, local(2026, 12, 17, 8, 5, 9));
    EXPECT_FALSE(p.IsVibrate());
    EXPECT_TRUE(p.IsCreateDailyPic());
    EXPECT_EQ(p.CurDailyIndex(), 4);
    EXPECT_FALSE(p.DailyChance());
    EXPECT_TRUE(p.IsFirstEnterPaintBoard());
    EXPECT_TRUE(p.IsShowShareTips());
    EXPECT_EQ(p.MissingUpdateDayCount, 1);
    EXPECT_EQ(p.NewUpdateBegin, 2);
    EXPECT_EQ(p.NewUpdateEnd, 3);
    EXPECT_EQ(p.ImportPicId(), 10000001);
    EXPECT_TRUE(p.IsClickImport());
    EXPECT_TRUE(p.IsCheckCameraPermission());
    EXPECT_TRUE(p.CurLoginIsShowRate);
    EXPECT_EQ(p.PaintBoomNum(), 4);
    EXPECT_FALSE(p.DeleteTips());
    // The stored model date is today, so loading does not move the model day on.
    EXPECT_EQ(p.GetModelDays(), 3);
    EXPECT_EQ(p.Cur3DDate, local(2026, 12, 17));
    EXPECT_TRUE(p.isFirstEnterModelDaily);

    // Loading alone must change nothing: a value clamped, reordered or reformatted on the way
    // would show up here.
    EXPECT_EQ(p.SaveDataToSting(), kReturningFile);
}

TEST_F(StateTest, FileFromAnUnfinishedFirstLaunchLacksTheContentKeysAndRunsItAgain) {
    ASSERT_TRUE(player().Init({}));
    player().ChangeGold(5);
    const std::string text = player().SaveDataToSting();
    // The first seven keys wait for the first login to finish. The two NetTime keys depend on a
    // flag of their own, which is not set here.
    for (const char* key : {"lastMarkTime", "versionCode", "updateDay", "drawingList", "finishList", "buyPic",
                            "FirstDayNewPicNum", "NetTimeBeginDate", "NetTimeGameDay"})
        EXPECT_EQ(text.find(std::string("\"") + key + "\""), std::string::npos) << key;
    ASSERT_TRUE(PlayerData::ThreadSaveData(text));

    PlayerData again;
    ASSERT_TRUE(again.Init({}));
    EXPECT_TRUE(again.CheckIsFirstLogin());
    // Progress made before the first login was finished, such as this gold, is kept even though
    // the first launch runs again.
    EXPECT_EQ(again.GetGoldNum(), 5);
    EXPECT_EQ(again.GetVersionCode(), -1);
}

TEST_F(StateTest, UtcFirstLoginKeysAreWrittenOnlyWhileTheirFlagIsSet) {
    // The date is given without leading zeros to show that reading accepts them missing; writing
    // adds them. The month comes first, so 3/4 is 4 March.
    writePlayerFile(R"({"isFirstLogin": false,"IsSaveFirstLoginDayInUTC": true,"NetTimeBeginDate": "3/4/2025 7:08:09",)"
                    R"("NetTimeGameDay": 9})");
    ASSERT_TRUE(player().Init({}));
    EXPECT_EQ(player().NetTimeBeginDate, local(2025, 3, 4, 7, 8, 9));
    EXPECT_EQ(player().NetTimeGameDay(), 9);
    const std::string text = player().SaveDataToSting();
    // Looks for the flag, both keys and the next key as one run, so their place in the order is
    // checked as well.
    EXPECT_NE(text.find(R"("IsSaveFirstLoginDayInUTC": true,"NetTimeBeginDate": "03/04/2025 07:08:09",)"
                        R"("NetTimeGameDay": 9,"IsShowRate")"),
              std::string::npos)
        << text;
}

TEST_F(StateTest, TolerantReading) {
    // Numbers where texts belong, texts and junk where numbers and booleans belong, unknown keys and
    // nested values, missing keys.
    writePlayerFile(R"({"isFirstLogin": false,"goldNum": "many","beginDay": 2.9,"buyPic": 1101,"isNotify": 1,)"
                    R"("PaintPotNum": -3,"ImportDraw": 2,"fl": 12,"futureKey": {"a": [1, 2]},"IsVibrate": "true",)"
                    R"("finishList": "1|x|3|","CurDailyIndex": 99999999999,"DailyChance": null,"updateDay": [4]})");
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    EXPECT_FALSE(p.CheckIsFirstLogin());
    EXPECT_EQ(p.GetGoldNum(), 0);
    EXPECT_EQ(p.theDayFromBeginDay, 2);
    EXPECT_TRUE(p.havePicIdList.empty()) << "an id list is always written as a text";
    // A value that is present but not a JSON boolean reads as false, even where a missing key
    // would default to true. The text "true" and null below go the same way.
    EXPECT_FALSE(p.isNotify());
    EXPECT_EQ(p.PaintPotNum(), 0) << "counts are at least 0";
    EXPECT_FALSE(p.IsVibrate());
    // 99999999999 does not fit an int. It is held to the top of the range and does not wrap to
    // some other day.
    EXPECT_EQ(p.CurDailyIndex(), 13) << "one past the last calendar day";
    EXPECT_FALSE(p.DailyChance());
    EXPECT_EQ(p.GetCurUpdateDay(), 1) << "a returning player has reached day 1";
    // Missing keys keep their defaults.
    EXPECT_EQ(p.PaintBoomNum(), 5);
    EXPECT_TRUE(p.DeleteTips());
    EXPECT_EQ(p.ImportPicId(), 10000000);
    // Numbers are read as their decimal text, and the lists skip pieces that are no ids.
    const std::string text = p.SaveDataToSting();
    EXPECT_NE(text.find(R"("ImportDraw": "",)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("finishList": "1|3|",)"), std::string::npos) << text;
    // This list accepts a bare number and writes it back in list form, unlike "buyPic" above,
    // which stays empty.
    EXPECT_NE(text.find(R"("fl": "12|",)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("buyPic": "",)"), std::string::npos) << text;
    // Keys the game does not know are dropped at the next save.
    EXPECT_EQ(text.find("futureKey"), std::string::npos);
}

TEST_F(StateTest, DatesThatDoNotParseKeepWhatTheyFeedAndNeverBecomeYearOne) {
    for (const char* anchor : {"soon", "01/01/0001 00:00:00", "-"}) {
        SCOPED_TRACE(anchor);
        // Day 3 reached with 2 days missed: today counts as content day 3, so nothing unlocks early.
        std::string file = R"({"isFirstLogin": false,"beginDay": 3,"updateDay": 3,"MissingUpdateDayCount": 2,)";
        // The "-" case leaves the key out altogether, so a missing anchor is repaired in the same
        // way as an unreadable one.
        if (std::string(anchor) != "-") file += R"("lastMarkTime": ")" + std::string(anchor) + R"(",)";
        file += R"("watchVideoCountTimer": "13/45/2026 99:00:00","DailyChance": false,"curModelDay": 4,)";
        file += R"("curModelDate": "not a date"})";
        writePlayerFile(file);
        testing_support::LogCapture log;
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        // The anchor is worked back from the stored days. From noon on the 12th to 09:30 on the
        // 17th are 4 whole days, and 4 - 2 missed + 1 = 3, the stored content day.
        EXPECT_EQ(p.GetPicUpdateTime(), local(2026, 12, 12, 12, 0, 0));
        EXPECT_EQ((local(2026, 12, 17, 9, 30) - p.GetPicUpdateTime()).days() - p.MissingUpdateDayCount + 1, 3);
        // The day count does not subtract the missed days, so the rebuilt anchor raises it from
        // the stored 3 to 4 + 1 = 5.
        EXPECT_EQ(p.theDayFromBeginDay, 5) << "4.9 days after the rebuilt anchor";
        EXPECT_EQ(p.GetNotifyDateTime(), local(2026, 12, 12, 12, 1, 0));
        EXPECT_TRUE(log.contains("content anchor rebuilt"));
        // The day timer stays at the start of the run, so no roll-over runs now.
        EXPECT_EQ(p.watchVideoCountTimer.time, local(2026, 12, 17, 9, 30));
        EXPECT_FALSE(p.DailyChance());
        EXPECT_EQ(p.GetModelDays(), 4);
        EXPECT_EQ(p.Cur3DDate, local(2026, 12, 17)) << "the model day stays today's";
        // Saved and read again, every value has settled.
        const std::string saved = p.SaveDataToSting();
        // A failed parse must not leak the minimum date into the file, where it would look like a
        // real anchor at the next start.
        EXPECT_EQ(saved.find("0001"), std::string::npos) << saved;
        writePlayerFile(saved);
        PlayerData again;
        ASSERT_TRUE(again.Init({}));
        // A second load and save changes nothing, so the repair runs once and does not shift the
        // days at every start.
        EXPECT_EQ(again.SaveDataToSting(), saved);
    }
}

TEST_F(StateTest, ContentAnchorRaisesTheDayCount) {
    // 10.5 days after the anchor is day 11.
    eng::Clock::setFixed(local(2026, 12, 17, 0, 0, 0));
    // From noon on the 6th to midnight on the 17th are 10 whole days, so the count is 10 + 1 = 11.
    // It replaces the stored 3 but not the stored 20, since the higher number wins.
    for (auto [stored, expected] : {std::pair{3, 11}, std::pair{20, 20}}) {
        writePlayerFile(R"({"isFirstLogin": false,"beginDay": )" + std::to_string(stored) +
                        R"(,"lastMarkTime": "12/06/2026 12:00:00"})");
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        EXPECT_EQ(p.theDayFromBeginDay, expected) << stored;
    }
}

TEST_F(StateTest, ModelDayMovesOneStepPerStartAndStopsAtItsCap) {
    // Five days have passed, yet the model day goes from 5 to 6 and not to 10. At the cap of 72 it
    // stays.
    for (auto [stored, expected] : {std::pair{5, 6}, std::pair{72, 72}}) {
        writePlayerFile(R"({"isFirstLogin": false,"curModelDay": )" + std::to_string(stored) +
                        R"(,"curModelDate": "12/12/2026 00:00:00"})");
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        EXPECT_EQ(p.GetModelDays(), expected) << stored;
        // The date jumps to today even though the day moved one step, or moved not at all at the
        // cap, so skipped days are not made up at later starts.
        EXPECT_EQ(p.Cur3DDate, local(2026, 12, 17)) << stored;
    }
    // Less than a whole day: nothing moves.
    writePlayerFile(R"({"isFirstLogin": false,"curModelDay": 5,"curModelDate": "12/16/2026 10:00:00"})");
    // From 10:00 on the 16th to 09:30 on the 17th are 23.5 hours, half an hour short of a day.
    PlayerData p;
    ASSERT_TRUE(p.Init({}));
    EXPECT_EQ(p.GetModelDays(), 5);
    // The old date is kept when nothing moves. Were it set to now, a player who starts the game
    // every few hours would never complete a day.
    EXPECT_EQ(p.Cur3DDate, local(2026, 12, 16, 10));
}

TEST_F(StateTest, ImportIdSkipsFoldersInUse) {
    ASSERT_TRUE(player().Init({}));
    eng::Files::createDirectories(internal() / "Pic" / "imp10000000");
    eng::Files::createDirectories(internal() / "Pic" / "imp10000001");
    // The ids 10000000 and 10000001 have folders, so the search goes on to the first free one.
    EXPECT_EQ(player().GetImportPicId(), 10000002);
    EXPECT_EQ(player().ImportPicId(), 10000002);
    // Asking again gives the same id, because no folder has been made for it yet.
    EXPECT_EQ(player().GetImportPicId(), 10000002);
}

TEST_F(StateTest, EmptyPlayerFileIsANewPlayerAndIsSaidSo) {
    writePlayerFile("");
    testing_support::LogCapture log;
    ASSERT_TRUE(player().Init({}));
    EXPECT_TRUE(player().CheckIsFirstLogin());
    // Sets this player apart from one who never had a file, although both run the first launch.
    EXPECT_TRUE(player().playerFileLost) << "the first launch keeps the picture folders";
    EXPECT_TRUE(log.contains("is empty"));
    EXPECT_TRUE(eng::Files::isFile(internal() / "Data" / "data.txt.bad"));
    // A player with a file, even an empty one, counts as an existing player for the smoke marker.
    EXPECT_EQ(record("smoke"), R"({"smokeModel": 0})");
}

TEST_F(StateTest, DamagedPlayerFileIsKeptAsideAndTheGameStartsFromDefaults) {
    // Three kinds of damage: an object cut short, valid JSON that is not an object, and bytes that
    // are no JSON at all.
    for (const std::string& damaged : {std::string(R"({"isFirstLogin": false,"goldNum": 25)"), std::string("[1, 2]"),
                                       std::string("\x01\x02garbage")}) {
        writePlayerFile(damaged);
        testing_support::LogCapture log;
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        EXPECT_TRUE(p.CheckIsFirstLogin());
        EXPECT_EQ(p.GetGoldNum(), 0);
        EXPECT_TRUE(log.contains("damaged"));
        // The file was moved away and not copied, so the next pass writes a new one and the next
        // damaged file needs a new name.
        EXPECT_FALSE(eng::Files::exists(playerFile()));
    }
    // Nothing was deleted: each damaged file has a name of its own.
    EXPECT_EQ(eng::Files::readText(internal() / "Data" / "data.txt.bad").value_or(""),
              R"({"isFirstLogin": false,"goldNum": 25)");
    // The first file set aside has no number, and the count goes on from 2, so an earlier one is
    // not overwritten.
    EXPECT_EQ(eng::Files::readText(internal() / "Data" / "data.txt.bad2").value_or(""), "[1, 2]");
    EXPECT_TRUE(eng::Files::exists(internal() / "Data" / "data.txt.bad3"));
}

TEST_F(StateTest, UnreadablePlayerFileIsKeptAside) {
    // A folder where the file should be cannot be read as a file.
    eng::Files::createDirectories(playerFile());
    testing_support::LogCapture log;
    ASSERT_TRUE(player().Init({}));
    EXPECT_TRUE(player().CheckIsFirstLogin());
    EXPECT_TRUE(log.contains("cannot be read"));
    // The folder itself is moved aside, which frees the name for the next save.
    EXPECT_TRUE(eng::Files::isDirectory(internal() / "Data" / "data.txt.bad"));
    // The next save writes a complete file in its place.
    ASSERT_TRUE(PlayerData::ThreadSaveData(player().SaveDataToSting()));
    EXPECT_EQ(readPlayerFile(), player().SaveDataToSting());
}

// ---- saving ----

TEST_F(StateTest, SaveRequestsHandTheLatestTextToTheSaveThread) {
    ASSERT_TRUE(player().Init({}));
    SaveRequest& request = Single<Global>::m_Instance()->playerDataFlag;
    // Two saves in one frame: one write, of the later state.
    player().ChangeGold(1);
    player().SaveData();
    player().ChangeGold(1);
    player().SaveData();
    // Take hands over the pending write and clears the request, so a second Take finds nothing.
    SaveRequest::Write first = request.Take();
    ASSERT_TRUE(first);
    EXPECT_FALSE(request.Take());

    // A save raised while that write is under way stays pending with its own text.
    player().ChangeGold(40);
    // Raised after the first write was taken but before it runs, which is the moment when a save
    // could get lost.
    player().SaveData();
    first();
    // 1 + 1 = 2: the write uses the text from when it was requested, not the 42 the player has by
    // now.
    EXPECT_NE(readPlayerFile().find(R"("goldNum": 2,)"), std::string::npos);
    SaveRequest::Write second = request.Take();
    ASSERT_TRUE(second);
    // The write holds its snapshot: later changes are not in it.
    player().ChangeGold(1000);
    second();
    // 2 + 40 = 42. The 1000 added after the request is missing, as it was never saved.
    EXPECT_NE(readPlayerFile().find(R"("goldNum": 42,)"), std::string::npos);
}

TEST_F(StateTest, TheSaveThreadWritesTheLatestRequest) {
    ASSERT_TRUE(player().Init({}));
    Global* g = Single<Global>::m_Instance();
    // Runs the save loop on a thread of its own until the exit flag is set.
    std::thread saver([g] { g->ThreadSaveData(); });
    player().ChangeGold(7);
    player().SaveData();
    player().ChangeGold(1);
    player().SaveData();
    // Built after the last change. The thread may or may not write the state in between, so the
    // test waits for this final text.
    const std::string expected = player().SaveDataToSting();
    // Waits at most 1000 times 10 ms, about 10 s, so a save that never comes fails the test
    // instead of hanging it.
    for (int i = 0; i < 1000 && readPlayerFile() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The flag must be set before the join, which otherwise waits for a loop that does not end.
    g->threadExitFlag = true;
    saver.join();
    EXPECT_EQ(readPlayerFile(), expected);
    EXPECT_FALSE(g->playerDataFlag.IsRaised());
}

TEST_F(StateTest, FailedWriteKeepsTheOldFileAndTheNextRequestWritesAgain) {
    writePlayerFile(kReturningFile);
    ASSERT_TRUE(player().Init({}));
    // The temporary name is taken by a folder: the write cannot even start.
    const auto temp = internal() / "Data" / "dataTemp.txt";
    // A folder under the temporary name makes the write fail before the real file is touched.
    eng::Files::createDirectories(temp);
    player().ChangeGold(1);
    testing_support::LogCapture log;
    EXPECT_FALSE(PlayerData::ThreadSaveData(player().SaveDataToSting()));
    EXPECT_TRUE(log.contains("player file not saved"));
    // The old file is still complete, because new text goes to the temporary name first.
    EXPECT_EQ(readPlayerFile(), kReturningFile);

    eng::Files::removeTree(temp);
    EXPECT_TRUE(PlayerData::ThreadSaveData(player().SaveDataToSting()));
    // The change is still in memory after the failure, so the next write carries it: 250 + 1 =
    // 251.
    EXPECT_NE(readPlayerFile().find(R"("goldNum": 251,)"), std::string::npos);
}

TEST_F(StateTest, WriteCutShortLeavesTheOldFileReadable) {
    writePlayerFile(kReturningFile);
    // What a crash in the middle of a write leaves: half a temporary file beside the old one.
    const std::string newer = std::string(kReturningFile).replace(kReturningFile.find("250"), 3, "999");
    // Half of the text is no complete JSON, so reading it by mistake would count as a damaged
    // file.
    ASSERT_TRUE(eng::Files::writeText(internal() / "Data" / "dataTemp.txt", newer.substr(0, newer.size() / 2)));
    ASSERT_TRUE(player().Init({}));
    // Loading ignores the temporary file, even though it is newer than the real one.
    EXPECT_EQ(player().GetGoldNum(), 250);
    // The next write replaces the leftover and then the file.
    ASSERT_TRUE(PlayerData::ThreadSaveData(newer));
    EXPECT_EQ(readPlayerFile(), newer);
    EXPECT_FALSE(eng::Files::exists(internal() / "Data" / "dataTemp.txt"));
}

TEST_F(StateTest, SaveMakesTheDataFolderWhenMissing) {
    ASSERT_TRUE(player().Init({}));
    // Removed after Init, so the writer itself has to make the folder again.
    eng::Files::removeTree(internal() / "Data");
    EXPECT_TRUE(PlayerData::ThreadSaveData(player().SaveDataToSting()));
    EXPECT_EQ(readPlayerFile(), player().SaveDataToSting());
}

TEST_F(StateTest, AMadeDataFolderIsSyncedInTheFolderAboveIt) {
    ASSERT_TRUE(player().Init({}));
    eng::Files::removeTree(internal() / "Data");
    std::vector<std::filesystem::path> synced;
    eng::Files::setSyncHook([&synced](const std::filesystem::path& p) { synced.push_back(p); });
    EXPECT_TRUE(PlayerData::ThreadSaveData(player().SaveDataToSting()));
    // The hook holds a reference to the local list, so it is taken out before the list goes out of
    // scope.
    eng::Files::setSyncHook({});
    // A new folder is an entry in its parent. Until the parent is synced, a power loss can drop
    // the folder together with the file synced inside it.
    EXPECT_NE(std::find(synced.begin(), synced.end(), internal()), synced.end())
        << "the new folder's entry was not synced: " << ::testing::PrintToString(synced);
}

// ---- rating and advert counters ----

TEST_F(StateTest, RatingDialogIsDueOncePerDayUntilCompleted) {
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    EXPECT_FALSE(p.CheckIsShowRate());
    p.StartCheckShowRate();
    EXPECT_TRUE(p.CheckIsShowRate());
    p.FinishShowRateInFailed();
    EXPECT_FALSE(p.CheckIsShowRate());
    // A second request on the same day has no effect after the dialog was dismissed, and the 3D
    // check follows the same rule.
    p.StartCheckShowRate();
    EXPECT_FALSE(p.CheckIsShowRateFor3D());
    // The new day is enough to make the dialog due again, with no further call to
    // StartCheckShowRate.
    p.OnNewDay();
    EXPECT_TRUE(p.CheckIsShowRate());
    p.FinishShowRateInSuccess();
    p.OnNewDay();
    // After a success neither a new day nor a new request brings the dialog back.
    p.StartCheckShowRate();
    EXPECT_FALSE(p.CheckIsShowRate());
    EXPECT_TRUE(Single<Global>::m_Instance()->playerDataFlag.IsRaised());
}

TEST_F(StateTest, CalendarClaimNeedsTheDaysChanceAndADayLeft) {
    ASSERT_TRUE(player().Init({}));
    PlayerData& p = player();
    EXPECT_TRUE(p.CheckIsCouldDailyLogin());
    // 13 is one past the last calendar day, so nothing is left to claim although the day's chance
    // is still there.
    p.CurDailyIndex(13);
    EXPECT_FALSE(p.CheckIsCouldDailyLogin());
    // The reverse case: day 12 is still open but the chance is used, so each condition refuses the
    // claim by itself.
    p.CurDailyIndex(12);
    p.DailyChance(false);
    EXPECT_FALSE(p.CheckIsCouldDailyLogin());
}

}  // namespace

namespace {

// A stored number out of its range is held to it on reading and logged.
struct Clamp {
    // One key and its value without braces; the test puts it into an object that makes a returning
    // player.
    const char* file;
    // Reads the loaded value through the interface the game uses, so the check is on the result
    // and not on the raw text.
    std::function<int(const PlayerData&)> value;
    int expected;
};

class PlayerFileRanges : public StateTest {};

TEST_F(PlayerFileRanges, NumbersAreHeldToTheirRangesOnReading) {
    // The cases go past both ends of the ranges. 1e300 is too large for any integer type and
    // -2147483648 is the lowest int, so the limit has to be applied without an overflow on the
    // way.
    const std::vector<Clamp> cases = {
        {R"("PaintPotNum": 1e300)", [](const PlayerData& p) { return p.PaintPotNum(); }, PlayerData::MaxToolCount},
        {R"("PaintBoomNum": 1000000)", [](const PlayerData& p) { return p.PaintBoomNum(); },
         PlayerData::MaxToolCount},
        {R"("PaintBoomNum": -4)", [](const PlayerData& p) { return p.PaintBoomNum(); }, 0},
        {R"("goldNum": -2147483648)", [](const PlayerData& p) { return p.GetGoldNum(); }, 0},
        {R"("updateDay": -7)", [](const PlayerData& p) { return p.GetCurUpdateDay(); }, 1},
        {R"("beginDay": 2147483647)", [](const PlayerData& p) { return p.theDayFromBeginDay; },
         PlayerData::MaxDayNumber},
        {R"("MissingUpdateDayCount": -2147483648)", [](const PlayerData& p) { return p.MissingUpdateDayCount; }, 0},
        {R"("NewUpdateEnd": 2147483647)", [](const PlayerData& p) { return p.NewUpdateEnd; }, PlayerData::MaxDayNumber},
        {R"("curModelDay": 2147483647)", [](const PlayerData& p) { return p.GetModelDays(); }, 72},
        {R"("curModelDay": 0)", [](const PlayerData& p) { return p.GetModelDays(); }, 1},
        {R"("firstFinishFlag": 9)", [](const PlayerData& p) { return p.firstFinishFlag; }, 5},
        {R"("WatchVideoChanceCount": 500)", [](const PlayerData& p) { return p.WatchVideoChanceCount(); }, 3},
        {R"("ImportPicId": 2147483647)", [](const PlayerData& p) { return p.ImportPicId(); },
         PlayerData::MaxImportPicId},
        {R"("ImportPicId": 5)", [](const PlayerData& p) { return p.ImportPicId(); }, 10000000},
    };
    for (const Clamp& c : cases) {
        SCOPED_TRACE(c.file);
        // The added keys give a finished first login and a valid anchor, so the value under test
        // is not mixed with a new player's defaults.
        writePlayerFile(std::string(R"({"isFirstLogin": false,"lastMarkTime": "12/15/2026 12:00:00",)") + c.file + "}");
        testing_support::LogCapture log;
        PlayerData p;
        ASSERT_TRUE(p.Init({}));
        EXPECT_EQ(c.value(p), c.expected);
        EXPECT_TRUE(log.contains("read as")) << "the repair is logged";
    }
}

TEST_F(PlayerFileRanges, ToolCountsStayAtTheirBoundWhenGranted) {
    ASSERT_TRUE(player().Init({}));
    player().PaintPotNum(PlayerData::MaxToolCount - 2);
    // MaxToolCount - 2 + 5 would be 3 over the bound. The setter cuts it, so code that grants
    // tools needs no check of its own.
    player().PaintPotNum(player().PaintPotNum() + 5);
    player().PaintBoomNum(PlayerData::MaxToolCount + 20);
    EXPECT_EQ(player().PaintPotNum(), PlayerData::MaxToolCount);
    EXPECT_EQ(player().PaintBoomNum(), PlayerData::MaxToolCount);
}

TEST_F(PlayerFileRanges, DamagedValuesDriveNoLoopOrSize) {
    // No "GetModel" record: a player from before it gets the models of the days played, at most 81.
    writePlayerFile(R"({"isFirstLogin": false,"curModelDay": 300000000,"NewUpdateBegin": 1,)"
                    R"("NewUpdateEnd": 2147483647,"drawingList": 5})");
    // Loading has to finish in reasonable time: a loop over the days up to the stored
    // "NewUpdateEnd" would take two billion steps.
    ASSERT_TRUE(player().Init({}));
    EXPECT_EQ(player().mGetModelList.size(), 81u);
    EXPECT_TRUE(PngManager::m_Instance()->PNGDraingList.empty()) << "a number is no id list";
    // One configured picture gives SortList something to sort, so the result below shows that it
    // ran to its end and kept the picture.
    PngManager::m_Instance()->SetConfig(1101, 3, 0, 0, 1, "u", 0);
    PngManager::m_Instance()->SortList();  // walks the days that have lists, not two billion
    EXPECT_EQ(PngManager::m_Instance()->GetPngIdByKindId(0), std::vector<int>{1101});
}

}  // namespace
