/*
 * Checks PNG decoding, encoding, size limits and refusal of damaged files. For decoding, a table
 * pairs raw images of many colour types and depths with a function that gives the expected RGBA of
 * a pixel, and one parameterised test walks it. Images in memory have their bottom row first while
 * files store the top row first, so rows are flipped when the two are compared. The encoder is
 * checked by round trips and also through spng directly, and the limit tests use a header with no
 * pixel data as well as a small real image.
 */
#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "allocation_probe.h"
#include "engine/codec/codec.h"
#include "fixtures.h"
#include "support/log_capture.h"

namespace {

using codec_test::RawPng;
using eng::codec::Image;
using eng::codec::ImageLimits;
using Rgba = std::array<std::uint8_t, 4>;
using Samples = std::vector<std::uint16_t>;

// One row of the decoding table. The name becomes part of the test's name, so it must be unique
// and made of letters, digits and underscores as Google Test requires.
struct PngKind {
    std::string name;
    RawPng png;
    std::function<Rgba(int x, int y)> expected;  // y = stored row, 0 at the top
};

// A test pattern that wraps modulo 256. The two factors differ, so swapped axes show up: (1, 0)
// gives 37 and (0, 1) gives 11. Calling it as v8(y, x) gives a second channel that can be told
// from the first.
std::uint8_t v8(int x, int y) {
    return static_cast<std::uint8_t>(x * 37 + y * 11);
}
// 0xXYXY scales to 0xXY under any 16-to-8 rule.
std::uint16_t v16(int x, int y) {
    // 37 becomes 9509, which is 0x2525, so the expected functions can simply use v8 for 16-bit
    // images.
    return static_cast<std::uint16_t>(v8(x, y) * 257);
}

RawPng raw(std::uint8_t colorType, std::uint8_t depth, std::function<Samples(int, int)> samples,
           bool interlaced = false) {
    RawPng p;
    // A width of 5 ends each row inside a byte at depths 1, 2 and 4, which exercises the row
    // padding. Interlacing works in blocks of 8 by 8 pixels, so 13 by 11 has one full block and
    // cut ones at the right and the top end of the rows' count.
    p.width = interlaced ? 13 : 5;
    p.height = interlaced ? 11 : 4;
    p.colorType = colorType;
    p.bitDepth = depth;
    p.interlaced = interlaced;
    p.samples = std::move(samples);
    return p;
}

// Builds the table. In each entry the first function gives the stored samples and the second the
// RGBA they must decode to; both take the stored row, so a change in one needs the matching change
// in the other.
std::vector<PngKind> pngKinds() {
    std::vector<PngKind> kinds;
    auto add = [&](std::string name, RawPng png, std::function<Rgba(int, int)> expected) {
        kinds.push_back({std::move(name), std::move(png), std::move(expected)});
    };
    for (std::uint8_t depth : {1, 2, 4}) {
        // The largest sample of this depth. 255 divides evenly by 1, 3 and 15, so the scaling has
        // no rounding: at depth 2 the samples 0 to 3 become 0, 85, 170 and 255.
        const int levels = (1 << depth) - 1;
        add("Grey" + std::to_string(depth),
            raw(0, depth, [=](int x, int y) { return Samples{std::uint16_t((x + 2 * y) % (levels + 1))}; }),
            [=](int x, int y) {
                const auto g = static_cast<std::uint8_t>((x + 2 * y) % (levels + 1) * 255 / levels);
                return Rgba{g, g, g, 255};
            });
    }
    add("Grey8", raw(0, 8, [](int x, int y) { return Samples{v8(x, y)}; }), [](int x, int y) {
        return Rgba{v8(x, y), v8(x, y), v8(x, y), 255};
    });
    add("Grey16", raw(0, 16, [](int x, int y) { return Samples{v16(x, y)}; }), [](int x, int y) {
        return Rgba{v8(x, y), v8(x, y), v8(x, y), 255};
    });
    {
        RawPng p = raw(0, 8, [](int x, int) { return Samples{std::uint16_t(x == 2 ? 0x50 : 0x90)}; });
        // Samples equal to the key turn transparent but keep their colour, so column 2 is expected
        // as 0x50 with alpha 0.
        p.colorKey = Samples{0x50};
        add("Grey8ColourKey", p, [](int x, int) {
            return x == 2 ? Rgba{0x50, 0x50, 0x50, 0} : Rgba{0x90, 0x90, 0x90, 255};
        });
    }
    add("GreyAlpha8",
        raw(4, 8,
            [](int x, int y) {
                // Alpha reaches 200 in the last column, so it stays within a byte. The first
                // column is fully transparent and must still keep its grey value.
                return Samples{v8(x, y), std::uint16_t(x * 50)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(x, y), v8(x, y), std::uint8_t(x * 50)};
        });
    add("GreyAlpha16",
        raw(4, 16,
            [](int x, int y) {
                // The swapped arguments make alpha differ from grey, so a decoder that copied one
                // into the other would be caught.
                return Samples{v16(x, y), v16(y, x)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(x, y), v8(x, y), v8(y, x)};
        });
    {
        // Fewer alpha entries than colours: the rest are opaque.
        RawPng p = raw(3, 8, [](int x, int y) { return Samples{std::uint16_t((x + y) % 4)}; });
        p.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200, 210, 220};
        p.paletteAlpha = {0, 128};
        add("Palette8Alpha", p, [palette = p.palette](int x, int y) {
            const int i = (x + y) % 4;
            const std::uint8_t alpha[4] = {0, 128, 255, 255};
            return Rgba{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], alpha[i]};
        });
    }
    {
        // Three colours at two bits per sample: the palette is shorter than the four values a
        // sample could take, and index 3 is not used.
        RawPng p = raw(3, 2, [](int x, int) { return Samples{std::uint16_t(x % 3)}; });
        p.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        add("Palette2", p, [](int x, int) {
            Rgba c{0, 0, 0, 255};
            // Entry i of the palette is pure red, green or blue, so the index is also the position
            // of the channel that is set.
            c[x % 3] = 255;
            return c;
        });
    }
    add("Rgb8",
        raw(2, 8,
            [](int x, int y) {
                return Samples{v8(x, y), v8(y, x), std::uint16_t(y * 60)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(y, x), std::uint8_t(y * 60), 255};
        });
    add("Rgb16",
        raw(2, 16,
            [](int x, int y) {
                return Samples{v16(x, y), v16(y, x), v16(x, x)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(y, x), v8(x, x), 255};
        });
    {
        // Row 1 matches the key in all its pixels, the other rows just in column 1. The remaining
        // pixels differ from the key in red alone and must stay opaque, so a key counts only when
        // all three channels match.
        RawPng p = raw(2, 8, [](int x, int y) { return y == 1 ? Samples{1, 2, 3} : Samples{std::uint16_t(x), 2, 3}; });
        p.colorKey = Samples{1, 2, 3};
        add("Rgb8ColourKey", p, [](int x, int y) {
            const bool keyed = y == 1 || x == 1;
            return Rgba{std::uint8_t(y == 1 ? 1 : x), 2, 3, std::uint8_t(keyed ? 0 : 255)};
        });
    }
    add("Rgba8",
        raw(6, 8,
            [](int x, int y) {
                return Samples{v8(x, y), v8(y, x), 7, std::uint16_t(x * 60)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(y, x), 7, std::uint8_t(x * 60)};
        });
    add("Rgba16",
        raw(6, 16,
            [](int x, int y) {
                return Samples{v16(x, y), v16(y, x), v16(y, y), v16(x, x)};
            }),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(y, x), v8(y, y), v8(x, x)};
        });
    add("Rgba8Interlaced",
        raw(
            6, 8,
            [](int x, int y) {
                // Blue and alpha hold the column and the row themselves, so a pixel put in the
                // wrong place by the interlace passes tells where it came from.
                return Samples{v8(x, y), v8(y, x), std::uint16_t(x), std::uint16_t(y)};
            },
            true),
        [](int x, int y) {
            return Rgba{v8(x, y), v8(y, x), std::uint8_t(x), std::uint8_t(y)};
        });
    add("Grey1Interlaced",
        raw(
            0, 1, [](int x, int y) { return Samples{std::uint16_t((x ^ y) & 1)}; }, true),
        [](int x, int y) {
            const std::uint8_t g = ((x ^ y) & 1) ? 255 : 0;
            return Rgba{g, g, g, 255};
        });
    {
        RawPng p = raw(
            3, 8, [](int x, int y) { return Samples{std::uint16_t((x + y) % 2)}; }, true);
        p.palette = {1, 2, 3, 4, 5, 6};
        // Entry 0 has an alpha of its own and entry 1 falls back to opaque, here with interlaced
        // rows.
        p.paletteAlpha = {77};
        add("Palette8Interlaced", p, [](int x, int y) { return (x + y) % 2 ? Rgba{4, 5, 6, 255} : Rgba{1, 2, 3, 77}; });
    }
    return kinds;
}

// Google Test finds this by the argument's type when it prints a parameter. Without it the output
// would be a dump of the struct's bytes.
void PrintTo(const PngKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PngKinds : public testing::TestWithParam<PngKind> {};

// Stored row y of the file is image row height - 1 - y: every pixel is checked in place.
TEST_P(PngKinds, DecodesToRgba8BottomUp) {
    const PngKind& kind = GetParam();
    const std::vector<std::uint8_t> file = codec_test::encodeRawPng(kind.png);
    const std::optional<Image> image = eng::codec::decodePng(file);
    // These have to stop the test on failure: the loop below reads pixels through the image and
    // relies on its size being the expected one.
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kind.png.width);
    ASSERT_EQ(image->height, kind.png.height);
    ASSERT_TRUE(image->valid());
    for (int y = 0; y < kind.png.height; ++y)
        for (int x = 0; x < kind.png.width; ++x) {
            const std::uint8_t* p = image->pixel(x, kind.png.height - 1 - y);
            EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), kind.expected(x, y)) << "at column " << x << ", stored row " << y;
        }
    // The size read from the header alone must agree with the full decode.
    const auto size = eng::codec::readPngSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (eng::codec::ImageSize{kind.png.width, kind.png.height}));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PngKinds, testing::ValuesIn(pngKinds()),
                         [](const testing::TestParamInfo<PngKind>& info) { return info.param.name; });

