// Cube building of a voxel model, step by step: reading the .vox bytes, the greedy mesh, the resumable
// break-up into unit faces (whole, and the longest single resumption as "max_step_ms"), the cubes for play,
// and the whole build. Two models: the largest shipped model (the castle, 40 x 34 x 40) and a full
// 40 x 40 x 40 block in colour bands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/data_folders.h"
#include "engine/runtime/runtime.h"
#include "game/frame/ABManagerDepend.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/VoxelImporter.h"
#include "game/state/LocalizationManager.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

void put32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

Bytes chunk(const char* id, const Bytes& content, const Bytes& children = {}) {
    Bytes b(id, id + 4);
    put32(b, static_cast<std::uint32_t>(content.size()));
    put32(b, static_cast<std::uint32_t>(children.size()));
    b.insert(b.end(), content.begin(), content.end());
    b.insert(b.end(), children.begin(), children.end());
    return b;
}

// Every cell of a 40-cell cube, in horizontal bands of 8 colours.
Bytes fullBlock() {
    Bytes size, xyzi, pal;
    for (int s : {40, 40, 40}) put32(size, s);
    put32(xyzi, 40 * 40 * 40);
    for (int z = 0; z < 40; ++z)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                for (int b : {x, y, z, 1 + (z / 5)}) xyzi.push_back(static_cast<std::uint8_t>(b));
    for (std::uint32_t i = 0; i < 256; ++i) put32(pal, 0xff000000u | (i * 29 % 256) | ((i * 71 % 256) << 8) | ((i * 13 % 256) << 16));
    Bytes children = chunk("SIZE", size);
    for (const Bytes& c : {chunk("XYZI", xyzi), chunk("RGBA", pal)}) children.insert(children.end(), c.begin(), c.end());
    Bytes file{'V', 'O', 'X', ' '};
    put32(file, 150);
    const Bytes main = chunk("MAIN", {}, children);
    file.insert(file.end(), main.begin(), main.end());
    return file;
}

DudiRuz3DManager* manager() {
    static DudiRuz3DManager* m = [] {
        const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_model3d";
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        eng::DataFolders::setRoot(data);
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 1080, 1920});
        eng::GameObject* root = eng::GameObject::Create("Root3D");
        eng::GameObject::Create("CubeRoot", root);
        eng::GameObject::Create("magicVoxelProxy", root);
        ABManagerDepend::m_Instance()->Init({});
        LocalizationManager::m_Instance()->Init({});
        DudiRuz3DManager* d = DudiRuz3DManager::m_Instance();
        d->Init({});
        return d;
    }();
    return m;
}

const Bytes& model(int which) {
    static const Bytes castle = manager()->LoadVoxel(69);
    static const Bytes block = fullBlock();
    return which == 0 ? castle : block;
}

void label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "castle" : "full 40^3"); }

void BM_Read(benchmark::State& state) {
    const Bytes& bytes = model(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(VoxelImporter::LoadFromBytes(bytes));
    label(state);
}

void BM_GreedyMesh(benchmark::State& state) {
    const auto chunk = VoxelImporter::LoadFromBytes(model(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(VoxelImporter::GreedyMesh(*chunk));
    label(state);
}

// The import (mesh object) is set up outside the timing; the break-up is timed whole, and its longest
// single resumption is kept.
void BM_BreakUp(benchmark::State& state) {
    DudiRuz3DManager* m = manager();
    const Bytes& bytes = model(static_cast<int>(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m->LoadVoxelFile(1, bytes);
        DudiRuz3DBreakUp breakUp(m->GetModelPacket(1)->showModel, m->showModeMaterial);
        state.ResumeTiming();
        for (;;) {
            const auto t0 = Clock::now();
            const bool more = breakUp.MoveNext();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (!more) break;
        }
        state.PauseTiming();
        m->GetModelPacket(1)->RealeasePNG();
        eng::World::current().frame(0.0f);  // the released objects go
        state.ResumeTiming();
    }
    state.counters["max_step_ms"] = longest;
    label(state);
}

void BM_Cubes(benchmark::State& state) {
    DudiRuz3DManager* m = manager();
    m->LoadVoxelFile(1, model(static_cast<int>(state.range(0))));
    ModelPacket* p = m->GetModelPacket(1);
    DudiRuz3DBreakUp breakUp(p->showModel, m->showModeMaterial);
    while (breakUp.MoveNext()) {
    }
    for (auto _ : state) {
        m->ParseMeshToCube(1);
        state.PauseTiming();
        m->Clear();
        p->cubeDataList.reset();
        p->colorList.reset();
        p->gameModeToVoxModeList.reset();
        state.ResumeTiming();
    }
    p->RealeasePNG();
    eng::World::current().frame(0.0f);
    label(state);
}

void BM_WholeBuild(benchmark::State& state) {
    DudiRuz3DManager* m = manager();
    const Bytes& bytes = model(static_cast<int>(state.range(0)));
    ModelPacket* p = m->GetModelPacket(1);
    for (auto _ : state) {
        m->LoadVoxelFile(1, bytes);
        DudiRuz3DBreakUp breakUp(p->showModel, m->showModeMaterial);
        while (breakUp.MoveNext()) {
        }
        m->ParseMeshToCube(1);
        state.PauseTiming();
        m->Clear();
        p->RealeasePNG();
        eng::World::current().frame(0.0f);
        state.ResumeTiming();
    }
    label(state);
}

}  // namespace

BENCHMARK(BM_Read)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreedyMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
