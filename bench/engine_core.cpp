// One frame of a scene with 5,000 objects and 10,000 trivial components, and instantiating and
// destroying a 200-object template.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

struct Counter : eng::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    // Only the instantiate benchmark calls this, before it builds its template; the frame
    // benchmark adds Counters without it.
    static void registerType() { eng::ComponentRegistry::add<Counter>("BenchCounter").field("ticks", &Counter::ticks); }
};

void BM_FrameOf10000Updates(benchmark::State& state) {
    eng::World::reset();
    eng::World& w = eng::World::current();
    // Each group is 1 + 49 objects with two Counters apiece, so 100 groups give 5,000 objects and
    // 10,000 components.
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* group = w.createObject("group");
        for (int j = 0; j < 49; ++j) {
            eng::GameObject* o = w.createObject("item", group);
            o->AddComponent<Counter>();
            o->AddComponent<Counter>();
        }
        group->AddComponent<Counter>();
        group->AddComponent<Counter>();
    }
    w.frame(1.0f / 60);  // Start runs once
    for (auto _ : state) w.frame(1.0f / 60);
    state.counters["components"] = static_cast<double>(w.componentCount());
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy200Objects(benchmark::State& state) {
    Counter::registerType();
    eng::World::reset();
    auto tmpl = eng::GameObject::CreateDetached("template");
    std::vector<eng::GameObject*> level{tmpl.get()};
    int made = 1;
    // Grows the template breadth first, four children to a parent: levels of 1, 4, 16 and 64 make
    // 85 nodes, and the last level stops at 115 to reach 200. The root carries no Counter, so the
    // template has 199.
    while (made < 200) {
        std::vector<eng::GameObject*> next;
        for (eng::GameObject* p : level)
            for (int k = 0; k < 4 && made < 200; ++k, ++made) {
                auto child = eng::GameObject::CreateDetached("node");
                child->AddComponent<Counter>();
                // The raw pointers in next are used after child goes out of scope, so they rely on
                // the parent keeping the node alive.
                child->SetParent(p, false);
                next.push_back(child.get());
            }
        level = next;
    }
    eng::World& w = eng::World::current();
    for (auto _ : state) {
        // The copy is destroyed within the same timed pass, so copies do not pile up from one pass
        // to the next.
        eng::GameObject* copy = eng::GameObject::Instantiate(tmpl.get());
        w.destroyImmediate(copy);
        w.frame(0.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
