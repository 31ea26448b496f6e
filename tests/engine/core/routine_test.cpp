/*
 * Checks coroutines that components start and World::frame resumes: when each wait ends, and what
 * stops a routine. The first segment runs inside StartCoroutine, and later ones run in frames
 * until the body ends, throws, is stopped or loses its owner. Most results are read from locals
 * that the coroutine reaches by reference or pointer, so those must outlive it, and
 * routines().isRunning tells whether a handle is still live.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "support/log_capture.h"

namespace {

using eng::World;

struct Owner : eng::Component {};

eng::Routine Steps(std::vector<std::string>& log, float seconds) {
    log.push_back("a");
    co_await eng::WaitSeconds{seconds};
    log.push_back("b@" + std::to_string(eng::Time::frameCount));
    co_await eng::WaitFrames{3};
    log.push_back("c@" + std::to_string(eng::Time::frameCount));
}

TEST(Routine, FirstSegmentRunsInsideStartAndWaitsUseGameTime) {
    World& w = World::current();
    auto* o = w.createObject("o")->AddComponent<Owner>();
    std::vector<std::string> log;
    auto h = o->StartCoroutine(Steps(log, 0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    for (int i = 0; i < 40; ++i) w.frame(0.1f);
    // 0.5 s at 0.1 s a frame: resumes in frame 5 (time 0.5 reached), then 3 frames later.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "b@5");
    EXPECT_EQ(log[2], "c@8");
    EXPECT_FALSE(w.routines().isRunning(h));
}

TEST(Routine, StopFromInsideItsOwnCallChain) {
    World& w = World::current();
    auto* o = w.createObject("o")->AddComponent<Owner>();
    int after = 0;
    eng::RoutineHandle self;
    // The pointers are passed as arguments, not captured: arguments are kept in the coroutine's
    // own frame, while the lambda object is a temporary that is gone before the first resume. The
    // opening NextFrame matters too, since self is assigned only after StartCoroutine has
    // returned.
    self = o->StartCoroutine([](Owner* owner, eng::RoutineHandle* me, int* after) -> eng::Routine {
        co_await eng::NextFrame{};
        owner->StopCoroutine(*me);
        // The stop does not cut the routine off in mid-run; it carries on to this co_await and is
        // not resumed from it.
        co_await eng::NextFrame{};
        ++*after;
    }(o, &self, &after));
    for (int i = 0; i < 5; ++i) w.frame(0.016f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(w.routines().isRunning(self));
}

TEST(Routine, StopsWithItsOwnerAndStopAll) {
    World& w = World::current();
    auto* obj = w.createObject("o");
    auto* o = obj->AddComponent<Owner>();
    int ticks = 0;
    auto loop = [](int* t) -> eng::Routine {
        for (;;) {
            ++*t;
            co_await eng::NextFrame{};
        }
    };
    auto h1 = o->StartCoroutine(loop(&ticks));
    w.frame(0.016f);
    // One tick inside StartCoroutine and one in the frame.
    EXPECT_EQ(ticks, 2);
    o->StopAllCoroutines();
    w.frame(0.016f);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(w.routines().isRunning(h1));
    auto h2 = o->StartCoroutine(loop(&ticks));
    w.destroy(obj);
    w.frame(0.016f);
    w.frame(0.016f);
    EXPECT_FALSE(w.routines().isRunning(h2));
    EXPECT_EQ(ticks, 4);  // once at start, once in the frame that destroyed the owner
}

TEST(Routine, WaitsForAnotherRoutineAndForAPredicate) {
    World& w = World::current();
    auto* o = w.createObject("o")->AddComponent<Owner>();
    std::vector<int> order;
    bool flag = false;
    o->StartCoroutine([](Owner* owner, std::vector<int>* order, bool* flag) -> eng::Routine {
        // The outer routine resumes only when the inner one has finished, which puts 1 before 2.
        co_await owner->StartCoroutine([](std::vector<int>* order) -> eng::Routine {
            co_await eng::WaitFrames{2};
            order->push_back(1);
        }(order));
        order->push_back(2);
        co_await eng::WaitUntil{[flag] { return *flag; }};
        order->push_back(3);
    }(o, &order, &flag));
    for (int i = 0; i < 5; ++i) w.frame(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Five frames with the flag down left the wait in place; the predicate is asked again in the
    // next frame and passes.
    flag = true;
    w.frame(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Routine, ExceptionEndsTheRoutineWithALogLine) {
    testing_support::LogCapture log;
    World& w = World::current();
    auto* o = w.createObject("thrower")->AddComponent<Owner>();
    auto h = o->StartCoroutine([]() -> eng::Routine {
        co_await eng::NextFrame{};
        throw std::runtime_error("bad step");
    }());
    w.frame(0.016f);
    w.frame(0.016f);
    EXPECT_FALSE(w.routines().isRunning(h));
    EXPECT_TRUE(log.contains("bad step"));
    EXPECT_TRUE(log.contains("thrower"));
}

}  // namespace
