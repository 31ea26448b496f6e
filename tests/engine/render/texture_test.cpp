/*
 * Checks the pixel side of rendering on the CPU: colour conversion, wrapping, applying, image
 * files, reads from a frame buffer and the cutting of sprites. A texture's pixels are edited in
 * place, but drawing samples the copy made by the last Apply, so a test that draws has to apply
 * first. Row 0 is the bottom row throughout, and the image round trips have to preserve that.
 * Refusals show as null, false or an empty result plus a log line, which a LogCapture created at
 * the start of the test collects. The redraw test compares readings of one global counter, so
 * where each reading is taken matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/codec/png.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Texture2D;

// One row of 256 texels covers every byte value at once. Red rises while blue falls, so swapped
// channels would not match.
TEST(Texture2D, GetPixelIsByteOver255InSinglePrecision) {
    auto t = Texture2D::Create(256, 1);
    for (int i = 0; i < 256; ++i)
        t->SetPixel32(i, 0, {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 7});
    for (int i = 0; i < 256; ++i) {
        // EXPECT_EQ compares the floats exactly. Multiplying by a precomputed 1/255 instead of
        // dividing could differ in the last bit for some bytes and fail here.
        const Color c = t->GetPixel(i, 0);
        // Bit-exact: the game keys colours on these floats.
        EXPECT_EQ(c.r, static_cast<float>(i) / 255.0f) << i;
        EXPECT_EQ(c.b, static_cast<float>(255 - i) / 255.0f) << i;
        EXPECT_EQ(c.a, 7.0f / 255.0f);
    }
}

// SetPixel scales by 255, rounds to nearest and clamps to 0..255.
TEST(Texture2D, SetPixelRoundsClampsAndRoundTripsEveryByte) {
    auto t = Texture2D::Create(2, 2);
    struct Case {
        float in;
        uint8_t stored;
    };
    // Several inputs tell rounding from truncation: 0.5 * 255 = 127.5 gives 128, 0.498 * 255 =
    // 126.99 gives 127, 0.1 * 255 = 25.5 gives 26 and 0.9999 * 255 = 254.97 gives 255. Truncation
    // would store one less for these four. The values -3 and 7 must clamp instead of wrapping
    // around in the byte.
    const Case cases[] = {{0.0f, 0},     {1.0f, 255}, {-3.0f, 0},         {7.0f, 255},   {0.5f, 128},
                          {0.498f, 127}, {0.1f, 26},  {1.0f / 255.0f, 1}, {0.9999f, 255}};
    for (const Case& c : cases) {
        t->SetPixel(1, 1, {c.in, c.in, c.in, c.in});
        EXPECT_EQ(t->GetPixel32(1, 1), (Color32{c.stored, c.stored, c.stored, c.stored})) << c.in;
    }
    // Every byte survives GetPixel -> SetPixel.
    for (int v = 0; v < 256; ++v) {
        const float f = static_cast<float>(v) / 255.0f;
        t->SetPixel(0, 0, {f, f, f, f});
        ASSERT_EQ(t->GetPixel32(0, 0).r, v);
    }
}

// Every texel stores its own coordinates in red and green, so the colour read back tells which
// texel an out-of-range access reached.
TEST(Texture2D, OutOfRangeCoordinatesFollowTheWrapMode) {
    auto t = Texture2D::Create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    EXPECT_EQ(t->GetPixel32(-5, 9), (Color32{0, 1, 0, 255}));  // clamp
    EXPECT_EQ(t->GetPixel32(7, -1), (Color32{3, 0, 0, 255}));
    // Until here the texture has its default mode, which clamps. Repeat needs a modulo that is
    // never negative: -1 becomes 3 in a width of 4, whereas the C++ % operator yields -1.
    t->setWrapMode(eng::WrapMode::Repeat);
    EXPECT_EQ(t->GetPixel32(-1, 3), (Color32{3, 1, 0, 255}));
    // 9 modulo 4 is 1, and -4 modulo 2 is 0.
    EXPECT_EQ(t->GetPixel32(9, -4), (Color32{1, 0, 0, 255}));
    // Writes wrap by the same rule as reads: 5 modulo 4 is 1 and 2 modulo 2 is 0.
    t->SetPixel32(5, 2, {9, 9, 9, 9});  // lands on (1, 0)
    EXPECT_EQ(t->GetPixel32(1, 0), (Color32{9, 9, 9, 9}));
}

TEST(Texture2D, DrawingSamplesTheCopyOfTheLastApply) {
    auto t = Texture2D::Create(1, 1);
    t->setFilterMode(eng::FilterMode::Point);
    t->SetPixel32(0, 0, {10, 20, 30, 255});
    t->Apply();
    t->SetPixel32(0, 0, {200, 0, 0, 255});  // not applied yet
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{200, 0, 0, 255}));
    eng::FrameBuffer fb(2, 2);
    // Stretches the single texel over the whole buffer. Opaque blending and a white tint leave its
    // colour unchanged, so the result is exactly what was sampled.
    const auto draw = [&] {
        eng::Renderer2D::drawRect(fb, {0, 0, 2, 2}, {0, 0, 1, 1}, t.get(), Color::white(), nullptr,
                                  eng::BlendMode::Opaque);
        return fb.pixel(1, 1);
    };
    EXPECT_EQ(draw(), (Color32{10, 20, 30, 255}));
    // The version has to grow with an Apply, as it is the sign that the sampled copy was replaced.
    const uint64_t before = t->appliedVersion();
    t->Apply();
    EXPECT_GT(t->appliedVersion(), before);
    EXPECT_EQ(draw(), (Color32{200, 0, 0, 255}));
}

// Pictures loaded ahead of use (thumbnails, the store's pictures) must not make the window draw frames
// that look the same; once a texture has been drawn, every change of its pixels may show.
TEST(Texture2D, OnlyATextureThatWasDrawnMovesRedrawWhenItsPixelsChange) {
    const std::vector<uint8_t> png = *eng::codec::encodePng(eng::codec::Image{1, 1, {1, 2, 3, 255}});
    // The four ways to change pixels, each run on a texture before and after it is drawn. An
    // ASSERT inside a lambda leaves just that lambda, so the loop below goes on after a failure.
    const std::vector<std::pair<const char*, std::function<void(Texture2D&)>>> changes = {
        {"Apply", [](Texture2D& t) { t.Apply(); }},
        {"LoadImage", [&](Texture2D& t) { ASSERT_TRUE(t.LoadImage(png)); }},
        {"Reinitialize", [](Texture2D& t) { ASSERT_TRUE(t.Reinitialize(3, 3)); }},
        {"SetPixels32AndApply", [](Texture2D& t) {
             const std::vector<Color32> one{{9, 9, 9, 255}};
             ASSERT_TRUE(t.SetPixels32AndApply(0, 0, 1, 1, one));
         }},
    };
    for (const auto& [name, change] : changes) {
        auto t = Texture2D::Create(2, 2);
        if (std::string(name) == "LoadImage") {
            // An empty texture that a draw asked for counts as drawn too: it was drawn without a picture.
            auto empty = std::make_shared<Texture2D>();
            (void)empty->texels();
            // Read after texels(), so that the load alone accounts for the increase.
            const uint64_t before = eng::Redraw::count();
            ASSERT_TRUE(empty->LoadImage(png));
            EXPECT_GT(eng::Redraw::count(), before) << "pixels for an empty texture that was drawn";
        }
        // Taken after the branch above, because loading into the empty texture has already moved
        // the counter.
        uint64_t count = eng::Redraw::count();
        change(*t);
        EXPECT_EQ(eng::Redraw::count(), count) << name << " of a texture nothing drew";
        EXPECT_FALSE(t->sampled());

        eng::FrameBuffer fb(2, 2);
        // This draw marks the texture as sampled, which is what turns later pixel changes into
        // redraws.
        eng::Renderer2D::drawRect(fb, {0, 0, 2, 2}, {0, 0, 1, 1}, t.get(), Color::white(), nullptr,
                                  eng::BlendMode::Opaque);
        EXPECT_TRUE(t->sampled());
        // Read again so that anything the draw itself did to the counter is left out.
        count = eng::Redraw::count();
        // The same change runs a second time on the same texture. Reinitialize(3, 3) thus finds
        // the size already 3 x 3, and LoadImage loads an identical picture, yet both must still
        // count as changes.
        change(*t);
        EXPECT_GT(eng::Redraw::count(), count) << name << " of a drawn texture";
    }
}

// A refused call leaves the texture as it was, and a refused Create returns null instead of a
// smaller texture.
TEST(Texture2D, SizeLimitsAndMismatchedBlocksAreRefused) {
    testing_support::LogCapture log;
    EXPECT_EQ(Texture2D::Create(0, 5), nullptr);
    EXPECT_EQ(Texture2D::Create(Texture2D::kMaxSide + 1, 1), nullptr);
    EXPECT_EQ(Texture2D::Create(-1, -1), nullptr);
    auto t = Texture2D::Create(3, 2);
    EXPECT_FALSE(t->Reinitialize(100000, 1));
    EXPECT_EQ(t->width(), 3);
    // A 3 x 2 texture takes six colours, so five are refused.
    std::vector<Color> five(5, Color::red());
    EXPECT_FALSE(t->SetPixels(five));
    // Four colours do fit a 2 x 2 block; it is refused because columns 2 and 3 are asked for and
    // the last column is 2.
    EXPECT_FALSE(t->SetPixels(2, 0, 2, 2, std::vector<Color>(4)));
    // Columns 1 to 3 run past the edge as well. A read that does not fit gives an empty vector,
    // not a clipped block.
    EXPECT_TRUE(t->GetPixels(1, 1, 3, 1).empty());
    EXPECT_TRUE(log.contains("Texture2D"));
    // A valid size replaces the storage: 5 * 4 = 20 texels, with the far corner reading as
    // transparent black.
    EXPECT_TRUE(t->Reinitialize(5, 4));
    EXPECT_EQ(t->GetPixels32().size(), 20u);
    EXPECT_EQ(t->GetPixel32(4, 3), (Color32{0, 0, 0, 0}));
}

// Green is 0 in the bottom row and 200 in the top one, so a flip on just one side of the round
// trip would show. Red and alpha vary along the row to catch mirrored columns and lost alpha.
TEST(Texture2D, PngRoundTripKeepsRowsBottomUpAndRgb24DropsAlpha) {
    auto t = Texture2D::Create(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            t->SetPixel32(
                x, y, {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200), 5, static_cast<uint8_t>(100 + x)});
    const std::vector<uint8_t> png = t->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto back = Texture2D::FromImageBytes(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());

    auto rgb = Texture2D::Create(2, 1, eng::TextureFormat::RGB24);
    // RGB24 has no alpha to keep: the 4 is dropped and the texel reads as opaque.
    rgb->SetPixel32(0, 0, {1, 2, 3, 4});
    EXPECT_EQ(rgb->GetPixel32(0, 0).a, 255);
    // Decoded with the codec directly, so the 255 checked below comes from the file and not from a
    // texture filling it in.
    auto decoded = eng::codec::decodePng(rgb->EncodeToPNG());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(0, 0)[0], 1);
    EXPECT_EQ(decoded->pixel(0, 0)[3], 255);
}

TEST(FrameBuffer, PngKeepsPixelsAndCanDropAlpha) {
    eng::FrameBuffer fb(3, 2);
    fb.setPixel(0, 1, {10, 20, 30, 40});  // top-left
    // Alpha 0 with a visible colour: the colour must survive even where the pixel is fully
    // transparent.
    fb.setPixel(2, 0, {50, 60, 70, 0});   // bottom-right
    for (bool alpha : {true, false}) {
        auto png = fb.encodePng(alpha);
        ASSERT_TRUE(png);
        auto t = Texture2D::FromImageBytes(*png);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetPixel32(0, 1), (Color32{10, 20, 30, static_cast<uint8_t>(alpha ? 40 : 255)}));
        EXPECT_EQ(t->GetPixel32(2, 0), (Color32{50, 60, 70, static_cast<uint8_t>(alpha ? 0 : 255)}));
    }
    // A default-built buffer has no pixels to encode, so the result is empty.
    EXPECT_FALSE(eng::FrameBuffer().encodePng());
}

TEST(Texture2D, LoadImageRefusesBadBytesAndKeepsTheTexture) {
    testing_support::LogCapture log;
    auto t = Texture2D::Create(2, 2);
    t->SetPixel32(1, 1, {1, 1, 1, 1});
    // Begins like a PNG but is shorter than the eight-byte signature, so a check of the first four
    // bytes alone would let it through.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(t->LoadImage(junk));
    // The decode has to succeed before the texture is touched; size and pixels are both unchanged
    // after the failure.
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel32(1, 1), (Color32{1, 1, 1, 1}));
    EXPECT_EQ(Texture2D::FromImageBytes(junk), nullptr);
    EXPECT_TRUE(log.contains("LoadImage"));
}

// Source pixels carry their coordinates in red and green, so a wrong offset shows as a wrong
// colour.
TEST(Texture2D, ReadPixelsCopiesTheOverlapOnly) {
    eng::FrameBuffer fb(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            fb.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    auto t = Texture2D::Create(3, 3);
    // The part of the rectangle below the source is skipped but still takes up its place: source
    // row -1 would go to row 0, so source row 0 lands in row 1.
    t->ReadPixels(fb, {2, -1, 5, 5}, 0, 0);  // source x 2..3, y 0..3 lands at dest (0, 1)..
    EXPECT_EQ(t->GetPixel32(0, 1), (Color32{2, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(1, 2), (Color32{3, 1, 0, 255}));
    EXPECT_EQ(t->GetPixel32(2, 2), (Color32{0, 0, 0, 0}));  // beyond the source
    // Texels with no source pixel keep their old value, here the zeros of a new texture.
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

// One rectangle to cut from a 16 x 8 texture, with the expected outcome.
struct SpriteCase {
    const char* what;
    eng::Rect rect;
    eng::Vec4 border;
    float ppu;
    bool ok;
    // The test library finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.what; }
};

class SpriteCreate : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteCreate, AcceptsOnlyRectsWithinTheTexture) {
    testing_support::LogCapture log;
    auto tex = Texture2D::Create(16, 8);
    const SpriteCase& c = GetParam();
    auto s = eng::Sprite::Create(tex, c.rect, {0.5f, 0.5f}, c.ppu, c.border);
    EXPECT_EQ(s != nullptr, c.ok);
    // The log must hold a message exactly when the sprite is refused, so a needless warning on a
    // good case fails too.
    EXPECT_EQ(log.contains("Sprite::Create"), !c.ok);
}

// The edge cases miss by one pixel: 1 + 16 = 17 exceeds 16, and 1 + 8 = 9 exceeds 8. The wide
// border takes 3 + 2 = 5 of 4 pixels. NaN makes every ordered comparison false, so a check written
// as "reject if x < 0" would accept it. The names become part of the test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteCreate,
                         testing::Values(SpriteCase{"full", {0, 0, 16, 8}, {}, 100, true},
                                         SpriteCase{"inner", {3, 2, 5, 4}, {1, 1, 1, 1}, 100, true},
                                         SpriteCase{"rightEdge", {1, 0, 16, 8}, {}, 100, false},
                                         SpriteCase{"topEdge", {0, 1, 4, 8}, {}, 100, false},
                                         SpriteCase{"negative", {-1, 0, 4, 4}, {}, 100, false},
                                         SpriteCase{"empty", {0, 0, 0, 4}, {}, 100, false},
                                         SpriteCase{"nan", {NAN, 0, 4, 4}, {}, 100, false},
                                         SpriteCase{"borderTooWide", {0, 0, 4, 4}, {3, 0, 2, 0}, 100, false},
                                         SpriteCase{"zeroPpu", {0, 0, 4, 4}, {}, 0, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Sprite, NullTextureIsRefusedAndGeometryFollowsPixelsPerUnit) {
    testing_support::LogCapture log;
    EXPECT_EQ(eng::Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
    // The 100 x 50 pixel rectangle at 100 pixels per unit measures 1 x 0.5 units. In the 200 x 100
    // texture it spans u from 50/200 = 0.25 to 150/200 = 0.75, and v from 0 to 50/100 = 0.5.
    auto s = eng::Sprite::Create(Texture2D::Create(200, 100), {50, 0, 100, 50}, {0, 1}, 100);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), (eng::Vec2{1.0f, 0.5f}));
    const auto uv = s->uv();
    // Entries 0 and 2 are opposite corners, which together fix the whole rectangle.
    EXPECT_EQ(uv[0], (eng::Vec2{0.25f, 0.0f}));
    EXPECT_EQ(uv[2], (eng::Vec2{0.75f, 0.5f}));
}

}  // namespace
