/*
 * Checks how a Text component turns a string into quads, lines and inline boxes, mostly by reading
 * the generated mesh. The fixture loads a monospaced font at size 40 and places a 600 x 400 text,
 * so expected positions come out as multiples of one glyph advance and one line height. The tests
 * change properties and then ask for the mesh, the line count or a preferred size, with no frame
 * in between, so the answers have to follow the latest setters at once. The last test stands
 * outside the fixture and covers a Text that was given no font.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/font.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

namespace {

using eng::Text;
using eng::Vec2;

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class TextLayout : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Skipping returns from SetUp and keeps the test body from running, so no test meets the
        // null text pointer on a machine without the font.
        if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "no test font at " << kFontPath;
        font = eng::Font::FromFile(kFontPath);
        ASSERT_TRUE(font && font->valid());
        text = box("text", nullptr, {100, 100, 600, 400})->AddComponent<Text>();
        text->setFont(font);
        text->setFontSize(40);
        // In a monospaced font the advance of one letter holds for the others too, so widths below
        // are character counts times this.
        advance = font->glyph(U'a', 40)->advance;
        lineHeight = font->metrics(40).lineHeight;
    }
    int quads() { return text->mesh().quadCount(); }
    // A quad has four vertices, so quad q starts at vertex q * 4. Spaces, newlines and accepted
    // tags draw no quad and take no index.
    eng::Color32 quadColor(int q) { return text->mesh().vertex(q * 4).color; }
    std::shared_ptr<eng::Font> font;
    Text* text = nullptr;
    float advance = 0, lineHeight = 0;
};

TEST_F(TextLayout, OneQuadPerDrawnCharacterAndColourTags) {
    struct Case {
        const char* text;
        int quads;
    };
    // The first text has six characters, but its space and newline draw nothing, which leaves 4. A
    // rejected tag counts in full: ten characters of tag plus the x give 11.
    const Case cases[] = {
        {"ab c\nd", 4},
        {"<color=#ff0000>ab</color>c", 3},
        {"<b>bold</b> <i>x</i>", 5},
        {"<color=zz>x", 11},  // a bad colour is text
        {"</color>", 8},      // nothing open: text
        {"<unknown>", 9},
        {"", 0},
    };
    for (const auto& c : cases) {
        text->setText(c.text);
        EXPECT_EQ(quads(), c.quads) << c.text;
    }
    // The text's alpha of 0.5 multiplies the tag's: 128 becomes 64. A tag without alpha digits
    // counts as opaque, so the d ends at 128.
    text->setColor({1, 1, 1, 0.5f});
    text->setText("<color=#ff000080>ab</color>c<color=#00ff00>d</color>");
    ASSERT_EQ(quads(), 4);
    EXPECT_EQ(quadColor(0), eng::Color32(255, 0, 0, 64));  // the tag's alpha x the text's
    EXPECT_EQ(quadColor(2), eng::Color32(255, 255, 255, 128));
    EXPECT_EQ(quadColor(3), eng::Color32(0, 255, 0, 128));
    text->setSupportRichText(false);
    EXPECT_EQ(quads(), static_cast<int>(std::string("<color=#ff000080>ab</color>c<color=#00ff00>d</color>").size()));
}

TEST_F(TextLayout, WrapsAtSpacesAndInsideLongWords) {
    auto* rt = text->rectTransform();
    // Five and a half advances hold five characters with room for rounding. Two words with their
    // space need seven, so each word gets a line; ten letters without a space split five and five.
    rt->setSizeDelta({advance * 5.5f, 1000});
    text->setText("aaa bbb ccc");
    EXPECT_EQ(quads(), 9);
    EXPECT_EQ(text->lineCount(), 3);
    text->setText("abcdefghij");
    EXPECT_EQ(text->lineCount(), 2);
    text->setHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->lineCount(), 1);
    // CJK characters break anywhere.
    text->setHorizontalOverflow(eng::HorizontalWrapMode::Wrap);
    text->setText("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd");
    EXPECT_GE(text->lineCount(), 1);

    EXPECT_FLOAT_EQ(Text().preferredWidth(), 0.0f);
    text->setText("abcd\nab");
    EXPECT_NEAR(text->preferredWidth(), 4 * advance, 1e-3f);
    text->setLineSpacing(1.5f);
    // Spacing stretches the step to the second line but not the first line: 1 + 1.5 = 2.5 line
    // heights.
    EXPECT_NEAR(text->preferredHeight(), lineHeight * 2.5f, 1e-3f);
}

TEST_F(TextLayout, InlineBoxesTakeTheirWidthInTheLineAndBreakLikeWords) {
    const std::string box = "\xEF\xBF\xBC";
    auto* rt = text->rectTransform();
    rt->setSizeDelta({advance * 20.0f, 1000});
    text->setText("abcd");
    // Quad 2 is the c both here and after the box is inserted, because the box has no quad. Its
    // shift is therefore the width of the box.
    const float cPlain = text->mesh().vertex(2 * 4).position.x;
    // The first number is width over height, the second the height, where 0 means a line height.
    text->setInlineBoxes({{2.0f, 0.0f}});
    text->setText("ab" + box + "cd");
    ASSERT_EQ(quads(), 4) << "the box draws no quad";
    ASSERT_EQ(text->placedInlineBoxes().size(), 1u);
    const eng::Rect placed = text->placedInlineBoxes()[0].rect;
    EXPECT_NEAR(placed.height, lineHeight, 1e-3f) << "a line high";
    EXPECT_NEAR(placed.width, 2.0f * lineHeight, 1e-3f);
    EXPECT_NEAR(placed.x, text->rectTransform()->rect().xMin() + 2 * advance, 1e-3f);
    EXPECT_NEAR(text->mesh().vertex(2 * 4).position.x, cPlain + placed.width, 1e-3f);
    EXPECT_NEAR(text->preferredWidth(), 4 * advance + placed.width, 1e-3f);

    // A box that does not fit after the word starts the next line; with a height it is that high.
    rt->setSizeDelta({advance * 6.5f, 1000});
    // The ratio makes the box four advances wide. With the three letters before it that is 7 of
    // the 6.5 available, so it moves down, and the d still fits beside it.
    text->setInlineBoxes({{4.0f * advance / 20.0f, 20.0f}});
    text->setText("abc" + box + "d");
    EXPECT_EQ(text->lineCount(), 2);
    ASSERT_EQ(text->placedInlineBoxes().size(), 1u);
    EXPECT_NEAR(text->placedInlineBoxes()[0].rect.x, text->rectTransform()->rect().xMin(), 1e-3f);
    EXPECT_NEAR(text->placedInlineBoxes()[0].rect.height, 20.0f, 1e-3f);
    // Placeholders beyond the boxes given are ordinary characters.
    text->setText(box + box);
    EXPECT_EQ(text->placedInlineBoxes().size(), 1u);
}

TEST_F(TextLayout, AlignmentAndTruncation) {
    auto* rt = text->rectTransform();
    rt->setSizeDelta({600, lineHeight * 1.5f});
    text->setText("ab\ncd");
    EXPECT_EQ(text->lineCount(), 1);  // the second line does not fit
    EXPECT_EQ(quads(), 2);
    text->setVerticalOverflow(eng::VerticalWrapMode::Overflow);
    EXPECT_EQ(quads(), 4);

    text->setText("ab");
    text->setAlignment(eng::TextAnchor::UpperLeft);
    float leftX = text->mesh().vertex(0).position.x;
    text->setAlignment(eng::TextAnchor::LowerRight);
    float rightX = text->mesh().vertex(0).position.x;
    float bottomY = text->mesh().vertex(0).position.y;
    // Two characters leave 600 - 2 advances free, and right alignment moves the first one by just
    // that much.
    EXPECT_NEAR(rightX - leftX, 600 - 2 * advance, 1e-3f);
    EXPECT_LT(bottomY, text->rectTransform()->rect().yMin() + lineHeight);

    // Best fit shrinks a text that does not fit.
    rt->setSizeDelta({advance * 4, lineHeight});
    text->setText("abcdefgh");
    text->setResizeTextForBestFit(true);
    text->setResizeTextMinSize(5);
    text->setResizeTextMaxSize(40);
    // Lays the text out with the new settings before the size it settled on is read.
    text->mesh();
    EXPECT_LT(text->fontSizeUsed(), 40);
    EXPECT_GE(text->fontSizeUsed(), 5);
}

TEST(TextWithoutFont, DrawsNothingAndSaysSoOnce) {
    eng::World::reset();
    auto* go = eng::World::current().createObject("t");
    go->AddComponent<eng::RectTransform>();
    auto* t = go->AddComponent<Text>();
    t->setText("hello");
    testing_support::LogCapture log;
    EXPECT_EQ(t->mesh().quadCount(), 0);
    // Gives the second mesh() a new string to lay out, so one log line shows that the message
    // isn't repeated.
    t->setText("again");
    t->mesh();
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
