// The paint pot and the paint boom on a 100 x 100 single-colour picture, tapped at its centre: the work of
// one frame of each fill (the pot's ring, the boom's target, the mask upload). Goal: under 0.1 ms a frame.
// Each measured time is the whole fill divided by its frames; of the last fill, "firstFrameUs" is its first
// frame (the start and the page's stock accounting) and "worstLaterUs" the slowest of the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/board_scene.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PaintBoom.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"

namespace {

using Clock = std::chrono::steady_clock;

bool openBoard() {
    static const bool ok = [] {
        auto source = eng::Texture2D::Create(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                source->SetPixel32(x, y, {200, 40, 60, 255});
        source->Apply();
        return bench_board::openBoardScene("dudiruz_bench_board_tools", 360, 640, *source, false) &&
               DudiRuzManager::m_Instance()->SandUnitList;
    }();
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
