/*
 * Pins the arithmetic of the colour helpers in Extension: the integer key of a colour, its 12 bit
 * bin, and the operations on whole pictures held as flat row-major arrays. Many comparisons are
 * exact, so a change in rounding, order of summation or tie breaking shows up as a failure. Small
 * pictures with traceable colours cover the rules, while seeded random ones are compared with a
 * simple reference written in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/toolkit/ExtensionColor.h"
#include "support/log_capture.h"

namespace {

using eng::Color;

// A channel as the decoder gives it: byte / 255 in single precision.
float ch(int byte) {
    return static_cast<float>(byte) / 255.0f;
}

// Repeatable channel values in 0..1 from a seed (a linear congruential step each).
auto channels(std::uint32_t seed) {
    // The generator owns its state and wraps at 32 bits. The shift leaves 24 bits, which a float
    // holds exactly, and dividing by 2 to the 24th keeps the result below 1.
    return [seed]() mutable {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
}

struct KeyCase {
    Color color;
    int key;
};

class ColourKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ColourKey, IsTheSumOfTruncatedSinglePrecisionProducts) {
    EXPECT_EQ(Extension::GetColorFlagCode(GetParam().color), GetParam().key);
}

// Red counts in ones, green in thousands and blue in millions, each cut to an integer before
// adding: 0.5 gives 127 from 127.5, then 127,500 and 127,500,000.
INSTANTIATE_TEST_SUITE_P(Examples, ColourKey,
                         ::testing::Values(KeyCase{{1, 1, 1, 1}, 255255255}, KeyCase{{0, 0, 0, 1}, 0},
                                           KeyCase{{ch(16), ch(16), ch(16), 1}, 16016017},  // blue 16 gives 16,000,001
                                           KeyCase{{0, 0, ch(128), 1}, 128000008},  // blue 128 gives 128,000,008
                                           KeyCase{{ch(16), ch(16), ch(16), 0.25f}, 16016017},  // alpha takes no part
                                           KeyCase{{1, 1, 1, 0}, 255255255},
                                           KeyCase{{ch(200), ch(7), 0, 1}, 200 + 7000},
                                           KeyCase{{0.5f, 0.5f, 0.5f, 1}, 127 + 127500 + 127500000}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // Some keys occur twice, such as 16016017 with two alphas, so the
                             // index is needed to keep the test names unique.
                             return "Case" + std::to_string(info.index) + "Key" + std::to_string(info.param.key);
                         });

TEST(ColourKeyRounding, OnlyTheDocumentedBlueBytesLeaveWholeMillions) {
    std::set<int> deviating;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Extension::GetColorFlagCode({ch(b), 0, 0, 1}), b) << "red byte " << b;
        EXPECT_EQ(Extension::GetColorFlagCode({0, ch(b), 0, 1}), b * 1000) << "green byte " << b;
        // The surplus of a rounded blue product lands in the digits of red: 128,000,008 looks like
        // blue 128 with red 8. Keys can be compared, but not split back into exact bytes.
        if (Extension::GetColorFlagCode({0, 0, ch(b), 1}) != b * 1000000) deviating.insert(b);
    }
    const std::set<int> expected = {16, 32, 33, 64, 65, 66, 67, 128, 129, 130, 131, 132, 133, 134};
    EXPECT_EQ(deviating, expected);
}

TEST(ColourBins, CodeAndColourOfABin) {
    // Each channel keeps the high four bits of its byte, with red lowest and blue highest: 0.5
    // becomes 127, or 0x7F, and leaves 7. In the next line red 255 gives F, green 0 and blue 16
    // gives 1, hence 0x10F.
    EXPECT_EQ(Extension::GetColorFlagCodeByHighBit({0.5f, 0.5f, 0.5f, 1}), 0x777);
    EXPECT_EQ(Extension::GetColorFlagCodeByHighBit({ch(255), ch(0), ch(16), 1}), 0x10F);
    // The way back multiplies each digit by 16 and sets alpha to 1, so the low bits are lost: F
    // returns as 240 and not 255.
    EXPECT_EQ(Extension::GetColorByHiBitFlagCode(0x777), Color(ch(112), ch(112), ch(112), 1));
    EXPECT_EQ(Extension::GetColorByHiBitFlagCode(0x10F), Color(ch(240), 0, ch(16), 1));
}

TEST(ColourFunctions, DistanceGreyAndConstructors) {
    EXPECT_FLOAT_EQ(Extension::GetColorDisBetween({1, 0, 0, 0}, {0, 0, 0, 1}), 1.0f);
    // The distance is a sum of squares without a root: 0.25 for red, 0 for green and 1 for blue.
    // Alpha differs by 1 here and is not counted.
    EXPECT_FLOAT_EQ(Extension::GetColorDisBetween({0.5f, 0.25f, 1, 1}, {0, 0.25f, 0, 0}), 1.25f);
    EXPECT_TRUE(Extension::CheckColorIsHighLight({0.6f, 0.5f, 0.5f, 1}));
    // The limit is strict: middle grey itself is no highlight, and a little more red makes it one.
    EXPECT_FALSE(Extension::CheckColorIsHighLight({0.5f, 0.5f, 0.5f, 1}));

    // The grey weights are the single-precision constants, summed left to right.
    const Color c{ch(10), ch(200), ch(90), 0.5f};
    // Float addition depends on its order, and the next check compares exactly, so the brackets
    // are part of the expected result.
    const float v = (c.r * 0.3f + c.g * 0.59f) + c.b * 0.11f;
    EXPECT_EQ(Extension::StandardGrayColor(c), Color(v, v, v, 0.5f));
    const Color lifted = Extension::StandardAddtionalGrayColor({1, 1, 1, 1}, 0.2f);
    EXPECT_FLOAT_EQ(lifted.r, 1.2f) << "not clamped";
    EXPECT_EQ(lifted.r, lifted.b);

    // The integer, float and percent forms divide by 255, so 51 becomes 0.2, while ParseToColor
    // takes its values as they are. All four set alpha to 1.
    EXPECT_EQ(Extension::CreateColorByInt(255, 0, 51), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Extension::CreateColorByFloat(127.5f, 0, 0), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Extension::ParseToPercentColor({255, 51, 0}), Color(1, 0.2f, 0, 1));
    EXPECT_EQ(Extension::ParseToColor({0.1f, 0.2f, 0.3f}), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Extension::ToVector3({0.1f, 0.2f, 0.3f, 0.4f}), eng::Vec3(0.1f, 0.2f, 0.3f));
}

// Distinct colours for pixel (x, y) of a picture, so that moves are easy to follow.
Color at(int x, int y) {
    // Alpha is never 1 for the small pictures used here, so an operation that resets it can be
    // told from one that copies it.
    return {ch(x * 10), ch(y * 10), ch(1), ch(100 + x + y)};
}

std::vector<Color> picture(int w, int h) {
    std::vector<Color> cols;
    // Pixel (x, y) lies at x + y * w, the layout the picture operations expect.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cols.push_back(at(x, y));
    return cols;
}

TEST(PictureOperations, PixelateCopiesEachBlocksFirstPixel) {
    auto cols = picture(3, 3);
    Extension::PictureQuicklyPixelate(cols, 3, 3, 1);
    EXPECT_EQ(cols, picture(3, 3)) << "level 1 changes nothing";

    // Blocks of two start at 0 and 2, so those at the right and upper edge of a 3 x 3 picture are
    // cut off: (2, 1) copies (2, 0), and (2, 2) is alone in its block.
    Extension::PictureQuicklyPixelate(cols, 3, 3, 2);
    auto px = [&](int x, int y) { return cols[x + y * 3]; };
    EXPECT_EQ(px(1, 0), at(0, 0));
    EXPECT_EQ(px(0, 1), at(0, 0));
    EXPECT_EQ(px(1, 1), at(0, 0));
    EXPECT_EQ(px(2, 1), at(2, 0));
    EXPECT_EQ(px(1, 2), at(0, 2));
    EXPECT_EQ(px(2, 2), at(2, 2));
}

TEST(PictureOperations, PopularLimitKeepsTheMostFrequentBins) {
    // The alpha of 0.3 is there to show that limited colours come out opaque.
    std::vector<Color> grey(4, Color(0.5f, 0.5f, 0.5f, 0.3f));
    Extension::PictureColorPopularLimit(grey, 3);
    for (const Color& c : grey)
        EXPECT_EQ(c, Color(ch(112), ch(112), ch(112), 1));

    // Three bins, two of them frequent: a limit of 2 moves the rare pixel to its nearest kept bin.
    std::vector<Color> cols = {{ch(250), 0, 0, 1}, {0, 0, ch(250), 1}, {ch(250), 0, 0, 1},
                               {0, 0, ch(250), 1}, {ch(200), 0, 0, 1}, {0, 0, ch(250), 1}};
    // Blue has three pixels, red 250 two and red 200 one. With two bins kept, red 200 goes to red
    // 240, which is far nearer than blue.
    Extension::PictureColorPopularLimit(cols, 2);
    const Color red{ch(240), 0, 0, 1};
    const Color blue{0, 0, ch(240), 1};
    EXPECT_EQ(cols, (std::vector<Color>{red, blue, red, blue, red, blue}));

    // A limit above the number of bins invents no colours: red 200 keeps its own bin, digit 12,
    // which returns as 192.
    std::vector<Color> many = {{ch(250), 0, 0, 1}, {ch(200), 0, 0, 1}};
    Extension::PictureColorPopularLimit(many, 10);
    EXPECT_EQ(many, (std::vector<Color>{red, {ch(192), 0, 0, 1}})) << "one palette colour per bin";
}

// The palette's bins are those of GetColorFlagCodeByHighBit, also for channels at and past the ends of 0..1.
TEST(PictureOperations, PopularPaletteCountsTheBinsOfTheBinCode) {
    auto next = channels(11);
    std::vector<Color> cols;
    // Multiplying two values crowds green towards dark, so the bins fill unevenly. Braced values
    // are evaluated left to right, so the seed gives the same colours on each run.
    for (int i = 0; i < 3000; ++i) cols.push_back({next(), next() * next(), 1.0f - next(), 1});
    // Each special value is tried in red, green and blue alone and then in all three, so a channel
    // treated differently from the others is noticed.
    for (float v : {0.0f, -0.0f, 1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(0.0f, -1.0f), 2.5f, -3.0f, NAN,
                    INFINITY, ch(15), ch(16), ch(255)})
        cols.insert(cols.end(), {{v, 0.5f, 0.5f, 1}, {0.5f, v, 0.5f, 1}, {0.5f, 0.5f, v, 1}, {v, v, v, 1}});
    std::array<int, 4096> counts{};
    std::vector<int> bins;
    for (const Color& c : cols) {
        // Channels outside 0 to 1 could give a code beyond twelve bits; the mask keeps it a valid
        // index into counts.
        const int code = Extension::GetColorFlagCodeByHighBit(c) & 0xFFF;
        if (counts[code]++ == 0) bins.push_back(code);
    }
    // The bins were collected in order of first appearance and the sort is stable, so equally
    // frequent bins keep that order, which the palette has to match.
    std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    // There are 4096 possible bins, so this limit cuts nothing and the whole ranking is compared.
    const std::vector<Color> palette = Extension::PicturePopularPalette(cols, 4096);
    ASSERT_EQ(palette.size(), bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i)
        EXPECT_EQ(palette[i], Extension::GetColorByHiBitFlagCode(bins[i])) << "entry " << i;
}

TEST(PictureOperations, PaletteMappingPrefersTheFirstOfEqualDistances) {
    // Red 0.5 is 0.25 away from both entries, so the first wins; 0.9 is clearly nearer to the
    // second.
    std::vector<Color> cols = {{0.5f, 0, 0, 0.2f}, {0.9f, 0, 0, 1}};
    const std::vector<Color> palette = {{0, 0, 0, 1}, {1, 0, 0, 0.5f}};
    Extension::PictureDealByColorPalette(cols, palette);
    EXPECT_EQ(cols[0], palette[0]);
    EXPECT_EQ(cols[1], palette[1]) << "the whole entry, alpha included";
}

// Pixelated photo-like frames, random colours and -0 / NaN channels against a plain walk over the palette
// with GetColorDisBetween, which is what the mapping must give.
TEST(PictureOperations, PaletteMappingGivesThePlainWalksColours) {
    auto next = channels(7);
    std::vector<Color> palette;
    for (int i = 0; i < 64; ++i) palette.push_back({ch(i * 4), ch(255 - i * 3), ch((i * 37) % 256), 1});
    palette.push_back(palette[5]);  // equal entries: the first wins
    const int w = 176, h = 144;
    std::vector<Color> frame(static_cast<std::size_t>(w) * h);
    for (Color& c : frame) c = {next(), next(), next(), next()};
    std::vector<Color> blocks = frame;
    // Gives runs of equal colours as a pixelated picture has. Neither 176 nor 144 is a multiple of
    // 5, so cut-off blocks occur too.
    Extension::PictureQuicklyPixelate(blocks, w, h, 5);
    std::vector<Color> odd = {{-0.0f, 0, 0, 1},        {0.0f, 0, 0, 1},        {NAN, 0.5f, 0.5f, 1},
                              {2.0f, -1.0f, 0.5f, 1},  {INFINITY, 0, 0, 1},    {0.5f, 0.5f, 0.5f, 1},
                              {0.5f, 0.25f, 0.5f, 1},  {ch(128), ch(64), 0, 1}};
    // Equal distances on both sides of a colour's red, listed either way round, and a red shared by several.
    const std::vector<Color> mirrored = {{0.75f, 0.5f, 0.5f, 1}, {0.25f, 0.5f, 0.5f, 1}, {0.5f, 0.0f, 0.5f, 1},
                                         {0.5f, 0.5f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f, 1}};
    // Reversing the palette makes the other entry of each tie come first. Entries with equal RGB
    // differ in alpha, so the result shows which one was chosen.
    const std::vector<Color> mirroredBack(mirrored.rbegin(), mirrored.rend());
    // The constant view of palette gives all three pointers the same type, which the braced list
    // needs.
    for (const std::vector<Color>* pal : {&std::as_const(palette), &mirrored, &mirroredBack}) {
        for (const std::vector<Color>* source : {&frame, &blocks, &odd}) {
            std::vector<Color> cols = *source;
            std::vector<Color> want = cols;
            for (Color& c : want) {
                std::size_t best = 0;
                // The strict comparison keeps the earlier entry on a tie. Comparisons with NaN are
                // false, so a pixel with a NaN channel stays at entry 0, as does one whose
                // distances are all infinite.
                for (std::size_t i = 1; i < pal->size(); ++i)
                    if (Extension::GetColorDisBetween(c, (*pal)[i]) < Extension::GetColorDisBetween(c, (*pal)[best]))
                        best = i;
                c = (*pal)[best];
            }
            Extension::PictureDealByColorPalette(cols, *pal);
            EXPECT_EQ(cols, want);
        }
    }
}

TEST(PictureOperations, ScaleSamplesCornerToCorner) {
    const std::vector<Color> cols = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Corners map to corners, so the step is (2 - 1) / (3 - 1) = 0.5 source pixels per target
    // pixel.
    auto tex = Extension::PictureScaleToTexture2D(cols, 2, 2, 3, 3);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 3);
    ASSERT_EQ(tex->height(), 3);
    // Target 1 samples source int(0.5 * 1) = 0; target 2 samples source 1.
    const int src[3] = {0, 0, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(tex->GetPixel(x, y), cols[src[x] + src[y] * 2]) << x << "," << y;

    // With a single target column there is no distance between corners to divide by, so this case
    // needs its own rule.
    auto column = Extension::PictureScaleToTexture2D(cols, 2, 2, 1, 2);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->GetPixel(0, 1), cols[2]) << "a single column samples column 0";
}

// One tracked pixel is enough to tell the four turns apart, since each sends it to a different
// corner.
struct RotateCase {
    bool clockwise;
    bool mirror;
    int tx, ty;  // where source (x, y) = (0, 1) of a 3 x 2 picture ends
};

class Rotate : public ::testing::TestWithParam<RotateCase> {};

TEST_P(Rotate, TurnsAQuarterAndSwapsTheSides) {
    const auto cols = picture(3, 2);
    const auto out = Extension::PictureRotate90(cols, 3, 2, GetParam().clockwise, GetParam().mirror);
    ASSERT_EQ(out.size(), 6u);  // 2 wide, 3 high
    const Color src = at(0, 1);
    // The sides are swapped, so the row length of the result is 2. The source alpha is replaced by
    // 1.
    EXPECT_EQ(out[GetParam().tx + GetParam().ty * 2], Color(src.r, src.g, src.b, 1));
    for (const Color& c : out)
        EXPECT_EQ(c.a, 1.0f);
}

// With y upwards the tracked pixel is the top left corner. A clockwise turn takes it to the top
// right, (1, 2), and an anticlockwise one to the bottom left, (0, 0); mirroring then flips x.
INSTANTIATE_TEST_SUITE_P(AllTurns, Rotate,
                         ::testing::Values(RotateCase{true, false, 1, 2}, RotateCase{true, true, 0, 2},
                                           RotateCase{false, false, 0, 0}, RotateCase{false, true, 1, 0}),
                         [](const ::testing::TestParamInfo<RotateCase>& info) {
                             return std::string(info.param.clockwise ? "Clockwise" : "Anticlockwise") +
                                    (info.param.mirror ? "Mirrored" : "");
                         });

TEST(PictureOperations, GreyQuickLimitAndStepLimit) {
    std::vector<Color> cols = {{0.3f, 0.6f, 0.95f, 0.5f}};
    // Channels are cut down to steps of a quarter: 0.95 * 4 = 3.8 becomes 3, which gives 0.75.
    // Alpha is set to 1.
    Extension::PictureColorQuicklyLimit(cols, 4);
    EXPECT_EQ(cols[0], Color(0.25f, 0.5f, 0.75f, 1));

    std::vector<Color> grey = {{1, 0, 0, 0.5f}};
    Extension::PictureColorGray(grey);
    EXPECT_EQ(grey[0], Color(0.3f, 0.3f, 0.3f, 0.5f));

    // One group: every pixel takes the average of the quantised picture, alpha as quantised.
    std::vector<Color> step = {{0.0f, 0.0f, 0.0f, 0.4f}, {0.5f, 1.0f, 0.5f, 1}};
    // Two levels leave these colours as they are, so the averages are (0 + 0.5) / 2 = 0.25 and (0
    // + 1) / 2 = 0.5.
    Extension::PictureColorStepLimit(step, 2, 1);
    EXPECT_EQ(step[0], Color(0.25f, 0.5f, 0.25f, 0.4f));
    EXPECT_EQ(step[1], Color(0.25f, 0.5f, 0.25f, 1));
    // As many groups as pixels: each keeps its own quantised colour.
    std::vector<Color> apart = {{0.0f, 0.0f, 0.0f, 1}, {0.5f, 1.0f, 0.5f, 1}};
    Extension::PictureColorStepLimit(apart, 2, 2);
    EXPECT_EQ(apart[0], Color(0, 0, 0, 1));
    EXPECT_EQ(apart[1], Color(0.5f, 1, 0.5f, 1));
}

TEST(PictureOperations, ColourCountLogsThePixels) {
    std::vector<Color> cols(100, Color(1, 0, 0, 1));
    cols[5] = {0, 1, 0, 1};
    cols[50] = {0, 0, 1, 0.5f};
    cols[51] = {0, 0, 1, 1};  // same key as cols[50]
    testing_support::LogCapture log;
    // Colours are counted by key, which ignores alpha, so the two blues are one and the result is
    // red, green and blue.
    EXPECT_EQ(Extension::GetPictureColorNum(cols), 3);
    EXPECT_TRUE(log.contains("100"));
}

TEST(PictureOperations, ArraysOfTheWrongSizeAreRefusedUnchanged) {
    testing_support::LogCapture log;
    auto cols = picture(3, 2);
    const auto before = cols;
    // The array has 6 colours and the stated size needs 9; going by the stated size would run past
    // its end.
    Extension::PictureQuicklyPixelate(cols, 3, 3, 2);
    EXPECT_EQ(cols, before);
    // A refused rotation returns the input as it was, while the refused scaling below returns
    // null.
    EXPECT_EQ(Extension::PictureRotate90(cols, 4, 2, true, false), before);
    EXPECT_EQ(Extension::PictureScaleToTexture2D(cols, 3, 3, 4, 4), nullptr);
    // Here the sizes are right and the other argument is unusable: an empty palette, or a limit,
    // level or group count of zero.
    Extension::PictureDealByColorPalette(cols, {});
    Extension::PictureColorPopularLimit(cols, 0);
    Extension::PictureColorQuicklyLimit(cols, 0);
    Extension::PictureColorStepLimit(cols, 2, 0);
    EXPECT_EQ(cols, before);
    EXPECT_GE(log.lines().size(), 6u);

    // An empty picture with valid limits stays empty, even when more groups are asked for than
    // there are pixels.
    std::vector<Color> none;
    Extension::PictureColorPopularLimit(none, 4);
    Extension::PictureColorStepLimit(none, 4, 3);
    EXPECT_TRUE(none.empty());
}

}  // namespace
