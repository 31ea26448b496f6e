#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "engine/core/core.h"

namespace {

struct IdleCase {
    const char* script;
    int busyFrames;  // frames until the program says it is idle; -1: it cannot say
    int expectedFrames;
};

class HeadlessIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(HeadlessIdle, AnIdleLineRunsFramesUntilTheProgramIsIdleAndNoLonger) {
    eng::World::reset();
    app::HeadlessOptions options;
    options.script = GetParam().script;
    int stepped = 0;
    const int busy = GetParam().busyFrames;
    if (busy >= 0) options.idle = [&] { return stepped >= busy; };
    app::HeadlessRunner runner(options);
    const app::HeadlessSummary s = runner.run([&](float) { ++stepped; });
    EXPECT_TRUE(s.ok) << s.error;
    EXPECT_EQ(stepped, GetParam().expectedFrames);
    EXPECT_EQ(s.frames, GetParam().expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Runner, HeadlessIdle,
                         ::testing::Values(IdleCase{"idle 100\n", 12, 12},    // idle after 12 frames
                                           IdleCase{"wait 3\nidle 100\n", 2, 3},  // already idle
                                           IdleCase{"idle 20\n", 50, 20},     // never idle in time: the limit
                                           IdleCase{"idle 7\n", -1, 7}));     // nobody to ask: the whole length

}  // namespace
