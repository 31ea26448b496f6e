// The slot reel: layout at a rate, wrapping, hidden neighbours, and spins forward and backward.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "game/toolkit/UGUINONE_SuperBonus.h"

namespace {

// Gives each test a fresh reel of ten items and reads the layout back from their transforms. With
// ten items a step of 0.1 in the rate is one item, so rate 0.3 puts item 3 in the middle.
class SlotReelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        root = eng::GameObject::Create("reel");
        for (int i = 0; i < 10; ++i) eng::GameObject::Create(std::to_string(i), root);
    }
    eng::Transform* item(int i) const { return root->transform()->GetChild(static_cast<size_t>(i)); }
    bool shown(int i) const { return item(i)->gameObject()->activeSelf(); }
    float y(int i) const { return item(i)->localPosition().y; }
    float scale(int i) const { return item(i)->localScale().y; }
    eng::GameObject* root = nullptr;
};

TEST_F(SlotReelTest, TheItemAtTheRateSitsInTheMiddleWithSquashedNeighbours) {
    UGUINONE_SuperBonus reel(200, 100, 2, 0.2f, root->transform());
    // All four rates share the fraction 0.3, since -0.7 and -1.7 lie 0.3 above -1 and -2. Whole
    // turns in either direction must not change the layout.
    for (float rate : {0.3f, 1.3f, -0.7f, -1.7f}) {
        SCOPED_TRACE(rate);
        reel.UpdatePos(rate);
        EXPECT_NEAR(scale(3), 1.0f, 1e-4f);
        EXPECT_NEAR(y(3), 0.0f, 1e-2f);
        EXPECT_NEAR(scale(4), 0.8f, 1e-4f);
        EXPECT_NEAR(scale(5), 0.6f, 1e-4f);
        EXPECT_NEAR(scale(2), 0.8f, 1e-4f);
        EXPECT_NEAR(scale(1), 0.6f, 1e-4f);
        // Half of the middle item's 100 plus half of the neighbour's squashed 80.
        EXPECT_NEAR(y(4), 50.0f + 40.0f, 1e-2f) << "edge to edge";
        EXPECT_NEAR(y(5), 90.0f + 40.0f + 30.0f, 1e-2f);
        EXPECT_NEAR(y(2), -90.0f, 1e-2f);
        for (int i : {0, 6, 7, 8, 9}) EXPECT_FALSE(shown(i)) << i;
    }
    UGUINONE_SuperBonus wrap(200, 100, 2, 0.2f, root->transform());
    // Wrapped, -0.05 is 0.95, half-way between item 9 and item 0, so both ends of the child list
    // are in view together.
    wrap.UpdatePos(-0.05f);
    const float yNeg = y(9), sNeg = scale(9);
    wrap.UpdatePos(0.95f);
    EXPECT_NEAR(y(9), yNeg, 1e-3f);
    EXPECT_NEAR(scale(9), sNeg, 1e-4f);
    EXPECT_TRUE(shown(0)) << "the next item wraps to the first";
}

TEST_F(SlotReelTest, NeighboursWithNoHeightLeftAreHidden) {
    // Items 3 and 7 are two steps from item 5 and shrink to 1 - 2 x 0.5 = 0, so they are hidden
    // although the reel is given three neighbours.
    UGUINONE_SuperBonus reel(200, 100, 3, 0.5f, root->transform());
    reel.UpdatePos(0.5f);
    EXPECT_TRUE(shown(4));
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(3));
    EXPECT_FALSE(shown(7));
}

TEST_F(SlotReelTest, ASpinLandsOnTheFinalItemAndCallsBackOnce) {
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        UGUINONE_SuperBonus reel(200, 100, 2, 0.2f, root->transform());
        int calls = 0;
        reel.SetLotteryFinishCallBack([&] { ++calls; });
        reel.LotteryBegin(4, 2.0f, 0.5f, 0.3f, 1.0f, -0.5f, 7, forward);
        float start = 0.0f;
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 1000 && calls == 0; ++i) {
            reel.LotteryUpdate(1.0f / 60.0f);
            // Stays at 0 until the slow-down step is first seen, then keeps the rate that the
            // slow-down began from.
            if (reel.mTransitMoveStep == 2 && start == 0.0f) start = reel.mReduceMoveTcl.mfBeginValue;
            lowest = std::min(lowest, reel.CurCircleRate);
            highest = std::max(highest, reel.CurCircleRate);
        }
        EXPECT_EQ(calls, 1);
        // Taking the floor also works for negative rates from a backward spin: -1.3 - (-2) = 0.7.
        const float frac = reel.CurCircleRate - std::floor(reel.CurCircleRate);
        EXPECT_NEAR(frac, 0.7f, 1e-4f) << "lands on item 7";
        if (forward) EXPECT_GT(reel.CurCircleRate, start);
        else EXPECT_LT(reel.CurCircleRate, start) << "slows down below the rate it had";
        EXPECT_TRUE(shown(7));
        // Half a second of further updates must not fire the callback again.
        for (int i = 0; i < 30; ++i) reel.LotteryUpdate(1.0f / 60.0f);
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
