// Large targets drawn in bands on several threads: the same bytes as drawing at once on one thread, and
// every read, texture change or other target sees the draws recorded before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/raster_queue.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/texture.h"

namespace {

using eng::Color32;
using eng::FrameBuffer;
using eng::Rect;
using eng::Renderer2D;
using eng::UIVertex;
using eng::Vec2;
using eng::Vec3;
namespace raster = eng::raster;

// Odd sizes, so that the last band is a short one.
constexpr int kW = 301;
constexpr int kH = 517;

// A copy of a target's contents that outlives it: four colour bytes per pixel, row after row, and
// one depth value per pixel. Depth stays empty for a target without a depth buffer.
struct Picture {
    std::vector<uint8_t> color;
    std::vector<float> depth;
};

// Taking the target as const selects the reading form of data(); one test below uses the writable
// form as a change to the target. As a read, it has to deliver the draws recorded so far.
Picture capture(const FrameBuffer& fb) {
    Picture p;
    const size_t n = static_cast<size_t>(fb.width()) * fb.height();
    p.color.assign(fb.data(), fb.data() + n * 4);
    if (fb.hasDepth()) p.depth.assign(fb.depth(), fb.depth() + n);
    return p;
}

// The first pixel where two pictures differ, or empty.
std::string firstDifference(const Picture& a, const Picture& b, int width) {
    // Equal sizes also keep the loop below inside b.
    if (a.color.size() != b.color.size()) return "sizes differ";
    for (size_t i = 0; i < a.color.size(); ++i)
        if (a.color[i] != b.color[i]) {
            // Four bytes make a pixel, so at width 301 byte 2429 belongs to pixel 607, which is
            // reported as 5,2.
            const size_t px = i / 4;
            return "colour at " + std::to_string(px % width) + "," + std::to_string(px / width);
        }
    // Depth is compared exactly, value by value, and only after the colours agree, so a colour
    // difference is the one reported when both differ.
    if (a.depth != b.depth) return "depth differs";
    return {};
}

// The generator is seeded on each call, so the same arguments give the same pixels. Without
// `opaque`, about a third of the texels are fully transparent and the others get a random alpha.
std::shared_ptr<eng::Texture2D> noiseTexture(int w, int h, uint32_t seed, bool opaque) {
    std::mt19937 rng(seed);
    auto t = eng::Texture2D::Create(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (Color32& c : px)
        c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(opaque ? 255 : rng() % 3 == 0 ? 0 : rng())};
    t->SetPixels32(px);
    t->Apply();
    return t;
}

// A white coverage mask, as a glyph atlas holds.
std::shared_ptr<eng::Texture2D> coverageTexture(int w, int h, uint32_t seed) {
    // About a quarter of the texels have no coverage at all; the others vary, so that both skipped
    // and blended pixels occur.
    std::mt19937 rng(seed);
    auto t = eng::Texture2D::Create(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (Color32& c : px)
        c = {255, 255, 255, static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng())};
    t->SetPixels32(px);
    t->Apply();
    return t;
}

// Keeps the process-wide band settings of before the test and restores them afterwards, because
// the tests change both freely. During a test the size threshold starts at zero, so that even the
// 301 by 517 target is large enough to record its draws.
class BandRender : public ::testing::Test {
protected:
    void SetUp() override {
        threads_ = raster::bandThreads();
        minPixels_ = raster::bandMinPixels();
        raster::setBandMinPixels(0);
    }
    void TearDown() override {
        raster::setBandThreads(threads_);
        raster::setBandMinPixels(minPixels_);
    }

    // Band threads for what follows; kAtOnce draws everything at once, recording nothing.
    static constexpr int kAtOnce = 0;
    // One thread and drawing at once are different cases. With 1 the target still records and runs
    // its list later; with kAtOnce no target reaches the INT64_MAX threshold, so nothing is
    // recorded. kAtOnce is 0, which is raised to 1 where a number of threads is expected.
    static void useThreads(int threads) {
        raster::setBandThreads(std::max(threads, 1));
        raster::setBandMinPixels(threads == kAtOnce ? INT64_MAX : 0);
    }

    // A fresh target drawn by `draw` with the given band threads.
    static Picture paint(int threads, const std::function<void(FrameBuffer&)>& draw) {
        useThreads(threads);
        // The target has depth, so the pictures compared include it. It is local to this call, and
        // its contents are copied out before it goes away.
        FrameBuffer fb(kW, kH, true);
        fb.clear({30, 60, 90, 255});
        draw(fb);
        return capture(fb);
    }

