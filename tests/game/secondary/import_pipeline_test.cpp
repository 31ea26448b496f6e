// The conversion of a shot into an imported picture, without the page: difficulty, colours, size, turns, and
// the decoding of album photos.
#include <gtest/gtest.h>

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "engine/codec/codec.h"
#include "game/secondary/import/UGUI_ImpCamera.h"
#include "game/toolkit/Extension.h"
#include "support/log_capture.h"

namespace {

using Platform = eng::RuntimePlatform;

// A photo-like shot: smooth gradients with a fixed noise, so that it holds far more than 64 colour codes.
std::vector<eng::Color> PhotoShot(int w, int h) {
    std::vector<eng::Color> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned products wrap around by definition, so the pattern depends only on the
            // position and is the same in each run.
            const unsigned n = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            // At most 63 / 640, about 0.098. Red and green thus stay below 0.9 + 0.098 and blue
            // between 0.4 and 0.5, so no channel leaves the range 0 to 1.
            const float noise = static_cast<float>(n % 64) / 640.0f;
            px[x + static_cast<std::size_t>(y) * w] = {static_cast<float>(x) / w * 0.9f + noise,
                                                       static_cast<float>(y) / h * 0.9f + noise,
                                                       0.5f - noise, 0.3f};  // the source's alpha is ignored
        }
    return px;
}

// Counts colours by the game's own code instead of comparing floats, so two colours with the same
// code are one.
std::set<int> Keys(const std::vector<eng::Color>& px) {
    std::set<int> keys;
    for (const eng::Color& c : px)
        keys.insert(Extension::GetColorFlagCode(c));
    return keys;
}

// One row of the expected table: the slider level, the block sides in pixels for the preview and
// for the picture, the size of the palette and the side of the finished square picture.
struct Level {
    int d, previewBlock, pictureBlock, colours, side;
};

class DifficultyTable : public ::testing::TestWithParam<Level> {};

TEST_P(DifficultyTable, GivesTheBlocksColoursAndSideAndAnOpaquePicture) {
    const Level l = GetParam();
    const auto diff = UGUI_ImpCamera::GetDifficulty(l.d);
    EXPECT_EQ(diff.previewBlock, l.previewBlock);
    EXPECT_EQ(diff.pictureBlock, l.pictureBlock);
    EXPECT_EQ(diff.colours, l.colours);
    EXPECT_EQ(diff.side, l.side);

    // ConvertShot pixelates the vector it is given. The last part of this test reads the blocks
    // from it after the call, so the shot must not be a temporary.
    std::vector<eng::Color> shot = PhotoShot(176, 144);
    auto picture = UGUI_ImpCamera::ConvertShot(shot, 176, 144, l.d, {});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), l.side);
    EXPECT_EQ(picture->height(), l.side);
    const std::vector<eng::Color> px = picture->GetPixels();
    // The shot has an alpha of 0.3 throughout, so an alpha of 1 can only come from the conversion.
    for (const eng::Color& c : px)
        ASSERT_EQ(c.a, 1.0f);
    const std::size_t colours = Keys(px).size();
    EXPECT_LE(colours, static_cast<std::size_t>(l.colours));
    // The lower bound catches a palette that collapses to a few colours: at level 6 between 12 and
    // 25 codes are accepted, at level 10 between 32 and 64.
    EXPECT_GE(colours, static_cast<std::size_t>(l.colours) / 2) << "a rich photo uses most of its palette";

    // The shot itself was pixelated in blocks of the picture block before the palette step.
    if (l.pictureBlock >= 2) {
        // Only whole blocks are compared, by two opposite corners. With b = 5 the last block of a
        // row covers columns 170 to 174, and column 175 is left out.
        const int b = l.pictureBlock;
        for (int y = 0; y + b <= 144; y += b)
            for (int x = 0; x + b <= 176; x += b)
                ASSERT_EQ(Extension::GetColorFlagCode(shot[x + static_cast<std::size_t>(y) * 176]),
                          Extension::GetColorFlagCode(shot[(x + b - 1) + static_cast<std::size_t>(y + b - 1) * 176]));
    }
}

