/*
 * Draws small shapes into frame buffers at most 40 pixels wide and checks the pixels, either
 * against values worked out in the test or against the same shape drawn another way. Coverage
 * checks list the pixels with non-zero alpha, which works because a new FrameBuffer starts
 * transparent, and compare that list with one built in the same order. Colour checks use a
 * double-precision blend as reference. Where one shape goes through several draw calls the bytes
 * must be identical, so a change to the rounding or edge rule of one path has to be matched in the
 * others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/frame_buffer.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::FrameBuffer;
using eng::Rect;
using eng::Renderer2D;
using eng::UIVertex;
using eng::Vec2;

// Reference blend in double precision: round(src * a + dst * (1 - a)) per colour channel.
Color32 blendRef(Color32 s, Color32 d) {
    // Colour 200 at alpha 128 over 10 gives (200 * 128 + 10 * 127) / 255 = 105.4, stored as 105.
    // The literal 255.0 keeps the division in floating point, so lround sees the fraction.
    const auto ch = [&](int sv, int dv) {
        return static_cast<uint8_t>(std::lround((sv * s.a + dv * (255.0 - s.a)) / 255.0));
    };
    // Source-over alpha: a + da x (1 - a).
    const auto alpha = static_cast<uint8_t>(std::lround((255.0 * s.a + d.a * (255.0 - s.a)) / 255.0));
    // The colour channels ignore the destination's alpha: a transparent destination still
    // contributes its stored colour.
    return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), alpha};
}

// Fills take a Color while the expectations are in bytes, so the comparisons hold only if the
// renderer turns this value back into the same byte.
Color byteColor(Color32 c) {
    return c.toColor();
}

// Lists pixels row by row from y = 0, x rising within a row. Vectors compare in order, so an
// expected list has to be built with the same loop nesting. It suits targets that were not cleared
// to a visible colour, since a non-zero alpha counts as drawn.
std::vector<std::pair<int, int>> drawnPixels(const FrameBuffer& fb) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            if (fb.pixel(x, y).a != 0) out.emplace_back(x, y);
    return out;
}

struct CoverageCase {
    Rect rect;
    // An end below its start, as in 0, -1, makes the loops run zero times and so expects no
    // pixels.
    int x0, x1, y0, y1;  // inclusive pixel span expected
};

TEST(Renderer2D, RectanglesCoverPixelsWhoseCentresTheyContain) {
    // A pixel belongs to a rectangle when its centre lies in the half-open range from the left or
    // bottom edge up to the right or top edge. The third case spans 0.6 to 3.4 across, which holds
    // centres 1.5 and 2.5, and 0.6 to 1.6 up, which holds 1.5: columns 1 to 2 of row 1.
    const CoverageCase cases[] = {
        {{1, 1, 2, 2}, 1, 2, 1, 2},        // whole pixels
        {{1.5f, 1.5f, 2, 2}, 1, 2, 1, 2},  // centres on the left/bottom edges are in
        {{0.6f, 0.6f, 2.8f, 1.0f}, 1, 2, 1, 1},
        {{0, 0.5f, 2, 1.0f}, 0, 1, 0, 0},       // centres on the top edge are out
        {{2.5f, 2.5f, 0.0f, 3}, 0, -1, 0, -1},  // empty
        {{4.6f, 1, 0.3f, 1}, 0, -1, 0, -1},     // between centres: nothing
        {{-3, -3, 5, 5}, 0, 1, 0, 1},           // clipped by the target
    };
    for (const CoverageCase& c : cases) {
        FrameBuffer fb(6, 6);
        Renderer2D::fillRect(fb, c.rect, Color::white());
        std::vector<std::pair<int, int>> expected;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                expected.emplace_back(x, y);
        EXPECT_EQ(drawnPixels(fb), expected)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(Renderer2D, TrianglesSharingEdgesNeverDrawAPixelTwice) {
    // A fan of 12 thin triangles around an off-grid centre, drawn with half alpha: a pixel drawn twice would
    // come out brighter, a gap would stay black.
    FrameBuffer fb(40, 40);
    fb.clear({0, 0, 0, 255});
    std::vector<UIVertex> v;
    // One layer over black gives 128; a second would give (255 * 128 + 128 * 127) / 255 = 191.75,
    // so 192. The two cannot be confused in the exact comparison below.
    const Color32 half{255, 255, 255, 128};
    v.push_back({{20.3f, 19.7f}, {}, half});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
        v.push_back({{20.3f + 15.0f * std::cos(a), 19.7f + 15.0f * std::sin(a)}, {}, half});
    }
    std::vector<uint32_t> idx;
    // The modulo closes the fan: for i = 11 the triangle is 0, 12, 1, which shares its last edge
    // with the first triangle.
    for (uint32_t i = 0; i < 12; ++i)
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 12});
    Renderer2D::drawTriangles(fb, v, idx, nullptr);
    const Color32 once = blendRef(half, {0, 0, 0, 255});
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Color32 p = fb.pixel(x, y);
            ASSERT_TRUE(p == once || p == (Color32{0, 0, 0, 255})) << x << "," << y;
            if (p == once) ++inside;
            // Pixels well inside the 12-gon must be covered.
            const float dx = x + 0.5f - 20.3f, dy = y + 0.5f - 19.7f;
            // The flat sides of the 12-gon come as near as 15 * cos(15 degrees) = 14.5 to its
            // centre, so a radius of 13.5 stays about a pixel inside and leaves the rim to the
            // weaker check above.
            if (dx * dx + dy * dy < 13.5f * 13.5f) {
                ASSERT_EQ(p, once) << x << "," << y;
            }
        }
    // The polygon's area is 12 * 0.5 * 15 * 15 * sin(30 degrees) = 675 pixels, so 500 is a loose
    // floor.
    EXPECT_GT(inside, 500);
}

TEST(Renderer2D, AlphaBlendIsSrcAlphaOneMinusSrcAlphaRounded) {
    const Color32 dsts[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {10, 200, 77, 0}, {33, 66, 99, 128}};
    // Alphas 0, 1, 254 and 255 sit at the ends of the range, where a shortcut or an approximate
    // division by 255 would show first.
    const Color32 srcs[] = {{255, 0, 0, 128}, {1, 2, 3, 1}, {200, 100, 50, 254}, {9, 9, 9, 0}, {7, 8, 9, 255}};
    for (const Color32& d : dsts)
        for (const Color32& s : srcs) {
            // 9 pixels: the row blender's four-wide steps and its tail.
            FrameBuffer fb(9, 1);
            fb.clear(d);
            Renderer2D::fillRect(fb, {0, 0, 9, 1}, byteColor(s));
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(fb.pixel(x, 0), blendRef(s, d)) << x;
        }
}

TEST(Renderer2D, ClipRectLimitsDrawingToPixelCentresInside) {
    FrameBuffer fb(10, 10);
    const Rect clip{2.5f, 3, 4, 2};  // centres 2.5 .. 5.5 across, 3.5 .. 4.5 up
    Renderer2D::fillRect(fb, {0, 0, 10, 10}, Color::white(), &clip);
    std::vector<std::pair<int, int>> expected;
    for (int y = 3; y <= 4; ++y)
        for (int x = 2; x <= 5; ++x)
            expected.emplace_back(x, y);
    EXPECT_EQ(drawnPixels(fb), expected);
    // A rotated quad clips the same way.
    FrameBuffer fb2(10, 10);
    // A diamond reaching 9 units from (5, 5). The clip's farthest pixel centre, (2.5, 3.5), is
    // only 2.5 + 1.5 = 4 away in that measure, so the clip alone decides the result. The vertices
    // keep their default colour, which must have a non-zero alpha to be counted.
    const UIVertex q[4] = {{{5, -4}, {}, {}}, {{-4, 5}, {}, {}}, {{5, 14}, {}, {}}, {{14, 5}, {}, {}}};
    Renderer2D::drawQuads(fb2, q, nullptr, &clip);
    EXPECT_EQ(drawnPixels(fb2), expected);
}

// Gives neighbouring texels different colours so that a shifted or flipped sample shows up. Sizes
// up to 7 x 6 keep the channels within a byte; at x = 7 red would be 283 and wrap.
std::shared_ptr<eng::Texture2D> checker(int w, int h, bool alpha) {
    auto t = eng::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(
                x, y,
                {static_cast<uint8_t>(x * 40 + 3), static_cast<uint8_t>(y * 50 + 1),
                 static_cast<uint8_t>((x + y) % 2 ? 255 : 0), static_cast<uint8_t>(alpha ? 60 + 30 * x : 255)});
    t->Apply();
    return t;
}

TEST(Renderer2D, SourceOverAlphaOnATableOfPairsThroughEveryPath) {
    // (source alpha, destination alpha) -> a + da x (1 - a), rounded.
    const int pairs[][2] = {{0, 0},   {0, 200},   {1, 0},     {1, 255},   {128, 0}, {128, 128},
                            {128, 255}, {254, 0}, {254, 255}, {255, 0},   {60, 90}, {200, 30}};
    for (const auto& pr : pairs) {
        const int sa = pr[0], da = pr[1];
        // For 128 over 128 this is 128 + 128 * 127 / 255 = 191.75, so 192.
        const auto want = static_cast<uint8_t>(std::lround(sa + da * (255.0 - sa) / 255.0));
        // 9 pixels: the four-wide steps and the tail of the span, row and pixel blenders.
        auto tex = eng::Texture2D::Create(9, 1);
        for (int x = 0; x < 9; ++x) tex->SetPixel32(x, 0, {200, 100, 50, static_cast<uint8_t>(sa)});
        tex->Apply();
        const Color32 dst{10, 20, 30, static_cast<uint8_t>(da)};
        FrameBuffer span(9, 1), row(9, 1), tri(9, 1);
        for (FrameBuffer* fb : {&span, &row, &tri}) fb->clear(dst);
        Renderer2D::fillRect(span, {0, 0, 9, 1}, byteColor({200, 100, 50, static_cast<uint8_t>(sa)}));
        Renderer2D::drawRect(row, {0, 0, 9, 1}, {0, 0, 1, 1}, tex.get(), Color::white());
        const Color32 c{200, 100, 50, static_cast<uint8_t>(sa)};
        // The diagonal from (0, 0) to (9, 1) runs exactly through the centre of pixel 4, at (4.5,
        // 0.5). Both triangles touch that centre but just one may draw it; drawn twice, 128 over
        // 128 would end at 224 instead of 192.
        const UIVertex q[4] = {{{0, 0}, {}, c}, {{0, 1}, {}, c}, {{9, 1}, {}, c}, {{9, 0}, {}, c}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        Renderer2D::drawTriangles(tri, q, idx, nullptr);
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(span.pixel(x, 0).a, want) << "span " << sa << " over " << da << " at " << x;
            EXPECT_EQ(row.pixel(x, 0).a, want) << "row " << sa << " over " << da << " at " << x;
            EXPECT_EQ(tri.pixel(x, 0).a, want) << "triangle " << sa << " over " << da << " at " << x;
            // The colour channels keep the source's share.
            EXPECT_EQ(row.pixel(x, 0), span.pixel(x, 0)) << x;
            // Comparing whole pixels also ties the colour rounding of the three paths together,
            // not just their alpha.
            EXPECT_EQ(tri.pixel(x, 0), span.pixel(x, 0)) << x;
        }
    }
}

TEST(Renderer2D, AnOpaqueFrameStaysOpaqueUnderTranslucentDraws) {
    FrameBuffer fb(40, 30);
    // With a destination alpha of 255 the formula a + 255 * (1 - a) is 255 for every source alpha,
    // so the check below allows no rounding loss, not even after several layers.
    fb.clear({240, 235, 225, 255});
    auto t = checker(5, 4, true);
    for (auto filter : {eng::FilterMode::Point, eng::FilterMode::Bilinear}) {
        t->setFilterMode(filter);
        Renderer2D::drawRect(fb, {1.3f, 2.6f, 31, 17}, {0, 0, 1, 1}, t.get(), byteColor({255, 255, 255, 180}));
    }
    Renderer2D::fillRect(fb, {5, 5, 30, 20}, byteColor({0, 0, 0, 7}));
    // No side is axis-aligned and the corners have different colours and alphas, so this draw has
    // to interpolate both across the quad.
    const UIVertex q[4] = {{{3, 1}, {0, 0}, {255, 0, 0, 90}},
                           {{8, 28}, {0, 1}, {0, 255, 0, 30}},
                           {{38, 25}, {1, 1}, {0, 0, 255, 200}},
                           {{30, 2}, {1, 0}, {255, 255, 0, 1}}};
    Renderer2D::drawQuads(fb, q, t.get());
    Renderer2D::drawLine(fb, {0, 0}, {40, 29}, byteColor({9, 9, 9, 100}));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(fb.pixel(x, y).a, 255) << x << "," << y;
}

TEST(Renderer2D, RectanglePathMatchesTheTrianglePath) {
    for (auto filter : {eng::FilterMode::Point, eng::FilterMode::Bilinear})
        for (bool alpha : {false, true}) {
            auto t = checker(5, 4, alpha);
            t->setFilterMode(filter);
            FrameBuffer a(23, 19), b(23, 19);
            a.clear({20, 40, 60, 255});
            b.clear({20, 40, 60, 255});
            // The 5 x 4 texture is stretched to 20 x 16 pixels, four per texel. Pixel centres then
            // fall 1/8 or 3/8 of a texel away from texel centres, so the bilinear case really
            // mixes texels in both paths.
            const UIVertex q[4] = {{{2, 1}, {0, 0}, {255, 200, 255, 255}},
                                   {{2, 17}, {0, 1}, {255, 200, 255, 255}},
                                   {{22, 17}, {1, 1}, {255, 200, 255, 255}},
                                   {{22, 1}, {1, 0}, {255, 200, 255, 255}}};
            Renderer2D::drawQuads(a, q, t.get());  // rectangle path
            const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
            Renderer2D::drawTriangles(b, q, idx, t.get());  // general path
            int differing = 0;
            for (int y = 0; y < 19; ++y)
                for (int x = 0; x < 23; ++x)
                    differing += !(a.pixel(x, y) == b.pixel(x, y));
            EXPECT_EQ(differing, 0) << "filter " << static_cast<int>(filter) << " alpha " << alpha;
        }
}

TEST(Renderer2D, OneToOneOpaqueImagesCopyExactly) {
    auto t = checker(5, 4, false);
    t->setFilterMode(eng::FilterMode::Bilinear);  // texel centres: no filtering at 1:1
    FrameBuffer fb(9, 9);
    // The rectangle starts on whole pixels and has the texture's own size, so pixel centres meet
    // texel centres and the bilinear weights collapse to a single texel.
    Renderer2D::drawRect(fb, {3, 2, 5, 4}, {0, 0, 1, 1}, t.get(), Color::white());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(fb.pixel(3 + x, 2 + y), t->GetPixel32(x, y));
    // The image fills columns 3 to 7 and rows 2 to 5; these two pixels lie one column to either
    // side.
    EXPECT_EQ(fb.pixel(2, 2), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(fb.pixel(8, 5), (Color32{0, 0, 0, 0}));
    // Tinted and blended: texel x tint, then blended.
    auto ta = checker(5, 4, true);
    FrameBuffer fb2(5, 4);
    fb2.clear({100, 100, 100, 255});
    Renderer2D::drawRect(fb2, {0, 0, 5, 4}, {0, 0, 1, 1}, ta.get(), byteColor({255, 128, 255, 255}));
    // This texel is {83, 51, 255, 120}. The green tint gives 51 * 128 / 255 = 25.6, rounded to 26
    // before blending, because the tinted colour is held in bytes.
    const Color32 texel = ta->GetPixel32(2, 1);
    const Color32 src{texel.r, static_cast<uint8_t>(std::lround(texel.g * 128 / 255.0)), texel.b, texel.a};
    EXPECT_EQ(fb2.pixel(2, 1), blendRef(src, {100, 100, 100, 255}));
}

TEST(Renderer2D, BilinearSamplingBlendsNeighbouringTexels) {
    auto t = eng::Texture2D::Create(2, 1);
    t->SetPixel32(0, 0, {0, 0, 0, 255});
    t->SetPixel32(1, 0, {255, 255, 255, 255});
    t->Apply();
    FrameBuffer fb(4, 1);
    Renderer2D::drawRect(fb, {0, 0, 4, 1}, {0, 0, 1, 1}, t.get(), Color::white());
    // Pixel centres sample u = 1/8, 3/8, 5/8, 7/8: clamped, 1/4, 3/4, clamped.
    EXPECT_EQ(fb.pixel(0, 0).r, 0);
    // Pixel 1 samples at 3/8 * 2 - 0.5 = 0.25 of the way from the first texel centre to the
    // second, so 63.75. The tolerance of 1 leaves room for weights of limited precision.
    EXPECT_NEAR(fb.pixel(1, 0).r, 64, 1);
    EXPECT_NEAR(fb.pixel(2, 0).r, 191, 1);
    EXPECT_EQ(fb.pixel(3, 0).r, 255);
}

TEST(Renderer2D, LinesDrawOnePixelPerStepAlongTheMajorAxis) {
    FrameBuffer fb(10, 10);
    Renderer2D::drawLine(fb, {1.5f, 2.2f}, {6.5f, 2.2f}, Color::white());
    std::vector<std::pair<int, int>> expected;
    // The end point is exclusive: centre 1.5 is in and 6.5 is out, so column 6 stays empty and
    // joined segments do not share a pixel.
    for (int x = 1; x <= 5; ++x)
        expected.emplace_back(x, 2);
    EXPECT_EQ(drawnPixels(fb), expected);

    FrameBuffer diag(10, 10);
    Renderer2D::drawLine(diag, {0, 0}, {8, 4}, Color::white());
    const auto px = drawnPixels(diag);
    EXPECT_EQ(px.size(), 8u);
    // The row is taken at the column's centre: y = (x + 0.5) / 2 = (2x + 1) / 4, rounded down.
    // Column 3 gives 7 / 4, so row 1.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(std::count(px.begin(), px.end(), std::make_pair(x, (2 * x + 1) / 4)), 1) << x;

    FrameBuffer none(4, 4);
    // A line without length and one with a NaN coordinate must both leave the target untouched.
    Renderer2D::drawLine(none, {2, 2}, {2, 2}, Color::white());
    Renderer2D::drawLine(none, {NAN, 0}, {3, 3}, Color::white());
    EXPECT_TRUE(drawnPixels(none).empty());

    FrameBuffer thick(10, 10);
    // The width is centred on the line: 5 - 2 to 5 + 2 covers centres 3.5 to 6.5.
    Renderer2D::drawLine(thick, {1, 5}, {9, 5}, Color::white(), 4.0f);
    EXPECT_EQ(drawnPixels(thick).size(), 8u * 4u);  // rows 3..6, columns 1..8
}

TEST(Renderer2D, BadInputDrawsNothingAndLogs) {
    testing_support::LogCapture log;
    FrameBuffer fb(4, 4);
    // Five vertices do not divide into groups of four.
    const UIVertex five[5] = {};
    Renderer2D::drawQuads(fb, five, nullptr);
    const UIVertex three[3] = {{{0, 0}, {}, {}}, {{0, 4}, {}, {}}, {{4, 4}, {}, {}}};
    // Index 3 is one past the last of three vertices and has to be caught before it is used to
    // read.
    const uint32_t bad[3] = {0, 1, 3};
    Renderer2D::drawTriangles(fb, three, bad, nullptr);
    const UIVertex nan[4] = {{{NAN, 0}, {}, {}}, {{0, 4}, {}, {}}, {{4, 4}, {}, {}}, {{4, 0}, {}, {}}};
    Renderer2D::drawQuads(fb, nan, nullptr);
    const UIVertex huge[4] = {
        {{-1e30f, -1e30f}, {}, {}}, {{-1e30f, 1e30f}, {}, {}}, {{1e30f, 1e30f}, {}, {}}, {{1e30f, -1e30f}, {}, {}}};
    Renderer2D::drawQuads(fb, huge, nullptr);  // an axis-aligned rect: drawn, clipped to the target
    // Finite but enormous corners must survive the conversion to pixel indices: the whole 4 x 4
    // target is filled.
    EXPECT_EQ(drawnPixels(fb).size(), 16u);
    // These are fragments of the renderer's messages, so rewording a message there has to keep
    // them.
    EXPECT_TRUE(log.contains("whole quads"));
    EXPECT_TRUE(log.contains("beyond"));
}

}  // namespace
