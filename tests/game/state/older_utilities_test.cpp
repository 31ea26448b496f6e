// The older counters, date durations, names, path checks, text files and the text cipher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "game/state/AES.h"
#include "game/state/CTextFile.h"
#include "game/state/CUtilStr.h"
#include "game/state/LocalizationManager.h"
#include "game/state/NameManager.h"
#include "game/state/TimeCount.h"
#include "support/temp_dir.h"

namespace {

TEST(OlderCounters, CountdownsFinishAtZeroAndKeepWithinTheirStart) {
    TimeExt::TimeCount t(1.0f);
    t.Run(0.4f);
    // 0.4 + 0.4 = 0.8 is still short of 1. The third step reaches 1.2, and the rest is held at 0
    // instead of going to -0.2.
    t.Run(0.4f);
    EXPECT_FALSE(t.CheckIsFinished());
    t.Run(0.4f);
    EXPECT_TRUE(t.CheckIsFinished());
    EXPECT_FLOAT_EQ(t.GetResidueTime(), 0.0f);
    // A rest above the start value is cut to it, 5 to 1, and the finished countdown is open again.
    t.SetResidueTime(5.0f);
    EXPECT_FLOAT_EQ(t.GetResidueTime(), 1.0f);
    EXPECT_FALSE(t.CheckIsFinished());

    int calls = 0;
    AutoTimeCount a(10.0f, [&] { ++calls; });
    a.ReduceTime(-5.0f);
    EXPECT_FLOAT_EQ(a.GetReduceTime(), 10.0f) << "a negative amount is ignored";
    EXPECT_EQ(a.Serialization(), "10");
    // A negative stored rest is kept as it is and counts as finished, but loading does not run the
    // callback.
    a.Deserialize("-3");
    EXPECT_TRUE(a.CheckIsFinished());
    EXPECT_FLOAT_EQ(a.GetReduceTime(), -3.0f);
    EXPECT_EQ(calls, 0);
    a.Reset();
    // Reset brought the rest back to 10, so 11 seconds overshoot it in one step and the callback
    // still runs once.
    EXPECT_TRUE(a.Update(11.0f));
    EXPECT_EQ(calls, 1);
    // Text that is no number leaves the count finished instead of starting it afresh.
    a.Deserialize("junk");
    EXPECT_TRUE(a.CheckIsFinished());
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        // The clock stands still at 10:00 with a zero offset, so time passes just by the amounts
        // the tests add.
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 3, 9, 10, 0, 0, 0, eng::DateTimeKind::Utc));
    }
};

TEST_F(ClockTest, ADateDurationCountsWallTimeAndSurvivesItsText) {
    int calls = 0;
    AutoTimeDate d(60.0f, [&] { ++calls; });
    eng::Clock::advance(45);
    EXPECT_NEAR(d.GetResidueTime(), 15.0f, 1e-3f);
    EXPECT_FALSE(d.Update(0.0f));
    const std::string saved = d.Serialization();
    // The leading 0 marks an unfinished duration, followed by its start time and not by the
    // seconds left. A copy loaded later therefore also counts the time in between.
    EXPECT_EQ(saved, "0-03/09/2026 10:00:00") << "the invariant form, with no '-' inside the date";

    AutoTimeDate back(60.0f, nullptr);
    back.Deserialize(saved);
    EXPECT_NEAR(back.GetResidueTime(), 15.0f, 1e-3f);

    // 45 + 15 = 60 seconds reaches the full duration exactly, which already counts as passed.
    eng::Clock::advance(15);
    EXPECT_TRUE(d.Update(0.0f));
    EXPECT_EQ(calls, 1);
    // Once finished, the text is the mark alone, without a date.
    EXPECT_EQ(d.Serialization(), "1");

    AutoTimeDate damaged(60.0f, nullptr);
    const std::string before = damaged.CurTime.toString();
    damaged.Deserialize("0-not a date");
    EXPECT_EQ(damaged.CurTime.toString(), before);
    EXPECT_FALSE(damaged.IsFinished);
}

TEST_F(ClockTest, ADayPassesAfterTwentyFourHours) {
    TimeExt::DayCount day(9, 3, 2026);
    int calls = 0;
    day.callback = [&] { ++calls; };
    EXPECT_FALSE(day.CheckHavePassOneDay()) << "10 hours since midnight";
    // 10 hours since midnight plus 14 make exactly 24, which is enough for the day to pass.
    eng::Clock::advance(14 * 3600);
    EXPECT_TRUE(day.CheckHavePassOneDay());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(day.mDay, 10);
    // The start moved to midnight of the 10th, the present moment, so no time has passed since and
    // the callback does not run again.
    EXPECT_FALSE(day.CheckHavePassOneDay()) << "counted from the new day";
}