// From one level to the next both blocks shrink by one pixel and the side grows by 15. The palette
// grows by ten colours, except from level 6 to 7, where it goes from 25 to 34.
INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTable,
                         ::testing::Values(Level{6, 6, 5, 25, 40}, Level{7, 5, 4, 34, 55}, Level{8, 4, 3, 44, 70},
                                           Level{9, 3, 2, 54, 85}, Level{10, 2, 1, 64, 100}));

TEST(ImportColours, APhotoWithFewerCodesThanColoursKeepsOneColourPerCode) {
    // Seven 4-bit codes, each in several shades that share the code.
    const std::vector<eng::Color> bases = {{0.0f, 0.0f, 0.0f, 1}, {0.5f, 0.0f, 0.0f, 1}, {0.0f, 0.5f, 0.0f, 1},
                                           {0.0f, 0.0f, 0.5f, 1}, {0.9f, 0.9f, 0.0f, 1}, {0.3f, 0.6f, 0.9f, 1},
                                           {0.95f, 0.95f, 0.95f, 1}};
    std::vector<eng::Color> shot;
    for (int i = 0; i < 100 * 100; ++i) {
        // Runs of seven pixels share a base colour, and the shade changes from pixel to pixel
        // inside a run.
        eng::Color c = bases[static_cast<std::size_t>(i / 7 % 7)];
        const float shade = static_cast<float>(i % 3) / 255.0f;  // stays inside the same 16-level bin
        shot.push_back({c.r + shade, c.g + shade, c.b + shade, 1.0f});
    }
    // At level 10 the picture block is 1 and the side is 100, the size of the shot, so neither
    // pixelation nor scaling can mix two colours. The 64 palette places are more than the seven
    // codes need.
    auto picture = UGUI_ImpCamera::ConvertShot(shot, 100, 100, 10, {});
    ASSERT_TRUE(picture);
    // The mask used below keeps 12 bits, the 4-bit codes of the three colour channels.
    std::set<int> codes;
    for (const eng::Color& c : picture->GetPixels())
        codes.insert(Extension::GetColorFlagCodeByHighBit(c) & 0xFFF);
    // Both counts are needed: the first shows that the shades of a code were merged into one
    // colour, the second that no code was lost or moved into another.
    EXPECT_EQ(Keys(picture->GetPixels()).size(), 7u);
    EXPECT_EQ(codes.size(), 7u);
}

// Quadrants of a square shot: bottom-left r, bottom-right g, top-left b, top-right w; where each corner's
// colour ends up tells the turn and the mirror.
const eng::Color kR{1, 0, 0, 1}, kG{0, 1, 0, 1}, kB{0, 0, 1, 1}, kW{1, 1, 1, 1};

std::vector<eng::Color> Quadrants(int side) {
    std::vector<eng::Color> px(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Row 0 is the bottom of the shot.
            const bool right = x >= side / 2, top = y >= side / 2;
            px[x + static_cast<std::size_t>(y) * side] = top ? (right ? kW : kB) : (right ? kG : kR);
        }
    return px;
}

// Four different corner colours tell all eight turns and mirrors of a square apart. imageType is 1
// for a camera shot and 2 for an album photo.
struct TurnCase {
    Platform platform;
    bool front;
    int imageType;
    // Colours at the corners of the picture: bottom-left, bottom-right, top-left, top-right.
    eng::Color bl, br, tl, tr;
    const char* what;
};

class ShotTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ShotTurns, TurnAndMirrorFollowThePlatformFacingAndSource) {
    const TurnCase c = GetParam();
    std::vector<eng::Color> shot = Quadrants(100);
    // Level 10 on a shot of 100 x 100 neither scales nor pixelates, so a corner pixel of the
    // picture is a corner pixel of the shot.
    auto picture = UGUI_ImpCamera::ConvertShot(
        shot, 100, 100, 10, UGUI_ImpCamera::GetShotTurn(c.platform, c.front, c.imageType));
    ASSERT_TRUE(picture);
    // The palette keeps each colour's 4-bit code.
    auto code = [](eng::Color col) { return Extension::GetColorFlagCodeByHighBit(col); };
    auto at = [&](int x, int y) { return code(picture->GetPixel(x, y)); };
    EXPECT_EQ(at(0, 0), code(c.bl)) << c.what;
    EXPECT_EQ(at(99, 0), code(c.br)) << c.what;
    EXPECT_EQ(at(0, 99), code(c.tl)) << c.what;
    EXPECT_EQ(at(99, 99), code(c.tr)) << c.what;
}

// To follow the iOS front camera: the shot has R G below and B W above. A clockwise quarter gives
// G W below and R B above, and swapping left and right gives W G below and B R above. The mirror
// comes after the turn; the other order would give a different result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotTurns,
    ::testing::Values(
        // A quarter clockwise: the bottom-left corner goes to the top-left.
        TurnCase{Platform::Android, false, 1, kG, kW, kR, kB, "Android back camera: clockwise"},
        TurnCase{Platform::IPhone, false, 1, kG, kW, kR, kB, "iOS back camera: clockwise"},
        // A quarter counter-clockwise and mirrored: the picture is mirrored across its diagonal.
        TurnCase{Platform::Android, true, 1, kR, kB, kG, kW, "Android front camera: counter-clockwise, mirrored"},
        TurnCase{Platform::IPhone, true, 1, kW, kG, kB, kR, "iOS front camera: clockwise, mirrored"},
        TurnCase{Platform::Desktop, false, 1, kR, kG, kB, kW, "no turn off phones"},
        TurnCase{Platform::Android, false, 2, kR, kG, kB, kW, "album photos are never turned"},
        TurnCase{Platform::IPhone, true, 2, kR, kG, kB, kW, "album photos are never turned"}));

// The live view is turned by its transform, while a stored shot has its pixels turned according to
// GetShotTurn, so the two tables have to agree. The scale acts before the rotation, which is why a
// negative y scale with a quarter turn appears as a left-right mirror.
TEST(ImportView, OrientationFollowsThePlatformAndFacing) {
    const std::vector<std::tuple<Platform, bool, float, float>> table = {
        {Platform::Android, false, -90.0f, 1.0f}, {Platform::Android, true, 90.0f, -1.0f},
        {Platform::IPhone, false, -90.0f, 1.0f},  {Platform::IPhone, true, -90.0f, -1.0f},
        {Platform::Desktop, false, 0.0f, 1.0f},   {Platform::Desktop, true, 0.0f, 1.0f}};
    for (const auto& [platform, front, z, y] : table) {
        const auto o = UGUI_ImpCamera::GetViewOrientation(platform, front);
        EXPECT_EQ(o.zRotation, z);
        EXPECT_EQ(o.yScale, y);
    }
}

// Red grows to the right and green with the row, so a picture that is shifted, flipped or has its
// axes swapped differs from the original.
eng::codec::Image Gradient(int w, int h) {
    eng::codec::Image image = eng::codec::Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // x is at most w - 1, so the quotient stays below 255 and the cast loses nothing.
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 90;
            p[3] = 255;
        }
    return image;
}

