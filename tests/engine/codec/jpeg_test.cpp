/*
 * Tests JPEG decoding, scaling, limits and encoding, and the choice between PNG and JPEG by
 * signature. Most pictures come from redOverBlue, whose two halves show at once whether rows are
 * in the right order: files store the top row first, while Image has the bottom row at y = 0.
 * Damaged and oversized inputs are made by editing the bytes of a good file. Each refusal is
 * expected as an empty result, in most cases together with a log line.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "allocation_probe.h"
#include "engine/codec/codec.h"
#include "fixtures.h"
#include "support/log_capture.h"

namespace {

using eng::codec::Image;
using eng::codec::ImageLimits;
using eng::codec::ImageSize;

// Top half red, bottom half blue, in flat 8 x 8 blocks that JPEG keeps nearly exact.
std::vector<std::uint8_t> redOverBlue(int width, int height) {
    return codec_test::encodeTestJpeg(width, height, 95, [height](int, int y) {
        return y < height / 2 ? std::vector<std::uint8_t>{255, 0, 0} : std::vector<std::uint8_t>{0, 0, 255};
    });
}

// JPEG is lossy, so colours may be off by 12. Alpha is not stored in the file, so the decoder has
// to supply exactly 255. A failed ASSERT leaves this helper only, and the calling test goes on.
void expectNear(const std::uint8_t* p, int r, int g, int b, const char* where) {
    ASSERT_NE(p, nullptr) << where;
    EXPECT_NEAR(p[0], r, 12) << where;
    EXPECT_NEAR(p[1], g, 12) << where;
    EXPECT_NEAR(p[2], b, 12) << where;
    EXPECT_EQ(p[3], 255) << where;
}

TEST(JpegDecode, FullSizeRgbaWithTheBottomRowFirst) {
    const auto file = redOverBlue(32, 16);
    const auto image = eng::codec::decodeJpeg(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 16);
    ASSERT_TRUE(image->valid());
    // Rows 4 and 11 lie inside the two halves, away from the colour change between rows 7 and 8.
    for (int x : {0, 13, 31}) {
        expectNear(image->pixel(x, 0), 0, 0, 255, "bottom row");
        expectNear(image->pixel(x, 4), 0, 0, 255, "lower half");
        expectNear(image->pixel(x, 11), 255, 0, 0, "upper half");
        expectNear(image->pixel(x, 15), 255, 0, 0, "top row");
    }
    const auto size = eng::codec::readJpegSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (ImageSize{32, 16}));
}

TEST(JpegDecode, ScaledDecodingPicksOneOfTheSupportedDenominators) {
    const auto file = redOverBlue(100, 60);
    struct Case {
        int requested;
        ImageSize expected;  // sides rounded up
    };
    // Requests between the supported steps drop to the one below (3 becomes 2), those above 8
    // become 8, and 0 or less means full size. At 1/8, 100 x 60 is 12.5 x 7.5 and rounds up to 13
    // x 8.
    for (const Case& c : {Case{1, {100, 60}}, Case{2, {50, 30}}, Case{3, {50, 30}}, Case{4, {25, 15}}, Case{8, {13, 8}},
                          Case{0, {100, 60}}, Case{-5, {100, 60}}, Case{16, {13, 8}}}) {
        // The size computed in advance and the size really decoded are held to the same value.
        EXPECT_EQ(eng::codec::jpegScaledSize({100, 60}, c.requested), c.expected) << "1/" << c.requested;
        const auto image = eng::codec::decodeJpeg(file, c.requested);
        ASSERT_TRUE(image) << "1/" << c.requested;
        EXPECT_EQ((ImageSize{image->width, image->height}), c.expected) << "1/" << c.requested;
        expectNear(image->pixel(0, 0), 0, 0, 255, "scaled bottom row");
        expectNear(image->pixel(0, image->height - 1), 255, 0, 0, "scaled top row");
    }
}

TEST(JpegLimits, ApplyToTheScaledSize) {
    const auto file = redOverBlue(64, 64);
    testing_support::LogCapture log;
    // The first limit is for a side and the second for the pixel count. The full 64 x 64 breaks
    // both.
    EXPECT_FALSE(eng::codec::decodeJpeg(file, 1, ImageLimits{16, 256}));
    EXPECT_TRUE(log.contains("over the limit"));
    // At 1/4 the picture is 16 x 16 = 256 pixels, exactly at both limits, so the limits are
    // inclusive; with 255 the pixel count alone refuses it.
    EXPECT_TRUE(eng::codec::decodeJpeg(file, 4, ImageLimits{16, 256}));
    EXPECT_FALSE(eng::codec::decodeJpeg(file, 4, ImageLimits{16, 255}));
}

// The frame header (SOF) of the fixture rewritten to claim 60000 x 60000.
TEST(JpegLimits, HugeHeaderIsRefusedBeforeThePixelBufferExists) {
    auto file = redOverBlue(16, 16);
    bool patched = false;
    // After the marker come two length bytes and one of precision, so height is at i + 5 and width
    // at i + 7, high byte first. The bound keeps i + 8 inside the file.
    for (std::size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = 0xEA;  // height 0xEA60
            file[i + 6] = 0x60;
            file[i + 7] = 0xEA;  // width
            file[i + 8] = 0x60;
            patched = true;
            break;
        }
    ASSERT_TRUE(patched);
    // Reading the size still works, so the header is well-formed and the refusals below are due to
    // the limits.
    const auto size = eng::codec::readJpegSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (ImageSize{60000, 60000}));

    testing_support::LogCapture log;
    // Created after the fixture and the log capture, so that their allocations are not counted.
    codec_test::AllocationProbe probe;
    EXPECT_FALSE(eng::codec::decodeJpeg(file));
    // At 1/8 the sides are 7500 and pass, but 56,250,000 pixels exceed 1 << 20. As RGBA they would
    // need 225,000,000 bytes, far above the bound checked next.
    EXPECT_FALSE(eng::codec::decodeJpeg(file, 8, ImageLimits{60000, 1 << 20}));
    EXPECT_LT(probe.largest(), std::size_t{1} << 20);
    EXPECT_TRUE(log.contains("over the limit"));
}

TEST(JpegMalformed, TruncatedOrDamagedDataIsRefusedWithALogLine) {
    // A varied picture fills the file with real scan data, so cuts at a third or a half fall
    // inside it.
    const auto good = codec_test::encodeTestJpeg(48, 40, 90, [](int x, int y) {
        return std::vector<std::uint8_t>{std::uint8_t(x * 5), std::uint8_t(y * 6), std::uint8_t((x * y) & 255)};
    });
    // The untouched file decodes, so each refusal of a cut or altered copy comes from the damage.
    ASSERT_TRUE(eng::codec::decodeJpeg(good));
    std::vector<std::vector<std::uint8_t>> bad{{}, {0xFF, 0xD8, 0xFF}, {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}};
    // The last length removes only the two-byte end marker, and even that file must be refused.
    for (std::size_t n : {std::size_t{2}, std::size_t{20}, good.size() / 3, good.size() / 2, good.size() - 2})
        bad.emplace_back(good.begin(), good.begin() + n);
    // Nonsense in the middle of the entropy-coded data.
    bad.push_back(good);
    // In scan data a 0xFF byte is followed by a zero, so a run of 0xFF cannot be picture data.
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 8; ++i)
        bad.back()[i] = 0xFF;
    for (const auto& bytes : bad) {
        // A new capture for each input, so that an earlier log line cannot satisfy the check.
        testing_support::LogCapture log;
        EXPECT_FALSE(eng::codec::decodeJpeg(bytes)) << bytes.size() << " bytes";
        EXPECT_TRUE(log.contains("JPEG refused")) << bytes.size() << " bytes";
    }
}

TEST(ImageFile, TellsPngFromJpegBySignature) {
    const auto jpeg = redOverBlue(8, 8);
    const auto png = eng::codec::encodePng(Image::blank(3, 2));
    ASSERT_TRUE(png);
    EXPECT_EQ(eng::codec::detectImageFormat(jpeg), eng::codec::ImageFormat::Jpeg);
    EXPECT_EQ(eng::codec::detectImageFormat(*png), eng::codec::ImageFormat::Png);
    EXPECT_EQ(eng::codec::readImageSize(*png), (ImageSize{3, 2}));
    EXPECT_EQ(eng::codec::readImageSize(jpeg), (ImageSize{8, 8}));
    const auto fromJpeg = eng::codec::decodeImage(jpeg);
    ASSERT_TRUE(fromJpeg);
    expectNear(fromJpeg->pixel(0, 0), 0, 0, 255, "bottom row");
    EXPECT_TRUE(eng::codec::decodeImage(*png));

    testing_support::LogCapture log;
    // A genuine signature of another format, which must be reported as unknown and not tried as
    // either.
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_EQ(eng::codec::detectImageFormat(gif), eng::codec::ImageFormat::Unknown);
    EXPECT_FALSE(eng::codec::decodeImage(gif));
    EXPECT_FALSE(eng::codec::readImageSize({}));
    EXPECT_TRUE(log.contains("neither PNG nor JPEG"));
}

}  // namespace

// Outside the unnamed namespace, but its names are still visible in the same source file.
TEST(JpegEncode, RoundTripKeepsTheBottomRowFirstAndRefusesNoImage) {
    Image image = Image::blank(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // In an Image y < 8 is the lower half, so blue goes to the bottom. Green stays as
            // Image::blank left it, and the checks below need it near 0.
            p[0] = y < 8 ? 0 : 255;
            p[2] = y < 8 ? 255 : 0;
            p[3] = 255;
        }
    const auto file = eng::codec::encodeJpeg(image, 95);
    ASSERT_TRUE(file);
    // The decoder's row order is fixed by the tests above, so a correct picture here shows that
    // the encoder flips the rows as well.
    const auto back = eng::codec::decodeJpeg(*file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 24);
    EXPECT_EQ(back->height, 16);
    expectNear(back->pixel(5, 0), 0, 0, 255, "bottom row");
    expectNear(back->pixel(5, 15), 255, 0, 0, "top row");

    testing_support::LogCapture log;
    EXPECT_FALSE(eng::codec::encodeJpeg(Image{}));
}
