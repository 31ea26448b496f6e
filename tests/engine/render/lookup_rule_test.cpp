// Scaled pictures and one-pixel lines checked against their rules worked out pixel by pixel here: the
// rectangle path splits bilinear lookups by axis, keeps column tables from band to band and draws level
// and upright lines as spans, and each of those must give the bytes of the plain rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/frame_buffer.h"
#include "engine/render/pixel_rows.h"
#include "engine/render/raster_queue.h"
#include "engine/render/rasterizer.h"
#include "engine/render/texture.h"

namespace {

using eng::Color32;
using eng::FrameBuffer;
using eng::raster::RowPath;

uint32_t px(Color32 c) {
    return eng::raster::pack(c.r, c.g, c.b, c.a);
}

Color32 col(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// One axis of a lookup by the rule: point takes the texel the coordinate falls in; bilinear the two
// texels around it with the second's weight rounded to 1/256 (a weight of 256 is the next texel alone).
struct Look {
    int i0, i1, w;
};
Look lookAt(float u, int size, eng::WrapMode wrap, eng::FilterMode filter) {
    const auto fit = [&](int i) {
        if (wrap == eng::WrapMode::Repeat) return ((i % size) + size) % size;
        return std::clamp(i, 0, size - 1);
    };
    if (filter == eng::FilterMode::Point) {
        const int i = fit(static_cast<int>(std::floor(u * static_cast<float>(size))));
        return {i, i, 0};
    }
    const float f = u * static_cast<float>(size) - 0.5f;
    const float fl = std::floor(f);
    int w = static_cast<int>((f - fl) * 256.0f + 0.5f);
    const int i = static_cast<int>(fl) + w / 256;
    w %= 256;
    return {fit(i), fit(i + 1), w};
}

uint32_t mixTexels(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        const uint32_t x = ((a >> k) & 255) * static_cast<uint32_t>(256 - w) + ((b >> k) & 255) * w + 128;
        out |= (x >> 8) << k;
    }
    return out;
}

// The rectangle (x0, y0)-(x1, y1) with coordinates (u0, v0)-(u1, v1) over `t`, tinted by `tint`, drawn by
// the rule into `fb`: every pixel whose centre lies inside, looked up at its centre, source-over.
void ruleRect(FrameBuffer& fb, const eng::Texture2D& t, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Color32 tint) {
    const auto raw = t.rawData();
    const float sx = (u1 - u0) / (x1 - x0), sy = (v1 - v0) / (y1 - y0);
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            if (!(cx >= x0 && cx < x1 && cy >= y0 && cy < y1)) continue;
            const Look lx = lookAt(u0 + (cx - x0) * sx, t.width(), t.wrapMode(), t.filterMode());
            const Look ly = lookAt(v0 + (cy - y0) * sy, t.height(), t.wrapMode(), t.filterMode());
            const auto texel = [&](int i, int j) { return eng::raster::load(&raw[(j * t.width() + i) * 4]); };
            const uint32_t lower = mixTexels(texel(lx.i0, ly.i0), texel(lx.i1, ly.i0), lx.w);
            const uint32_t upper = mixTexels(texel(lx.i0, ly.i1), texel(lx.i1, ly.i1), lx.w);
            const uint32_t s = eng::raster::modulate(mixTexels(lower, upper, ly.w), px(tint));
            uint32_t d = px(fb.pixel(x, y));
            eng::raster::blendPixel(reinterpret_cast<uint8_t*>(&d), s);
            fb.setPixel(x, y, col(d));
        }
}

std::shared_ptr<eng::Texture2D> noise(int w, int h, std::mt19937& rng) {
    auto t = eng::Texture2D::Create(w, h);
    std::vector<Color32> p(static_cast<size_t>(w) * h);
    const bool opaque = rng() % 2 == 0;
    for (Color32& c : p)
        c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(opaque ? 255 : rng() % 3 == 0 ? 0 : rng())};
    t->SetPixels32(p);
    t->Apply();
    return t;
}

void randomFill(FrameBuffer& fb, std::mt19937& rng) {
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            fb.setPixel(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 255});
}

int differing(const FrameBuffer& a, const FrameBuffer& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !(a.pixel(x, y) == b.pixel(x, y));
    return n;
}

