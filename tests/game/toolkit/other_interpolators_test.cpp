// The interpolators beside clTimerBetweenValue: changing speed, Bezier curve, polyline, gravity with
// bounces and the rolling digit.
#include <gtest/gtest.h>

#include <cmath>

#include "game/toolkit/clTimerBezierCurve.h"
#include "game/toolkit/clTimerChangeLerp.h"
#include "game/toolkit/clTimerGravity.h"
#include "game/toolkit/clTimerLineValue.h"
#include "game/toolkit/clTimerRandomNum.h"

namespace {

// Failures are reported at these lines and not at the caller's, so the values in the message have
// to tell which call went wrong.
void ExpectVec(eng::Vec3 v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(ChangeLerp, TimeRunsAtTheClampedChangingSpeed) {
    // The speed changes before the time does: 0.5 + 1 * 0.5 gives speed 1, and 0.5 s at that speed
    // gives time 0.5. The last two arguments are the maximum and the minimum speed.
    clTimerChangeLerp t(1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(t.fRun(0.5f), 0.5f);  // speed 1: time 0.5
    EXPECT_FLOAT_EQ(t.mfCurSpeed, 1.0f);
    EXPECT_FLOAT_EQ(t.fRun(0.5f), 1.0f);  // speed 1.5: time 1.25, clamped and finished
    EXPECT_TRUE(t.isFinished());
    EXPECT_FLOAT_EQ(t.getRate(), 1.0f);
    EXPECT_FLOAT_EQ(t.fRunReverse(0.1f), 0.0f) << "a finished reverse run stays at the begin value";

    // Speed 5 + 3 * 1 would be 8. The maximum 1 lies below the minimum 2, so the order of the two
    // clamps decides the result.
    clTimerChangeLerp crossed(10.0f, 0.0f, 10.0f, 5.0f, 3.0f, 1.0f, 2.0f);
    crossed.fRun(1.0f);
    EXPECT_FLOAT_EQ(crossed.mfCurSpeed, 1.0f) << "the maximum wins when the bounds cross";

    t.reset();
    EXPECT_FALSE(t.isFinished());
    EXPECT_FLOAT_EQ(t.mfCurSpeed, 0.5f);
    ExpectVec(clTimerChangeLerp(2.0f, eng::Vec3{0, 0, 0}, eng::Vec3{2, 4, 6}, 1, 0, 1, 1).vRun(1.0f), 1, 2, 3);
}

TEST(BezierCurve, FollowsTheCubicForwardAndBackward) {
    const eng::Vec3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 0};
    clTimerBezierCurve c(2.0f, p0, p1, p2, p3);
    // Half-way the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8 +
    // 3/8 = 0.75.
    ExpectVec(c.run(1.0f), 0.5f, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(c.GetRate(), 0.5f);
    ExpectVec(c.run(5.0f), 1, 0, 0);
    EXPECT_TRUE(c.isFinished());

    // Two separate curves, because each keeps its own time. A reverse run starts at the last
    // point, so 0.25 s backward meets 0.75 s forward.
    clTimerBezierCurve f(1.0f, p0, p1, p2, p3), r(1.0f, p0, p1, p2, p3);
    const eng::Vec3 fwd = f.run(0.75f);
    const eng::Vec3 back = r.runReverse(0.25f);
    EXPECT_NEAR(fwd.x, back.x, 1e-6f);
    EXPECT_NEAR(fwd.y, back.y, 1e-6f);
    ExpectVec(r.runReverse(1.0f), 0, 0, 0);
}

TEST(LineValue, CrossingANodeReturnsItAndTheEndFinishes) {
    clTimerLineValue line(std::vector<eng::Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, {1.0f, 1.0f});
    ExpectVec(line.vRun(0.5f), 1, 0, 0);
    // The time reaches 1.25 s on a segment of 1 s. The node itself is returned, and the extra 0.25
    // s does not carry into the next segment.
    ExpectVec(line.vRun(0.75f), 2, 0, 0);
    EXPECT_FLOAT_EQ(line.mCurTime, 0.0f) << "the time past the node is dropped";
    ExpectVec(line.vRun(0.5f), 2, 2, 0);
    ExpectVec(line.vRun(0.6f), 2, 4, 0);
    EXPECT_TRUE(line.mIsFinish);

    // Lines that cannot run are finished at once instead of reading past their lists.
    clTimerLineValue one(std::vector<eng::Vec3>{{3, 3, 3}}, {});
    EXPECT_TRUE(one.mIsFinish);
    ExpectVec(one.vRun(0.1f), 3, 3, 3);
    clTimerLineValue none(std::vector<eng::Vec3>{}, {});
    ExpectVec(none.vRun(0.1f), 0, 0, 0);
    // Three points make two segments and need two times; one is too few.
    clTimerLineValue shortTimes(std::vector<eng::Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1.0f});
    EXPECT_TRUE(shortTimes.mIsFinish);
    clTimerLineValue floats(std::vector<float>{0.0f, 1.0f}, {1.0f});
    EXPECT_TRUE(floats.mIsFinish);
}

TEST(Gravity, BouncesLoseHalfTheirSpeedUntilTooSlow) {
    // Falls from 10 to 0 under a pull of 10. The first impact is about 14.1, so the bounces leave
    // at about 7.1, 3.5, 1.8 and 0.9, and the fourth is below the minimum speed of 1.
    clTimerGravity g(10.0f, 0.0f, 0.0f, -10.0f, 0.5f, 1.0f, clTimerGravity::eBounceWithRateWaste);
    int bounces = 0;
    float lastUp = 0.0f;
    // The cap turns a motion that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100000 && !g.isHaveFinished(); ++i) {
        const float before = g.mfCurSpeed;
        g.run(0.001f);
        // A bounce shows as the speed turning from downward to upward within one step. The impact
        // speed includes the pull of that same step, hence the added term below.
        if (g.mfCurSpeed > 0.0f && before <= 0.0f) {
            ++bounces;
            const float impact = std::fabs(before + -10.0f * 0.001f);
            EXPECT_NEAR(g.mfCurSpeed, impact * 0.5f, 1e-3f);
            lastUp = g.mfCurSpeed;
        }
    }
    EXPECT_TRUE(g.isHaveFinished());
    EXPECT_GT(bounces, 2);
    EXPECT_LE(lastUp, 1.0f) << "the motion ends on the first bounce no faster than the minimum";
    EXPECT_FLOAT_EQ(g.run(0.1f), 0.0f);

    clTimerGravity stop(1.0f, 0.0f, 0.0f, -10.0f, 0.0f, 0.0f, clTimerGravity::eNoneBounce);
    // The fall takes about 0.45 s, so 100 steps of 0.05 s leave ample room.
    for (int i = 0; i < 100 && !stop.isHaveFinished(); ++i) stop.run(0.05f);
    EXPECT_TRUE(stop.isHaveFinished());
}

TEST(RandomNum, RollsThroughItsNumbersAndLandsOnTheFinalOne) {
    clTimerRandomNum r(1.0f, 3, 12, 10);
    // The start is chosen so that 12 steps end on 3: (3 - 12) modulo 10 is 1. Half-way gives 1 + 6
    // = 7, and the end 1 + 12 = 13 shows as 3.
    EXPECT_EQ(r.miBeginNum, 1);
    EXPECT_EQ(r.run(0.5f), 7);
    EXPECT_EQ(r.run(0.5f), 3);
    EXPECT_TRUE(r.mbIsFinished);

    clTimerRandomNum far(1.0f, 0, 2000000000, 7);
    // A remainder of a negative number is negative in C++, so the start must be brought back into
    // 0 to 6.
    EXPECT_GE(far.miBeginNum, 0);
    EXPECT_LT(far.miBeginNum, 7);

    // Zero numbers would mean a division by zero, so the roll is finished from the start and gives
    // its final number.
    clTimerRandomNum broken(1.0f, 4, 5, 0);
    EXPECT_TRUE(broken.mbIsFinished) << "no numbers to roll through";
    EXPECT_EQ(broken.run(0.2f), 4);
}

}  // namespace
