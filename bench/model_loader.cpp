// The model loader with the shipped models and the real worker thread:
// - the 512 x 512 thumbnail render with its read-back, of the largest model (the castle, id 69);
//   goal under 5 ms;
// - opening the 3D page: every gallery model (81) queued at once, frames run back to back until every
//   thumbnail shows. Reported: the wall time (the work itself), the frames it took ("frames", and
//   "at_60fps_s", those frames at 60 frames a second, which is how long a player waits: the break-up runs
//   a slice a frame), and the resident memory then ("rss_mb", goal under 250 MB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/core/layers.h"
#include "engine/platform/data_folders.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/state/LocalizationManager.h"

namespace {

constexpr int kCastle = 69;

ThreadLoad3DManager* loader() {
    static ThreadLoad3DManager* l = [] {
        const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_model_loader";
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        eng::DataFolders::setRoot(data);
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 1080, 1920});
        eng::LayerMask::SetLayerName(9, "UIMode");
        eng::GameObject* root = eng::GameObject::Create("Root3D");
        eng::GameObject::Create("CubeRoot", root);
        eng::GameObject::Create("magicVoxelProxy", root);
        // As the main scene has it.
        eng::GameObject* camObj = eng::GameObject::Create("UIModeCamera");
        camObj->transform()->setLocalPosition({0, 0, -60});
        eng::Camera* cam = camObj->AddComponent<eng::Camera>();
        cam->setEnabled(false);
        cam->fieldOfView = 30;
        cam->cullingMask = 1 << 9;
        cam->backgroundColor = {1, 1, 1, 0};
        ABManagerDepend::m_Instance()->Init({});
        LocalizationManager::m_Instance()->Init({});
        ThreadLoad3DManager* t = ThreadLoad3DManager::m_Instance();
        t->Init({});
        DudiRuz3DManager::m_Instance()->Init({});
        return t;
    }();
    return l;
}

int Frames() {
    ThreadLoad3DManager* l = loader();
    int frames = 0;
    while (l->GetCurLoadQueueCount() > 0) {
        l->Update(1.0f / 60.0f);
        eng::World::current().frame(1.0f / 60.0f);
        // A read served each frame, as the worker's 20 ms passes do at 60 frames a second; so the frames
        // count what a player waits and not the back-to-back loop's spinning.
        l->LoadThreadPass();
        ++frames;
    }
    return frames;
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ThumbnailRenderLargest(benchmark::State& state) {
    ThreadLoad3DManager* l = loader();
    l->AddLoadEvent(kCastle);
    Frames();
    if (!l->CheckIsHaveLoad(kCastle)) {
        state.SkipWithError("the castle did not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(l->RenderModel(kCastle));
}

void BM_OpenModelPageAllThumbnails(benchmark::State& state) {
    ThreadLoad3DManager* l = loader();
    DudiRuz3DManager* models = DudiRuz3DManager::m_Instance();
    const int count = Global::m_Instance()->MaxModelCount;
    int frames = 0, loaded = 0;
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing loaded at the start of each run.
        for (int index = 1; index <= count; ++index) {
            ModelPacket* p = models->GetModelByIndex(index);
            if (!p || !l->CheckIsHaveLoad(p->id)) continue;
            p->useCount = 1;
            l->RemoveAndCheck(p->id);
            p->RealeasePNG();
        }
        eng::World::current().frame(0.0f);
        state.ResumeTiming();
        for (int index = 1; index <= count; ++index)
            if (ModelPacket* p = models->GetModelByIndex(index)) l->AddLoadEvent(p->id);
        frames = Frames();
        state.PauseTiming();
        loaded = 0;
        for (int index = 1; index <= count; ++index)
            if (ModelPacket* p = models->GetModelByIndex(index); p && p->uiTexture) ++loaded;
        rss = residentMb();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["at_60fps_s"] = frames / 60.0;
    state.counters["thumbnails"] = loaded;
    state.counters["rss_mb"] = rss;
}

}  // namespace

BENCHMARK(BM_ThumbnailRenderLargest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenModelPageAllThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
