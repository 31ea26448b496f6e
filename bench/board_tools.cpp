// The paint pot and the paint boom on a 100 x 100 single-colour picture, tapped at its centre: the work of
// one frame of each fill (the pot's ring, the boom's target, the mask upload). Goal: under 0.1 ms a frame.
// Each measured time is the whole fill divided by its frames; of the last fill, "firstFrameUs" is its first
// frame (the start and the page's stock accounting) and "worstLaterUs" the slowest of the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/core.h"
#include "engine/platform/data_folders.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PaintBoom.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"

namespace {

using Clock = std::chrono::steady_clock;

bool openBoard() {
    static bool done = false;
    static bool ok = false;
    if (done) return ok;
    done = true;
    const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_board_tools";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 360, 640});
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->transform()->setPosition({0, 0, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->orthographic = true;
    eng::GameObject* root = eng::GameObject::Create("PixelRoot");
    for (const char* name : {"gray", "mask", "choose", "order"})
        eng::GameObject::Create(name, root)->AddComponent<eng::SpriteRenderer>();

    ABManagerDepend::m_Instance()->Init({});
    ABUIManagerDepend::m_Instance()->Init({});
    PngManager* store = PngManager::m_Instance();
    store->Init({});
    ControlManager::m_Instance()->Init({});
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    board->Init({});
    store->SetConfig(1201, 1, 0, 0, 1, "http://example.invalid/1201.png", 0);
    auto source = eng::Texture2D::Create(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            source->SetPixel32(x, y, {200, 40, 60, 255});
    source->Apply();
    if (!store->CreateTruePNG(*source, 1201)) return false;
    store->GetPNGPacket(1201)->gray = store->CreateGrayPNG(*source, 1201);
    store->GetPNGPacket(1201)->isFinish = true;
    board->StartNormalGame(1201, false);
    ok = board->isGaming && board->SandUnitList;
    return ok;
}

// Takes every number off the picture again, keeping its counters in step, outside the measured time.
void clearPicture() {
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    PNGPacket& p = *board->CurPNGPacket;
    for (int y = 0; y < p.PixelHeight; ++y)
        for (int x = 0; x < p.PixelWidth; ++x) {
            SandUnit& cell = p.SandUnitList[y][x];
            const int r = cell.SetCurColorIndex(0, p.DudiRuzColorList);
            if (r == -1) p.AddDontFinishPoint(x, y);
            p.SetMaskSaveBytes(x, y, 0);
            p.CompleteCount += r;
            p.DudiRuzColorList.at(cell.flagCode).completeCount += r;
        }
}

void report(benchmark::State& state, Clock::duration total, int frames, Clock::duration first, Clock::duration worst) {
    state.SetIterationTime(std::chrono::duration<double>(total).count() / std::max(1, frames));
    state.counters["frames"] = frames;
    state.counters["firstFrameUs"] = std::chrono::duration<double, std::micro>(first).count();
    state.counters["worstLaterUs"] = std::chrono::duration<double, std::micro>(worst).count();
}

void BM_PaintPotFrame(benchmark::State& state) {
    if (!openBoard()) {
        state.SkipWithError("the board did not open");
        return;
    }
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    for (auto _ : state) {
        clearPicture();
        const SandUnit& centre = (*board->SandUnitList)[50][50];
        const DudiRuzColor& colour = board->DudiRuzColorList->at(centre.flagCode);
        Clock::duration total{}, first{}, worst{};
        int frames = 0;
        auto t0 = Clock::now();
        board->BeginPaintPot(50, 50, colour);
        while (board->isBeginPaintPot) {
            board->PaintPotUpdate(board->PaintPotAimTime);
            const auto t1 = Clock::now();
            total += t1 - t0;
            if (frames == 0)
                first = t1 - t0;
            else
                worst = std::max(worst, t1 - t0);
            ++frames;
            t0 = Clock::now();
        }
        report(state, total, frames, first, worst);
    }
}
// Resetting the picture between fills dominates the wall time; a fixed count keeps the run short.
BENCHMARK(BM_PaintPotFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_PaintBoomFrame(benchmark::State& state) {
    if (!openBoard()) {
        state.SkipWithError("the board did not open");
        return;
    }
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    PaintBoom boom(board->SandUnitList, 5);
    for (auto _ : state) {
        clearPicture();
        Clock::duration total{}, first{}, worst{};
        int frames = 0;
        auto t0 = Clock::now();
        board->BeginPaintBoom(boom.GetAimPoints(50, 50));
        while (!board->isClick && frames < 1000) {
            board->NEContainer.Run(1.0f / 60.0f);
            const auto t1 = Clock::now();
            total += t1 - t0;
            if (frames == 0)
                first = t1 - t0;
            else
                worst = std::max(worst, t1 - t0);
            ++frames;
            t0 = Clock::now();
        }
        report(state, total, frames, first, worst);
    }
}
BENCHMARK(BM_PaintBoomFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
