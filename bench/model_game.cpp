// One model game frame at 1080 x 1920 with the largest content model (the castle) open and the model
// turning under a finger: the whole frame with rendering (goal under 8 ms) and the game's own work apart
// (goal under 0.5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/pointer_event_data.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLargestModel = 69;

// Boots the game, opens the castle and lets the page settle; false when the game never came.
bool openModel() {
    static int state = 0;
    if (state != 0) return state > 0;
    state = -1;
    const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_model_game";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    const auto content = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    eng::bootEngine({content, 1080, 1920});
    RegisterGameComponents();
    LoadGameFonts();
    if (eng::PrefabDocument::loadSceneFile((content / "scenes" / "main.scene.json").string()).empty()) return false;
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    for (int i = 0; i < 3000 && !(Global::HaveEnterGame && pages->CheckIsActive("UGUI_Home")); ++i)
        eng::World::current().frame(kFrame);
    if (!Global::HaveEnterGame) return false;
    pages->CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    m->StartGame(kLargestModel);
    for (int i = 0; i < 90; ++i) eng::World::current().frame(kFrame);
    if (!m->isGaming || m->cubeList->empty()) return false;
    m->type = ControlType::Drag;
    state = 1;
    return true;
}

// A finger moving sideways: the model turns a little every frame.
void turn() {
    eng::ui::PointerEventData e;
    e.delta = {4.0f, 1.0f};
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    m->type = ControlType::Drag;
    m->OnInputDrag(e);
    if (m->rotateX >= 80.0f) m->rotateX = -80.0f;
}

void BM_ModelGameFrame(benchmark::State& state) {
    if (!openModel()) {
        state.SkipWithError("the model game never opened (content pack missing?)");
        return;
    }
    for (auto _ : state) {
        turn();
        eng::World::current().frame(kFrame);
    }
    state.counters["cubes"] = static_cast<double>(DudiRuz3DManager::m_Instance()->cubeList->size());
}
BENCHMARK(BM_ModelGameFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with the camera close enough that the numbers show at full strength on every cube.
void BM_ModelGameFrameNumbers(benchmark::State& state) {
    if (!openModel()) {
        state.SkipWithError("the model game never opened");
        return;
    }
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    const float distance = m->cameraDis;
    m->cameraDis = DudiRuz3DManager::whiteCubePosZ - 2.0f;
    m->UpdateCameraState(true);
    eng::World::current().frame(kFrame);
    if (m->GetNumberFade() != 1.0f) state.SkipWithError("the numbers do not show");
    for (auto _ : state) {
        turn();
        eng::World::current().frame(kFrame);
    }
    m->cameraDis = distance;
    m->UpdateCameraState(true);
}
BENCHMARK(BM_ModelGameFrameNumbers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's part of the same frame: the hub's tick with the model game, its page and the turn.
void BM_ModelGameFrameGameWork(benchmark::State& state) {
    if (!openModel()) {
        state.SkipWithError("the model game never opened");
        return;
    }
    Global* g = Global::m_Instance();
    for (auto _ : state) {
        state.PauseTiming();
        eng::World::current().frame(kFrame);
        state.ResumeTiming();
        turn();
        g->Update(kFrame);
    }
}
BENCHMARK(BM_ModelGameFrameGameWork)->Unit(benchmark::kMicrosecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
