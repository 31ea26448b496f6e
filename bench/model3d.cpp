// Cube building of a voxel model, step by step: reading the .vox bytes, the greedy mesh, the resumable
// break-up into unit faces (whole, and the longest single resumption as "max_step_ms"), the cubes for play,
// and the whole build. Two models: the largest shipped model (the castle, 40 x 34 x 40) and a full
// 40 x 40 x 40 block in colour bands. The greedy mesh also on all 82 shipped models in a row and on larger
// random-ish grids (100 and 124 cells a side, more than the game takes), and the refusal of a 60-byte file
// declaring a 256-cell cube.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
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

// A grid of `side` cells a side: a lumpy solid (a ball with a wavy surface and hollows) in bands of a few
// colours, with scattered cells flipped, so that faces merge into quads of many sizes.
VoxelChunk lumpyGrid(int side) {
    VoxelChunk c;
    c.sizeX = c.sizeY = c.sizeZ = side;
    c.cells.resize(static_cast<std::size_t>(side) * side * side);
    const float r = side * 0.45f, m = side / 2.0f;
    std::uint32_t seed = 99;
    for (int z = 0, i = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x, ++i) {
                const float dx = x - m, dy = y - m, dz = z - m;
                const float wave = 3.0f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
                const bool inside = dx * dx + dy * dy + dz * dz < (r + wave) * (r + wave) &&
                                    (x / 9 + y / 7 + z / 11) % 5 != 0;
                seed = seed * 1664525u + 1013904223u;
                const bool flip = (seed >> 24) < 8;
                c.cells[i] = inside != flip ? static_cast<std::uint8_t>(1 + (y / 6 + x / 13) % 7) : 0;
            }
    for (int i = 0; i < 256; ++i) c.palette[i] = {static_cast<std::uint8_t>(i * 3), 128, 77, 255};
    return c;
}

void BM_GreedyMesh(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const auto chunk = which < 2 ? *VoxelImporter::LoadFromBytes(model(which)) : lumpyGrid(which);
    for (auto _ : state) benchmark::DoNotOptimize(VoxelImporter::GreedyMesh(chunk));
    if (which < 2)
        label(state);
    else
        state.SetLabel(std::to_string(which) + "^3 lumpy grid");
}

void BM_GreedyMeshShippedModels(benchmark::State& state) {
    std::vector<VoxelChunk> chunks;
    for (int id = 1; id <= 82; ++id)
        if (auto c = VoxelImporter::LoadFromBytes(manager()->LoadVoxel(id))) chunks.push_back(std::move(*c));
    for (auto _ : state)
        for (const VoxelChunk& c : chunks) benchmark::DoNotOptimize(VoxelImporter::GreedyMesh(c));
    state.SetLabel(std::to_string(chunks.size()) + " models");
}

// SIZE 256 x 256 x 256 and one voxel: refused by the model game's loader.
void BM_RefuseOversizedModel(benchmark::State& state) {
    Bytes size, xyzi;
    for (int s : {256, 256, 256}) put32(size, s);
    put32(xyzi, 1);
    for (int b : {0, 0, 0, 1}) xyzi.push_back(static_cast<std::uint8_t>(b));
    Bytes children = chunk("SIZE", size);
    const Bytes cells = chunk("XYZI", xyzi);
    children.insert(children.end(), cells.begin(), cells.end());
    Bytes file{'V', 'O', 'X', ' '};
    put32(file, 150);
    const Bytes main = chunk("MAIN", {}, children);
    file.insert(file.end(), main.begin(), main.end());
    DudiRuz3DManager* m = manager();
    const eng::Log::Sink before = eng::Log::setSink([](eng::LogLevel, const std::string&) {});
    for (auto _ : state) benchmark::DoNotOptimize(m->LoadVoxelFile(1, file));
    eng::Log::setSink(before);
    state.SetLabel(std::to_string(file.size()) + "-byte file");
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
BENCHMARK(BM_GreedyMesh)->Arg(0)->Arg(1)->Arg(100)->Arg(124)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreedyMeshShippedModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseOversizedModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