// Gives the channels different patterns. Alpha is 255 - x, so it changes from column to column and
// a lost or constant alpha shows in the comparisons.
Image patterned(int width, int height) {
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = v8(x, y);
            p[1] = v8(y, x);
            p[2] = static_cast<std::uint8_t>(x * y);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return image;
}

TEST(PngEncode, RgbaRoundTripsExactly) {
    const Image image = patterned(7, 5);
    const auto file = eng::codec::encodePng(image);
    ASSERT_TRUE(file);
    const auto back = eng::codec::decodePng(*file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->pixels, image.pixels);
}

TEST(PngEncode, RgbDropsAlphaWithEitherEffort) {
    const Image image = patterned(6, 3);
    for (auto effort : {eng::codec::PngEffort::Small, eng::codec::PngEffort::Fast}) {
        const auto file = eng::codec::encodePng(image.pixels, 6, 3, eng::codec::PngChannels::Rgb, effort);
        ASSERT_TRUE(file);
        const auto back = eng::codec::decodePng(*file);
        ASSERT_TRUE(back);
        // The fourth byte of each pixel must come back as 255, whatever alpha went in, while the
        // colour bytes are unchanged.
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            EXPECT_EQ(back->pixels[i], i % 4 == 3 ? 255 : image.pixels[i]) << "byte " << i;
    }
    testing_support::LogCapture log;
    // 6 by 3 pixels are 72 bytes; a height of 4 would need 96.
    EXPECT_FALSE(eng::codec::encodePng(image.pixels, 6, 4)) << "bytes that do not fill the size";
}

