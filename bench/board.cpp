// One frame of the 2D board on a 100 x 100 picture of 99 colours: fully zoomed out (half-height 1.1, the whole
// picture on screen and no grid), zoomed out as far as the grid and the numbers still show (0.199, the most
// cells they cover) and fully zoomed in (0.06). Goals: under 2 ms of CPU for the game's own work
// (camera, visible window, fades, overlay vertices and glyph quads), under 6 ms for the whole frame with
// rendering at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "bench/board_scene.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"

namespace {

using bench_board::OverlayDriver;
using bench_board::openBoard;

// The zoom levels of the benches' argument.
float zoomLevel(int64_t level) {
    const float levels[] = {1.1f, 0.199f, 0.06f};
    return levels[level];
}

void look(float halfHeight) {
    ControlManager::m_Instance()->SetViewSize(halfHeight);
    eng::World::current().frame(1.0f / 60.0f);
}

// The game's part of one frame: the camera, the window, the fades, and the overlay's vertices and quads
// (handed to immediate-mode drawing, which takes nothing outside a camera render).
void BM_BoardFrameGameWork(benchmark::State& state) {
    if (!openBoard()) {
        state.SkipWithError("the board did not open (content pack missing?)");
        return;
    }
    look(zoomLevel(state.range(0)));
    OverlayDriver work;
    for (auto _ : state) {
        work.Update();
        work.OnPostRender();
        benchmark::DoNotOptimize(DudiRuzManager::m_Instance()->AfterCutEndX);
    }
}
BENCHMARK(BM_BoardFrameGameWork)->DenseRange(0, 2)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

// The whole frame, rendering included.
void BM_BoardFrameWithRendering(benchmark::State& state) {
    if (!openBoard()) {
        state.SkipWithError("the board did not open (content pack missing?)");
        return;
    }
    look(zoomLevel(state.range(0)));
    for (auto _ : state)
        eng::World::current().frame(1.0f / 60.0f);
}
BENCHMARK(BM_BoardFrameWithRendering)->DenseRange(0, 2)->ArgName("zoom")->Unit(benchmark::kMillisecond);

}  // namespace
