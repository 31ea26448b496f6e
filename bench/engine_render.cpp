// The reference render scenes: a gallery page frame and a model thumbnail, through the engine's own path
// (canvas, raw images and texts; mesh renderer, render texture read-back). Beside the gallery frame, the
// same draws composited by pixman when the build found it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/raster_queue.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_module.h"

#ifdef DUDIRUZ_BENCH_PIXMAN
#include <pixman.h>
#endif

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

// The page's texts: lines of 20 glyph cells of 24 x 32 in a monospaced strip, laid out as a text
// component lays out its quads (one per glyph, the text colour in the vertices).
class GlyphLine : public eng::Text {
public:
    std::shared_ptr<eng::Texture> atlas;
    int line = 0;
    std::shared_ptr<eng::Texture> mainTexture() const override { return atlas; }

protected:
    void OnPopulateMesh(eng::VertexHelper& vh) override {
        for (int g = 0; g < 20; ++g) {
            const float u0 = static_cast<float>((g + line) % 10) * 24.0f / 240.0f;
            vh.AddQuad(eng::Rect{g * 26.0f, 0, 24, 32}, eng::Rect{u0, 0, 24.0f / 240.0f, 1}, color32());
        }
    }
};

constexpr Color32 kTextColor{20, 20, 20, 255};

// The pack's Latin face, as the game loads it; null when the content pack is missing.
std::shared_ptr<eng::Font> packFont() {
    static const std::shared_ptr<eng::Font> font = [] {
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
        auto bundle = eng::AssetBundle::LoadFromKeyPath("single/font/main");
        const auto* bytes = bundle ? bundle->file("latin.ttf") : nullptr;
        std::shared_ptr<eng::Font> f = bytes ? eng::Font::FromMemory(*bytes, "latin", 0) : nullptr;
        if (bundle) bundle->Unload(false);
        return f && f->valid() ? f : nullptr;
    }();
    return font;
}

// Line l of the page's real texts: 20 characters of a running text.
std::string lineText(int l) {
    static const std::string words =
        "Colour the picture cell by cell, number 1 to 99: Sunset Harbour, Quiet Forest, Jazz Cafe. ";
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += words[static_cast<size_t>(l * 7 + i) % words.size()];
    return s;
}

struct GalleryArt {
    std::shared_ptr<eng::Texture2D> background = makeTexture(1080, 1920, false, 1);
    std::vector<std::shared_ptr<eng::Texture2D>> images;
    std::shared_ptr<eng::Texture2D> atlas = makeGlyphAtlas();
    GalleryArt() {
        for (int i = 0; i < 6; ++i)
            images.push_back(makeTexture(200, 200, true, 10 + i));
    }
    static Vec2 imageAt(int i) { return {40.0f + (i % 5) * 205.0f, 40.0f + (i / 5) * 150.0f}; }
    static Vec2 lineAt(int l) { return {30.0f, 20.0f + l * 46.0f}; }
};

