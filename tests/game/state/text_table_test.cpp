/*
 * Tests the tab-separated text tables, the formatting of UI texts, and the manager that loads such
 * tables from bundles and picks a language column. The first tests give table text and patterns
 * straight to the parser and the formatter. The later ones write small zip bundles into a
 * temporary folder, set the device language and sometimes a player record, and only then start the
 * manager, which reads all of these while it starts. A missing or malformed table ends as empty
 * lookups, not as a failed start.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/assets/asset_bundle.h"
#include "engine/platform/device.h"
#include "game/frame/ABManagerDepend.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/state/TableReader.h"
#include "state_fixture.h"

namespace {

using state_test::StateTest;
using TextTool::TableReader;

struct TableCase {
    const char* name;
    std::string text;
    std::string rowKey;
    int column;
    std::string expected;
    // Expected number of data rows. The header row is not counted, and a table refused as
    // malformed counts 0.
    int rows;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class TableParsing : public ::testing::TestWithParam<TableCase> {};

// Column 0 is the row key itself, so the first text column is 1. The row count is checked with
// each lookup because an empty result alone does not tell a missing cell from a refused table.
TEST_P(TableParsing, Lookup) {
    const TableCase& c = GetParam();
    TableReader table(c.text, "\r\n", "\t");
    EXPECT_EQ(table.GetData(c.rowKey, c.column), c.expected);
    EXPECT_EQ(table.GetDataCount(), c.rows);
}

// A blank row is skipped, but a row made only of tabs leaves no cell to serve as a key and makes
// the whole table malformed. A repeated row key or column name does the same, so no first or last
// duplicate wins.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TableParsing,
    ::testing::Values(TableCase{"Plain", "id\tcn\ten\r\n1001\t开始\tStart\r\n", "1001", 2, "Start", 1},
                      TableCase{"KeyIsColumnZero", "id\tcn\ten\r\n1001\t开始\tStart", "1001", 0, "1001", 1},
                      // A doubled tab drops the empty cell: the English text moves to column 1.
                      TableCase{"EmptyCellMovesLeft", "id\tcn\ten\r\n1001\t\tStart\r\n", "1001", 1, "Start", 1},
                      TableCase{"EmptyCellLeavesNoColumnTwo", "id\tcn\ten\r\n1001\t\tStart\r\n", "1001", 2, "", 1},
                      TableCase{"LeadingAndTrailingTabs", "id\tcn\r\n\t1001\tA\t\r\n", "1001", 1, "A", 1},
                      TableCase{"BlankRowsSkipped", "id\tcn\r\n\r\n\r\n1\ta\r\n\r\n2\tb\r\n", "2", 1, "b", 2},
                      // Line feeds alone do not end rows: everything is one header row.
                      TableCase{"LineFeedsOnly", "id\tcn\n1001\tA\n1002\tB\n", "1001", 1, "", 0},
                      TableCase{"LoneReturnStaysInTheCell", "id\tcn\r\n1\tline\rtwo\r\n", "1", 1, "line\rtwo", 1},
                      TableCase{"MissingRow", "id\tcn\r\n1\ta\r\n", "2", 1, "", 1},
                      TableCase{"NegativeColumn", "id\tcn\r\n1\ta\r\n", "1", -1, "", 1},
                      TableCase{"Empty", "", "1", 1, "", 0}, TableCase{"HeaderOnly", "id\tcn\r\n", "id", 0, "", 0},
                      // Malformed tables hold nothing.
                      TableCase{"RowKeyTwice", "id\tcn\r\n1\ta\r\n1\tb\r\n", "1", 1, "", 0},
                      TableCase{"ColumnTwice", "id\tid\r\n1\ta\r\n", "1", 1, "", 0},
                      TableCase{"RowOfTabsOnly", "id\tcn\r\n1\ta\r\n\t\t\r\n", "1", 1, "", 0}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(TableReader, ColumnNamesRowOrderAndCellChange) {
    TableReader table("kind\ten\tcn\r\n3\tAnimals\t动物\r\n1\tFood\t食物\r\n2\tPlaces\t地方\r\n", "\r\n", "\t");
    EXPECT_TRUE(table.IsValid());
    // Row names come in the order of the text, here 3, 1, 2, and are not sorted.
    EXPECT_EQ(table.GetAllRowNames(), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(table.GetData("1", "cn"), "食物");
    EXPECT_EQ(table.GetData("1", "missing"), "");
    table.ChangeData("2", 1, "Cities");
    // A column or row that does not exist is ignored and not created, so the count below is still
    // 3.
    table.ChangeData("2", 9, "nothing");
    table.ChangeData("9", 1, "nothing");
    EXPECT_EQ(table.GetData("2", 1), "Cities");
    EXPECT_EQ(table.GetDataCount(), 3);

    // The capture starts only now, so the messages checked below come from the two failed lookups
    // that follow it.
    testing_support::LogCapture log;
    EXPECT_EQ(table.GetData("7", 1), "");
    EXPECT_TRUE(log.contains("rowName:7  columnIndex:1"));
    EXPECT_EQ(table.GetData("3", "de"), "");
    EXPECT_TRUE(log.contains("rowName:3  columnName:de"));
}

TEST(LocalizationManager, FormatsLikeTheUiTextsExpect) {
    using LM = LocalizationManager;
    EXPECT_EQ(LM::Format("{0} coins", {30}), "30 coins");
    EXPECT_EQ(LM::Format("{1} of {0}", {std::string("ten"), 3}), "3 of ten");
    EXPECT_EQ(LM::Format("{0:D2}:{1:D2}", {5, 7}), "05:07");
    // The sign does not count towards the three digits, so -7 becomes -007. The smallest long long
    // has no positive counterpart in its type, so a formatter that simply negates it would
    // overflow.
    EXPECT_EQ(LM::Format("{0:D3} {1:D}", {-7, std::numeric_limits<long long>::min()}), "-007 -9223372036854775808");
    // A positive width pads on the left and a negative one on the right, both to four characters.
    EXPECT_EQ(LM::Format("{0,4}|{0,-4}|", {7}), "   7|7   |");
    EXPECT_EQ(LM::Format("{0:F1} {1} {2}", {2.0, 1.5f, 0.1}), "2.0 1.5 0.1");
    EXPECT_EQ(LM::Format("{0:N0}", {1234567}), "1,234,567");
    // Doubled braces stand for one literal brace and are not read as a placeholder, and a boolean
    // prints with a capital letter.
    EXPECT_EQ(LM::Format("{{0}} {0}", {true}), "{0} True");
    // A printf pattern is plain text, and a placeholder without an argument stays as it is.
    EXPECT_EQ(LM::Format("%s %d {0}", {1}), "%s %d 1");
    // With a single argument, {1} has no value, {x} is not an index and the last brace is never
    // closed. All three are copied unchanged instead of failing the text.
    EXPECT_EQ(LM::Format("{0} {1} {x} {", {1}), "1 {1} {x} {");
}

class LocalizationTest : public StateTest {
protected:
    // The bundle root must point at the temporary folder before start() is called, since the
    // manager reads its tables from there.
    void SetUp() override {
        StateTest::SetUp();
        bundles = dir.path() / "bundles";
        eng::Files::createDirectories(bundles / "single" / "text");
        eng::AssetBundle::setRoot(bundles.string());
    }
    // The language code is set through a static call and would otherwise carry over into later
    // tests.
    void TearDown() override {
        eng::Device::setLanguageCode("");
        StateTest::TearDown();
    }
    // Writes a zip archive that holds a single entry, the bundle's name with .txt added.
    void writeBundle(const std::string& name, const std::string& text) {
        const std::string path = (bundles / "single" / "text" / name).string();
        int err = 0;
        // Truncating lets a test write the same bundle twice: the second call replaces the archive
        // instead of adding to it.
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // Allocated with malloc because libzip releases the buffer with free. The extra byte keeps
        // the size above zero for an empty text.
        char* copy = static_cast<char*>(malloc(text.size() + 1));
        memcpy(copy, text.data(), text.size());
        // The last argument hands the buffer over to libzip, which reads it only when the archive
        // is closed, so it must not be freed here.
        zip_source_t* src = zip_source_buffer(z, copy, text.size(), 1);
        ASSERT_GE(zip_file_add(z, (name + ".txt").c_str(), src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    void writeShippedTables() {
        writeBundle("localtext",
                    "id\tcn\ten\r\n1001\t开始\tStart\r\n1002\t{0}枚金币\t{0} coins\r\n1003\t\tOnly English\r\n");
        writeBundle("modelindex", "index\tmodel\r\n1\t1\r\n7\t7\r\n");
        writeBundle("modeldis", "model\tdis\ty\tx\r\n1\t60\t0.5\t-0.25\r\n");
        writeBundle("modelbg", "model\tr\tg\tb\r\n1\t250\t240\t230\r\n");
        writeBundle("privacy_en", "Privacy in English");
        writeBundle("privacy_cn", "中文隐私");
    }
    // Starts the bundle manager, the player data and then the localization manager, which draws on
    // both. Bundles, language code and stored records must be set before this call.
    LocalizationManager& start() {
        Single<ABManagerDepend>::m_Instance()->Init({});
        Single<PlayerData>::m_Instance()->Init({});
        LocalizationManager& lm = *Single<LocalizationManager>::m_Instance();
        EXPECT_TRUE(lm.Init({}));
        return lm;
    }

    std::filesystem::path bundles;
};

TEST_F(LocalizationTest, EnglishDeviceReadsTheEnglishColumnAndTheShippedTables) {
    writeShippedTables();
    // A language that is neither Chinese nor English falls back to the English column.
    eng::Device::setLanguageCode("ja_JP");
    LocalizationManager& lm = start();
    EXPECT_FALSE(lm.CheckIsCN());
    EXPECT_EQ(lm.GetText(1001), "Start");
    EXPECT_EQ(lm.GetText("1001"), lm.GetText(1001));
    EXPECT_EQ(lm.GetTextByFormat(1002, {30}), "30 coins");
    EXPECT_EQ(lm.GetSubPrivacy(), "Privacy in English");
    // Column 2 of this table is y, because y stands before x in its header: row 1 reads 1, 60,
    // 0.5, -0.25.
    EXPECT_EQ(lm.GetDataByDictionary("modeldis", "1", 2), "0.5");
    EXPECT_EQ(lm.GetDataByDictionary("modelbg", "1", "b"), "230");
    EXPECT_EQ(lm.GetAllRowName("modelindex"), (std::vector<std::string>{"1", "7"}));
    // A new player sees the shipped gallery order.
    EXPECT_EQ(lm.GetDataByDictionary("modelindex", "7", 1), "7");
    // The English text moved left when the Chinese cell was empty: the English UI gets nothing.
    EXPECT_EQ(lm.GetText(1003), "");
    EXPECT_EQ(lm.GetLocalText("1003", 1), "Only English");
    // Every bundle was released after its text was taken.
    EXPECT_EQ(Single<ABManagerDepend>::m_Instance()->AssetBundleNum(), 0);
}

TEST_F(LocalizationTest, ChineseDeviceAndAnOldPlayer) {
    writeShippedTables();
    // This stored record makes the player an old one, whose gallery row 7 gives 76 below, not the
    // shipped 7. It must be written before start().
    setRecord("smoke", R"({"smokeModel": 0})");
    eng::Device::setLanguageCode("zh_TW");
    LocalizationManager& lm = start();
    EXPECT_TRUE(lm.CheckIsCN());
    EXPECT_EQ(lm.GetText(1001), "开始");
    EXPECT_EQ(lm.GetTextByFormat("1002", {5}), "5枚金币");
    // The empty Chinese cell was dropped, so the English text sits in column 1, the one that the
    // Chinese UI reads.
    EXPECT_EQ(lm.GetText(1003), "Only English");
    EXPECT_EQ(lm.GetSubPrivacy(), "中文隐私");
    EXPECT_EQ(lm.GetDataByDictionary("modelindex", "7", 1), "76");
    // The language can change after the start: the next lookup uses the other column without
    // another Init.
    lm.SetLanguage(eng::SystemLanguage::English);
    EXPECT_EQ(lm.GetText(1001), "Start");
}

TEST_F(LocalizationTest, MissingOrMalformedTablesGiveEmptyLookupsAndStartGoesOn) {
    // The key 7 stands twice, so this table is refused as a whole; the other tables have no bundle
    // at all. Init must still succeed, which start() checks.
    writeBundle("modelindex", "index\tmodel\r\n7\t7\r\n7\t8\r\n");
    testing_support::LogCapture log;
    LocalizationManager& lm = start();
    EXPECT_TRUE(lm.CheckIsInit());
    EXPECT_EQ(lm.GetText(1001), "");
    EXPECT_EQ(lm.GetSubPrivacy(), "");
    EXPECT_FALSE(lm.HasTable("modelindex"));
    EXPECT_FALSE(lm.HasTable("modeldis"));
    EXPECT_EQ(lm.GetDataByDictionary("modelindex", "7", 1), "");
    EXPECT_EQ(lm.GetDataCount("modeldis"), 0);
    EXPECT_TRUE(lm.GetAllRowName("modeldis").empty());
    EXPECT_TRUE(log.contains("malformed"));
}

TEST_F(LocalizationTest, NamedTablesLoadOnceAndCanBeForgotten) {
    writeShippedTables();
    writeBundle("picturekind", "kind\ten\tcn\r\n3\tAnimals\t动物\r\n1\tFood\t食物\r\n");
    LocalizationManager& lm = start();
    lm.LoadTextResByAssetBundle("picturekind", "\r\n", "\t");
    EXPECT_EQ(lm.GetAllRowName("picturekind"), (std::vector<std::string>{"3", "1"}));
    // Held tables are not read again.
    writeBundle("picturekind", "kind\ten\tcn\r\n9\tOther\t其他\r\n");
    lm.LoadTextResByAssetBundle("picturekind", "\r\n", "\t");
    // The rewritten bundle has one row, so a count of 2 shows that the table held from the first
    // load was kept.
    EXPECT_EQ(lm.GetDataCount("picturekind"), 2);
    lm.RealeaseTextRes("picturekind");
    // The second release finds no table under that name and must change nothing.
    lm.RealeaseTextRes("picturekind");
    EXPECT_FALSE(lm.HasTable("picturekind"));
    lm.LoadTextResByStringData("changekind", "id\tkind\r\n1101\t4\r\n", "\r\n", "\t");
    EXPECT_EQ(lm.GetDataByDictionary("changekind", "1101", 1), "4");
}

}  // namespace
