// A tap's ray cast on a model of 10,000 cubes (unit box colliders in a 22 x 22 x 21 block under one
// parent, turned as a model on screen): through the ray-cast index, and by the walk over every collider
// for comparison. Goal: under 0.1 ms a cast through the index. "rebuild" times the first cast after a
// box moved, which builds the index again.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace {

eng::GameObject* model() {
    static eng::GameObject* root = [] {
        eng::GameObject* r = eng::World::current().createObject("CubeRoot");
        r->transform()->setLocalRotation(eng::Quat::Euler({-22.7f, 42.7f, -19.6f}));
        int n = 0;
        for (int z = 0; z < 21; ++z)
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22 && n < 10000; ++x, ++n) {
                    eng::GameObject* c = eng::World::current().createObject("cube", r);
                    c->transform()->setLocalPosition({x - 10.5f, y - 10.5f, z - 10.0f});
                    c->setLayer(8);
                    c->AddComponent<eng::BoxCollider>();
                }
        return r;
    }();
    return root;
}

// Rays from a camera 60 units away towards points spread over the model.
std::vector<eng::Ray> taps() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-14.0f, 14.0f);
    std::vector<eng::Ray> rays;
    for (int i = 0; i < 256; ++i) rays.emplace_back(eng::Vec3{0, 0, -60}, eng::Vec3{u(rng), u(rng), 0} - eng::Vec3{0, 0, -60});
    return rays;
}

void BM_TapRaycast(benchmark::State& state) {
    model();
    const std::vector<eng::Ray> rays = taps();
    eng::Physics::Raycast(rays[0], 1000, 1 << 8);  // the index is built once
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(eng::Physics::Raycast(rays[i++ % rays.size()], 1000, 1 << 8));
}

void BM_TapRaycastWalk(benchmark::State& state) {
    model();
    const std::vector<eng::Ray> rays = taps();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Physics::RaycastAllUnindexed(rays[i++ % rays.size()], 1000, 1 << 8));
}

void BM_TapRaycastAfterAMove(benchmark::State& state) {
    eng::GameObject* root = model();
    const std::vector<eng::Ray> rays = taps();
    eng::Transform* cube = root->child(0)->transform();
    std::size_t i = 0;
    for (auto _ : state) {
        cube->setLocalPosition(cube->localPosition());
        benchmark::DoNotOptimize(eng::Physics::Raycast(rays[i++ % rays.size()], 1000, 1 << 8));
    }
}

}  // namespace

BENCHMARK(BM_TapRaycast)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TapRaycastWalk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TapRaycastAfterAMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