    // The same drawing at once and in bands on each of several thread counts.
    static void expectSameInBands(const std::function<void(FrameBuffer&)>& draw) {
        // `draw` runs five times, once here and once for each thread count, so it must issue the
        // same draws each time. Generators are seeded inside it, and a texture that it changes is
        // created inside it too.
        const Picture once = paint(kAtOnce, draw);
        for (int threads : {1, 2, 4, 7}) {
            const Picture banded = paint(threads, draw);
            EXPECT_EQ(firstDifference(once, banded, kW), "") << threads << " threads";
        }
    }

private:
    int threads_ = 1;
    int64_t minPixels_ = 0;
};

// Positions reach 60 pixels past each edge, so triangles can cross the target's borders. invW
// stays at 0.2 or more and never becomes zero, and texture coordinates run from -1 to 2, beyond
// the 0 to 1 of one texture repeat.
raster::ScreenVertex vertex(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-60.0f, kW + 60.0f), y(-60.0f, kH + 60.0f), unit(0.0f, 1.0f);
    raster::ScreenVertex v;
    v.x = x(rng);
    v.y = y(rng);
    v.z = unit(rng);
    v.invW = 0.2f + unit(rng);
    v.u = unit(rng) * 3.0f - 1.0f;
    v.v = unit(rng) * 3.0f - 1.0f;
    v.r = unit(rng) * 255.0f;
    v.g = unit(rng) * 255.0f;
    v.b = unit(rng) * 255.0f;
    v.a = unit(rng) * 255.0f;
    return v;
}

TEST_F(BandRender, RandomTrianglesQuadsLinesAndTextWithDepthMatchOneThread) {
    // These textures are shared by all the runs below, which is sound because the draws only
    // sample them.
    const auto photo = noiseTexture(37, 23, 1, true);
    const auto decal = noiseTexture(16, 16, 2, false);
    const auto glyphs = coverageTexture(64, 32, 3);
    photo->setWrapMode(eng::WrapMode::Repeat);
    decal->setFilterMode(eng::FilterMode::Point);
    glyphs->setFilterMode(eng::FilterMode::Point);
    const eng::Texture* textures[] = {nullptr, photo.get(), decal.get()};

    expectSameInBands([&](FrameBuffer& fb) {
        // Seeded inside the drawing: a generator outside it would carry on from the previous run,
        // and each thread count would get a different picture.
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        // The origin lies in the first half of the target and the size can be that of the whole,
        // so a clip may reach past the right or bottom edge.
        const auto someClip = [&]() -> Rect {
            return {unit(rng) * kW * 0.5f, unit(rng) * kH * 0.5f, unit(rng) * kW, unit(rng) * kH};
        };
        for (int i = 0; i < 300; ++i) {
            raster::Paint p;
            if (const eng::Texture* t = textures[pick(3)]) p.texture = t->texels();
            p.shade = pick(4) == 0 ? raster::Shade::NumberOverlay : raster::Shade::Modulate;
            p.numAlpha = static_cast<uint8_t>(rng());
            p.blend = pick(3) == 0 ? eng::BlendMode::Opaque : eng::BlendMode::Alpha;
            p.depthTest = pick(2) == 0;
            p.depthWrite = pick(2) == 0;
            p.cull = static_cast<eng::CullMode>(pick(3));
            // Made for every triangle, whether it is used or not, and kept in a variable because
            // makeClip takes its address.
            const Rect clip = someClip();
            p.clip = raster::makeClip(fb, pick(3) == 0 ? &clip : nullptr);
            // C++ leaves the order in which arguments are evaluated open, so which call yields
            // which corner can vary between builds. Within one build it is the same for every run,
            // and only those are compared with each other.
            raster::triangle(fb, vertex(rng), vertex(rng), vertex(rng), p, pick(2) == 0);
        }
        for (int i = 0; i < 200; ++i) {
            // Axis-aligned rectangles (the rectangle path: copies, runs of magnified texels, filtered rows)
            // and turned quads.
            const float x = unit(rng) * kW - 40, y = unit(rng) * kH - 40, w = 5 + unit(rng) * 200,
                        h = 5 + unit(rng) * 300;
            const Color32 c{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                            static_cast<uint8_t>(pick(2) ? 255 : rng())};
            // The corners go round the rectangle from x, y by way of x, y + h, and the texture
            // coordinates go round with them.
            UIVertex q[4] = {{{x, y}, {0, 0}, c}, {{x, y + h}, {0, 1}, c}, {{x + w, y + h}, {1, 1}, c},
                             {{x + w, y}, {1, 0}, c}};
            // A third of the quads have each corner moved by up to 15 pixels along both axes, so
            // they are no longer rectangles.
            if (pick(3) == 0)
                for (UIVertex& v : q)
                    v.position = v.position + Vec2{(unit(rng) - 0.5f) * 30, (unit(rng) - 0.5f) * 30};
            const Rect clip = someClip();
            Renderer2D::drawQuads(fb, q, textures[pick(3)], pick(4) == 0 ? &clip : nullptr,
                                  pick(4) == 0 ? eng::BlendMode::Opaque : eng::BlendMode::Alpha);
        }
        for (int i = 0; i < 150; ++i) {
            // Glyphs: coverage texels one to one, in the text colour.
            const int gx = pick(4) * 16;
            const float x = std::floor(unit(rng) * kW) - 8, y = std::floor(unit(rng) * kH) - 8;
            // The atlas is 64 by 32 and a glyph 16 by 32, so gx 32 covers u from 0.5 to 0.75 and
            // the full height. Drawn at 16 by 32 pixels from a whole-pixel corner, each pixel
            // meets one texel; a fractional position would lose that.
            const Rect uv{gx / 64.0f, 0, 16 / 64.0f, 1};
            Renderer2D::drawRect(fb, {x, y, 16, 32}, uv, glyphs.get(), {unit(rng), unit(rng), unit(rng), 1});
        }
        for (int i = 0; i < 80; ++i) {
            // Ends fall between -30 and about 331 across, and go past the target's height in the
            // same way, so some lines start or stop outside it.
            const Vec2 a{unit(rng) * kW * 1.2f - 30, unit(rng) * kH * 1.2f - 30};
            Vec2 b{unit(rng) * kW * 1.2f - 30, unit(rng) * kH * 1.2f - 30};
            if (i % 4 == 1) b.y = a.y;  // level and upright lines draw as spans and columns
            if (i % 4 == 2) b.x = a.x;
            Renderer2D::drawLine(fb, a, b, {unit(rng), unit(rng), unit(rng), unit(rng)}, pick(3) == 0 ? 3.0f : 1.0f);
            if (i == 40) {
                // A clear of colour and depth halfway through.
                fb.clear({200, 10, 10, 128});
                fb.clearDepth();
            }
        }
    });
}