// Pictures magnified and shrunk by many factors, filtered and not, clamped and repeated, at odd places,
// under each build of the row kernels; drawn at once and in bands (where the column tables are kept
// from band to band).
TEST(LookupRule, ScaledPicturesGiveTheBytesOfTheRule) {
    const int threads = eng::raster::bandThreads();
    const int64_t minPixels = eng::raster::bandMinPixels();
    std::mt19937 rng(5);
    for (RowPath path : {RowPath::Scalar, RowPath::Sse2, RowPath::Avx2}) {
        if (eng::raster::setRowPath(path) != path) continue;
        for (int round = 0; round < 40; ++round) {
            auto t = noise(1 + static_cast<int>(rng() % 24), 1 + static_cast<int>(rng() % 24), rng);
            t->setFilterMode(round % 3 == 0 ? eng::FilterMode::Point : eng::FilterMode::Bilinear);
            t->setWrapMode(round % 4 == 1 ? eng::WrapMode::Repeat : eng::WrapMode::Clamp);
            FrameBuffer start(96, 160);
            randomFill(start, rng);
            FrameBuffer expected = start;
            std::vector<std::array<float, 8>> rects;
            std::vector<Color32> tints;
            for (int q = 0; q < 6; ++q) {
                const float scale = std::pow(2.0f, static_cast<float>(static_cast<int>(rng() % 13) - 4) / 2.0f);
                const float w = std::max(1.0f, t->width() * scale * (0.7f + (rng() % 7) / 10.0f));
                const float h = std::max(1.0f, t->height() * scale * (0.7f + (rng() % 7) / 10.0f));
                const float x = static_cast<float>(rng() % 100) - 20 + (rng() % 8) / 8.0f;
                const float y = static_cast<float>(rng() % 170) - 20 + (rng() % 8) / 8.0f;
                const float u0 = round % 4 == 1 ? -0.5f + (rng() % 5) / 4.0f : 0.0f, v0 = 0.0f;
                const float u1 = u0 + (round % 4 == 1 ? 1.75f : 1.0f), v1 = 1.0f;
                rects.push_back({x, y, x + w, y + h, u0, v0, u1, v1});
                tints.push_back(q % 2 ? Color32{255, 255, 255, 255}
                                      : Color32{static_cast<uint8_t>(rng()), 200, 90, static_cast<uint8_t>(rng())});
                ruleRect(expected, *t, x, y, x + w, y + h, u0, v0, u1, v1, tints.back());
            }
            for (const bool banded : {false, true}) {
                eng::raster::setBandThreads(banded ? 3 : 1);
                eng::raster::setBandMinPixels(banded ? 0 : INT64_MAX);
                FrameBuffer fb = start;
                eng::raster::Paint p;
                p.texture = t->texels();
                p.clip = eng::raster::makeClip(fb, nullptr);
                for (size_t q = 0; q < rects.size(); ++q) {
                    const auto& r = rects[q];
                    eng::raster::rect(fb, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], tints[q], p);
                }
                EXPECT_EQ(differing(fb, expected), 0)
                    << "round " << round << " path " << static_cast<int>(path) << (banded ? " banded" : " at once");
            }
        }
    }
    eng::raster::setRowPath(RowPath::Best);
    eng::raster::setBandThreads(threads);
    eng::raster::setBandMinPixels(minPixels);
}

// The line rule: one pixel per column (mostly level) or row (mostly upright) whose centre the segment
// covers, far end excluded, in the row or column where the segment crosses that centre, blended.
void ruleLine(FrameBuffer& fb, eng::Vec2 a, eng::Vec2 b, Color32 c, const eng::raster::Clip& clip) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const bool level = std::fabs(dx) >= std::fabs(dy);
    const float lo = level ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const float hi = level ? std::max(a.x, b.x) : std::max(a.y, b.y);
    for (int i = static_cast<int>(std::ceil(lo - 0.5f)); i < static_cast<int>(std::ceil(hi - 0.5f)); ++i) {
        const float centre = static_cast<float>(i) + 0.5f;
        const float across = level ? a.y + (centre - a.x) * (dy / dx) : a.x + (centre - a.y) * (dx / dy);
        const int k = static_cast<int>(std::floor(across));
        const int x = level ? i : k, y = level ? k : i;
        if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1) continue;
        uint32_t d = px(fb.pixel(x, y));
        eng::raster::blendPixel(reinterpret_cast<uint8_t*>(&d), px(c));
        fb.setPixel(x, y, col(d));
    }
}

TEST(LookupRule, LevelUprightAndSlantedLinesGiveTheBytesOfTheRule) {
    std::mt19937 rng(8);
    FrameBuffer start(80, 60);
    randomFill(start, rng);
    const eng::raster::Clip clips[] = {{0, 0, 80, 60}, {7, 5, 51, 33}};
    for (const auto& clip : clips)
        for (int i = 0; i < 120; ++i) {
            const auto coord = [&](int range) { return static_cast<float>(rng() % (range * 8)) / 8.0f - 10.0f; };
            eng::Vec2 a{coord(100), coord(80)}, b{coord(100), coord(80)};
            if (i % 3 == 0) b.y = a.y;  // level
            if (i % 3 == 1) b.x = a.x;  // upright
            const Color32 c{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 30,
                            static_cast<uint8_t>(i % 4 == 0 ? 255 : i % 4 == 1 ? 0 : rng())};
            FrameBuffer drawn = start, expected = start;
            eng::raster::lineNow(drawn, a, b, c, clip);
            ruleLine(expected, a, b, c, clip);
            EXPECT_EQ(differing(drawn, expected), 0) << "line " << i << " from " << a.x << "," << a.y << " to " << b.x
                                                     << "," << b.y;
        }
}

}  // namespace