// The gallery scene as the game builds pages: an overlay canvas over a camera that clears the screen,
// holding the background and the images (raw images) and the lines of text: glyph quads of a hand-made
// strip, or laid out from the pack's font (`font`). Only the texts when `textsOnly`; nothing but the
// camera's clear when `clearOnly`.
void buildGallery(const GalleryArt& art, bool textsOnly, std::shared_ptr<eng::Font> font = nullptr,
                  bool clearOnly = false) {
    eng::World::reset();
    eng::Screen::setSize(1080, 1920);
    eng::registerUiComponents();
    eng::World& world = eng::World::current();
    eng::installUi(world);
    eng::GameObject* camObj = world.createObject("UICamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->cullingMask = 0;  // the page is drawn by the canvas pass only
    cam->backgroundColor = {0, 0, 0, 1};
    eng::GameObject* canvasObj = world.createObject("Canvas");
    canvasObj->AddComponent<eng::RectTransform>();
    canvasObj->AddComponent<eng::Canvas>();
    canvasObj->AddComponent<eng::CanvasScaler>();
    const auto place = [&](const char* name, eng::Rect r) {
        eng::GameObject* go = world.createObject(name, canvasObj);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition({r.x, r.y});
        rt->setSizeDelta({r.width, r.height});
        return go;
    };
    if (!textsOnly) {
        place("Background", {0, 0, 1080, 1920})->AddComponent<eng::RawImage>()->setTexture(art.background);
        for (int i = 0; i < 60; ++i) {
            const Vec2 at = GalleryArt::imageAt(i);
            place("Image", {at.x, at.y, 200, 200})->AddComponent<eng::RawImage>()->setTexture(art.images[i % 6]);
        }
    }
    for (int l = 0; l < (clearOnly ? 0 : 40); ++l) {
        const Vec2 at = GalleryArt::lineAt(l);
        eng::GameObject* go = place("Text", {at.x, at.y, 20 * 26, 40});
        if (font) {
            auto* text = go->AddComponent<eng::Text>();
            text->setFont(font);
            text->setFontSize(32);
            text->setText(lineText(l));
            text->setColor(kTextColor.toColor());
            continue;
        }
        auto* text = go->AddComponent<GlyphLine>();
        text->atlas = art.atlas;
        text->line = l;
        text->setColor(kTextColor.toColor());
    }
}

// Both gallery benches: the whole page, and the texts alone over the cleared frame.
// Real time: the frame is drawn by several band threads.
void galleryRuns(benchmark::internal::Benchmark* b) {
    b->ArgName("textsOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
    b->UseRealTime();
}

void drawFrames(benchmark::State& state) {
    eng::World& world = eng::World::current();
    eng::RenderPipeline::renderFrame(world);  // layout and meshes built once, as on a still page
    for (auto _ : state) {
        eng::RenderPipeline::renderFrame(world);
        benchmark::DoNotOptimize(eng::Screen::frameBuffer().data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = 1080.0 * 1920;
}

// The whole frame, from the camera's clear to the last glyph, through canvas, raw images and texts.
void BM_GalleryPageFrame(benchmark::State& state) {
    const GalleryArt art;
    buildGallery(art, state.range(0) != 0);
    drawFrames(state);
}
BENCHMARK(BM_GalleryPageFrame)->Apply(galleryRuns);

// The same frame drawn at once on one thread.
void BM_GalleryPageFrameOneThread(benchmark::State& state) {
    const int threads = eng::raster::bandThreads();
    eng::raster::setBandThreads(1);
    BM_GalleryPageFrame(state);
    eng::raster::setBandThreads(threads);
}
BENCHMARK(BM_GalleryPageFrameOneThread)->Apply(galleryRuns);

// The texts-only frame's clear alone (the canvas empty), in bands and on one thread (`oneThread`): what
// the glyphs add is the texts-only frame less this.
void BM_GalleryClearOnly(benchmark::State& state) {
    const int threads = eng::raster::bandThreads();
    if (state.range(0) != 0) eng::raster::setBandThreads(1);
    const GalleryArt art;
    buildGallery(art, true, nullptr, true);
    drawFrames(state);
    eng::raster::setBandThreads(threads);
}
BENCHMARK(BM_GalleryClearOnly)->ArgName("oneThread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)
    ->ReportAggregatesOnly(true)->UseRealTime();

// The gallery frame with its texts laid out from the pack's font, on the band threads and on one.
void BM_GalleryPageFrameFontText(benchmark::State& state) {
    if (!packFont()) {
        state.SkipWithError("the pack's font is missing (content pack not built?)");
        return;
    }
    const GalleryArt art;
    buildGallery(art, state.range(0) != 0, packFont());
    eng::World& world = eng::World::current();
    eng::RenderPipeline::renderFrame(world);
    for (auto _ : state) {
        eng::RenderPipeline::renderFrame(world);
        benchmark::DoNotOptimize(eng::Screen::frameBuffer().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GalleryPageFrameFontText)->Apply(galleryRuns);

void BM_GalleryPageFrameFontTextOneThread(benchmark::State& state) {
    const int threads = eng::raster::bandThreads();
    eng::raster::setBandThreads(1);
    BM_GalleryPageFrameFontText(state);
    eng::raster::setBandThreads(threads);
}
BENCHMARK(BM_GalleryPageFrameFontTextOneThread)->Apply(galleryRuns);

// The band threads' own cost: a run of 48 jobs that do nothing, back to back as frames come when drawing
// is busy, and after an idle gap longer than the workers stay awake (timed from the run's start).
// cpu_us: the process's CPU time per run on all threads, workers waiting awake included.
// `busyUs`: the calling thread works that long between runs instead (a frame's own work, longer than
// the workers stay awake after a run).
void emptyRuns(benchmark::State& state, bool idle, int busyUs) {
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double cpuStart = cpu();
    for (auto _ : state) {
        if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(busyUs);
             std::chrono::steady_clock::now() < until;) {
        }
        const auto start = std::chrono::steady_clock::now();
        eng::raster::runJobs(48, [](int) {});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The workers' wait after the last run ends within the pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.counters["cpu_us"] = (cpu() - cpuStart) * 1e6 / static_cast<double>(state.iterations());
}

void BM_BandPoolEmptyRun(benchmark::State& state) {
    emptyRuns(state, state.range(0) != 0, 0);
}
BENCHMARK(BM_BandPoolEmptyRun)->ArgName("afterIdle")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BandPoolEmptyRun)->ArgName("afterIdle")->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(20)->Repetitions(7)->ReportAggregatesOnly(true);

// Runs 150 us of the calling thread's work apart, as a frame's runs are: the workers have gone to sleep.
void BM_BandPoolEmptyRunAfterWork(benchmark::State& state) {
    emptyRuns(state, false, 150);
}
BENCHMARK(BM_BandPoolEmptyRunAfterWork)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);

#ifdef DUDIRUZ_BENCH_PIXMAN
// The same draws composited by pixman into a frame of the same size and layout (its images premultiplied,
// as pixman takes them; the glyphs a solid colour through an 8-bit mask of the same coverage). `part`:
// 1 the clear alone, 2 the draws alone (over what the last frame left), 0 both.
void BM_GalleryPageFramePixman(benchmark::State& state) {
    const GalleryArt art;
    const bool textsOnly = state.range(0) != 0;
    const int part = static_cast<int>(state.range(2));
    const auto premultiplied = [](const eng::Texture2D& t, std::vector<uint32_t>& store) {
        const auto raw = t.rawData();
        store.resize(raw.size() / 4);
        for (size_t i = 0; i < store.size(); ++i) {
            const uint32_t a = raw[i * 4 + 3];
            const auto pm = [&](int c) { return (raw[i * 4 + c] * a + 127) / 255; };
            store[i] = pm(0) | pm(1) << 8 | pm(2) << 16 | a << 24;
        }
        return pixman_image_create_bits(PIXMAN_a8b8g8r8, t.width(), t.height(), store.data(), t.width() * 4);
    };
    std::vector<uint32_t> frame(1080 * 1920), bgStore;
    std::vector<std::vector<uint32_t>> imageStores(art.images.size());
    // One destination a band of rows, for the banded runs; the whole frame is band 0 on one thread.
    const bool banded = state.range(1) != 0;
    const int bandCount = banded ? 48 : 1, bandRows = 1920 / bandCount;
    std::vector<pixman_image_t*> bands;
    for (int b = 0; b < bandCount; ++b)
        bands.push_back(pixman_image_create_bits(PIXMAN_a8b8g8r8, 1080, bandRows,
                                                 frame.data() + static_cast<size_t>(b) * bandRows * 1080, 1080 * 4));
    pixman_image_t* bg = premultiplied(*art.background, bgStore);
    std::vector<pixman_image_t*> images;
    for (size_t i = 0; i < art.images.size(); ++i)
        images.push_back(premultiplied(*art.images[i], imageStores[i]));
    std::vector<uint8_t> maskStore(240 * 32);
    const auto atlasRaw = art.atlas->rawData();
    for (size_t i = 0; i < maskStore.size(); ++i)
        maskStore[i] = atlasRaw[i * 4 + 3];
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, 240, 32, reinterpret_cast<uint32_t*>(maskStore.data()),
                                                    240);
    const auto colour16 = [](uint8_t c) { return static_cast<uint16_t>(c * 257); };
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_color_t ink{colour16(kTextColor.r), colour16(kTextColor.g), colour16(kTextColor.b), 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&ink);
    // pixman's rows run top-down: a rectangle at y (from the bottom) of height h starts at row 1920 - y - h.
    const auto row = [](float y, int h) { return 1920 - static_cast<int>(y) - h; };
    // Every draw into one band, its rows shifted to the band's own (pixman clips to the band).
    const auto drawBand = [&](int b) {
        pixman_image_t* dst = bands[static_cast<size_t>(b)];
        const int top = b * bandRows;
        const pixman_box32_t box{0, 0, 1080, bandRows};
        if (part != 2) pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &black, 1, &box);
        if (part == 1) return;
        if (!textsOnly) {
            pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dst, 0, top, 0, 0, 0, 0, 1080, bandRows);
            for (int i = 0; i < 60; ++i) {
                const Vec2 at = GalleryArt::imageAt(i);
                pixman_image_composite32(PIXMAN_OP_OVER, images[i % 6], nullptr, dst, 0, 0, 0, 0,
                                         static_cast<int>(at.x), row(at.y, 200) - top, 200, 200);
            }
        }
        for (int l = 0; l < 40; ++l) {
            const Vec2 at = GalleryArt::lineAt(l);
            for (int g = 0; g < 20; ++g)
                pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, ((g + l) % 10) * 24, 0,
                                         static_cast<int>(at.x) + g * 26, row(at.y, 32) - top, 24, 32);
        }
    };
    const int threads = eng::raster::bandThreads();
    if (!banded) eng::raster::setBandThreads(1);
    for (auto _ : state) {
        eng::raster::runJobs(bandCount, drawBand);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    for (pixman_image_t* img : images)
        pixman_image_unref(img);
    eng::raster::setBandThreads(threads);
    for (pixman_image_t* img : bands)
        pixman_image_unref(img);
    for (pixman_image_t* img : {bg, mask, solid})
        pixman_image_unref(img);
    state.counters["pixels"] = 1080.0 * 1920;
}
// On one thread, and in 48 bands on the band threads; the texts-only frame also part by part.
BENCHMARK(BM_GalleryPageFramePixman)
    ->ArgNames({"textsOnly", "banded", "part"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_GalleryPageFramePixman)
    ->ArgNames({"textsOnly", "banded", "part"})
    ->ArgsProduct({{1}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
#endif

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
BENCHMARK(BM_ModelThumbnail)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
