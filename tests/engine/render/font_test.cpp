/*
 * Checks that fonts loaded from memory give glyphs with sensible metrics and real ink in their
 * atlas pages, and that text decodes from UTF-8. The font tests load a Latin face with a CJK face
 * as its fallback, ask for glyphs at a pixel size and add up the alpha inside each glyph's atlas
 * rectangle. Broken fonts and sizes out of range must give empty results, not failures, and the
 * decoder must replace each bad byte by itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/font.h"
#include "engine/render/utf8.h"
#include "support/log_capture.h"

namespace {

const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A file that cannot be opened gives an empty vector, so a machine without these fonts fails
// later, at the checks on the font.
std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sum of coverage inside the glyph's atlas rect.
int coverage(const eng::Font& font, const eng::Glyph& g) {
    auto page = font.page(g.page);
    if (!page) return 0;
    // The uv is a fraction of the page, and its product can fall just short of a whole texel;
    // adding a half makes 36.9999 give 37, not 36.
    const int x0 = static_cast<int>(g.uv.x * page->width() + 0.5f);
    const int y0 = static_cast<int>(g.uv.y * page->height() + 0.5f);
    int sum = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            sum += page->GetPixel32(x0 + x, y0 + y).a;
    return sum;
}

class FontTest : public testing::Test {
protected:
    std::shared_ptr<eng::Font> latinWithCjkFallback() {
        auto latin = eng::Font::FromMemory(readFile(kLatin), "DejaVuSans");
        latin->addFallback(eng::Font::FromMemory(readFile(kCjk), "wqy-microhei"));
        return latin;
    }
};

TEST_F(FontTest, LatinGlyphsRasteriseWithMetricsAndCjkComesFromTheFallback) {
    auto font = latinWithCjkFallback();
    ASSERT_TRUE(font->valid());
    const auto A = font->glyph(U'A', 32);
    const auto g = font->glyph(U'g', 32);
    const auto zhong = font->glyph(U'\u4E2D', 32);  // not in the Latin face
    ASSERT_TRUE(A && g && zhong);
    for (const eng::Glyph* gl : {&*A, &*g, &*zhong}) {
        EXPECT_GT(gl->width, 5);
        EXPECT_GT(gl->height, 5);
        EXPECT_GT(gl->advance, 8.0f);
        // More than ten fully covered pixels' worth of ink, which an empty or misplaced rectangle
        // would not reach.
        EXPECT_GT(coverage(*font, *gl), 255 * 10) << static_cast<uint32_t>(gl->codepoint);
    }
    // bearingY is the top of the bitmap above the baseline, so taking off the height gives its
    // bottom edge: a top at 18 and a height of 25 end at -7.
    EXPECT_LT(g->bearingY - g->height, -2);  // the descender goes below the baseline
    EXPECT_GE(A->bearingY - A->height, -1);
    const eng::FontMetrics m = font->metrics(32);
    EXPECT_GT(m.ascender, 20.0f);
    EXPECT_LT(m.descender, -3.0f);
    EXPECT_GT(m.lineHeight, 0.9f * (m.ascender - m.descender));
    // A fresh font without the fallback lacks the character, which proves that the glyph above
    // came from the CJK face.
    EXPECT_FALSE(eng::Font::FromMemory(readFile(kLatin), "DejaVuSans")->hasGlyph(U'\u4E2D'));
    // Asking again gives the same atlas place; blanks have no bitmap.
    EXPECT_EQ(font->glyph(U'A', 32)->uv, A->uv);
    const auto space = font->glyph(U' ', 32);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->width, 0);
    // Page -1 marks a glyph with nothing to draw; its advance still moves the pen.
    EXPECT_EQ(space->page, -1);
    EXPECT_GT(space->advance, 0.0f);
}

TEST_F(FontTest, AFullPageStartsAnotherAndOldGlyphsStayValid) {
    auto font = latinWithCjkFallback();
    const auto first = font->glyph(U'\u4E00', 96);
    ASSERT_TRUE(first);
    const int before = coverage(*font, *first);
    // Large glyphs fill the page quickly, and the upper bound stops the loop after at most 255 of
    // them if no second page ever opens.
    for (char32_t c = 0x4E01; font->pageCount() < 2 && c < 0x4F00; ++c)
        ASSERT_TRUE(font->glyph(c, 96));
    EXPECT_EQ(font->pageCount(), 2);
    // Reads the first glyph through its old page and uv, so moving or clearing it when the new
    // page opens would change the sum.
    EXPECT_EQ(coverage(*font, *first), before);
}

TEST_F(FontTest, MissingOrBrokenFontsLogAndGiveNoGlyphs) {
    testing_support::LogCapture log;
    auto missing = eng::Font::FromFile("/no/such/font.ttf");
    // Loading fails softly: the caller gets an object that reports itself invalid, not a null
    // pointer.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->valid());
    EXPECT_FALSE(missing->glyph(U'A', 20));
    EXPECT_EQ(missing->metrics(20).lineHeight, 0.0f);
    EXPECT_EQ(missing->pageCount(), 0);
    EXPECT_TRUE(log.contains("/no/such/font.ttf"));
    auto junk = eng::Font::FromMemory({1, 2, 3, 4, 5}, "junk");
    EXPECT_FALSE(junk->valid());
    EXPECT_TRUE(log.contains("junk"));
    auto font = latinWithCjkFallback();
    // Sizes just outside both ends are refused even by a valid font.
    EXPECT_FALSE(font->glyph(U'A', 0));
    EXPECT_FALSE(font->glyph(U'A', eng::Font::kMaxPixelSize + 1));
    EXPECT_FALSE(font->glyph(U'\U0010FFFD', 20));  // in no face
}

TEST(Utf8, DecodesValidTextAndReplacesEachBadByte) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // The number of replacement characters equals the number of bad bytes: the cut-off pair E4 B8
    // gives two, not one, because decoding resumes at the very next byte.
    const Case cases[] = {
        {"Ag", U"Ag"},
        {"\xE4\xB8\xAD\xE6\x96\x87", U"\u4E2D\u6587"},
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE4\xB8", U"\uFFFD\uFFFD"},            // cut off
        {"a\x80z", U"a\uFFFDz"},
        {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = eng::decodeUtf8(c.in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.in;
    }
}

}  // namespace
