// The reference render scenes: a gallery page frame and a model thumbnail, through the engine's own path
// (render hook, layer pass, Renderer2D, mesh renderer, render texture read-back).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/screen.h"

namespace {

using eng::Color32;
using eng::Vec2;
using eng::Vec3;

std::shared_ptr<eng::Texture2D> makeTexture(int w, int h, bool alpha, int seed) {
    auto t = eng::Texture2D::Create(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x - w / 2, cy = y - h / 2;
            const int r2 = cx * cx + cy * cy, edge = (w / 2) * (w / 2);
            const uint8_t a = !alpha ? 255 : r2 > edge ? 0 : r2 > edge * 3 / 4 ? 128 : 255;
            px[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 3),
                                                  static_cast<uint8_t>(seed * 31), a};
        }
    t->SetPixels32(px);
    t->setFilterMode(eng::FilterMode::Bilinear);
    t->Apply();
    return t;
}

// A strip of 10 glyph cells of 24 x 32 with anti-aliased-looking alpha.
std::shared_ptr<eng::Texture2D> makeGlyphAtlas() {
    auto t = eng::Texture2D::Create(240, 32);
    std::vector<Color32> px(240 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 240; ++x) {
            const int gx = x % 24;
            const bool stroke =
                (gx >= 5 && gx <= 8) || (y >= 14 && y <= 17 && gx > 5 && gx < 19) || (gx >= 15 && gx <= 18);
            const bool soft = gx == 4 || gx == 9 || gx == 14 || gx == 19;
            px[static_cast<size_t>(y) * 240 + x] = {255, 255, 255, static_cast<uint8_t>(stroke ? 255 : soft ? 96 : 0)};
        }
    t->SetPixels32(px);
    t->Apply();
    return t;
}

void BM_GalleryPageFrame(benchmark::State& state) {
    eng::World::reset();
    eng::Screen::setSize(1080, 1920);
    eng::World& world = eng::World::current();
    eng::GameObject* camObj = world.createObject("UICamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->cullingMask = 0;  // the page is drawn by the canvas pass only
    cam->backgroundColor = {0, 0, 0, 1};

    auto background = makeTexture(1080, 1920, false, 1);
    std::vector<std::shared_ptr<eng::Texture2D>> images;
    for (int i = 0; i < 6; ++i)
        images.push_back(makeTexture(200, 200, true, 10 + i));
    auto atlas = makeGlyphAtlas();
    // One quad per glyph, batched per line as a text component would.
    std::vector<std::vector<eng::UIVertex>> lines(40);
    for (int l = 0; l < 40; ++l)
        for (int g = 0; g < 20; ++g) {
            const float x = 30.0f + g * 26.0f, y = 20.0f + l * 46.0f;
            const float u0 = ((g + l) % 10) * 24.0f / 240.0f, u1 = u0 + 24.0f / 240.0f;
            const Color32 c{20, 20, 20, 255};
            lines[l].push_back({{x, y}, {u0, 0}, c});
            lines[l].push_back({{x, y + 32}, {u0, 1}, c});
            lines[l].push_back({{x + 24, y + 32}, {u1, 1}, c});
            lines[l].push_back({{x + 24, y}, {u1, 0}, c});
        }
    const int pass = eng::RenderPipeline::addLayerPass(eng::PassStage::Overlay, [&](eng::RenderContext& ctx) {
        eng::Renderer2D::drawRect(ctx.target, {0, 0, 1080, 1920}, {0, 0, 1, 1}, background.get(), eng::Color::white());
        for (int i = 0; i < 60; ++i) {
            const float x = 40.0f + (i % 5) * 205.0f, y = 40.0f + (i / 5) * 150.0f;
            eng::Renderer2D::drawRect(ctx.target, {x, y, 200, 200}, {0, 0, 1, 1}, images[i % 6].get(),
                                      eng::Color::white());
        }
        for (const auto& line : lines)
            eng::Renderer2D::drawQuads(ctx.target, line, atlas.get());
    });
    for (auto _ : state) {
        eng::RenderPipeline::renderFrame(world);
        benchmark::DoNotOptimize(eng::Screen::frameBuffer().data());
        benchmark::ClobberMemory();
    }
    eng::RenderPipeline::removeLayerPass(pass);
}
BENCHMARK(BM_GalleryPageFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor of any frame: writing 1080 x 1920 RGBA8 once.
void BM_FrameCopyFloor(benchmark::State& state) {
    std::vector<uint8_t> src(1080 * 1920 * 4, 7), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The surface of a 40 x 40 x 40 cube model: one quad per unit face, each with its own vertex colour, wound
// clockwise seen from outside, centred on the origin.
std::shared_ptr<eng::Mesh> cubeSurface() {
    constexpr int N = 40;
    std::vector<Vec3> verts;
    std::vector<Color32> colors;
    std::vector<uint32_t> idx;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int face = 0;
    for (const Vec3& n : normals) {
        const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        const Vec3 right = Vec3::Cross(up, -n);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const Vec3 c = n * (N * 0.5f) + right * (i - N * 0.5f + 0.5f) + up * (j - N * 0.5f + 0.5f);
                const uint32_t base = static_cast<uint32_t>(verts.size());
                for (Vec3 corner : {c - right * 0.5f - up * 0.5f, c - right * 0.5f + up * 0.5f,
                                    c + right * 0.5f + up * 0.5f, c + right * 0.5f - up * 0.5f}) {
                    verts.push_back(corner);
                    colors.push_back({static_cast<uint8_t>(i * 6), static_cast<uint8_t>(j * 6),
                                      static_cast<uint8_t>(face * 40 + (i + j) % 2 * 20), 255});
                }
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        ++face;
    }
    auto m = eng::makeObject<eng::Mesh>();
    m->setVertices(std::move(verts));
    m->setColors32(std::move(colors));
    m->setTriangles(std::move(idx));
    m->RecalculateBounds();
    return m;
}

void BM_ModelThumbnail(benchmark::State& state) {
    eng::World::reset();
    eng::World& world = eng::World::current();
    eng::GameObject* model = world.createObject("model");
    model->transform()->setEulerAngles({-22.748f, 42.686f, -19.628f});
    model->AddComponent<eng::MeshFilter>()->sharedMesh = cubeSurface();
    model->AddComponent<eng::MeshRenderer>()->setSharedMaterial(eng::makeObject<eng::Material>());
    eng::GameObject* camObj = world.createObject("modelCamera");
    camObj->transform()->setPosition({0, 0, -75});
    camObj->transform()->LookAt({0, 0, 0});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = {0, 0, 0, 0};
    cam->setEnabled(false);  // rendered on request only
    state.counters["quads"] = 9600;
    // The caller keeps its read-back texture from one thumbnail to the next.
    auto tex = eng::Texture2D::Create(512, 512);
    tex->setFilterMode(eng::FilterMode::Point);
    for (auto _ : state) {
        auto rt = eng::RenderTexture::GetTemporary(512, 512, 32);
        cam->setTargetTexture(rt);
        cam->Render();
        eng::RenderTexture::setActive(rt.get());
        tex->ReadPixels(eng::Rect{0, 0, 512, 512}, 0, 0);
        tex->Apply();
        eng::RenderTexture::setActive(nullptr);
        cam->setTargetTexture(nullptr);
        eng::RenderTexture::ReleaseTemporary(rt);
        benchmark::DoNotOptimize(tex->rawData().data());
    }
}
BENCHMARK(BM_ModelThumbnail)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
