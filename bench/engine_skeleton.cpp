// Skeletal graphics: 20 UI graphics of one 30-bone skeleton, each playing a looping animation, advanced by one
// frame (update: animation state, pose, world transforms) and then drawn with the canvas into a 1080 x 1920
// frame buffer. Goals (median, release): update under 1 ms, update and drawing under 2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/anim_module.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/world.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace {

constexpr int kBones = 30;
constexpr int kGraphics = 20;

// A 128 x 128 page of four 64 x 64 soft discs.
std::shared_ptr<eng::Texture2D> page() {
    auto t = eng::Texture2D::Create(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The centre of a 64-pixel cell lies between pixels 31 and 32, hence 31.5. At x = 3, y
            // = 31 the distance is about 28.5, which falls in the half-transparent rim between 27
            // and 31.
            float dx = static_cast<float>(x % 64) - 31.5f, dy = static_cast<float>(y % 64) - 31.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            auto a = static_cast<uint8_t>(d > 31 ? 0 : d > 27 ? 128 : 255);
            t->SetPixel32(x, y, {static_cast<uint8_t>(80 + x), static_cast<uint8_t>(60 + y), 200, a});
        }
    t->Apply();
    return t;
}

// The region names a to d must match the attachment names that skeletonJson() writes, and the four
// bounds tile the 128 x 128 image from page().
const char* kAtlas = "bench.png\nsize: 128, 128\nfilter: Linear, Linear\n"
                     "a\n  bounds: 0, 0, 64, 64\nb\n  bounds: 64, 0, 64, 64\n"
                     "c\n  bounds: 0, 64, 64, 64\nd\n  bounds: 64, 64, 64, 64\n";

// Two arms of 15 bones from the root, one slot each; the animation turns, moves and scales every bone over a
// 1 s loop with eased keys.
std::string skeletonJson() {
    // Each string starts with its opening bracket and is closed only in the return statement. b0
    // is written here because it alone has no parent.
    std::string bones = R"([{"name": "b0"})", slots = "[", skin = "{", anim = "{";
    for (int i = 1; i < kBones; ++i) {
        // Bones 1 and 2 hang from the root and later ones from the bone two before, so odd numbers
        // chain as b1, b3 up to b29 and even ones as b2, b4 up to b28.
        std::string parent = i <= 2 ? "b0" : "b" + std::to_string(i - 2);
        bones += R"(,{"name": "b)" + std::to_string(i) + R"(", "parent": ")" + parent +
                 R"(", "x": 18, "rotation": )" + std::to_string(i % 2 ? 12 : -12) + "}";
    }
    for (int i = 0; i < kBones; ++i) {
        // Regions repeat every four bones: bone 5 gets 5 % 4 = 1, so "b". The slot and the skin
        // entry below must use the same name for the attachment to be found.
        std::string n = std::to_string(i), region(1, static_cast<char>('a' + i % 4));
        slots += (i ? "," : "") + std::string(R"({"name": "s)") + n + R"(", "bone": "b)" + n + R"(", "attachment": ")" +
                 region + R"("})";
        skin += (i ? "," : "") + std::string(R"("s)") + n + R"(": {")" + region + R"(": {"width": 40, "height": 40}})";
        // The keys at 0 s and 1 s are equal, so the loop closes without a jump. Only the rotate
        // keys carry curve values.
        anim += (i ? "," : "") + std::string(R"("b)") + n + R"(": {"rotate": [{"time": 0, "angle": 0, "curve": 0.25,
            "c2": 0, "c3": 0.75, "c4": 1}, {"time": 0.5, "angle": 25, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1},
            {"time": 1, "angle": 0}], "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 3, "y": 2},
            {"time": 1, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.1, "y": 0.9},
            {"time": 1, "x": 1, "y": 1}]})";
    }
    // The closing brackets must balance what the strings left open: the last four braces end the
    // bone map, "wave", the animations and the document.
    return R"({"bones": )" + bones + R"(], "slots": )" + slots + R"(], "skins": [{"name": "default", "attachments": )" +
           skin + R"(}}], "animations": {"wave": {"bones": )" + anim + "}}}}";
}

struct Scene {
    std::vector<eng::SkeletonGraphic*> graphics;
    eng::FrameBuffer fb;
};