// Checked with spng directly, so that a flip in both our encoder and decoder cannot cancel out.
TEST(PngEncode, StoresTheBottomRowLast) {
    Image image = Image::blank(2, 3);
    for (int x = 0; x < 2; ++x) {
        image.pixel(x, 0)[0] = 255;  // bottom row red
        image.pixel(x, 2)[2] = 255;  // top row blue
        for (int y = 0; y < 3; ++y)
            image.pixel(x, y)[3] = 255;
    }
    const auto file = eng::codec::encodePng(image);
    ASSERT_TRUE(file);
    // The deleter frees the context also when a failed ASSERT leaves the test early.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    ASSERT_EQ(spng_set_png_buffer(ctx.get(), file->data(), file->size()), 0);
    std::vector<std::uint8_t> topDown(2 * 3 * 4);
    ASSERT_EQ(spng_decode_image(ctx.get(), topDown.data(), topDown.size(), SPNG_FMT_RGBA8, 0), 0);
    EXPECT_EQ((Rgba{topDown[0], topDown[1], topDown[2], topDown[3]}), (Rgba{0, 0, 255, 255}));
    // A row is 2 * 4 = 8 bytes, so byte 16 starts the third and last stored row, which must be the
    // red bottom row.
    EXPECT_EQ((Rgba{topDown[16], topDown[17], topDown[18], topDown[19]}), (Rgba{255, 0, 0, 255}));
}

