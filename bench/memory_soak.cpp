// Memory over play: rounds of opening one of three first-day pictures from the home, six taps, back to
// the home and a scroll of the rows, on a fresh data folder. After 20 rounds to settle, the resident size
// is read before and after 300 more rounds; goal: it grows by at most 5 MB (counter rss_growth_mb).
// heap_growth_mb is the growth of the bytes malloc has handed out and not got back over the same rounds:
// resident growth well above it is the allocator keeping freed pages, not memory held by the game.
// Minutes long; DUDIRUZ_SOAK_ROUNDS sets fewer rounds for a quick look, DUDIRUZ_SOAK_TRACE=N prints both
// sizes every N rounds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void frames(int n) {
    for (int i = 0; i < n; ++i)
        eng::World::current().frame(kFrame);
}

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes in use in every arena, and the large blocks malloc maps on their own.
double liveHeapMb() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

bool bootToHome() {
    const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_soak";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    const auto content = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    eng::bootEngine({content, 540, 960});
    RegisterGameComponents();
    LoadGameFonts();
    if (eng::PrefabDocument::loadSceneFile((content / "scenes" / "main.scene.json").string()).empty()) return false;
    for (int i = 0; i < 3000; ++i) {
        frames(1);
        if (Global::HaveEnterGame && ABUIManagerDepend::m_Instance()->CheckIsActive("UGUI_Home")) break;
    }
    frames(60);
    return Global::HaveEnterGame;
}

void key(eng::KeyCode code) {
    eng::Input::keyDown(code);
    frames(1);
    eng::Input::keyUp(code);
}

// One round; false when the picture did not open.
bool round(int id) {
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    // As the program's --picture shortcut opens a picture from the home.
    if (PNGPacket* p = PngManager::m_Instance()->GetPNGPacket(id); p && !p->gray)
        ThreadLoadManager::m_Instance()->MainThreadLoadGrayAndMask(id, 0);
    pages->CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
    board->StartNormalGame(id, false);
    if (!board->isGaming) return false;
    frames(60);
    PNGPacket* p = board->CurPNGPacket.get();
    for (int t = 0; t < 6 && p; ++t) {
        board->SelectColor(1 + t % std::max(1, p->GetColorTypeCount()));
        const int x = (t * 7) % std::max(1, p->PixelWidth);
        const int y = (t * 5 + 3) % std::max(1, p->PixelHeight);
        board->Click(board->BeginPos + eng::Vec3{0.01f * static_cast<float>(x), 0.01f * static_cast<float>(y), 0.0f});
        frames(2);
    }
    key(eng::KeyCode::Escape);
    frames(90);
    for (const char* page : {"UGUI_Rate", "UGUI_Daily"})
        if (pages->CheckIsActive(page)) pages->CloseUI(page, false, false, nullptr, 1.0f);
    // A scroll of the rows down and back.
    for (float from : {700.0f, 400.0f}) {
        const float to = from == 700.0f ? 400.0f : 700.0f;
        eng::Input::touchDown(0, {270.0f, from});
        for (int s = 1; s <= 10; ++s) {
            frames(1);
            eng::Input::touchMove(0, {270.0f, from + (to - from) * static_cast<float>(s) / 10.0f});
        }
        frames(1);
        eng::Input::touchUp(0, {270.0f, to});
        frames(30);
    }
    return true;
}

void BM_MemoryOverPlayRounds(benchmark::State& state) {
    if (!bootToHome()) {
        state.SkipWithError("the home never came (content pack missing?)");
        return;
    }
    std::vector<int> ids;
    for (int id : PngManager::m_Instance()->GetPngIdByDayIndex(1)) {
        const PNGPacket* p = PngManager::m_Instance()->GetPNGPacket(id);
        if (p && p->isFinish && p->isBuy && p->dailyIndex == 0 && ids.size() < 3) ids.push_back(id);
    }
    if (ids.empty()) {
        state.SkipWithError("no first-day picture to open");
        return;
    }
    int rounds = static_cast<int>(state.range(0));
    if (const char* env = std::getenv("DUDIRUZ_SOAK_ROUNDS")) rounds = std::max(1, std::atoi(env));
    int trace = 0;
    if (const char* env = std::getenv("DUDIRUZ_SOAK_TRACE")) trace = std::max(0, std::atoi(env));
    int played = 0;
    double before = 0.0, after = 0.0, heapBefore = 0.0, heapAfter = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            played += round(ids[static_cast<std::size_t>(i) % ids.size()]) ? 1 : 0;
        before = residentMb();
        heapBefore = liveHeapMb();
        for (int i = 0; i < rounds; ++i) {
            played += round(ids[static_cast<std::size_t>(i) % ids.size()]) ? 1 : 0;
            if (trace > 0 && (i + 1) % trace == 0)
                std::fprintf(stderr, "soak round %d: resident %.3f MB, live heap %.3f MB\n", i + 1, residentMb(),
                             liveHeapMb());
        }
        after = residentMb();
        heapAfter = liveHeapMb();
    }
    state.counters["rss_before_mb"] = before;
    state.counters["rss_growth_mb"] = after - before;
    state.counters["heap_growth_mb"] = heapAfter - heapBefore;
    state.counters["rounds_played"] = played;
}
BENCHMARK(BM_MemoryOverPlayRounds)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
