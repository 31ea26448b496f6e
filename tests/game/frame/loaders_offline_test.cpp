/*
 * Runs the game's start-up with no network and checks what it leaves in the picture store, the
 * player data and the files on disk. A test first lays out the internal folder as some earlier run
 * would have left it, then boots, steps frames until the home is entered, and only then inspects
 * the results. The store, the player data and the home flag are shared singletons or statics, so
 * the base fixture has to prepare them before anything here touches them. The derived fixtures add
 * damaged player files and damaged catalogue caches on top of the same offline setting. Log lines
 * are captured where the path taken cannot be told from the end state alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/png.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/game_fixture.h"
#include "game/frame/initCoroutine.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "support/log_capture.h"

namespace {

PngManager& store() {
    return *Single<PngManager>::m_Instance();
}
PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}
std::filesystem::path Internal() {
    return eng::DataFolders::internal();
}
std::filesystem::path PicFolder(int id) {
    return Internal() / "Pic" / std::to_string(id);
}

// The game with no time server and no settings server, as the shipped build runs.
class LoadersOffline : public GameFixture {
protected:
    // The base set-up goes first, and the server addresses are emptied before a test boots, so
    // that the start finds neither server. The zone is set before the clock because the fixed time
    // is given as local. The frozen moment is 51 hours after the lastMarkTime that WriteReturning
    // stores, so results do not depend on when the tests run.
    void SetUp() override {
        GameFixture::SetUp();
        AsyncDownLoadTimeStamp::TimeServerUrl.clear();
        NetWorManager::SettingServerHost.clear();
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 12, 17, 15, 0, 0, 0, eng::DateTimeKind::Local));
    }
    // Clock and zone are process-wide, so the real ones are put back for the tests that follow.
    void TearDown() override {
        GameFixture::TearDown();
        eng::Clock::useSystemTime();
        eng::Clock::setTimeZone(eng::TimeZone::system());
    }
    // Steps one frame at a time and stops on the frame that enters the home, so no extra frames
    // blur the state a test looks at. The frame cap turns a start that hangs into a false result,
    // which the callers assert on.
    bool RunToHome(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !Global::HaveEnterGame; ++i)
            frames(1);
        return Global::HaveEnterGame;
    }
    // A returning player's files: the player file and a catalogue cache of the given records.
    static void WriteReturning(const std::string& playerKeys, const std::string& cache) {
        // Must run before boot(), which starts the loading that reads these files. The player keys
        // are spliced in as bare JSON members, without braces. The ASSERT macros need a void
        // return type, so a failed write is reported here and not through a result.
        eng::Files::createDirectories(Internal() / "Data");
        ASSERT_TRUE(eng::Files::writeText(
            Internal() / "Data" / "data.txt",
            "{\"isFirstLogin\": false,\"lastMarkTime\": \"12/15/2026 12:00:00\"," + playerKeys + "}"));
        eng::Files::createDirectories(Internal() / "Pic");
        ASSERT_TRUE(eng::Files::writeText(Internal() / "Pic" / "Config.txt", cache));
    }
    // Cache records of a shipped list, all given `kind` in place of their own.
    static std::string ShippedRecords(const std::string& table, int day, int kind) {
        // Turns each table row into one cache record of eight fields separated by spaces and
        // closed by a bar. With kind 5 and day 1 the row of picture 1101 becomes "1101 0 0 5 1
        // ...", the fourth cell of the row being dropped for the given kind. A table that cannot
        // be opened gives an empty string.
        std::ifstream in(std::filesystem::path(DUDIRUZ_SOURCE_DIR) / "content" / "tables" / (table + ".csv"));
        std::string line, out;
        // The first line holds the column names and is read only to be passed over.
        std::getline(in, line);
        while (std::getline(in, line)) {
            // A file with Windows line ends would otherwise carry the carriage return into the
            // last cell, and from there into the record.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> f;
            std::stringstream cells(line);
            for (std::string c; std::getline(cells, c, ',');)
                f.push_back(c);
            // Cells up to f[5] are read below, so shorter rows are passed over. getline yields no
            // cell after a trailing comma: "a,b,c,d,e," counts as five and is skipped.
            if (f.size() < 6) continue;
            out += f[0] + " " + f[1] + " " + f[2] + " " + std::to_string(kind) + " " + std::to_string(day) + " " +
                   f[4] + " " + f[5] + " 1|";
        }
        return out;
    }
};

// Makes two pictures that have bundles and one that has none, without booting the whole start. The
// expected names show that an ordinary picture's bundle is numbered 1000 above its id: 1203 is
// looked up as 2203, and 1999 as 2999. Picture 100012 is made with the second argument true, as a
// calendar picture.
TEST_F(LoadersOffline, PicturesComeFromTheirBundles) {
    testing_support::LogCapture log;
    Single<ABManagerDepend>::m_Instance()->Init({});
    ASSERT_TRUE(store().Init({}));
    // The records go in before the pictures are made, because the outcome is read back from the
    // packet of each id.
    store().SetConfig(1203, 2, 0, 0, 3, "pic/1203.png", 1);
    store().SetConfig(100012, 1, 1, 2000, 6, "pic/daily/100012.png", 1);
    store().SetConfig(1999, 2, 0, 0, 3, "pic/1999.png", 1);
    EXPECT_TRUE(initCoroutine::MakeFromPackage(1203, false));
    EXPECT_TRUE(initCoroutine::MakeFromPackage(100012, true));
    EXPECT_FALSE(initCoroutine::MakeFromPackage(1999, false));
    EXPECT_TRUE(store().GetPNGPacket(1203)->isFinish);
    EXPECT_TRUE(store().GetPNGPacket(100012)->isFinish);
    EXPECT_FALSE(store().GetPNGPacket(1999)->isFinish) << "no bundle, not present";
    EXPECT_TRUE(eng::Files::isFile(PicFolder(1203) / "true.png"));
    EXPECT_TRUE(eng::Files::isFile(PicFolder(100012) / "gray.png"));
    // A failed make must not leave even an empty folder behind.
    EXPECT_FALSE(eng::Files::exists(PicFolder(1999)));
    EXPECT_TRUE(log.contains("single/pic/2999"));
    // The bundles are released again.
    EXPECT_EQ(Single<ABManagerDepend>::m_Instance()->GetResource<eng::Object>("single/pic/2203", "2203"), nullptr);
}

TEST_F(LoadersOffline, FirstLaunchGoesOnWhenNoPictureCanBeWritten) {
    testing_support::LogCapture log;
    // The picture root is taken by a file: every picture write fails.
    eng::Files::createDirectories(Internal());
    ASSERT_TRUE(eng::Files::writeText(Internal() / "Pic", "not a folder"));
    // The Data folder lies beside the blocked path, not under it, so the player file can still be
    // saved while every picture fails.
    boot();
    ASSERT_TRUE(RunToHome());
    // Day 1 is committed and the first login is over even though none of that day's pictures is
    // finished. A failed write must not hold the player at the loading screen.
    EXPECT_EQ(player().GetCurUpdateDay(), 1);
    EXPECT_FALSE(player().CheckIsFirstLogin());
    for (int id : store().GetPngIdByDayIndex(1))
        EXPECT_FALSE(store().GetPNGPacket(id)->isFinish) << id;
    EXPECT_TRUE(log.contains("catalogue cache not written"));
    // Pending saves are completed first, so that the file check does not depend on when a save
    // happens to run.
    FinishPendingSaves();
    EXPECT_TRUE(eng::Files::isFile(Internal() / "Data" / "data.txt"));
}

TEST_F(LoadersOffline, ReturningLaunchMigratesKindsThenAbandonsWithoutNetworkTime) {
    testing_support::LogCapture log;
    // An older install: kinds before the migration, day 2 reached, and one record the kind table lacks.
    WriteReturning(
        "\"versionCode\": 1,\"updateDay\": 2,\"FixedKindID3\": false,\"IsCreateDailyPic\": false",
        ShippedRecords("sd1", 1, 5) + ShippedRecords("sd2", 2, 5) + "5001 0 0 2 2 http://127.0.0.1:1/5001.png 1 0|");
    boot();
    ASSERT_TRUE(RunToHome());
    // With the time server's address empty this fetch has to fail, and that failure is what sends
    // the launch down the abandon path.
    EXPECT_TRUE(log.contains("SecondFetchTimerStamp failed"));
    EXPECT_TRUE(player().IsFixedKindId());
    // All three records were written with kind 5, so 1, 2 and 1 are values taken from the kind
    // table.
    EXPECT_EQ(store().GetPNGPacket(1101)->PicKind, 1);
    EXPECT_EQ(store().GetPNGPacket(1102)->PicKind, 2);
    EXPECT_EQ(store().GetPNGPacket(1201)->PicKind, 1);
    EXPECT_EQ(store().GetPNGPacket(5001)->PicKind, 2) << "not in the kind table: kept";
    EXPECT_TRUE(log.contains("changekind: no kind for picture 5001"));
    // The shipped lists of the days reached were applied again, and their pictures made from bundles.
    EXPECT_TRUE(store().needLocalInitPicIdList.count(1101));
    EXPECT_TRUE(store().needLocalInitPicIdList.count(1207));
    for (int id : {1101, 1120, 1201, 1207})
        EXPECT_TRUE(store().GetPNGPacket(id)->isFinish) << id;
    // The calendar pictures were made, and the picture without files waits for its download.
    EXPECT_TRUE(player().IsCreateDailyPic());
    EXPECT_TRUE(store().GetPNGPacket(100007)->isFinish);
    EXPECT_FALSE(store().GetPNGPacket(5001)->isFinish);
    EXPECT_TRUE(store().GetPNGPacket(5001)->isDownloading) << "its download started with the home";
    // Abandoned: nothing committed, the catalogue written as it stood.
    EXPECT_EQ(player().GetCurUpdateDay(), 2);
    const std::string cache = eng::Files::readText(Internal() / "Pic" / "Config.txt").value_or("");
    // The cache has the migrated kind, 1 in place of 5, followed by day 1. The space at the end of
    // the search text keeps the day from matching a longer number. Record 5001 comes back exactly
    // as it was put in, since its download has not finished.
    EXPECT_NE(cache.find("1101 0 0 1 1 "), std::string::npos) << cache;
    EXPECT_NE(cache.find("100012 "), std::string::npos);
    EXPECT_NE(cache.find("5001 0 0 2 2 http://127.0.0.1:1/5001.png 1 0|"), std::string::npos);
}

TEST_F(LoadersOffline, ReturningLaunchLeavesPresentCalendarPicturesAlone) {
    // Both flags are true, so neither the kind migration nor the making of calendar pictures is
    // due. What is tested is that the start does not do them anyway.
    WriteReturning("\"versionCode\": 1,\"updateDay\": 1,\"FixedKindID3\": true,\"IsCreateDailyPic\": true",
                   ShippedRecords("sd1", 1, 1) + ShippedRecords("daily", 1, 1));
    // A 2 x 2 picture of other colours than the bundles', so that a remade one shows.
    eng::codec::Image image = eng::codec::Image::blank(2, 2);
    // Every fourth byte is alpha and is made opaque. The others are 17 times their index, at most
    // 17 * 14 = 238 for the 16 bytes of a 2 x 2 image, so no value wraps round.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 17 * i);
    const std::vector<std::uint8_t> png = eng::codec::encodePng(image).value();
    // Gives ids 100001 to 100012 a complete folder. The text in maskData.txt is only a marker: if
    // the folder were cleared and remade, it would be gone.
    for (int n = 1; n <= 12; ++n) {
        eng::Files::createDirectories(PicFolder(100000 + n));
        ASSERT_TRUE(eng::Files::writeBytes(PicFolder(100000 + n) / "true.png", png));
        ASSERT_TRUE(eng::Files::writeBytes(PicFolder(100000 + n) / "gray.png", png));
        ASSERT_TRUE(eng::Files::writeText(PicFolder(100000 + n) / "maskData.txt", "progress"));
    }
    boot();
    ASSERT_TRUE(RunToHome());
    for (int n = 1; n <= 12; ++n) {
        EXPECT_TRUE(store().GetPNGPacket(100000 + n)->isFinish);
        // Comparing whole files catches a remake that isFinish alone would hide. A missing file
        // reads as an empty vector and fails the comparison instead of throwing.
        EXPECT_EQ(eng::Files::readBytes(PicFolder(100000 + n) / "true.png").value_or(std::vector<std::uint8_t>{}),
                  png);
        EXPECT_TRUE(eng::Files::isFile(PicFolder(100000 + n) / "maskData.txt"));
    }
    // The shipped pictures without files were made again from their bundles.
    EXPECT_TRUE(eng::Files::isFile(PicFolder(1101) / "gray.png"));
    EXPECT_TRUE(store().GetPNGPacket(1101)->isFinish);
}

TEST_F(LoadersOffline, StepFlagsAndTheAbandonPath) {
    testing_support::LogCapture log;
    WriteReturning("\"versionCode\": 1,\"updateDay\": 1,\"FixedKindID3\": true,\"IsCreateDailyPic\": true",
                   ShippedRecords("sd1", 1, 1));
    boot();
    // One frame lets the loader get under way while leaving it far from done, so the calls below
    // reach it in the middle of its work.
    frames(1);
    initCoroutine* loader = eng::GameObject::Find("initCoroutine")->GetComponent<initCoroutine>();
    ASSERT_NE(loader, nullptr);
    // Five flags make 0 to 4 the valid steps. Both 7 and -1 lie outside and have to be reported,
    // not written past the ends of the vector.
    ASSERT_EQ(loader->firstStepFlag.size(), 5u);
    loader->FinishStep(7);
    loader->FinishStep(-1);
    EXPECT_TRUE(log.contains("no loading step flag 7"));
    loader->FinishPngStep(0);  // no user made the picture flags
    EXPECT_TRUE(log.contains("no picture step flag 0"));
    // Abandoning mid-way writes what there is, enters the home once, and the loader never resumes.
    loader->JumpAndEnterHall();
    EXPECT_TRUE(Global::HaveEnterGame);
    EXPECT_TRUE(eng::Files::isFile(Internal() / "Pic" / "Config.txt"));
    // The finished pictures are counted before and after 120 more frames. A loader that still
    // resumed would go on making pictures, and the second count would be higher.
    const int before = static_cast<int>(
        std::count_if(store().PNGList.begin(), store().PNGList.end(), [](const auto& p) { return p->isFinish; }));
    frames(120);
    const int after = static_cast<int>(
        std::count_if(store().PNGList.begin(), store().PNGList.end(), [](const auto& p) { return p->isFinish; }));
    EXPECT_EQ(after, before) << "no picture is made after the abandon";
    EXPECT_FALSE(log.contains("sync:"));
    loader->JumpAndEnterHall();  // a second abandon does nothing
}

}  // namespace

namespace {

class LoadersAfterDamage : public LoadersOffline {
protected:
    // Progress of no cell at all, but of the right length for the picture's source.
    static void WriteBlankProgress(int id) {
        // The length comes from the picture's own source, so true.png must exist first. It is one
        // byte per pixel and one more: a 2 x 2 source would need 5 bytes. The vector is built with
        // parentheses because braces would make a list of two elements.
        const auto size = eng::codec::readPngSize(eng::Files::readBytes(PicFolder(id) / "true.png").value());
        ASSERT_TRUE(size);
        const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size->width * size->height + 1), 0);
        ASSERT_TRUE(eng::Files::writeBytes(PicFolder(id) / "maskData.txt", bytes));
    }
    // A downloaded picture's folder: a 2 x 2 source and grey image.
    static void WriteReleasedPicture(int id) {
        // Only the alpha bytes, at 3, 7, 11 and 15, are set. No catalogue record is written, so a
        // test decides for itself whether the picture is listed.
        eng::codec::Image image = eng::codec::Image::blank(2, 2);
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
        const std::vector<std::uint8_t> png = eng::codec::encodePng(image).value();
        eng::Files::createDirectories(PicFolder(id));
        ASSERT_TRUE(eng::Files::writeBytes(PicFolder(id) / "true.png", png));
        ASSERT_TRUE(eng::Files::writeBytes(PicFolder(id) / "gray.png", png));
    }
};

TEST_F(LoadersAfterDamage, ALostPlayerFileKeepsEveryPictureAndRebuildsTheLists) {
    // The two pictures are made by the real loader before the boot, so their folders hold genuine
    // files of the right size when the progress is added.
    Single<ABManagerDepend>::m_Instance()->Init({});
    ASSERT_TRUE(store().Init({}));
    store().SetConfig(1101, 1, 0, 0, 1, "pic/1101.png", 1);
    store().SetConfig(1201, 2, 0, 0, 1, "pic/1201.png", 1);
    ASSERT_TRUE(initCoroutine::MakeFromPackage(1101, false));
    ASSERT_TRUE(initCoroutine::MakeFromPackage(1201, false));
    WriteBlankProgress(1101);
    WriteBlankProgress(1201);
    WriteReturning("\"updateDay\": 2", ShippedRecords("sd1", 1, 1) + ShippedRecords("sd2", 2, 1));
    // Replaces the player file that WriteReturning has just written, so it has to come after that
    // call. The text stops inside the word false and cannot be parsed as JSON.
    ASSERT_TRUE(eng::Files::writeText(Internal() / "Data" / "data.txt", "{\"isFirstLogin\": fal"));

    testing_support::LogCapture log;
    boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.contains("is damaged"));
    // The count is 2 because only 1101 and 1201 have folders, although the cache lists many more
    // pictures.
    EXPECT_TRUE(log.contains("picture lists rebuilt from the folders: 2 pictures"));
    for (int id : {1101, 1201}) {
        EXPECT_TRUE(eng::Files::isFile(PicFolder(id) / "maskData.txt")) << id;
        EXPECT_NE(std::find(store().PNGDraingList.begin(), store().PNGDraingList.end(), id),
                  store().PNGDraingList.end())
            << id;
    }
    const std::string cache = eng::Files::readText(Internal() / "Pic" / "Config.txt").value_or("");
    EXPECT_NE(cache.find("1201 "), std::string::npos) << "the cached catalogue was kept";
    FinishPendingSaves();
    // The rebuilt list must also reach the saved player file, or the next start would lose it
    // again.
    EXPECT_NE(eng::Files::readText(Internal() / "Data" / "data.txt").value_or("").find("1101|"), std::string::npos);
}

// The cache a first launch writes lists the calendar pictures on day 1: a first launch after the player
// file was lost makes them again from their own bundles, once.
TEST_F(LoadersAfterDamage, ALostPlayerFileMakesTheCalendarPicturesFromTheirOwnBundles) {
    WriteReturning("", ShippedRecords("sd1", 1, 1) + ShippedRecords("daily", 1, 1));
    // The start now has to treat the player as new while the cache already lists the calendar
    // pictures.
    ASSERT_TRUE(eng::Files::writeText(Internal() / "Data" / "data.txt", "{\"isFirstLogin\": fal"));
    testing_support::LogCapture log;
    boot();
    ASSERT_TRUE(RunToHome());
    // Goes through the lines one by one so that a failure prints the offending line. Either
    // message would mean that a picture was looked for in a bundle that is not its own.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("could not be opened"), std::string::npos) << line;
        EXPECT_EQ(line.find("holds no picture"), std::string::npos) << line;
    }
    for (int day = 1; day <= 12; ++day) {
        const int id = 100000 + day;
        ASSERT_NE(store().GetPNGPacket(id), nullptr) << id;
        EXPECT_TRUE(store().GetPNGPacket(id)->isFinish) << id;
        EXPECT_TRUE(PngManager::PictureFilesIntact(id, 0)) << id;
    }
    EXPECT_TRUE(player().IsCreateDailyPic());
}

TEST_F(LoadersAfterDamage, ACutCatalogueCacheIsRebuiltFromTheShippedListsAndTheFolders) {
    const std::string whole = ShippedRecords("sd1", 1, 1) + ShippedRecords("sd2", 2, 1);
    // Half of the text keeps the head of the catalogue and loses its tail. Picture 5001 is in
    // neither half, so its folder is the only trace of it.
    WriteReturning("\"versionCode\": 1,\"updateDay\": 2,\"FixedKindID3\": true,\"IsCreateDailyPic\": true",
                   whole.substr(0, whole.size() / 2));
    // A released picture whose record went with the cache.
    WriteReleasedPicture(5001);
    testing_support::LogCapture log;
    boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_TRUE(log.contains("catalogue cache cut short; rebuilt from the shipped lists"));
    for (int id : {1101, 1120, 1201, 1207, 100001})
        EXPECT_NE(store().GetPNGPacket(id), nullptr) << id;
    ASSERT_NE(store().GetPNGPacket(5001), nullptr);
    // No record gave this picture a day. It gets 2, the same as the updateDay in the player file.
    EXPECT_EQ(store().GetPNGPacket(5001)->DayIndex, 2);
    EXPECT_TRUE(store().GetPNGPacket(5001)->isFinish);
    const std::string cache = eng::Files::readText(Internal() / "Pic" / "Config.txt").value_or("");
    EXPECT_NE(cache.find("1207 "), std::string::npos);
    EXPECT_NE(cache.find("5001 "), std::string::npos);
    // The damaged text is set aside under another name and not simply overwritten.
    EXPECT_TRUE(eng::Files::isFile(Internal() / "Pic" / "Config.txt.bad"));
}

// The catalogue cache cut short, with a byte changed, emptied or with a folder in its place: the start
// reaches the home with every record, and the cache written then lasts.
struct CacheDamage {
    const char* name;
    // A plain function pointer accepts the lambdas below, which capture nothing, and can also be
    // null.
    std::string (*damage)(const std::string& whole);  // the text written; none: a folder in its place
};

class CatalogueCacheDamage : public LoadersAfterDamage, public ::testing::WithParamInterface<CacheDamage> {};

TEST_P(CatalogueCacheDamage, TheStartKeepsEveryRecordAndTheNextCacheLasts) {
    const std::string whole =
        ShippedRecords("sd1", 1, 1) + ShippedRecords("sd2", 2, 1) + "5001 0 0 1 2 http://127.0.0.1:1/5001.png 0 0|";
    // With no damage function an empty file is written first and then swapped for the folder, so
    // both kinds of case share the same WriteReturning call.
    const std::string damaged = GetParam().damage ? GetParam().damage(whole) : std::string();
    WriteReturning("\"versionCode\": 1,\"updateDay\": 2,\"FixedKindID3\": true,\"IsCreateDailyPic\": true", damaged);
    const auto cachePath = Internal() / "Pic" / "Config.txt";
    if (!GetParam().damage) {
        eng::Files::removeFile(cachePath);
        // The inner folder keeps the outer one from being empty, so removing it as one would an
        // empty folder or a file does not work.
        ASSERT_TRUE(eng::Files::createDirectories(cachePath / "x"));
    }
    WriteReleasedPicture(5001);
    testing_support::LogCapture log;
    boot();
    ASSERT_TRUE(RunToHome());
    for (int id : {1101, 1120, 1201, 1207, 5001})
        EXPECT_NE(store().GetPNGPacket(id), nullptr) << id;
    ASSERT_TRUE(eng::Files::isFile(cachePath)) << "the cache was written again";
    const std::string cache = eng::Files::readText(cachePath).value_or("");
    EXPECT_NE(cache.find("1207 "), std::string::npos);
    EXPECT_NE(cache.find("5001 "), std::string::npos);
    // Finding the records in memory is not enough: a cache that could not be written would leave
    // the next start with the same damage.
    EXPECT_FALSE(log.contains("catalogue cache not written"));
}

// The empty first argument leaves the suite without a prefix, and the last one names each case
// after its damage; test names may hold only letters and digits here. Cutting one byte removes
// just the closing bar, the smallest cut there is.
INSTANTIATE_TEST_SUITE_P(
    , CatalogueCacheDamage,
    ::testing::Values(CacheDamage{"CutAtAThird", [](const std::string& w) { return w.substr(0, w.size() / 3); }},
                      CacheDamage{"CutByOneByte", [](const std::string& w) { return w.substr(0, w.size() - 1); }},
                      CacheDamage{"ABarChanged",
                                  [](const std::string& w) {
                                      // Overwrites the first bar at or after the middle, which
                                      // runs two records into one: "a|b|" would become "axb|". The
                                      // text ends with a bar, so the search always finds one.
                                      std::string t = w;
                                      t[t.find('|', t.size() / 2)] = 'x';
                                      return t;
                                  }},
                      CacheDamage{"Emptied", [](const std::string&) { return std::string(); }},
                      CacheDamage{"AFolderInItsPlace", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