// A PNG written through spng itself, for the kinds the engine's encoder does not write: grey or palette
// pixels, 16-bit samples, interlacing. pixel(x, y) gives the samples of pixel x of row y, top row first.
std::vector<std::uint8_t> PngOfKind(int w, int h, int colorType, int bitDepth, bool interlaced,
                                    const std::function<std::uint32_t(int, int)>& pixel) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    spng_ihdr ihdr{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), static_cast<std::uint8_t>(bitDepth),
                   static_cast<std::uint8_t>(colorType), 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)};
    spng_set_ihdr(ctx, &ihdr);
    if (colorType == SPNG_COLOR_TYPE_INDEXED) {
        // Entry i is (i, 255 - i, 77), so a wrongly read index shows as another colour. With 256
        // entries each 8-bit index is valid.
        spng_plte plte{};
        plte.n_entries = 256;
        for (int i = 0; i < 256; ++i) plte.entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 77, 0};
        spng_set_plte(ctx, &plte);
    }
    const int channels = colorType == SPNG_COLOR_TYPE_TRUECOLOR ? 3 : colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4 : 1;
    // Whole bytes only: bitDepth has to be 8 or 16, because a smaller depth would give 0 here and
    // an empty buffer.
    const int sampleBytes = bitDepth / 8;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(w) * h * channels * sampleBytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Channel c takes byte c of the value, so red is the lowest byte and alpha the
            // highest. A 16-bit sample repeats its byte, 0x40 becoming 0x4040, which makes the
            // byte order irrelevant.
            const std::uint32_t v = pixel(x, y);
            for (int c = 0; c < channels; ++c)
                for (int b = 0; b < sampleBytes; ++b)
                    image[((static_cast<std::size_t>(y) * w + x) * channels + c) * sampleBytes + b] =
                        static_cast<std::uint8_t>(v >> (8 * c));
        }
    // Stays empty when the encoding fails; the callers assert that they got bytes.
    std::vector<std::uint8_t> out;
    if (spng_encode_image(ctx, image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        std::size_t length = 0;
        int error = 0;
        // spng hands the buffer over to the caller, so it is copied and then released with free.
        auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
        if (buffer) out.assign(buffer, buffer + length);
        std::free(buffer);
    }
    spng_ctx_free(ctx);
    return out;
}