// Builds the scene on first use and shares it between the benchmarks, so animation time carries on
// from one to the next. An empty graphics list means not built: after a failed load the next call
// resets the world and tries again.
Scene& scene() {
    static Scene s;
    if (!s.graphics.empty()) return s;
    eng::World::reset();
    eng::Screen::setSize(1080, 1920);
    eng::registerUiComponents();
    eng::registerAnimComponents();
    eng::installUi(eng::World::current());
    eng::World& world = eng::World::current();
    eng::GameObject* canvasObject = world.createObject("Canvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvasObject->AddComponent<eng::Canvas>();
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(kAtlas, {page()}, "Unlit/Texture");
    auto data = eng::SkeletonDataAsset::CreateRuntimeInstance(skeletonJson(), atlas, 0.01f);
    // Leaves graphics empty, which loaded() reports as a skipped benchmark.
    if (!data) return s;
    for (int i = 0; i < kGraphics; ++i) {
        eng::GameObject* go = world.createObject("skeleton" + std::to_string(i), canvasObject);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        // Two columns at x = 270 and 810, five rows from y = 200 to 1720. As the row is i / 4,
        // graphics pair up on one spot: 0 and 2 both land at (270, 200).
        rt->setAnchoredPosition({270.0f + 540.0f * static_cast<float>(i % 2), 200.0f + 380.0f * static_cast<float>(i / 4)});
        auto* g = go->AddComponent<eng::SkeletonGraphic>();
        g->skeletonDataAsset = data;
        g->startingAnimation = "wave";
        g->startingLoop = true;
        // The asset, animation name and loop flag are set before this call, and the first Update
        // follows it. The offsets run from 0 to 0.95 s, within the 1 s loop.
        g->Initialize(true);
        g->Update(0.05f * static_cast<float>(i));  // each at its own phase
        s.graphics.push_back(g);
    }
    // Same size as the screen set above and as the rectangle given to the render context when
    // drawing.
    s.fb.resize(1080, 1920, false);
    return s;
}

// On null the benchmark is already marked as skipped, and the caller must return without entering
// its timing loop.
Scene* loaded(benchmark::State& state) {
    Scene& s = scene();
    if (s.graphics.empty()) {
        state.SkipWithError("the skeleton did not load");
        return nullptr;
    }
    return &s;
}

void BM_SkeletonGraphicsUpdate(benchmark::State& state) {
    Scene* ready = loaded(state);
    if (!ready) return;
    Scene& s = *ready;
    for (auto _ : state) {
        // Time moves on with each pass, so about 60 passes play the whole loop and the figure
        // averages over all its poses.
        for (eng::SkeletonGraphic* g : s.graphics) g->Update(1.0f / 60.0f);
        // The last bone, b29, ends the odd-numbered chain; using its world position keeps the
        // update's result observable.
        benchmark::DoNotOptimize(s.graphics.front()->Skeleton()->bones().back().worldX);
    }
}
BENCHMARK(BM_SkeletonGraphicsUpdate)->Unit(benchmark::kMicrosecond);

void BM_SkeletonGraphicsUpdateAndDraw(benchmark::State& state) {
    Scene* ready = loaded(state);
    if (!ready) return;
    Scene& s = *ready;
    for (auto _ : state) {
        for (eng::SkeletonGraphic* g : s.graphics) g->Update(1.0f / 60.0f);
        // Clearing first gives each pass an opaque black frame, so the graphics do not blend over
        // the previous pass's picture.
        s.fb.clear({0, 0, 0, 255});
        eng::RenderContext ctx{s.fb, nullptr, true, eng::Rect{0, 0, 1080, 1920}, eng::Mat4::identity()};
        eng::UiRenderer::drawOverlay(ctx);
        benchmark::DoNotOptimize(s.fb.pixel(540, 960));
    }
}
BENCHMARK(BM_SkeletonGraphicsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The frame buffer clear alone, the floor of the drawing figure.
void BM_ClearFrame(benchmark::State& state) {
    // Uses the shared scene's buffer, so the clear covers the same 1080 x 1920 pixels as in the
    // drawing benchmark.
    Scene& s = scene();
    for (auto _ : state) {
        s.fb.clear({0, 0, 0, 255});
        benchmark::DoNotOptimize(s.fb.pixel(540, 960));
    }
}
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