TEST(PngEncode, RefusesAnImageWhosePixelsDoNotMatchItsSize) {
    testing_support::LogCapture log;
    Image wrong = Image::blank(4, 4);
    // Leaves 63 of the 64 bytes that 4 by 4 RGBA pixels need.
    wrong.pixels.pop_back();
    EXPECT_FALSE(eng::codec::encodePng(wrong));
    EXPECT_FALSE(eng::codec::encodePng(Image{}));
    EXPECT_TRUE(log.contains("PNG encode failed"));
}

// Checked with spng directly (which checks every CRC): each file of the set is an 8-bit palette PNG of the
// shared indices, bottom row stored last, and decodes to its own palette's colours, alphas from tRNS.
TEST(PngEncode, PaletteFilesShareTheIndicesAndDecodeToTheirPalettes) {
    const int w = 3, h = 2;
    const std::vector<std::uint8_t> indices{0, 1, 2,   // bottom row
                                            2, 2, 1};  // top row
    // Both palettes have three entries with the same alphas and differ in colours 0 and 2. The
    // size comparison further down depends on the equal lengths.
    const std::vector<eng::codec::PngPaletteEntry> palettes[] = {
        {{255, 0, 0, 255}, {0, 255, 0, 40}, {0, 0, 255, 255}},
        {{76, 76, 76, 255}, {0, 255, 0, 40}, {29, 29, 29, 255}}};
    const auto files = eng::codec::encodePngIndexed(indices, w, h, palettes);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u);
    for (std::size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE("palette " + std::to_string(f));
        const std::vector<std::uint8_t>& file = (*files)[f];
        std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
        ASSERT_EQ(spng_set_png_buffer(ctx.get(), file.data(), file.size()), 0);
        spng_ihdr ihdr{};
        ASSERT_EQ(spng_get_ihdr(ctx.get(), &ihdr), 0);
        EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_INDEXED);
        EXPECT_EQ(ihdr.bit_depth, 8);
        std::vector<std::uint8_t> topDown(w * h * 4);
        // The flag makes spng apply the tRNS chunk. Without it the alpha 40 of entry 1 would come
        // out as 255.
        ASSERT_EQ(spng_decode_image(ctx.get(), topDown.data(), topDown.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // spng gives the top row first and the indices start with the bottom row. For y =
                // 0 the lookup starts at (2 - 1 - 0) * 3 = 3, the first index of the top row.
                const eng::codec::PngPaletteEntry e = palettes[f][indices[x + (h - 1 - y) * w]];
                const std::uint8_t* p = &topDown[(x + y * w) * 4];
                EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), (Rgba{e.r, e.g, e.b, e.a})) << x << "," << y;
            }
        // Our own decoder gives the same pixels, bottom-up.
        const auto back = eng::codec::decodePng(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixel(0, 0)[0], palettes[f][0].r);
        // Index 1 is the second pixel of the bottom row and has alpha 40 in both palettes.
        EXPECT_EQ(back->pixel(1, 0)[3], 40);
    }
    EXPECT_EQ((*files)[0].size(), (*files)[1].size()) << "one image data, palettes of one length";

    testing_support::LogCapture log;
    const std::vector<eng::codec::PngPaletteEntry> two[] = {{{1, 1, 1, 255}, {2, 2, 2, 255}}};
    EXPECT_FALSE(eng::codec::encodePngIndexed(indices, w, h, two)) << "index 2 has no entry";
    EXPECT_FALSE(eng::codec::encodePngIndexed(indices, w, h, {})) << "no palette";
    EXPECT_FALSE(eng::codec::encodePngIndexed(indices, w, h + 1, palettes)) << "indices that do not fill the size";
    EXPECT_FALSE(eng::codec::encodePngIndexed({}, 0, 0, palettes));
}

