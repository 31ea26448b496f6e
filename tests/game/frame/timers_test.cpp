/*
 * Checks two schedulers: timed tasks kept on numbered tracks and stepped by Update, and delayed
 * calls driven by the engine world's frames. Callbacks run inside the step that finds them due, so
 * they may add or clear tasks while a track is being walked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/TimeTaskManager.h"

namespace {

// Init runs for every test, and the manager must then stay idle until the first task is added.
TimeTaskManager* Timers() {
    auto* t = Single<TimeTaskManager>::m_Instance();
    t->Init({});
    return t;
}

TEST(TimeTasks, AimTaskFiresStrictlyAfterItsTime) {
    auto* t = Timers();
    int fired = 0, tick = 0, firedAt = 0;
    // The callback reads tick by reference, so firedAt holds the number of the Update that fired
    // it; 6 is the track.
    t->AddAimTimeTask(0.5f, [&] { ++fired; firedAt = tick; }, 6);
    for (tick = 1; tick <= 8; ++tick) t->Update(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 6) << "0.5 is not more than 0.5; the sixth tick is";
    EXPECT_EQ(t->TaskCount(6), 0u);
}

TEST(TimeTasks, CircleTaskCarriesItsRemainder) {
    auto* t = Timers();
    int calls = 0;
    auto task = t->AddCoolCircleTimeTask(30.0f, [&] { ++calls; }, 15);
    // One Update makes at most one call: 65 passes 30 and leaves 35, so the next small step is
    // enough for the second call.
    t->Update(65.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(task->mCountTime, 35.0f);
    t->Update(0.1f);
    EXPECT_EQ(calls, 2);
    t->Clear(15);
    t->Update(100.0f);
    EXPECT_EQ(calls, 2);
    t->Clear(7);  // never used: nothing
}

TEST(TimeTasks, CoolTaskCallsEachPeriodAndEndsWithoutExtraCall) {
    auto* t = Timers();
    std::vector<bool> calls;
    t->AddCoolTimeTask(1.0f, 0.3f, [&](bool finished) { calls.push_back(finished); }, 11);
    // 1.5 s outlasts the 1 s task. The 0.3 s period fits three times, and the end brings no call
    // with true.
    for (int i = 0; i < 15; ++i) t->Update(0.1f);
    EXPECT_EQ(calls, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t->TaskCount(11), 0u);
}

TEST(TimeTasks, NothingTicksBeforeTheFirstAddAndCallbacksMayClearTheirTrack) {
    auto* t = Timers();
    // Constructing a task does not register it, so the manager still counts as not running.
    Timer::TimeTask loose(0.1f, [] {});
    t->Update(1.0f);
    EXPECT_FALSE(t->CheckIsRunning());
    int later = 0;
    t->AddAimTimeTask(0.0f, [&] { t->Clear(15); }, 15);
    t->AddAimTimeTask(0.0f, [&] { ++later; }, 15);
    t->Update(0.1f);
    EXPECT_EQ(later, 0) << "the track was emptied by the first task's callback";
    t->AddAimTimeTask(0.0f, [&] { t->AddAimTimeTask(0.0f, [&] { ++later; }, 3); }, 3);
    t->Update(0.1f);
    EXPECT_EQ(later, 1) << "a task appended to the track being walked runs in the same tick";
}

TEST(DelayedCalls, FrameAndTimeDelaysAndIds) {
    auto* h = CoroutineHelper::Instance();
    EXPECT_EQ(CoroutineHelper::Instance(), h);
    int now = 0, next = 0, timed = 0;
    std::string got = "unset";
    EXPECT_EQ(h->DelayRunByFrame(0, [&] { ++now; }), 1);
    EXPECT_EQ(now, 1) << "0 frames calls back before returning";
    EXPECT_EQ(h->DelayRunByFrame(1, [&] { ++next; }), 2);
    // The ids count up from 1, and the call that ran at once used one too.
    EXPECT_EQ(h->DelayRunByTime(0.25f, [&] { ++timed; }), 3);
    h->DelayRunByFrame(2, [&](const std::string& s) { got = s; }, "");
    EXPECT_EQ(next, 0);
    eng::World::current().frame(0.1f);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(got, "unset");
    eng::World::current().frame(0.1f);
    EXPECT_EQ(got, "") << "the stored text is passed, also when empty";
    EXPECT_EQ(timed, 0);
    // The third frame brings the time to 0.3 s, the first value past 0.25.
    eng::World::current().frame(0.1f);
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(h->PendingCount(), 0u);
    int count = 0;
    // Adds 1 for each root with this name; repeated use must share one host object.
    for (const auto& r : eng::World::current().roots()) count += r->name() == "CortineHelper";
    EXPECT_EQ(count, 1);
}

}  // namespace
