// Triangles of one colour with depth take a row path of their own, four pixels at a time; these compare it
// byte for byte (colour and depth) with the per-pixel path, which a white one-texel texture forces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/frame_buffer.h"
#include "engine/render/rasterizer.h"

namespace {

using eng::FrameBuffer;
using eng::raster::Paint;
using eng::raster::ScreenVertex;

// Fills colour and depth with noise so that a pixel wrongly touched or missed shows up. About half
// the pixels are opaque, the rest have random alpha. The frame must have been made with a depth
// buffer, since the depths are written straight into it.
void randomFrame(FrameBuffer& fb, std::mt19937& rng) {
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            fb.setPixel(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                               static_cast<uint8_t>(rng() % 2 ? 255 : rng())});
    std::uniform_real_distribution<float> depth(0.0f, 1.0f);
    float* d = fb.depth();
    for (int i = 0; i < fb.width() * fb.height(); ++i) d[i] = depth(rng);
}

// Compares bits, not values: a pixel and a depth each take four bytes, hence n * 4 for both. The
// size is read from the first frame, so both must have the same dimensions.
bool sameBuffers(const FrameBuffer& a, const FrameBuffer& b) {
    const size_t n = static_cast<size_t>(a.width()) * a.height();
    return std::memcmp(a.data(), b.data(), n * 4) == 0 && std::memcmp(a.depth(), b.depth(), n * 4) == 0;
}

TEST(FlatDepthRows, RandomTrianglesMatchThePerPixelPath) {
    std::mt19937 rng(7);
    // Wider than the 83x61 frame and than the 0 to 1 depth range, so many triangles cross the
    // frame's edges or the ends of the depth range.
    std::uniform_real_distribution<float> coord(-20.0f, 100.0f), z(-0.3f, 1.3f), w(0.2f, 3.0f);
    const uint8_t white[4] = {255, 255, 255, 255};
    eng::TexelView whiteTexel{white, 1, 1, true, true};
    // The settings hang on the round number with different periods, which repeat together every 60
    // rounds, so 400 rounds meet each combination at least six times.
    for (int round = 0; round < 400; ++round) {
        FrameBuffer start(83, 61, true);
        randomFrame(start, rng);
        FrameBuffer flat = start, general = start;
        Paint p;
        p.clip = eng::raster::makeClip(start, nullptr);
        if (round % 5 == 0) p.clip = {7, 3, 70, 50};
        p.blend = round % 3 == 0 ? eng::BlendMode::Alpha : eng::BlendMode::Opaque;
        // Test and write are switched off in different rounds: round 1 writes without testing,
        // round 2 tests without writing.
        p.depthTest = round % 4 != 1;
        p.depthWrite = round % 4 != 2;
        // Multiples of 6 are also multiples of 3, so a random alpha comes only with alpha
        // blending; opaque rounds keep 255.
        const float alpha = round % 6 == 0 ? static_cast<float>(rng() % 256) : 255.0f;
        const float r = static_cast<float>(rng() % 256), g = static_cast<float>(rng() % 256),
                    b = static_cast<float>(rng() % 256);
        ScreenVertex v[3];
        for (ScreenVertex& s : v) {
            s.x = coord(rng);
            s.y = coord(rng);
            s.z = z(rng);
            // Odd rounds have no perspective, even ones give each corner its own.
            s.invW = round % 2 ? 1.0f : w(rng);
            // All three corners must share one colour, or the triangle would not qualify for the
            // flat path.
            s.r = r;
            s.g = g;
            s.b = b;
            s.a = alpha;
        }
        eng::raster::triangle(flat, v[0], v[1], v[2], p, true);
        Paint textured = p;
        textured.texture = whiteTexel;
        eng::raster::triangle(general, v[0], v[1], v[2], textured, true);
        // The seed is fixed, so the round number is enough to find the failing triangle again.
        ASSERT_TRUE(sameBuffers(flat, general)) << "round " << round;
    }
}