// A progressive JPEG of the image, through TurboJPEG itself (the engine writes baseline files only).
std::vector<std::uint8_t> ProgressiveJpeg(const eng::codec::Image& image) {
    tjhandle handle = tjInitCompress();
    // Starting from null makes TurboJPEG allocate the output itself, so it has to be released with
    // tjFree and not with free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    // The engine's images start with the bottom row and a JPEG with the top one, hence the
    // bottom-up flag. On failure the result stays empty.
    if (tjCompress2(handle, image.pixels.data(), image.width, static_cast<int>(image.rowBytes()), image.height,
                    TJPF_RGBA, &out, &size, TJSAMP_420, 85, TJFLAG_BOTTOMUP | TJFLAG_PROGRESSIVE) == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// What the import made of a photo before it kept only the pixels sampled: the whole photo decoded, then
// stretched to the frame.
std::vector<eng::Color> WholeDecodeStretched(std::span<const std::uint8_t> bytes, int denominator, int w, int h) {
    // A JPEG decoded at another scale has other pixels, so the caller passes the denominator that
    // DecodePhoto uses for the same photo and frame.
    auto photo = eng::codec::detectImageFormat(bytes) == eng::codec::ImageFormat::Jpeg
                     ? eng::codec::decodeJpeg(bytes, denominator)
                     : eng::codec::decodeImage(bytes);
    // An empty result differs in size from the frame, so the caller's size check fails.
    if (!photo) return {};
    auto texture = Extension::PictureScaleToTexture2D(UGUI_ImpCamera::PhotoColors(*photo), photo->width,
                                                      photo->height, w, h);
    return texture ? texture->GetPixels() : std::vector<eng::Color>{};
}

// Both multipliers are odd, so moving by one column or one row changes the lowest byte. A sample
// taken from a neighbouring pixel is therefore noticed even in a grey picture, which uses that
// byte alone.
std::uint32_t Mix(int x, int y) {
    return (static_cast<std::uint32_t>(x) * 2654435761u) ^ (static_cast<std::uint32_t>(y) * 40503u) ^ 0xff000000u;
}

TEST(ImportDecode, PhotosGiveTheSamePictureAsTheirWholeDecodeStretched) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int frameW, frameH;
    };
    const auto jpeg = eng::codec::encodeJpeg(Gradient(1600, 1200), 85);
    ASSERT_TRUE(jpeg);
    // The first five cases vary the sizes, including a single pixel and a frame one row high,
    // where a step worked out from width - 1 or height - 1 would be zero. The others vary the file
    // kinds, which may take different roads through the decoders.
    const std::vector<Case> cases = {
        {"RGBA larger than the frame", *eng::codec::encodePng(Gradient(997, 613)), 176, 144},
        {"RGB smaller than the frame", *eng::codec::encodePng(Gradient(61, 40), eng::codec::PngChannels::Rgb), 176, 144},
        {"RGBA at the frame's size", *eng::codec::encodePng(Gradient(176, 144)), 176, 144},
        {"one pixel", *eng::codec::encodePng(Gradient(1, 1)), 176, 144},
        {"a frame of one row", *eng::codec::encodePng(Gradient(300, 200)), 50, 1},
        {"grey", PngOfKind(731, 389, SPNG_COLOR_TYPE_GRAYSCALE, 8, false, Mix), 176, 144},
        {"palette", PngOfKind(400, 900, SPNG_COLOR_TYPE_INDEXED, 8, false, Mix), 176, 144},
        {"16-bit RGBA", PngOfKind(333, 222, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, false, Mix), 176, 144},
        {"interlaced", PngOfKind(517, 301, SPNG_COLOR_TYPE_TRUECOLOR, 8, true, Mix), 176, 144},
        {"JPEG", *jpeg, 176, 144},
        {"JPEG for a wide frame", *jpeg, 500, 144},
        {"progressive JPEG", ProgressiveJpeg(Gradient(800, 600)), 176, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const auto size = eng::codec::readImageSize(c.bytes);
        ASSERT_TRUE(size);
        const auto photo = UGUI_ImpCamera::DecodePhoto(c.bytes, c.frameW, c.frameH);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->width, c.frameW);
        EXPECT_EQ(photo->height, c.frameH);
        const int denominator = UGUI_ImpCamera::PhotoJpegScale(*size, c.frameW, c.frameH);
        const std::vector<eng::Color> expected = WholeDecodeStretched(c.bytes, denominator, c.frameW, c.frameH);
        const std::vector<eng::Color> got = UGUI_ImpCamera::PhotoColors(*photo);
        // Has to stop the test on a mismatch, because std::equal below would read past the end of
        // a shorter expected vector.
        ASSERT_EQ(got.size(), expected.size());
        // Compared exactly, without a tolerance: both ways have to sample the same pixels and
        // calculate the same values.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin(), [](const eng::Color& a, const eng::Color& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }));
    }
    // A JPEG much larger than the frame is decoded at the smallest scale that still covers it.
    const eng::codec::ImageSize large{1600, 1200};
    // 1600 x 1200 at an eighth is 200 x 150, which still covers 176 x 144.
    EXPECT_EQ(UGUI_ImpCamera::PhotoJpegScale(large, 176, 144), 8);
    // Half size is 800 wide and covers 500, while a quarter would be only 400.
    EXPECT_EQ(UGUI_ImpCamera::PhotoJpegScale(large, 500, 144), 2);
    EXPECT_EQ(UGUI_ImpCamera::PhotoJpegScale(large, 1600, 1200), 1);
}

