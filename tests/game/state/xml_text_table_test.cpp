// The XML text table: language and English fallback, duplicates, the root after other top-level
// nodes, language codes of the device, and the shipped asset.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_bundle.h"
#include "engine/core/core.h"
#include "game/frame/ABManagerDepend.h"
#include "game/state/Localization.h"

namespace {

// The sample holds one key per case: "hello" has both languages, "only_en" lacks CN, "twice"
// repeats a name, and "empty" has a CN element without text and no EN. The Other element reuses
// the name "hello", so a reader that ignored element names would mix it up with the TextKey.
const char* const kDoc = R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<?tool stamp?>
<Root><List>
  <TextKey name="hello"><EN>Hello</EN><CN>你好</CN></TextKey>
  <TextKey name="only_en"><EN>English only</EN></TextKey>
  <TextKey name="twice"><EN>one</EN></TextKey>
  <TextKey name="twice"><EN>two</EN></TextKey>
  <Other name="hello"><EN>skipped</EN></Other>
  <TextKey name="empty"><CN/></TextKey>
</List></Root>)";

class XmlTextTableTest : public ::testing::Test {
protected:
    // The table and the language are static state of Localization, so each test clears them on
    // both sides and none inherits the language of another.
    void SetUp() override { Localization::Reset(); }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(XmlTextTableTest, TextsComeInTheLanguageWithEnglishAsFallback) {
    Localization::Reset();
    ASSERT_TRUE(Localization::CreateContentFromText(kDoc));
    EXPECT_EQ(Localization::GetText("hello"), "Hello");
    // Switching the language reloads from the pack; the document is given again by hand here.
    Localization::SetLanguage(Localization::SystemLanguage{"zh_CN"});
    ASSERT_TRUE(Localization::CreateContentFromText(kDoc));
    EXPECT_EQ(Localization::GetLanguage(), "CN");
    EXPECT_EQ(Localization::GetText("hello"), "你好");
    EXPECT_EQ(Localization::GetText("only_en"), "English only");
    // The name exists, so the result is an empty text and not the message an unknown name gets on
    // the next check.
    EXPECT_EQ(Localization::GetText("empty"), "");
    EXPECT_EQ(Localization::GetText("nope"), "nope No Text defined");
    // The second "twice" puts this message in place of a text, so neither "one" nor "two"
    // survives.
    EXPECT_EQ(Localization::DefaultContent().at("twice"), "twice has been found multiple times in the XML allowed only once!");
}

TEST_F(XmlTextTableTest, ABadDocumentKeepsWhatWasThere) {
    ASSERT_TRUE(Localization::CreateContentFromText(kDoc));
    // The text breaks off inside an open TextKey. The load reports false and the table from the
    // first call stays in use.
    EXPECT_FALSE(Localization::CreateContentFromText("<Root><List><TextKey name='x'>"));
    EXPECT_EQ(Localization::GetText("hello"), "Hello");
}

// Only plain zh and zh_CN lead to CN. The other Chinese regions, an unlisted language such as
// pt_BR and an empty code end at EN. The table codes differ from the device codes in places, such
// as GE for de_DE and SP for es_ES.
TEST_F(XmlTextTableTest, DeviceLanguagesMapToTheTableCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN", "CN"}, {"zh", "CN"},    {"zh_TW", "EN"}, {"zh_HK", "EN"}, {"fr_FR", "FR"}, {"de_DE", "GE"},
        {"it_IT", "IT"}, {"ja_JP", "JP"}, {"ko_KR", "KR"}, {"ru_RU", "RU"}, {"es_ES", "SP"}, {"pt_BR", "EN"},
        {"en", "EN"},    {"", "EN"}};
    for (const auto& [device, code] : cases)
        EXPECT_EQ(Localization::LanguageEnumToString({device}), code) << device;
}

TEST_F(XmlTextTableTest, TheShippedTableLoadsFromThePack) {
    eng::World::reset();
    eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
    // No document is passed in by hand here, so the bundle root and the manager have to be ready
    // before the first GetText.
    Single<ABManagerDepend>::m_Instance()->Init({});
    EXPECT_EQ(Localization::GetText("menu_help"), "Help");
    Localization::SetLanguage("CN");
    EXPECT_EQ(Localization::GetText("menu_help"), "帮助");
    Localization::SetLanguage("CN");  // the same code: no reload
    EXPECT_EQ(Localization::GetLanguage(), "CN");
}

}  // namespace