TEST(OlderPaths, NamesThatCouldLeaveTheDataFolderAreBad) {
    // Two dots are refused at either end of a name, while a single dot inside one, as in "a.b", is
    // allowed.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "..x", "x..", "c:", "tab\tname", "nl\n"})
        EXPECT_TRUE(CUtilStr::isBadString(bad)) << bad;
    for (const char* good : {"picture", "dk_12.png", "a.b", "名字"})
        EXPECT_FALSE(CUtilStr::isBadString(good)) << good;
}

TEST(OlderFiles, LinesWrittenAreReadBack) {
    testing_support::TempDir dir;
    eng::DataFolders::setRoot(dir.path());
    std::filesystem::create_directories(eng::DataFolders::persistent());
    auto w = io::CTextFileWriter::createFromFile("notes.txt", false);
    ASSERT_TRUE(w->mpWriter);
    w->writeText("first");
    w->writeText("{0} and {1}", {1, std::string("two")});
    w->appendText("tail");
    // Closed before reading, so that buffered text is in the file.
    w->close();

    auto r = io::CTextFileReader::createFromFile("notes.txt");
    ASSERT_TRUE(r->isValid());
    std::string line;
    ASSERT_TRUE(r->readText(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(r->readText(line));
    EXPECT_EQ(line, "1 and two");
    ASSERT_TRUE(r->readText(line));
    // The appended text comes back as a line of its own, so writeText had ended the line before
    // it.
    EXPECT_EQ(line, "tail");
    EXPECT_FALSE(r->readText(line));
    EXPECT_TRUE(r->isEof());
    EXPECT_GT(r->FileSize(), 0);

    // A missing file still gives a reader object, one that is invalid, at its end and of size 0.
    auto missing = io::CTextFileReader::createFromFile("none.txt");
    EXPECT_FALSE(missing->isValid());
    EXPECT_TRUE(missing->isEof());
    EXPECT_EQ(missing->FileSize(), 0);
    auto text = io::CTextFileReader::createFromText("a\r\nb", "", "shown.txt");
    EXPECT_EQ(text->PathFileName(), "shown.txt");
    ASSERT_TRUE(text->readText(line));
    // The carriage return of the Windows line end is not part of the line.
    EXPECT_EQ(line, "a");
}

TEST(OlderCipher, RoundTripsAndRefusesWhatItCannotRead) {
    const std::string text = "progress 42 — 进度";
    auto sealed = Cryptography::AES::AESEncrypt(text);
    ASSERT_TRUE(sealed);
    EXPECT_NE(*sealed, text);
    EXPECT_EQ(Cryptography::AES::AESDecrypt(*sealed).value_or(""), text);
    EXPECT_FALSE(Cryptography::AES::AESDecrypt("not base64!"));
    // "AAAA" is valid base64 but decodes to 3 bytes, while an AES block has 16.
    EXPECT_FALSE(Cryptography::AES::AESDecrypt("AAAA"));  // not a whole block
    // With false the same input gives an empty text instead of no value; the fallback "x" tells
    // the two apart.
    EXPECT_EQ(Cryptography::AES::AESDecrypt("AAAA", false).value_or("x"), "");
    EXPECT_FALSE(Cryptography::AES::AESDecrypt("AAAA", true));
}

TEST(OlderNames, AMatchedNameJoinsTwoIndependentRows) {
    LocalizationManager* lm = Single<LocalizationManager>::m_Instance();
    lm->LoadTextResByStringData("names", "id\tcf\tcl\tef\tel\r\n1\t李\t雷\tAnn\tLee\r\n", "\r\n", "\t");
    NameManager names;
    names.Init({});
    names.ParseMatchText("names");
    lm->SetLanguage(eng::SystemLanguage::Chinese);
    EXPECT_EQ(names.GetMatchName(), "李雷");
    names.Reset();
    lm->SetLanguage(eng::SystemLanguage::English);
    EXPECT_EQ(names.GetMatchName(), "AnnLee");
    // The table has one row, so the first draw used up both pools.
    EXPECT_EQ(names.GetMatchName(), "") << "both pools are empty until given back";

    lm->LoadTextResByStringData("single", "id\tcn\ten\r\n7\t小明\tMing\r\n", "\r\n", "\t");
    names.ParseText("single");
    int index = 0;
    EXPECT_EQ(names.GetSingleName(index), "Ming");
    EXPECT_EQ(index, 7);
    EXPECT_EQ(names.GetSingleName(index), "");
    // An empty pool gives an empty name and sets the index to -1, so callers can tell it from a
    // drawn row.
    EXPECT_EQ(index, -1);
}

}  // namespace
