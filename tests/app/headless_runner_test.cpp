#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/frame/GameBoot.h"
#include "ingame_fixture.h"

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

namespace {

class HeadlessQuit : public ingame_test::InGameTest {};

// A script that ends while a picture is in play closes the app as a phone does, so the next start finds
// the cells coloured before the quit.
TEST_F(HeadlessQuit, AScriptEndingDuringAPictureKeepsItsColouredCells) {
    BootGame();
    PNGPacket& p = AddPicture(1901, {"rrrr", "rrrr", "gggg", "gggg"});
    Open(1901);
    for (int x = 0; x < 4; ++x) Paint(p, x, 0);
    Frames(2);
    ASSERT_EQ(p.CompleteCount, 4);

    app::HeadlessOptions options;
    options.script = "wait 2\nquit\n";
    app::HeadlessRunner runner(options);
    EXPECT_TRUE(runner.run([](float dt) { eng::World::current().frame(dt); }).ok);
    FinishPendingSaves();

    // Read back as the next start reads it.
    const auto bytes = eng::Files::readBytes(p.GetFolderPath() / "maskData.txt");
    ASSERT_TRUE(bytes) << "no progress was written";
    PNGPacket stored(1901, 0);
    stored.trueColor = store().LoadSourceTexture(1901, 0);
    ASSERT_TRUE(stored.trueColor && stored.ParseTrueColorPNG());
    ASSERT_TRUE(stored.NewDeserializeMask(*bytes));
    EXPECT_EQ(stored.CompleteCount, 4);
}

}  // namespace
