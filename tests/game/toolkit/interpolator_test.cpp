/*
 * Pins down how clTimerBetweenValue moves a float or a vector from a begin to an end value as time
 * steps are fed in. A run call adds its step to mfCurTime, turns the time into a rate and returns
 * the value at that rate. Plain runs stop at the end and finish; loop runs turn round, and finish
 * only through a pass limit or a zero total time. Calls build on the state left by earlier ones,
 * so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/toolkit/CurveMono.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace {

TEST(Interpolator, PlainRunReachesTheEndOnceAndThenStaysThere) {
    clTimerBetweenValue t(1.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(t.getRate(), 0.0f);
    EXPECT_FLOAT_EQ(t.fRun(0.4f), 0.4f);
    EXPECT_FLOAT_EQ(t.fRun(0.4f), 0.8f);
    EXPECT_FALSE(t.isFinished());
    // 0.8 + 0.4 would be 1.2, but the time is held at 1.0 and the run finishes. miFinished becomes
    // 1 here and later calls leave it there.
    EXPECT_FLOAT_EQ(t.fRun(0.4f), 1.0f);
    EXPECT_TRUE(t.isFinished());
    EXPECT_EQ(t.miFinished, 1);
    EXPECT_FLOAT_EQ(t.getRate(), 1.0f);
    EXPECT_FLOAT_EQ(t.fRun(0.4f), 1.0f);
    EXPECT_FLOAT_EQ(t.mfCurTime, 1.0f) << "a finished run does not move its time";
    EXPECT_EQ(t.miFinished, 1);
    EXPECT_FALSE(t.isHaveStart()) << "the started flag is the owner's";
}

TEST(Interpolator, ReverseRunGoesFromTheEndToTheBegin) {
    clTimerBetweenValue t(1.0f, 0.0f, 1.0f);
    // Time still counts up from 0 and only the value is mirrored, so 0.25 s gives 0.75.
    EXPECT_FLOAT_EQ(t.fRunReverse(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(t.fRunReverse(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(t.fRunReverse(1.0f), 0.0f);
    EXPECT_TRUE(t.isFinished());
    EXPECT_FLOAT_EQ(t.fRunReverse(1.0f), 0.0f);

    clTimerBetweenValue v(2.0f, eng::Vec3{0, 0, 0}, eng::Vec3{2, 4, -6});
    EXPECT_EQ(v.meType, clTimerBetweenValue::eVector);
    eng::Vec3 half = v.vRun(1.0f);
    EXPECT_FLOAT_EQ(half.x, 1.0f);
    EXPECT_FLOAT_EQ(half.y, 2.0f);
    EXPECT_FLOAT_EQ(half.z, -3.0f);
    EXPECT_EQ(v.vRun(5.0f), (eng::Vec3{2, 4, -6}));
    EXPECT_EQ(v.vRunReverse(1.0f), (eng::Vec3{0, 0, 0})) << "a finished reverse run rests at the begin";
}

struct LoopCase {
    const char* name;
    float start;
    float dt;
    bool forwardAfter;
    float value;
};

class InterpolatorLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(InterpolatorLoop, WrapsAndTurnsWithoutFinishing) {
    const LoopCase& c = GetParam();
    clTimerBetweenValue t(1.0f, 0.0f, 1.0f, true);
    t.fRun(c.start);
    float v = t.fRun(c.dt);
    EXPECT_EQ(t.mbIsForward, c.forwardAfter);
    EXPECT_NEAR(v, c.value, 1e-5f);
    EXPECT_NEAR(t.getRate(), c.value, 1e-5f) << "the rate is mirrored while running backwards";
    EXPECT_FALSE(t.isFinished());
    EXPECT_EQ(t.miFinished, 0);
}

// 0.9 + 1.3 = 2.2 holds two whole passes, so the run faces forward at 0.2. 0.9 + 0.3 = 1.2 holds
// one, so it is 0.2 into the way back and reads 0.8.
INSTANTIATE_TEST_SUITE_P(Cases, InterpolatorLoop,
                         ::testing::Values(LoopCase{"TwoTurnsInOneCall", 0.9f, 1.3f, true, 0.2f},
                                           LoopCase{"OneTurnOnTheWayBack", 0.9f, 0.3f, false, 0.8f},
                                           LoopCase{"NoTurn", 0.0f, 0.5f, true, 0.5f}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(Interpolator, TimeLimitRunCountsPassesAndStopsWhereTheLastOneEnded) {
    clTimerBetweenValue t(1.0f, 0.0f, 1.0f, true);
    t.SetCircleTime(2);
    EXPECT_NEAR(t.fRunTimeLimit(0.6f), 0.6f, 1e-5f);
    // 1.2 s is 0.2 into the second pass, hence 0.8. The fourth call would reach 2.4 s, past the
    // second pass, so the rest is dropped and the run stops at the begin.
    EXPECT_NEAR(t.fRunTimeLimit(0.6f), 0.8f, 1e-5f);
    EXPECT_FALSE(t.mbIsForward);
    EXPECT_NEAR(t.fRunTimeLimit(0.6f), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(t.fRunTimeLimit(0.6f), 0.0f);
    EXPECT_TRUE(t.isFinished());
    EXPECT_TRUE(t.mbIsForward);
    EXPECT_FLOAT_EQ(t.mfCurTime, 0.0f);
    EXPECT_FLOAT_EQ(t.fRunTimeLimit(0.6f), 0.0f);

    // 0 or 1 passes stop at the end, 3 at the end again.
    for (int aim : {0, 1, 3}) {
        clTimerBetweenValue u(1.0f, 0.0f, 1.0f, true);
        u.SetCircleTime(aim);
        float last = 0;
        for (int i = 0; i < 10 && !u.isFinished(); ++i)
            last = u.fRunTimeLimit(0.5f);
        EXPECT_TRUE(u.isFinished()) << aim;
        EXPECT_FLOAT_EQ(last, 1.0f) << aim;
        EXPECT_FLOAT_EQ(u.fRunTimeLimit(0.5f), 1.0f) << aim;
        // This run reports its end through isFinished and leaves miFinished at 0.
        EXPECT_EQ(u.miFinished, 0);
    }
}

TEST(Interpolator, ResetsRestartAndResetTimeStretchesARunningPass) {
    clTimerBetweenValue t(2.0f, 10.0f, 20.0f);
    t.mbIsStarted = true;
    t.fRun(5.0f);
    // The rate is turned into time, 0.25 x 2 s = 0.5 s, so the value goes on from 10 + 0.25 x 10 =
    // 12.5.
    t.resetReverseRate(0.25f);
    EXPECT_FLOAT_EQ(t.mfCurTime, 0.5f);
    EXPECT_TRUE(t.mbIsForward);
    EXPECT_FALSE(t.isHaveStart());
    EXPECT_FALSE(t.isFinished());
    EXPECT_EQ(t.miFinished, 0);
    EXPECT_FLOAT_EQ(t.fRun(0.0f), 12.5f);

    clTimerBetweenValue s(2.0f, 0.0f, 1.0f);
    s.fRun(1.0f);
    // The elapsed second is kept and only the total changes, so the rate drops from 0.5 to 0.25.
    // The end then lies at 4 s, between the 3.9 and 4.1 reached below.
    s.resetTime(4.0f);
    EXPECT_FLOAT_EQ(s.fRun(0.0f), 0.25f);
    s.fRun(2.9f);
    EXPECT_FALSE(s.isFinished());
    EXPECT_FLOAT_EQ(s.fRun(0.2f), 1.0f);
    EXPECT_TRUE(s.isFinished());

    s.resetFloat(5.0f, 7.0f);
    EXPECT_FLOAT_EQ(s.fRun(1.0f), 5.5f) << "the total stays 4 s";
    EXPECT_FLOAT_EQ(s.GetFloatByRate(0.5f), 6.0f);
    EXPECT_FLOAT_EQ(s.fGetValueByRate(1.5f), 8.0f) << "rates outside 0..1 extrapolate";
}

TEST(Interpolator, CurveRunShapesTheRateAndEndsAtTheCurvesLastValue) {
    eng::World::reset();
    auto* shape = eng::GameObject::Create("curve")->AddComponent<CurveMono>();
    // At rate 0.25 the first segment gives 0.75, so 7.5. The last key gives 1.2, so the run ends
    // at 12 and not at the end value 10.
    shape->curve = eng::AnimationCurve::Linear({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 1.2f}});
    clTimerBetweenValue t(1.0f, 0.0f, 10.0f);
    EXPECT_NEAR(t.fRunWithCurveMono(0.25f, shape), 7.5f, 1e-4f);
    EXPECT_NEAR(t.fRunWithCurveMono(0.25f, shape), 15.0f, 1e-4f) << "an overshooting curve passes the end value";
    EXPECT_NEAR(t.fRunWithCurveMono(0.75f, shape), 12.0f, 1e-4f);
    EXPECT_TRUE(t.isFinished());
    EXPECT_NEAR(t.fRunWithCurveMono(0.25f, shape), 12.0f, 1e-4f) << "finished: begin + curve(1) x (end - begin)";

    clTimerBetweenValue linear(2.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(linear.fRunWithCurveMono(1.0f, nullptr), 2.0f) << "without a curve the run stays linear";
}

TEST(Interpolator, ZeroTotalTimeFinishesAtOnceWithoutNaN) {
    clTimerBetweenValue plain(0.0f, 3.0f, 9.0f);
    EXPECT_FALSE(std::isnan(plain.getRate()));
    EXPECT_FLOAT_EQ(plain.fRun(0.016f), 9.0f);
    EXPECT_TRUE(plain.isFinished());
    EXPECT_FLOAT_EQ(plain.getRate(), 1.0f);

    // A pass of no length can never use up a time step, so the run ends at once at the end value,
    // whatever pass limit is set.
    clTimerBetweenValue loop(0.0f, 3.0f, 9.0f, true);
    EXPECT_FLOAT_EQ(loop.fRun(0.016f), 9.0f);
    EXPECT_TRUE(loop.isFinished()) << "a loop with nothing to run through must not spin";
    EXPECT_FLOAT_EQ(loop.fRun(0.016f), 9.0f);

    clTimerBetweenValue limited(0.0f, 3.0f, 9.0f, true);
    limited.SetCircleTime(4);
    EXPECT_FLOAT_EQ(limited.fRunTimeLimit(0.016f), 9.0f);
    EXPECT_TRUE(limited.isFinished());
    EXPECT_FLOAT_EQ(limited.fRunTimeLimit(0.016f), 9.0f);

    clTimerBetweenValue reverse(0.0f, 3.0f, 9.0f);
    EXPECT_FLOAT_EQ(reverse.fRunReverse(0.0f), 3.0f);

    clTimerBetweenValue vec(0.0f, eng::Vec3{1, 1, 1}, eng::Vec3{2, 2, 2}, true);
    EXPECT_EQ(vec.vRun(0.0f), (eng::Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(vec.fRunWithCurveMono(0.1f, nullptr), 0.0f) << "the float values of a vector run are 0";
}

TEST(Interpolator, AVeryLongFrameInLoopModeEndsTheCall) {
    clTimerBetweenValue t(1.0f, 0.0f, 1.0f, true);
    // Floats near 1e9 lie 64 apart, so taking off one 1 s pass at a time would leave the time
    // unchanged and never end. The fraction is lost at this size, so only the range is compared.
    float v = t.fRun(1.0e9f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    EXPECT_LT(t.mfCurTime, 1.0f);

    clTimerBetweenValue odd(1.0f, 0.0f, 1.0f, true);
    odd.fRun(1001.5f);  // an odd number of whole passes turns the direction
    EXPECT_FALSE(odd.mbIsForward);
    EXPECT_NEAR(odd.mfCurTime, 0.5f, 1e-3f);

    clTimerBetweenValue limited(1.0f, 0.0f, 1.0f, true);
    limited.SetCircleTime(1000000);
    limited.fRunTimeLimit(1.0e9f);
    EXPECT_TRUE(limited.isFinished());
    // The count stops at the limit, not at the billion passes the step would cover.
    EXPECT_EQ(limited.mCurCircleTime, 1000000);
    EXPECT_TRUE(limited.mbIsForward) << "an even number of passes ends facing forward";
}

}  // namespace