TEST(FlatDepthRows, ANumberOverlayAtZeroStrengthIsTheVertexColour) {
    std::mt19937 rng(11);
    std::vector<uint8_t> texels(16 * 16 * 4);
    for (auto& t : texels) t = static_cast<uint8_t>(rng());
    eng::TexelView numbers{texels.data(), 16, 16, false, false, eng::FilterMode::Bilinear};
    FrameBuffer start(40, 40, true);
    randomFrame(start, rng);
    FrameBuffer overlay = start, plain = start;
    Paint p;
    p.clip = eng::raster::makeClip(start, nullptr);
    p.depthTest = p.depthWrite = true;
    // Different inverse w at each corner, so the texture coordinates are interpolated with
    // perspective.
    ScreenVertex v[3] = {{2, 3, 0.2f, 1, 0, 0, 200, 10, 30, 255},
                         {37, 8, 0.6f, 0.5f, 1, 0, 200, 10, 30, 255},
                         {15, 38, 0.4f, 2, 0, 1, 200, 10, 30, 255}};
    eng::raster::triangle(plain, v[0], v[1], v[2], p, true);
    p.texture = numbers;
    p.shade = eng::raster::Shade::NumberOverlay;
    p.numAlpha = 0;
    eng::raster::triangle(overlay, v[0], v[1], v[2], p, true);
    EXPECT_TRUE(sameBuffers(overlay, plain));
    // At any strength the numbers show.
    p.numAlpha = 255;
    // This draws over the same triangle, whose depths are already stored, so the numbers show only
    // if equal depths pass the depth test.
    eng::raster::triangle(overlay, v[0], v[1], v[2], p, true);
    EXPECT_FALSE(sameBuffers(overlay, plain));
}

}  // namespace

// Meshes leave out, before recording, the triangles the rasteriser would not draw: those must really
// draw nothing, whatever the clip, culling and degenerate or far-off vertices.
TEST(TriangleSetUp, WhatIsLeftOutDrawsNothing) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-40.0f, 120.0f), z(0.0f, 1.0f);
    const eng::CullMode culls[] = {eng::CullMode::Off, eng::CullMode::Back, eng::CullMode::Front};
    int leftOut = 0, drawn = 0;
    for (int round = 0; round < 600; ++round) {
        FrameBuffer start(83, 61, true);
        randomFrame(start, rng);
        Paint p;
        // The second pair holds the right and bottom edges, so the first clip, from 20 to 20 in x,
        // is empty.
        p.clip = round % 7 == 0 ? eng::raster::Clip{20, 20, 20, 40} : eng::raster::Clip{5, 9, 60, 50};
        p.cull = culls[round % 3];
        p.depthTest = false;
        // With the test off and writing on, a drawn pixel leaves its depth behind, so drawing is
        // noticed even where the colour happens to match.
        p.depthWrite = true;
        ScreenVertex v[3];
        for (ScreenVertex& s : v) {
            s.x = coord(rng);
            s.y = coord(rng);
            s.z = z(rng);
        }
        if (round % 11 == 0) v[2] = v[1];                     // no area
        if (round % 13 == 0) v[0].x = 3.0e7f;                 // out of range
        if (round % 17 == 0) v[1].y = std::nanf("");          // not a number
        // The cases can coincide: round 0 takes them all, and this last one then replaces the NaN
        // set just above.
        if (round % 19 == 0) v[0].y = v[1].y = v[2].y = 55.0f;  // a line below the clip
        FrameBuffer after = start;
        eng::raster::triangleNow(after, v[0], v[1], v[2], p, true);
        // The check runs one way only. A triangle that is kept but changes nothing is allowed and
        // is counted in neither total.
        if (eng::raster::triangleDrawsNothing(v[0], v[1], v[2], p)) {
            ++leftOut;
            ASSERT_TRUE(sameBuffers(start, after)) << "round " << round;
        } else if (!sameBuffers(start, after)) {
            ++drawn;
        }
    }
    // Without these floors the test would pass even if the predicate left nothing out or hardly
    // any triangle was drawn.
    EXPECT_GT(leftOut, 150);
    EXPECT_GT(drawn, 150);
}
