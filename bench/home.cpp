// The gallery: the first launch on a fresh data folder up to the home with its first thumbnails shown
// (CPU time, goal under 0.5 s), then one home frame at 1080 x 1920 while a row glides with inertia: the
// whole frame with rendering (goal under 4 ms) and the game's own work apart (goal under 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/assets/prefab_document.h"
#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/render_pipeline.h"
#include "engine/runtime/runtime.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/home/RowItem.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int gLaunchFrames = 0;
int gLaunchDrawn = 0;

// Boots the game once and runs it to the home with its first thumbnails, as the window runner runs it
// (frames paced to the target frame rate, a frame drawn only when it may look different); the CPU time it
// took. Unpaced, the loop would spin through frames while the thumbnail thread sleeps between its reads,
// and the figure would count that spinning rather than the launch's work.
double launch() {
    static double seconds = -1.0;
    static bool done = false;
    if (done) return seconds;
    done = true;
    const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_home";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    const double start = cpuSeconds();
    const auto content = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    eng::bootEngine({content, 1080, 1920});
    RegisterGameComponents();
    LoadGameFonts();
    if (eng::PrefabDocument::loadSceneFile((content / "scenes" / "main.scene.json").string()).empty()) return seconds;
    ThreadLoadManager* loader = ThreadLoadManager::m_Instance();
    eng::RenderPipeline::setDrawOnlyChanges(true);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) {
        eng::World::current().frame(kFrame);
        if (eng::RenderPipeline::frameDrawn()) ++gLaunchDrawn;
        if (Global::HaveEnterGame && ABUIManagerDepend::m_Instance()->CheckIsActive("UGUI_Home") &&
            loader->GetCurLoadQueueCount() == 0) {
            seconds = cpuSeconds() - start;
            gLaunchFrames = i + 1;
            break;
        }
        // Global::Init sets the rate in the first frame.
        if (eng::Application::targetFrameRate > 0) {
            next += std::chrono::nanoseconds(1'000'000'000 / eng::Application::targetFrameRate);
            std::this_thread::sleep_until(next);
        } else {
            next = std::chrono::steady_clock::now();
        }
    }
    eng::RenderPipeline::setDrawOnlyChanges(false);
    // The enter animation ends before the frames are measured.
    for (int i = 0; i < 30; ++i)
        eng::World::current().frame(kFrame);
    return seconds;
}

void BM_FirstLaunchToHome(benchmark::State& state) {
    const double seconds = launch();
    if (seconds < 0.0) {
        state.SkipWithError("the home never came (content pack missing?)");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.counters["cpu_s"] = seconds;
    state.counters["frames"] = gLaunchFrames;
    state.counters["drawn"] = gLaunchDrawn;
}
BENCHMARK(BM_FirstLaunchToHome)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps the first row gliding: a fresh push whenever it has slowed down.
RowItem* glidingRow() {
    auto home = ABUIManagerDepend::m_Instance()->GetUI<UGUI_Home>("UGUI_Home");
    if (!home) return nullptr;
    RowItem* row = home->mRowsMap.begin()->second.get();
    for (const auto& [kind, r] : home->mRowsMap)
        if (r->mItemList.size() > row->mItemList.size()) row = r.get();
    return row;
}

void push(RowItem& row, bool& forward) {
    UGUICtrl_FreeScrollChild* sr = row.mSr.get();
    if (!sr || std::abs(sr->velocity().x) > 200.0f) return;
    const float pos = sr->horizontalNormalizedPosition();
    if (pos >= 0.95f) forward = false;
    if (pos <= 0.05f) forward = true;
    sr->setVelocity({forward ? -2400.0f : 2400.0f, 0.0f});
    row.mHome->AddCheckRow(row.mKindId);
    row.isTriggerEnd = true;
}

void BM_HomeFrameScrolling(benchmark::State& state) {
    if (launch() < 0.0) {
        state.SkipWithError("the home never came");
        return;
    }
    RowItem* row = glidingRow();
    bool forward = true;
    for (auto _ : state) {
        push(*row, forward);
        eng::World::current().frame(kFrame);
    }
}
BENCHMARK(BM_HomeFrameScrolling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's part of the same frame: the hub's tick with the loader, the pages and the moving row.
void BM_HomeFrameGameWork(benchmark::State& state) {
    if (launch() < 0.0) {
        state.SkipWithError("the home never came");
        return;
    }
    RowItem* row = glidingRow();
    bool forward = true;
    Global* g = Global::m_Instance();
    for (auto _ : state) {
        state.PauseTiming();
        push(*row, forward);
        eng::World::current().frame(kFrame);
        state.ResumeTiming();
        g->Update(kFrame);
    }
}
BENCHMARK(BM_HomeFrameGameWork)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