TEST(ImportDecode, APhotoOfNearlyAHundredMegapixelsTakesLittleMemory) {
    // A 9,990-pixel square of grey with a darker band: a file of about 100 KB whose whole decode is 400 MB.
    const int side = 9990;
    const auto bytes = PngOfKind(side, side, SPNG_COLOR_TYPE_GRAYSCALE, 8, false,
                                 [](int, int y) { return y < 5000 ? 0x40u : 0xC0u; });
    ASSERT_FALSE(bytes.empty());
    ASSERT_LT(bytes.size(), 200'000u);
    eng::codec::DecodeStats stats;
    const auto photo = UGUI_ImpCamera::DecodePhoto(bytes, 176, 144, &stats);
    ASSERT_TRUE(photo);
    // Statistics that were never filled in would stay at 0 and pass the upper bound.
    EXPECT_GT(stats.peakBytes, 0u);
    // 256 MiB is about 268 million bytes. The whole photo at four bytes a pixel takes 399,200,400,
    // so decoding it in one piece cannot pass.
    EXPECT_LT(stats.peakBytes, std::size_t{256} << 20);
    EXPECT_EQ(photo->pixel(0, 0)[0], 0xC0) << "the bottom row is the file's last";
    EXPECT_EQ(photo->pixel(0, 143)[0], 0x40);
    // The file has no alpha channel, so the decoder has to fill in full opacity.
    EXPECT_EQ(photo->pixel(175, 143)[3], 0xFF);
}

TEST(ImportDecode, DataThatIsNoPhotoOrAHeaderOverTheLimitIsRefused) {
    testing_support::LogCapture log;
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'};
    EXPECT_FALSE(UGUI_ImpCamera::DecodePhoto(garbage, 176, 144));
    // A small JPEG whose header claims 20000 x 20000 pixels: refused from the header alone.
    auto jpeg = eng::codec::encodeJpeg(Gradient(16, 16), 80);
    ASSERT_TRUE(jpeg);
    std::vector<std::uint8_t>& b = *jpeg;
    // The bound keeps i + 8 inside the data, the last byte that is overwritten.
    for (std::size_t i = 0; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = 0x4E;  // height 20000
            b[i + 6] = 0x20;
            b[i + 7] = 0x4E;  // width 20000
            b[i + 8] = 0x20;
            break;
        }
    // Makes sure the header was found and changed; otherwise the refusal below would have nothing
    // to do with the size.
    ASSERT_EQ(eng::codec::readImageSize(b)->width, 20000);
    EXPECT_FALSE(UGUI_ImpCamera::DecodePhoto(b, 176, 144));
    EXPECT_TRUE(log.contains("over the limit"));
    // A progressive JPEG of 9,990 x 9,990 pixels (within the pixel limit) whose decoder would hold every
    // coefficient, 4:2:0: about 286 MB. Refused from the header; a baseline one of that size is not.
    for (const bool progressive : {true, false}) {
        std::vector<std::uint8_t> p =
            progressive ? ProgressiveJpeg(Gradient(16, 16)) : *eng::codec::encodeJpeg(Gradient(16, 16), 80);
        for (std::size_t i = 0; i + 8 < p.size(); ++i)
            if (p[i] == 0xFF && (p[i + 1] == 0xC0 || p[i + 1] == 0xC2)) {
                // 0x2706 is 9990, written for the height and then the width.
                p[i + 5] = 0x27, p[i + 6] = 0x06, p[i + 7] = 0x27, p[i + 8] = 0x06;
                break;
            }
        ASSERT_EQ(eng::codec::readImageSize(p)->width, 9990);
        const auto held = eng::codec::jpegWholeImageBytes(p);
        ASSERT_TRUE(held);
        // 9990 / 16 rounds up to 625 units each way. Each has four brightness and two colour
        // blocks of 64 two-byte coefficients, 128 bytes a block: 300,000,000 bytes in all. A
        // baseline decoder does not keep them, hence 0.
        EXPECT_EQ(*held, progressive ? 625ull * 625 * 6 * 128 : 0u) << "whole 16-pixel MCUs of six blocks";
        testing_support::LogCapture seen;
        // Both files are refused, but for different reasons: the progressive one by its header,
        // the baseline one because its data runs out. Only the log line tells the two apart.
        EXPECT_FALSE(UGUI_ImpCamera::DecodePhoto(p, 176, 144)) << "its data is that of a 16-pixel square";
        EXPECT_EQ(seen.contains("progressive JPEG of 9990 x 9990"), progressive);
    }
}

}  // namespace
