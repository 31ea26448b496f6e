// Glyph quads on white coverage atlases and images at their size take span paths of their own; these
// compare them byte for byte with the per-pixel triangle path on the same quads, under every build of
// the row kernels, and each kernel build with the scalar one.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/pixel_rows.h"
#include "engine/render/rasterizer.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/texture.h"

namespace {

using eng::Color32;
using eng::FrameBuffer;
using eng::Renderer2D;
using eng::UIVertex;
using eng::raster::RowPath;

// Runs `body` under each build of the row kernels this machine runs, then goes back to the widest.
template <class Body>
void forEachRowPath(Body&& body) {
    for (RowPath path : {RowPath::Scalar, RowPath::Sse2, RowPath::Avx2}) {
        if (eng::raster::setRowPath(path) != path) continue;  // not on this machine
        SCOPED_TRACE(::testing::Message() << "row path " << static_cast<int>(path));
        body();
    }
    eng::raster::setRowPath(RowPath::Best);
}

// A white atlas whose coverage has long runs of 0 and 255 and soft steps between them; coloured, an
// image of the same alpha (drawn by the row blenders).
std::shared_ptr<eng::Texture2D> coverageAtlas(int w, int h, std::mt19937& rng, bool coloured = false) {
    auto t = eng::Texture2D::Create(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (auto& c : px) {
        const int k = static_cast<int>(rng() % 10);
        const auto channel = [&] { return static_cast<uint8_t>(coloured ? rng() : 255); };
        c = {channel(), channel(), channel(), static_cast<uint8_t>(k < 4 ? 0 : k < 8 ? 255 : rng() % 256)};
    }
    t->SetPixels32AndApply(0, 0, w, h, px);
    return t;
}

void randomFill(FrameBuffer& fb, std::mt19937& rng) {
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            fb.setPixel(x, y,
                        {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                         static_cast<uint8_t>(rng() % 3 == 0 ? 255 : rng())});
}

// Draws the quads through drawQuads (rectangle and glyph paths) and through drawTriangles (per pixel) on
// copies of one frame; returns how many pixels differ.
int differingPixels(const std::vector<UIVertex>& quads, const eng::Texture* tex, const FrameBuffer& start,
                    const eng::Rect* clip = nullptr) {
    FrameBuffer a = start, b = start;
    Renderer2D::drawQuads(a, quads, tex, clip);
    std::vector<uint32_t> idx;
    for (uint32_t q = 0; q < quads.size() / 4; ++q)
        idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    // One quad at a time, as drawQuads does, so that overlapping quads blend in the same order.
    for (size_t i = 0; i < idx.size(); i += 6)
        Renderer2D::drawTriangles(b, quads, std::span<const uint32_t>(idx.data() + i, 6), tex, clip);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !(a.pixel(x, y) == b.pixel(x, y));
    return n;
}

void addQuad(std::vector<UIVertex>& out, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
             Color32 c) {
    out.push_back({{x, y}, {u0, v0}, c});
    out.push_back({{x, y + h}, {u0, v1}, c});
    out.push_back({{x + w, y + h}, {u1, v1}, c});
    out.push_back({{x + w, y}, {u1, v0}, c});
}

TEST(GlyphSpans, RandomQuadsAndImagesMatchThePerPixelPath) {
    forEachRowPath([] {
    std::mt19937 rng(19);
    const int aw = 64, ah = 48;
    for (int round = 0; round < 60; ++round) {
        auto atlas = coverageAtlas(aw, ah, rng, round % 3 == 2);
        // Point and bilinear: at one texel per pixel both read texel centres.
        atlas->setFilterMode(round % 2 ? eng::FilterMode::Bilinear : eng::FilterMode::Point);
        FrameBuffer fb(70, 50);
        randomFill(fb, rng);
        std::vector<UIVertex> quads;
        for (int q = 0; q < 12; ++q) {
            // Widths from 1 to 37 cover the four-wide steps and every tail.
            const int w = 1 + static_cast<int>(rng() % 37), h = 1 + static_cast<int>(rng() % 30);
            const int tx = static_cast<int>(rng() % (aw - w + 1)), ty = static_cast<int>(rng() % (ah - h + 1));
            float x = static_cast<float>(static_cast<int>(rng() % 80) - 10);
            float y = static_cast<float>(static_cast<int>(rng() % 60) - 10);
            const float sw = static_cast<float>(w), sh = static_cast<float>(h);
            const Color32 tint{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                               static_cast<uint8_t>(rng() % 4 == 0 ? 255 : rng())};
            addQuad(quads, x, y, sw, sh, static_cast<float>(tx) / aw, static_cast<float>(ty) / ah,
                    static_cast<float>(tx + w) / aw, static_cast<float>(ty + h) / ah, tint);
        }
        const eng::Rect clip{3.5f, 2, 60, 41};
        EXPECT_EQ(differingPixels(quads, atlas.get(), fb), 0) << "round " << round;
        EXPECT_EQ(differingPixels(quads, atlas.get(), fb, &clip), 0) << "round " << round << " clipped";
    }
    });
}

// Quads a hair off one texel a pixel, in where they sit or in their scale, on small and wide atlases:
// where the rounding of the lookups still lands on texel centres the rectangle path steps the texels,
// elsewhere it works each lookup out; either way the bytes are those of working every lookup out.
TEST(GlyphSpans, QuadsNearlyOneTexelAPixelMatchThePerPixelPath) {
    std::mt19937 rng(23);
    const float offsets[] = {0.0f, 1.0f / 4096, -1.0f / 4096, 1.0f / 700, -1.0f / 700, 1.0f / 512, -1.0f / 512,
                             1.0f / 300, 0.25f, 0.5f, -0.5f, 0.999f};
    const float scales[] = {1.0f, 1.0f + 1.0e-6f, 1.0f - 1.0e-6f, 1.0f + 1.0e-3f, 1.0f - 3.0e-4f};
    for (const int aw : {64, 2048}) {
        auto atlas = coverageAtlas(aw, 40, rng, aw == 2048);
        for (const auto filter : {eng::FilterMode::Bilinear, eng::FilterMode::Point}) {
            atlas->setFilterMode(filter);
            FrameBuffer fb(90, 60);
            randomFill(fb, rng);
            std::vector<UIVertex> quads;
            for (const float off : offsets)
                for (const float scale : scales) {
                    const int w = 3 + static_cast<int>(rng() % 40), h = 2 + static_cast<int>(rng() % 30);
                    const int tx = static_cast<int>(rng() % (aw - w)), ty = static_cast<int>(rng() % (40 - h));
                    const float x = static_cast<float>(rng() % 60) - 5 + off, y = static_cast<float>(rng() % 40) - 5;
                    const Color32 tint{static_cast<uint8_t>(rng()), 90, 200, static_cast<uint8_t>(rng() % 2 ? 255 : 140)};
                    addQuad(quads, x, y + off, w * scale, h * scale, static_cast<float>(tx) / aw,
                            static_cast<float>(ty) / 40, static_cast<float>(tx + w) / aw,
                            static_cast<float>(ty + h) / 40, tint);
                }
            eng::raster::setTexelStepping(false);
            FrameBuffer expected = fb;
            Renderer2D::drawQuads(expected, quads, atlas.get(), nullptr);
            eng::raster::setTexelStepping(true);
            forEachRowPath([&] {
                FrameBuffer stepped = fb;
                Renderer2D::drawQuads(stepped, quads, atlas.get(), nullptr);
                int n = 0;
                for (int y = 0; y < fb.height(); ++y)
                    for (int x = 0; x < fb.width(); ++x)
                        n += !(stepped.pixel(x, y) == expected.pixel(x, y));
                EXPECT_EQ(n, 0) << "atlas " << aw << " filter " << static_cast<int>(filter);
            });
        }
    }
}

// Each kernel build against the scalar one on random rows of every length up to 40 (all the wide steps
// and their tails), at odd offsets.
TEST(RowKernels, EveryBuildGivesTheScalarBytes) {
    using eng::raster::rowKernels;
    eng::raster::setRowPath(RowPath::Scalar);
    const eng::raster::RowKernels scalar = rowKernels();
    std::mt19937 rng(3);
    const auto randomRow = [&](size_t n, bool edges) {
        std::vector<uint32_t> v(n);
        for (auto& x : v) {
            const uint32_t a = edges && rng() % 3 == 0 ? (rng() % 2) * 255u : rng() % 256;
            x = (rng() & 0x00FFFFFFu) | a << 24;
        }
        return v;
    };
    forEachRowPath([&] {
        const eng::raster::RowKernels& k = rowKernels();
        for (int round = 0; round < 200; ++round) {
            const int n = round % 41, at = round % 3;
            const auto src = randomRow(static_cast<size_t>(n + at), round % 2 == 0);
            const auto dst = randomRow(static_cast<size_t>(n + at), false);
            const uint32_t c = randomRow(1, round % 4 == 0)[0] | (round % 5 == 0 ? 0xFF000000u : 0u);
            const uint32_t spanColour = (c & 0x00FFFFFFu) | (1u + rng() % 254) << 24;
            std::vector<uint32_t> a = dst, b = dst;
            const auto bytes = [&](std::vector<uint32_t>& v) { return reinterpret_cast<uint8_t*>(v.data() + at); };
            const auto texels = reinterpret_cast<const uint8_t*>(src.data() + at);
            k.blend(bytes(a), src.data() + at, n);
            scalar.blend(bytes(b), src.data() + at, n);
            EXPECT_EQ(a, b) << "blend, n " << n;
            k.coverage(bytes(a), 0, texels, 0, n, 1, c);
            scalar.coverage(bytes(b), 0, texels, 0, n, 1, c);
            EXPECT_EQ(a, b) << "coverage, n " << n;
            k.blendSpan(bytes(a), spanColour, n);
            scalar.blendSpan(bytes(b), spanColour, n);
            EXPECT_EQ(a, b) << "span, n " << n;
            k.fill(bytes(a), c, static_cast<size_t>(n));
            scalar.fill(bytes(b), c, static_cast<size_t>(n));
            EXPECT_EQ(a, b) << "fill, n " << n;
            k.modulate(a.data() + at, src.data() + at, n, c);
            scalar.modulate(b.data() + at, src.data() + at, n, c);
            EXPECT_EQ(a, b) << "modulate, n " << n;
            k.modulate(a.data() + at, a.data() + at, n, c);  // in place, as the rasteriser uses it
            scalar.modulate(b.data() + at, b.data() + at, n, c);
            EXPECT_EQ(a, b) << "modulate in place, n " << n;
        }
    });
}

// The coverage kernels over rectangles of glyph-like rows (blank margins of every width, blank rows,
// ink at the very ends) inside wider pictures: each build gives the scalar bytes, and the pixels beside
// the rectangle, in the destination's rows and past its last row, keep theirs.
TEST(RowKernels, CoverageRectanglesGiveTheScalarBytesAndStayInside) {
    using eng::raster::rowKernels;
    eng::raster::setRowPath(RowPath::Scalar);
    const eng::raster::RowKernels scalar = rowKernels();
    std::mt19937 rng(31);
    forEachRowPath([&] {
        const eng::raster::RowKernels& k = rowKernels();
        for (int round = 0; round < 300; ++round) {
            const int n = 1 + round % 40, rows = 1 + static_cast<int>(rng() % 6);
            const int tw = n + static_cast<int>(rng() % 9), dw = n + 2 + static_cast<int>(rng() % 9);
            // Texel rows: blank up to `lead`, ink up to n - trail, blank to the end (some rows all blank).
            std::vector<uint32_t> tex(static_cast<size_t>(tw) * rows);
            for (int r = 0; r < rows; ++r) {
                const int lead = static_cast<int>(rng() % (n + 1)), trail = static_cast<int>(rng() % (n + 1));
                for (int x = 0; x < tw; ++x) {
                    const bool ink = x >= lead && x < n - trail;
                    const uint32_t a = !ink ? 0u : rng() % 3 == 0 ? 255u : rng() % 256;
                    tex[static_cast<size_t>(r) * tw + x] = (rng() & 0x00FFFFFFu) | a << 24;
                }
            }
            std::vector<uint32_t> start(static_cast<size_t>(dw) * (rows + 1));
            for (auto& p : start)
                p = static_cast<uint32_t>(rng());
            const uint32_t c = static_cast<uint32_t>(rng()) | (round % 3 == 0 ? 0xFF000000u : 0u);
            std::vector<uint32_t> a = start, b = start;
            const auto at = [&](std::vector<uint32_t>& v) { return reinterpret_cast<uint8_t*>(v.data() + 1); };
            const auto* texels = reinterpret_cast<const uint8_t*>(tex.data());
            k.coverage(at(a), dw * 4, texels, tw * 4, n, rows, c);
            scalar.coverage(at(b), dw * 4, texels, tw * 4, n, rows, c);
            ASSERT_EQ(a, b) << "round " << round << ", n " << n;
            for (int r = 0; r <= rows; ++r)
                for (int x = 0; x < dw; ++x)
                    if (r == rows || x < 1 || x > n) {
                        const size_t i = static_cast<size_t>(r) * dw + x;
                        ASSERT_EQ(a[i], start[i]) << "round " << round << " pixel " << x << ", " << r;
                    }
        }
    });
}

TEST(GlyphSpans, AnAtlasThatStopsBeingWhiteIsDrawnInItsColours) {
    std::mt19937 rng(5);
    FrameBuffer fb(40, 20);
    randomFill(fb, rng);
    std::vector<UIVertex> quads;
    addQuad(quads, 2, 3, 32, 16, 0, 0, 1, 1, {90, 160, 30, 220});

    // A coloured block written into a white atlas.
    auto atlas = coverageAtlas(32, 16, rng);
    const std::vector<Color32> block(4 * 3, Color32{255, 0, 40, 200});
    atlas->SetPixels32AndApply(5, 6, 4, 3, block);
    EXPECT_EQ(differingPixels(quads, atlas.get(), fb), 0);

    // A colour set but not applied, then a white block applied with it.
    auto pending = coverageAtlas(32, 16, rng);
    pending->texels();  // known white before the writes
    pending->SetPixel32(20, 10, {0, 0, 255, 255});
    const std::vector<Color32> white(2 * 2, Color32{255, 255, 255, 128});
    pending->SetPixels32AndApply(1, 1, 2, 2, white);
    EXPECT_FALSE(pending->texels().white);
    EXPECT_EQ(differingPixels(quads, pending.get(), fb), 0);

    // A white block over a coloured texture leaves it coloured until a whole white texture is written.
    auto coloured = eng::Texture2D::Create(32, 16);
    coloured->SetPixels32AndApply(3, 3, 2, 2, white);
    EXPECT_FALSE(coloured->texels().white);
    const std::vector<Color32> allWhite(32 * 16, Color32{255, 255, 255, 0});
    coloured->SetPixels32AndApply(0, 0, 32, 16, allWhite);
    EXPECT_TRUE(coloured->texels().white);
}

TEST(GlyphSpans, AFilledTextureKnowsWhetherItIsWhite) {
    for (Color32 fill : {Color32{255, 255, 255, 0}, Color32{255, 254, 255, 0}}) {
        auto t = eng::Texture2D::CreateFilled(5, 3, fill);
        ASSERT_TRUE(t);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(t->GetPixel32(x, y), fill);
        const bool white = fill.g == 255;
        EXPECT_EQ(t->texels().white, white);
        const std::vector<Color32> block(2, Color32{255, 0, 40, 200});
        t->SetPixels32AndApply(1, 1, 2, 1, block);
        EXPECT_FALSE(t->texels().white);
    }
}

TEST(GlyphSpans, TextFromARealFontMatchesThePerPixelPath) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto font = eng::Font::FromMemory(std::move(bytes), "DejaVuSans");
    ASSERT_TRUE(font->valid());
    std::mt19937 rng(7);
    const char* texts[] = {"Colour by number", "Gallery 1234567890", "W.i,l;l:y!?", "Tap & hold #42"};
    for (int size : {11, 24, 37}) {
        FrameBuffer fb(400, 60);
        randomFill(fb, rng);
        std::vector<UIVertex> quads;
        const eng::Texture* page = nullptr;
        float pen = 4;
        for (const char* text : texts)
            for (const char* c = text; *c; ++c) {
                const auto g = font->glyph(static_cast<unsigned char>(*c), size);
                ASSERT_TRUE(g.has_value());
                if (g->page >= 0) {
                    page = font->page(g->page).get();
                    const Color32 tint{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                       static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng() % 2 ? 255 : 150)};
                    addQuad(quads, std::floor(pen) + g->bearingX, 20.0f + g->bearingY - g->height,
                            static_cast<float>(g->width), static_cast<float>(g->height), g->uv.xMin(), g->uv.yMin(),
                            g->uv.xMax(), g->uv.yMax(), tint);
                }
                pen += g->advance;
                if (pen > 380) pen = 4;
            }
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(font->pageCount(), 1);
        EXPECT_TRUE(page->texels().white);
        forEachRowPath([&] { EXPECT_EQ(differingPixels(quads, page, fb), 0) << "size " << size; });
    }
}

}  // namespace