TEST_F(BandRender, ChangingATextureBetweenDrawsKeepsWhatEarlierDrawsSampled) {
    // The change receives the owning pointer by reference, so that a case can swap the texture for
    // another one as well as alter its pixels.
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<eng::Texture2D>&)> change;
    };
    const Case cases[] = {
        {"pixels set and applied",
         [](auto& t) {
             t->SetPixels32(std::vector<Color32>(static_cast<size_t>(t->width()) * t->height(), {9, 200, 9, 255}));
             t->Apply();
         }},
        {"a block written in place, as the glyph atlas grows",
         [](auto& t) { t->SetPixels32AndApply(2, 2, 4, 4, std::vector<Color32>(16, {255, 255, 255, 0})); }},
        {"resized", [](auto& t) { t->Reinitialize(3, 5); }},
        {"freed", [](auto& t) { t = noiseTexture(8, 8, 99, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameInBands([&](FrameBuffer& fb) {
            // Made anew in each run, since the change below would otherwise leave the next run
            // with an altered texture.
            std::shared_ptr<eng::Texture2D> t = coverageTexture(8, 8, 5);
            t->setFilterMode(eng::FilterMode::Point);
            // This covers rows 10 to 249 and the second draw rows 200 to 499. Rows 10 to 199
            // therefore show the first draw alone, and would differ if it sampled the texture
            // after the change.
            Renderer2D::drawRect(fb, {10, 10, 280, 240}, {0, 0, 1, 1}, t.get(), {1, 0.5f, 0.2f, 1});
            // In the last case this drops the only owner held here, so a recorded draw cannot
            // count on the caller to keep its texture alive.
            c.change(t);
            Renderer2D::drawRect(fb, {0, 200, 300, 300}, {0, 0, 1, 1}, t.get(), {1, 1, 1, 1});
        });
    }
}

TEST_F(BandRender, DrawsHiddenByAWholeOpaqueCoverMatchOneThread) {
    // Whole-target covers, some opaque (the draws before them need not run) and some not, after draws
    // with and without depth.
    struct Case {
        const char* name;
        std::function<void(FrameBuffer&, const eng::Texture2D&, const eng::Texture2D&)> cover;
    };
    const Case cases[] = {
        {"opaque colour", [](FrameBuffer& fb, auto&, auto&) { Renderer2D::fillRect(fb, {0, 0, kW, kH}, {0, 1, 0, 1}); }},
        {"opaque picture",
         [](FrameBuffer& fb, auto& photo, auto&) {
             // Reaches five pixels past every edge, so the filtered picture still covers the whole
             // target.
             Renderer2D::drawRect(fb, {-5, -5, kW + 10, kH + 10}, {0, 0, 1, 1}, &photo, {1, 1, 1, 1});
         }},
        {"clear", [](FrameBuffer& fb, auto&, auto&) { fb.clear({1, 2, 3, 4}); }},
        {"see-through picture",
         [](FrameBuffer& fb, auto&, auto& decal) {
             // This texture has see-through texels, so the draws beneath it still show and have to
             // run.
             Renderer2D::drawRect(fb, {0, 0, kW, kH}, {0, 0, 1, 1}, &decal, {1, 1, 1, 1});
         }},
        {"half-transparent colour",
         [](FrameBuffer& fb, auto&, auto&) { Renderer2D::fillRect(fb, {0, 0, kW, kH}, {0, 1, 0, 0.5f}); }},
        {"clipped", [](FrameBuffer& fb, auto&, auto&) {
             // The clip begins one row down, so row 0 keeps the earlier draws. Judging the cover
             // by its rectangle alone, without the clip, would lose them.
             const Rect clip{0, 1, kW, kH};
             Renderer2D::fillRect(fb, {0, 0, kW, kH}, {0, 1, 0, 1}, &clip);
         }},
    };
    const auto photo = noiseTexture(37, 23, 7, true);
    const auto decal = noiseTexture(16, 16, 8, false);
    for (bool depth : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (depth ? " after depth writes" : ""));
            expectSameInBands([&](FrameBuffer& fb) {
                raster::Paint p;
                p.clip = raster::makeClip(fb, nullptr);
                // With depth on, the triangles before the cover also write depth, and the pictures
                // compared hold it. Leaving out draws because their colour is hidden must not
                // change that depth, nor how later triangles test against it.
                p.depthTest = p.depthWrite = depth;
                std::mt19937 rng(11);
                for (int i = 0; i < 20; ++i)
                    raster::triangle(fb, vertex(rng), vertex(rng), vertex(rng), p, false);
                c.cover(fb, *photo, *decal);
                // The generator carries on, so these are other triangles than the first twenty.
                // They lie over the cover and must survive it.
                for (int i = 0; i < 20; ++i)
                    raster::triangle(fb, vertex(rng), vertex(rng), vertex(rng), p, false);
            });
        }
}

TEST_F(BandRender, ReadsInTheMiddleOfAFrameSeeEveryEarlierDraw) {
    // The threshold is already zero from SetUp, so this target records although it is small.
    raster::setBandThreads(4);
    FrameBuffer fb(kW, kH, false);
    fb.clear({0, 0, 0, 255});
    Renderer2D::fillRect(fb, {0, 0, kW, kH}, {1, 0, 0, 1});
    EXPECT_TRUE(fb.pending()) << "a large target records";
    // Reading one pixel is enough to run the whole list: the target is pending before this line
    // and no longer after it.
    EXPECT_EQ(fb.pixel(5, kH - 1), (Color32{255, 0, 0, 255}));
    EXPECT_FALSE(fb.pending());

    Renderer2D::fillRect(fb, {0, 100, kW, 50}, {0, 0, 1, 1});
    auto copy = eng::Texture2D::Create(kW, kH);
    // The second way to read is copying into a texture. Pixel 7,120 lies in the blue strip, rows
    // 100 to 149, which was recorded just before.
    copy->ReadPixels(fb, {0, 0, kW, kH}, 0, 0);
    EXPECT_EQ(copy->GetPixel32(7, 120), (Color32{0, 0, 255, 255}));

    Renderer2D::fillRect(fb, {0, 300, kW, 10}, {0, 1, 0, 1});
    const eng::codec::Image img = fb.toImage();
    // The third way is an image. The index is the green byte of pixel 3,305, inside the green
    // strip of rows 300 to 309.
    EXPECT_EQ(img.pixels[(static_cast<size_t>(305) * kW + 3) * 4 + 1], 255);

    Renderer2D::fillRect(fb, {0, 0, 4, 4}, {1, 1, 1, 1});
    fb.setPixel(0, 0, {1, 2, 3, 4});  // written after the recorded draw, so it stays
    EXPECT_EQ(fb.pixel(0, 0), (Color32{1, 2, 3, 4}));
    // A neighbour in the same white square shows that the recorded draw did run, and that setPixel
    // changed one pixel only.
    EXPECT_EQ(fb.pixel(1, 1), (Color32{255, 255, 255, 255}));
}

TEST_F(BandRender, ARenderTextureDrawnIntoAnotherTargetShowsItsContentAtThatDraw) {
    // A into B, then A drawn again: B keeps what A held when it was drawn.
    expectSameInBands([](FrameBuffer& b) {
        // The source is as large as the target and point filtered, so the first draw copies it
        // pixel for pixel.
        auto a = eng::RenderTexture::Create(kW, kH, 0);
        a->setFilterMode(eng::FilterMode::Point);
        Renderer2D::fillRect(a->frameBuffer(), {0, 0, kW, kH / 2.0f}, {1, 1, 0, 1});
        Renderer2D::drawRect(b, {0, 0, kW, kH}, {0, 0, 1, 1}, a.get(), {1, 1, 1, 1});
        // The source is repainted after B has drawn it. Outside the later square B must still show
        // the half-yellow picture; running B's list late against the current contents would show
        // cyan there.
        Renderer2D::fillRect(a->frameBuffer(), {0, 0, kW, kH}, {0, 1, 1, 1});
        Renderer2D::drawRect(b, {50, 50, 100, 100}, {0, 0, 1, 1}, a.get(), {1, 1, 1, 0.5f});
        // B may still hold recorded draws of this texture, so they must not depend on its storage
        // after the release. The small rectangle that follows adds one more draw to B afterwards.
        a->Release();
        Renderer2D::fillRect(b, {0, 0, 10, 10}, {1, 0, 1, 1});
    });
}

// A cube of side 2: six faces of their own colours, each two triangles.
std::shared_ptr<eng::Mesh> cube() {
    auto m = eng::makeObject<eng::Mesh>();
    std::vector<Vec3> verts;
    std::vector<Color32> colors;
    std::vector<uint32_t> idx;
    // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
    // could not carry a different colour for each.
    const Vec3 normals[] = {{0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = normals[f];
        // Up must not be parallel to the normal, or the cross product below would be zero and the
        // face would collapse to a point; the top and bottom faces therefore use z.
        const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        // For the normal 0,0,-1 with up 0,1,0 this gives 1,0,0, and the corners run -1,-1 then
        // -1,1 then 1,1 then 1,-1. Deriving right from the normal gives all six faces the same
        // winding as seen from outside, which culling relies on.
        const Vec3 right = Vec3::Cross(up, -n);
        const auto base = static_cast<uint32_t>(verts.size());
        for (Vec3 corner : {n - right - up, n - right + up, n + right + up, n + right - up}) {
            verts.push_back(corner);
            colors.push_back({static_cast<uint8_t>(40 * f), static_cast<uint8_t>(255 - 30 * f), 128, 255});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->setVertices(std::move(verts));
    m->setColors32(std::move(colors));
    m->setTriangles(std::move(idx));
    m->RecalculateBounds();
    return m;
}

TEST_F(BandRender, CamerasWithDepthAndViewportsMatchOneThread) {
    const auto render = [](int threads) {
        useThreads(threads);
        // The world is global, so each run starts from an empty one and builds the same scene
        // again.
        eng::World::reset();
        eng::World& world = eng::World::current();
        for (int i = 0; i < 12; ++i) {
            eng::GameObject* o = world.createObject("cube");
            // Three columns by four rows. Cube 5 stands at x 1.6, y -0.85 and z 0, as i / 3 is a
            // whole-number division. The cubes are 2 wide but only 1.6 and 1.7 apart, so they cut
            // into each other and depth decides what shows.
            o->transform()->setPosition({(i % 3 - 1) * 1.6f, (i / 3 - 1.5f) * 1.7f, (i % 5) * 0.7f});
            o->transform()->setEulerAngles({i * 17.0f, i * 29.0f, i * 7.0f});
            o->AddComponent<eng::MeshFilter>()->sharedMesh = cube();
            auto mat = eng::makeObject<eng::Material>();
            mat->transparent = i % 4 == 3;
            mat->SetColor("_Color", {1, 1, 1, i % 4 == 3 ? 0.5f : 1.0f});
            o->AddComponent<eng::MeshRenderer>()->setSharedMaterial(mat);
        }
        auto rt = eng::RenderTexture::Create(kW, kH, 24);
        const auto camera = [&](const char* name, Rect viewport, eng::CameraClearFlags clear) {
            eng::GameObject* o = world.createObject(name);
            o->transform()->setPosition({0, 0, -9});
            auto* cam = o->AddComponent<eng::Camera>();
            cam->fieldOfView = 50;
            cam->rect = viewport;
            cam->clearFlags = clear;
            cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
            cam->setTargetTexture(rt);
            // The cameras are drawn by explicit Render() calls below, which fixes their order.
            cam->setEnabled(false);
            return cam;
        };
        eng::Camera* whole = camera("whole", {0, 0, 1, 1}, eng::CameraClearFlags::SolidColor);
        // Clears only depth, so it draws over the colours of the first camera inside its viewport
        // and has to render second.
        eng::Camera* inset = camera("inset", {0.1f, 0.3f, 0.6f, 0.45f}, eng::CameraClearFlags::Depth);
        whole->Render();
        inset->Render();
        // Copied out here because the next run resets the world that owns the cameras.
        return capture(rt->frameBuffer());
    };
    const Picture once = render(kAtOnce);
    for (int threads : {1, 4})
        EXPECT_EQ(firstDifference(once, render(threads), kW), "") << threads << " threads";
    eng::World::reset();
}

// A model of many cubes under one parent (walked in slices on the band threads), with what makes a
// slice stop or skip: cubes with a child of their own, inactive cubes, disabled renderers, transparent
// ones; and one large mesh with its quads in shuffled order (mapped in pieces).
eng::Camera* modelScene(bool opaqueOnly) {
    // The camera returned belongs to the world, so it is valid until the next reset; callers
    // render and copy the picture before that. With opaqueOnly set there is no glass, no disabled
    // renderer and no inactive cube.
    eng::World::reset();
    eng::World& world = eng::World::current();
    std::mt19937 rng(7);
    std::vector<std::shared_ptr<eng::Material>> looks;
    for (int i = 0; i < 5; ++i) {
        auto m = eng::makeObject<eng::Material>();
        m->cull = i % 2 ? eng::CullMode::Back : eng::CullMode::Off;
        m->SetColor("_Color", {0.4f + 0.15f * i, 1.0f - 0.2f * i, 0.7f, 1});
        looks.push_back(m);
    }
    auto glass = eng::makeObject<eng::Material>();
    glass->transparent = true;
    glass->SetColor("_Color", {1, 1, 1, 0.5f});
    const auto shared = cube();
    eng::GameObject* model = world.createObject("model");
    model->transform()->setEulerAngles({15, 30, 0});
    const auto addCube = [&](eng::GameObject* parent, Vec3 at, int n) {
        eng::GameObject* o = world.createObject("cube", parent);
        o->transform()->setLocalPosition(at);
        o->transform()->setLocalScale({0.3f, 0.3f, 0.3f});
        o->AddComponent<eng::MeshFilter>()->sharedMesh = shared;
        auto* r = o->AddComponent<eng::MeshRenderer>();
        // n / 3 % 5 gives three cubes in a row the same look: 0 to 2 use the first, 3 to 5 the
        // second. Glass replaces it at n 7, 60, 113 and so on, so it is scattered among the opaque
        // cubes.
        r->setSharedMaterial(!opaqueOnly && n % 53 == 7 ? glass : looks[static_cast<size_t>(n / 3 % 5)]);
        if (!opaqueOnly && n % 97 == 11) r->setEnabled(false);
        if (!opaqueOnly && n % 89 == 5) o->SetActive(false);
        return o;
    };
    // Two panes of glass in one place, one before and one after a cube with a child: at the same
    // distance, scene order decides which blends over the other.
    auto tinted = eng::makeObject<eng::Material>();
    tinted->transparent = true;
    tinted->SetColor("_Color", {1, 0.2f, 0.2f, 0.6f});
    int n = 0;
    // 9 by 9 by 8 makes 648 cubes. z is innermost, so consecutive n run along z, and n is also the
    // order in which the cubes are added to the model.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            for (int z = 0; z < 8; ++z, ++n) {
                // Cube 3 has x 0, y 0 and z 3, so it stands at -3.2,-3.2,-0.8; cube 30 is taken
                // out of its own cell and put on the same point.
                const Vec3 at = n == 30 ? Vec3{-3.2f, -3.2f, -0.8f} : Vec3{(x - 4) * 0.8f, (y - 4) * 0.8f, (z - 4) * 0.8f};
                eng::GameObject* o = addCube(model, at, n);
                // The first cube with a child is 17, which falls between the two panes at 3 and 30
                // in scene order. The child is added right after its parent.
                if (n % 131 == 17) addCube(o, {0, 2.6f, 0}, n + 1);
                if (!opaqueOnly && (n == 3 || n == 30)) {
                    o->transform()->setLocalScale({1.2f, 1.2f, 1.2f});
                    o->GetComponent<eng::MeshRenderer>()->setSharedMaterial(n == 3 ? glass : tinted);
                }
            }
    // The large mesh: 3,000 quads of random placement, in shuffled order.
    auto big = eng::makeObject<eng::Mesh>();
    std::vector<Vec3> verts;
    std::vector<Color32> colors;
    std::vector<uint32_t> quads;
    std::uniform_real_distribution<float> pos(-4.0f, 4.0f), size(0.05f, 0.3f);
    for (uint32_t q = 0; q < 3000; ++q) {
        const Vec3 c{pos(rng), pos(rng), pos(rng) + 6.0f};
        const float h = size(rng);
        for (Vec3 d : {Vec3{-h, -h, 0}, Vec3{-h, h, 0}, Vec3{h, h, 0}, Vec3{h, -h, 0}}) {
            verts.push_back(c + d);
            colors.push_back({static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 200, 255});
        }
        // Quads are shuffled, not single triangles, so both halves of a quad stay next to each
        // other in the index list. Quad q owns vertices 4q to 4q + 3; 3,000 quads make 12,000
        // vertices and 18,000 indices.
        quads.push_back(q);
    }
    std::shuffle(quads.begin(), quads.end(), rng);
    std::vector<uint32_t> idx;
    for (uint32_t q : quads)
        idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
    big->setVertices(std::move(verts));
    big->setColors32(std::move(colors));
    big->setTriangles(std::move(idx));
    big->RecalculateBounds();
    // A root of its own, outside the model, so the model's rotation does not apply to it.
    eng::GameObject* board = world.createObject("board");
    board->AddComponent<eng::MeshFilter>()->sharedMesh = big;
    board->AddComponent<eng::MeshRenderer>()->setSharedMaterial(looks[0]);

    eng::GameObject* camObj = world.createObject("camera");
    camObj->transform()->setPosition({0, 0, -14});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = 50;
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    // The function keeps no pointer to this texture; callers reach it through the camera's
    // targetTexture().
    cam->setTargetTexture(eng::RenderTexture::Create(kW, kH, 24));
    cam->setEnabled(false);
    return cam;
}

TEST_F(BandRender, AModelOfManyCubesMatchesOneThread) {
    const auto render = [](int threads) {
        useThreads(threads);
        // Builds the scene from the same seed on every call, so the runs differ only in how they
        // are drawn.
        eng::Camera* cam = modelScene(false);
        cam->Render();
        return capture(cam->targetTexture()->frameBuffer());
    };
    const Picture once = render(kAtOnce);
    for (int threads : {1, 4, 7})
        EXPECT_EQ(firstDifference(once, render(threads), kW), "") << threads << " threads";
    eng::World::reset();
}

// Opaque and spaced apart, the cubes and quads make the same picture in any order: here drawn one
// triangle at a time through the clipper, straight from each renderer's mesh, matrix and material.
TEST_F(BandRender, MeshesDrawAsTheirTrianglesOneByOne) {
    for (int threads : {kAtOnce, 1, 4}) {
        useThreads(threads);
        eng::Camera* cam = modelScene(true);
        cam->Render();
        const Picture drawn = capture(cam->targetTexture()->frameBuffer());

        FrameBuffer fb(kW, kH, true);
        // Starts from the same background and cleared depth as the camera's picture, so that
        // pixels no triangle reaches agree as well.
        fb.clear(Color32::FromColor(cam->backgroundColor));
        fb.clearDepth();
        const eng::Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        const Rect vp = cam->pixelRect();
        // A std::function, because the lambda calls itself and needs a name that it can capture.
        std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
            if (auto* mr = o.GetComponent<eng::MeshRenderer>()) {
                // Every renderer in modelScene comes with a mesh filter, a mesh and a material, so
                // none is checked for null. Active and enabled states are not looked at either,
                // which holds only because the scene is built with opaqueOnly.
                const eng::Mesh& mesh = *o.GetComponent<eng::MeshFilter>()->sharedMesh;
                const eng::Material& m = *mr->sharedMaterial();
                raster::Paint paint;
                paint.blend = eng::BlendMode::Opaque;
                paint.depthTest = paint.depthWrite = true;
                paint.cull = m.cull;
                paint.clip = {0, 0, kW, kH};
                const eng::Color tint = m.GetColor("_Color");
                const eng::Mat4 mvp = viewProj * o.transform()->localToWorldMatrix();
                // Each vertex is transformed and tinted once, then shared by the triangles that
                // index it.
                std::vector<raster::ClipVertex> cv(mesh.vertices().size());
                for (size_t i = 0; i < cv.size(); ++i) {
                    const Vec3 v = mesh.vertices()[i];
                    cv[i].pos = mvp * eng::Vec4{v.x, v.y, v.z, 1};
                    const Color32 c = mesh.colors32()[i];
                    // The tint is clamped and scaled to 255 first: a byte of 200 with a tint of
                    // 0.4 gives 200 * 102 / 255 = 80. Pictures are compared exactly, so regrouping
                    // this arithmetic may change a rounding and with it a byte.
                    cv[i].r = c.r * (eng::Mathf::Clamp01(tint.r) * 255.0f) / 255.0f;
                    cv[i].g = c.g * (eng::Mathf::Clamp01(tint.g) * 255.0f) / 255.0f;
                    cv[i].b = c.b * (eng::Mathf::Clamp01(tint.b) * 255.0f) / 255.0f;
                    cv[i].a = c.a * (eng::Mathf::Clamp01(tint.a) * 255.0f) / 255.0f;
                }
                const auto& idx = mesh.triangles();
                for (size_t i = 0; i + 2 < idx.size(); i += 3)
                    raster::clipTriangle(fb, cv[idx[i]], cv[idx[i + 1]], cv[idx[i + 2]], vp, paint);
            }
            // Children are visited even when the object itself has no renderer, as the model root
            // has none.
            for (const auto& ch : o.children())
                walk(*ch);
        };
        for (const auto& root : eng::World::current().roots())
            walk(*root);
        EXPECT_EQ(firstDifference(capture(fb), drawn, kW), "") << threads << " threads";
    }
    eng::World::reset();
}

TEST_F(BandRender, SmallTargetsDrawAtOnceAndOneThreadRecordsLargeOnes) {
    raster::setBandThreads(4);
    // The target has 155,617 pixels and the threshold is one more, so it falls just short and
    // draws at once in spite of the four threads.
    raster::setBandMinPixels(int64_t{kW} * kH + 1);
    FrameBuffer small(kW, kH, false);
    Renderer2D::fillRect(small, {0, 0, 10, 10}, {1, 0, 0, 1});
    EXPECT_FALSE(small.pending());

    raster::setBandMinPixels(0);
    // A single thread still records: whether a target does so depends on its size against the
    // threshold, not on the number of threads.
    raster::setBandThreads(1);
    FrameBuffer large(kW, kH, false);
    Renderer2D::fillRect(large, {0, 0, 10, 10}, {1, 0, 0, 1});
    EXPECT_TRUE(large.pending());
    EXPECT_EQ(large.pixel(3, 3), (Color32{255, 0, 0, 255}));
    EXPECT_FALSE(large.pending());
}

// A target whose every frame starts with a whole opaque cover keeps its last picture, and the next frame
// draws again only what reaches the draws that differ: each frame must still be what a fresh target
// drawn at once holds, whatever changed in between.
TEST_F(BandRender, FramesDrawnOverTheLastOneMatchAFreshDraw) {
    // The changes below alter these textures and the boxes for good, so every frame builds on all
    // the changes made before it.
    auto photo = noiseTexture(37, 23, 21, true);
    auto decal = noiseTexture(16, 16, 22, false);
    auto glyphs = coverageTexture(64, 32, 23);
    auto rt = eng::RenderTexture::Create(64, 64, 0);
    std::mt19937 rng(5);
    struct Box {
        Rect r;
        int texture;  // 0 none, 1 photo, 2 decal, 3 glyphs, 4 render texture
        eng::Color tint;
    };
    std::vector<Box> boxes;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto someBox = [&] {
        return Box{{unit(rng) * kW - 20, unit(rng) * kH - 20, 4 + unit(rng) * 120, 4 + unit(rng) * 160},
                   static_cast<int>(rng() % 5), {unit(rng), unit(rng), unit(rng), rng() % 2 ? 1.0f : unit(rng)}};
    };
    for (int i = 0; i < 40; ++i)
        boxes.push_back(someBox());
    // The table is built on each call, since one change replaces decal and a pointer stored
    // earlier would dangle.
    const auto texture = [&](int k) -> const eng::Texture* {
        const eng::Texture* all[] = {nullptr, photo.get(), decal.get(), glyphs.get(), rt.get()};
        return all[k];
    };
    const auto frame = [&](FrameBuffer& fb) {
        // The opaque cover makes a frame independent of what the target held before. Without it,
        // old pixels would show through and no fresh target could match.
        Renderer2D::fillRect(fb, {0, 0, kW, kH}, {0.9f, 0.85f, 0.8f, 1});
        for (const Box& b : boxes)
            Renderer2D::drawRect(fb, b.r, {0, 0, 1, 1}, texture(b.texture), b.tint);
        const Vec2 a{10, 10}, c{kW - 10.0f, kH - 30.0f};
        Renderer2D::drawLine(fb, a, c, {0, 0, 0, 1}, 1.0f);
    };
    struct Change {
        const char* name;
        std::function<void(FrameBuffer&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](FrameBuffer&) {}},
        {"one box moved", [&](FrameBuffer&) { boxes[7].r.x += 3.5f; }},
        {"one box recoloured", [&](FrameBuffer&) { boxes[30].tint.g = 0.1f; }},
        {"a box added in the middle", [&](FrameBuffer&) { boxes.insert(boxes.begin() + 12, someBox()); }},
        {"a box taken away", [&](FrameBuffer&) { boxes.erase(boxes.begin() + 3); }},
        {"two far apart moved", [&](FrameBuffer&) {
             // Boxes 1 and 35 lie far apart in drawing order, with unchanged draws between them.
             boxes[1].r.y += 40;
             boxes[35].r.x -= 25;
         }},
        {"every box moved", [&](FrameBuffer&) {
             for (Box& b : boxes)
                 b.r.y += 1.25f;
         }},
        {"a texture's pixels applied", [&](FrameBuffer&) {
             photo->SetPixel32(3, 3, {1, 2, 3, 255});
             photo->Apply();
         }},
        {"a block written in place", [&](FrameBuffer&) {
             glyphs->SetPixels32AndApply(0, 0, 8, 8, std::vector<Color32>(64, {255, 255, 255, 77}));
         }},
        {"a texture freed and another made", [&](FrameBuffer&) {
             // The old texture is freed before the new one is made, so the new one may land at the
             // same address. Telling textures apart by pointer alone would then take the new
             // pixels for the old.
             decal.reset();
             decal = noiseTexture(16, 16, 99, false);
         }},
        {"a render texture drawn", [&](FrameBuffer&) {
             // Only the render texture changes here; the boxes with texture 4 show it, though
             // their own draws stay the same.
             FrameBuffer& b = rt->frameBuffer();
             Renderer2D::fillRect(b, {5, 5, 20, 20}, {0, 1, 0, 1});
         }},
        {"the target written between frames", [](FrameBuffer& fb) { fb.setPixel(150, 200, {255, 0, 255, 255}); }},
        {"the target's pixels taken for writing", [](FrameBuffer& fb) { fb.data()[4 * (kW * 300 + 40)] = 3; }},
        {"the target resized", [](FrameBuffer& fb) { fb.resize(kW, kH, false); }},
    };
    raster::setBandThreads(4);
    FrameBuffer target(kW, kH, false);
    // Gives the target a last picture, so that the first change already has something to be drawn
    // over.
    frame(target);
    // The second round meets the same changes in another state: its "nothing" follows the resize,
    // where the first one followed a plain frame.
    for (int round = 0; round < 2; ++round)
        for (const Change& c : changes) {
            SCOPED_TRACE(c.name);
            // Some changes write into the target itself. Index 4 * (301 * 300 + 40) is the red
            // byte of pixel 40,300, and the next frame must paint over it even though no draw has
            // changed.
            c.apply(target);
            raster::setBandThreads(4);
            frame(target);
            // Copied before the number of threads changes, so the target's recorded draws run with
            // the four threads they were meant for.
            const Picture kept = capture(target);
            raster::setBandThreads(1);
            // A new target has no last picture to build on, so all of the frame is drawn.
            FrameBuffer fresh(kW, kH, false);
            frame(fresh);
            EXPECT_EQ(firstDifference(capture(fresh), kept, kW), "");
        }
}

}  // namespace