// Signature, IHDR (8-bit RGBA) with a right CRC, IEND: a header that claims any size with no data behind it.
std::vector<std::uint8_t> headerOnlyPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> f{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            f.push_back(static_cast<std::uint8_t>(v >> s));
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(static_cast<std::uint32_t>(data.size()));
        // Taken after the length is written, because a chunk's CRC covers its type and data but
        // not its length.
        const std::size_t start = f.size();
        f.insert(f.end(), type, type + 4);
        f.insert(f.end(), data.begin(), data.end());
        be32(static_cast<std::uint32_t>(crc32(0, f.data() + start, static_cast<uInt>(f.size() - start))));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(static_cast<std::uint8_t>(v >> s));
    // Depth 8, colour type 6 (RGBA), default compression and filter methods, no interlacing. With
    // the two sides this makes the 13 bytes an IHDR must have.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IEND", {});
    return f;
}

TEST(PngLimits, HugeHeaderIsRefusedBeforeThePixelBufferExists) {
    // 900 million pixels, or 3.6 GB as RGBA, claimed by a file of 45 bytes.
    const auto file = headerOnlyPng(30000, 30000);
    const auto size = eng::codec::readPngSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (eng::codec::ImageSize{30000, 30000}));

    testing_support::LogCapture log;
    codec_test::AllocationProbe probe;
    // Both sides are under 40000, so this call is refused by the pixel count alone.
    EXPECT_FALSE(eng::codec::decodePng(file, ImageLimits{40000, 1 << 20}));
    EXPECT_FALSE(eng::codec::decodePng(file));  // over the default side limit
    // Compares the largest single allocation with 1 MiB, so a decoder that reserved the pixels
    // first and checked the limits later would fail here even though it refused the file.
    EXPECT_LT(probe.largest(), std::size_t{1} << 20);
    EXPECT_TRUE(log.contains("over the limit"));
}

TEST(PngLimits, SidesAndPixelCountAreBothBounded) {
    const auto file = codec_test::encodeRawPng(raw(0, 8, [](int, int) { return Samples{9}; }));  // 5 x 4
    struct Case {
        ImageLimits limits;
        bool accepted;
    };
    // The limits are inclusive: 5 by 4 passes with a side of 5 and 20 pixels. Side 4 is too small
    // for the width, 19 is one pixel short, and a side limit of 0 means nothing fits, not that
    // there is no limit.
    for (const Case& c : {Case{{5, 20}, true}, Case{{4, 100}, false}, Case{{100, 19}, false}, Case{{0, 100}, false}}) {
        testing_support::LogCapture log;
        EXPECT_EQ(eng::codec::decodePng(file, c.limits).has_value(), c.accepted)
            << "maxSide " << c.limits.maxSide << ", maxPixels " << c.limits.maxPixels;
        EXPECT_EQ(log.contains("over the limit"), !c.accepted);
    }
}

TEST(PngMalformed, TruncatedOrDamagedDataIsRefusedWithALogLine) {
    RawPng png = raw(6, 8, [](int x, int y) { return Samples{v8(x, y), 1, 2, 3}; });
    // The sample function works for any coordinates, so the size can be changed after raw() has
    // set its own.
    png.width = 40;
    png.height = 30;
    const auto good = codec_test::encodeRawPng(png);
    // Makes sure the undamaged file decodes; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(eng::codec::decodePng(good));

    std::vector<std::vector<std::uint8_t>> bad{{}, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}};
    // Every cut up to a missing IEND chunk (its last 12 bytes), also those that keep all the image data.
    for (std::size_t n = 0; n + 12 <= good.size(); ++n)
        bad.emplace_back(good.begin(), good.begin() + n);
    // A changed byte in the header, in the image data, and a wrong CRC.
    for (std::size_t at : {std::size_t{20}, good.size() / 2, good.size() - 14}) {
        // Byte 20 is the top byte of the height, after the 8-byte signature, the chunk's length
        // and type, and the width. The last position lies in the four CRC bytes just before the
        // 12-byte IEND chunk.
        bad.push_back(good);
        bad.back()[at] ^= 0x5A;
    }
    for (const auto& bytes : bad) {
        testing_support::LogCapture log;
        EXPECT_FALSE(eng::codec::decodePng(bytes)) << bytes.size() << " bytes";
        EXPECT_TRUE(log.contains("PNG refused")) << bytes.size() << " bytes";
    }
}

}  // namespace
