/*
 * Checks when the two event containers tick, release and drop their events. Probes write each tick
 * and release into a shared log, so a test can compare the exact order within a pass. The plain
 * container picks up additions in the running pass, while the keyed map leaves a new key for the
 * next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frame/NormalEventContainer.h"
#include "game/frame/NormalEventMapContainer.h"

namespace {

// Ends at tick number finishAt. onTick runs after the tick is logged and before the result is
// returned, which lets a test change the container in the middle of a pass.
struct Probe : NormalEventBase {
    std::string name;
    std::vector<std::string>* log;
    int finishAt;
    int ticks = 0;
    int releases = 0;
    std::function<void()> onTick;
    Probe(std::string n, std::vector<std::string>* l, int finish) : name(std::move(n)), log(l), finishAt(finish) {}
    bool Run(float) override {
        ++ticks;
        log->push_back(name);
        if (onTick) onTick();
        return ticks >= finishAt;
    }
    void Realease(bool) override {
        ++releases;
        log->push_back(name + ".released");
    }
};

TEST(NormalEvents, FinishedEventsAreReleasedOnceInTheirFrame) {
    std::vector<std::string> log;
    NormalEventContainer c;
    c.Run(0.016f);  // empty: nothing
    auto a = std::make_shared<Probe>("A", &log, 3);
    auto b = std::make_shared<Probe>("B", &log, 1);
    auto e = std::make_shared<Probe>("C", &log, 3);
    c.Add(a);
    c.Add(b);
    c.Add(e);
    c.Add(b);  // the same event twice is ignored
    c.Run(0.016f);
    // B ends at its first tick and is released before C is ticked; A and C have done 1 of 3.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "B.released", "C"}));
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_EQ(b->releases, 1);
    auto base = std::make_shared<NormalEventBase>();
    c.Add(base);
    // A and C reach tick 2 of 3 here and stay, so only the base event leaves.
    c.Run(0.016f);
    EXPECT_EQ(c.Count(), 2u) << "the base event ends at its first tick";
}

TEST(NormalEvents, EventsAddedDuringThePassRunInTheSamePass) {
    std::vector<std::string> log;
    NormalEventContainer c;
    auto a = std::make_shared<Probe>("A", &log, 1);
    auto d = std::make_shared<Probe>("D", &log, 5);
    a->onTick = [&] { c.Add(d); };
    c.Add(a);
    c.Run(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A.released", "D"}));
}

TEST(NormalEvents, AnEventThatClearsItsOwnListIsReleasedOnce) {
    std::vector<std::string> log;
    NormalEventContainer c;
    auto a = std::make_shared<Probe>("A", &log, 1);
    auto b = std::make_shared<Probe>("B", &log, 1);
    // The clear releases a while it is still running; a then reports itself finished, which must
    // not release it a second time.
    a->onTick = [&] { c.Clear(false); };
    c.Add(a);
    c.Add(b);
    c.Run(0.016f);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(b->releases, 1);
    EXPECT_EQ(b->ticks, 0) << "a cleared event is not ticked again";
    EXPECT_EQ(c.Count(), 0u);
}

TEST(NormalEvents, KeyedMapRunsNewKeysFromTheNextPass) {
    std::vector<std::string> log;
    NormalEventMapContainer m;
    m.ClearSingle("checkBanner", false);  // unknown key: nothing
    auto first = std::make_shared<Probe>("first", &log, 10);
    auto late = std::make_shared<Probe>("late", &log, 10);
    first->onTick = [&] {
        // Without this test, late would be added again at every tick of first.
        if (first->ticks == 1) m.Add("propVideo", late);
    };
    m.Add("switchIn", first);
    m.Run(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    m.Run(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
    // Two adds under one key both run; ClearSingle releases them without another tick.
    auto second = std::make_shared<Probe>("second", &log, 10);
    m.Add("propVideo", second);
    m.ClearSingle("propVideo", false);
    EXPECT_EQ(late->releases, 1);
    EXPECT_EQ(second->releases, 1);
    EXPECT_EQ(second->ticks, 0);
    // Clearing a key empties its list but keeps the list itself, so Find still returns it.
    ASSERT_NE(m.Find("propVideo"), nullptr);
    EXPECT_EQ(m.Find("propVideo")->Count(), 0u);
    m.ClearAll(false);
    EXPECT_EQ(first->releases, 1);
}

}  // namespace
