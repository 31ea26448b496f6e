/*
 * Checks number formatting, range and angle arithmetic, vectors, matrices, random picks and a
 * draw-once bag against results worked out by hand. Percent texts and range differences run as
 * tables of cases, where one test body is repeated for each row; the rest are plain tests. The
 * printing overloads make failures readable. Tests that draw random numbers seed the engine's
 * shared generator first, so a run can be repeated, and they assert only what must hold for each
 * draw or show up over many.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/toolkit/AutoContainer.h"
#include "game/toolkit/MathExtension.h"
#include "game/toolkit/MyMatrix.h"
#include "game/toolkit/MyVector3.h"
#include "game/toolkit/RandomExtension.h"
#include "support/log_capture.h"

// This printer and the next stand outside the unnamed namespace because GoogleTest finds them by
// the namespace of the type they print, here the global one.
void PrintTo(const MathRange& r, std::ostream* os) {
    *os << (r.empty ? "empty" : std::to_string(r.BeginIndex) + ".." + std::to_string(r.EndIndex));
}
void PrintTo(const MyVector3& v, std::ostream* os) {
    *os << v.ToString();
}

namespace {

// The value counts hundredths of a percent, so 1234 stands for 12.34%.
struct PercentCase {
    int value;
    std::string text;
};

// Without a printer GoogleTest would show the raw bytes of the struct as the parameter.
void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.value;
}

class PercentText : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentText, WritesHundredthsWithTwoDigitsOrNone) {
    EXPECT_EQ(MathExtension::ParseIntToPercentString(GetParam().value), GetParam().text);
}

// The fraction is left out only when it is zero. Otherwise it has both digits: 1210 keeps its last
// zero as 12.10%, and 5 is padded to 0.05%.
INSTANTIATE_TEST_SUITE_P(Cases, PercentText,
                         ::testing::Values(PercentCase{1234, "12.34%"}, PercentCase{1205, "12.05%"},
                                           PercentCase{1200, "12%"}, PercentCase{1210, "12.10%"},
                                           PercentCase{5, "0.05%"}, PercentCase{0, "0%"}, PercentCase{10000, "100%"}));

TEST(MathExtension, IntegerComparisonsAreStrictAndFloatOnesAreNot) {
    // The argument type picks the overload and with it the rule: two equal ints are refused
    // despite the names, two equal floats are accepted. Changing 3 to 3.0f in a call therefore
    // flips the result.
    EXPECT_FALSE(MathExtension::LessthanEqual(3, 3));
    EXPECT_TRUE(MathExtension::LessthanEqual(3.0f, 3.0f));
    EXPECT_FALSE(MathExtension::MorethanEqual(3, 3));
    EXPECT_TRUE(MathExtension::MorethanEqual(3.0f, 3.0f));
    EXPECT_TRUE(MathExtension::LessthanEqual(2, 3));
    // Both bounds belong to the range, and a value beyond one becomes that bound: -4 gives 0 and
    // 12 gives 9.
    EXPECT_EQ(MathExtension::NormIntInRange(-4, 0, 9), 0);
    EXPECT_EQ(MathExtension::NormIntInRange(12, 0, 9), 9);
    EXPECT_EQ(MathExtension::NormIntInRange(5, 0, 9), 5);
    EXPECT_FLOAT_EQ(MathExtension::NormFloatInRange(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MathExtension::MinInt(2, 7), 2);
    EXPECT_FLOAT_EQ(MathExtension::MaxFloat(-1.0f, -3.0f), -1.0f);
}

// Ranges include both ends, so 0..5 without 2..7 leaves 0..1.
struct RangeCase {
    int beginA, endA, beginB, endB;
    std::vector<MathRange> outside;  // every part of A outside B
    MathRange before;                // the part reported by the single-range form
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.beginA << ".." << c.endA << " without " << c.beginB << ".." << c.endB;
}

class RangeDifference : public ::testing::TestWithParam<RangeCase> {};

// Runs both forms on the same input. The list form returns the pieces in ascending order, the
// single form only the piece that lies before B, or an empty range.
TEST_P(RangeDifference, ListsThePartsOfAOutsideB) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(MathExtension::RangeCrossWithoutA_UE(c.beginA, c.endA, c.beginB, c.endB), c.outside);
    EXPECT_EQ(MathExtension::RangeCrossWithoutA(c.beginA, c.endA, c.beginB, c.endB), c.before);
}

// The rows cover B overlapping the end of A, B inside A, B wholly after A, A inside B, and B
// overlapping the start of A. In the last one 6..9 remains, but it lies after B, so the single
// form reports empty.
INSTANTIATE_TEST_SUITE_P(Cases, RangeDifference,
                         ::testing::Values(RangeCase{0, 5, 2, 7, {MathRange(0, 1)}, MathRange(0, 1)},
                                           RangeCase{0, 9, 2, 7, {MathRange(0, 1), MathRange(8, 9)}, MathRange(0, 1)},
                                           RangeCase{0, 5, 7, 9, {MathRange(0, 5)}, MathRange(0, 5)},
                                           RangeCase{3, 5, 0, 9, {}, MathRange()},
                                           RangeCase{4, 9, 0, 5, {MathRange(6, 9)}, MathRange()}));

TEST(MathExtension, AnglesInThePlaneAreSignedAnticlockwise) {
    EXPECT_NEAR(MathExtension::GetAngleFromVec3IgnoreZ({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(MathExtension::GetAngleFromVec3IgnoreZ({0, 1, 0}, {1, 0, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(MathExtension::GetAngleFromVec3IgnoreZ({1, 0, 5}, {-1, 0, -2}), 180.0f, 1e-4f) << "z is ignored";
    // Rounding can push the cosine of parallel directions just past 1, where the arc cosine is
    // NaN, so the result must be guarded.
    EXPECT_FLOAT_EQ(MathExtension::GetAngleFromVec3IgnoreZ({0.3f, 0.3f, 0}, {0.6f, 0.6f, 0}), 0.0f)
        << "parallel directions give 0, not a NaN";
    // The first vector has no length once z is dropped, so there is no direction to measure and
    // the angle is 0.
    EXPECT_FLOAT_EQ(MathExtension::GetAngleFromVec3IgnoreZ({0, 0, 1}, {1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(MathExtension::GetDisFromVec3IgnoreZ({1, 1, 9}, {4, 5, -9}), 5.0f);
    EXPECT_EQ(MathExtension::Mul({1, 2, 3}, {4, -5, 0.5f}), (eng::Vec3{4, -10, 1.5f}));
}

TEST(MyVector3, ProjectsNormalisesAndMeasures) {
    MyVector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    // normalize() returns a new vector and leaves v alone, which the projection below relies on.
    // Normalized() works on the object itself. Both keep a zero vector at zero instead of dividing
    // by its length.
    EXPECT_EQ(v.normalize(), MyVector3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(MyVector3::zero.normalize(), MyVector3::zero);
    MyVector3 z = MyVector3::zero;
    z.Normalized();
    EXPECT_EQ(z, MyVector3::zero);
    // The dot product 6 over the squared axis length 4 gives 1.5, and 1.5 times (2, 0, 0) is (3,
    // 0, 0). The length of the axis cancels out.
    EXPECT_EQ(v.Project(MyVector3(2, 0, 0)), MyVector3(3, 0, 0));
    EXPECT_EQ(MyVector3::Cross(MyVector3(1, 0, 0), MyVector3(0, 1, 0)), MyVector3(0, 0, 1));
    EXPECT_NEAR(MyVector3::Angle(MyVector3(1, 0, 0), MyVector3(0, 0, 2)), 90.0f, 1e-4f);
    float parallel = MyVector3::Angle(MyVector3(0.1f, 0.2f, 0.3f), MyVector3(0.2f, 0.4f, 0.6f));
    EXPECT_FALSE(std::isnan(parallel));
    // The tolerance is wide because the arc cosine is steep near 1: a cosine off by 6e-8 already
    // means about 0.02 degrees.
    EXPECT_NEAR(parallel, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(MyVector3::Angle(MyVector3::zero, MyVector3(1, 0, 0)), 0.0f) << "no length, no angle";
    EXPECT_EQ(MyVector3(1, 0.5f, -2.25f).ToString(), "x : 1 y : 0.5 z : -2.25");

    // The capture has to exist before the call whose message it should catch.
    testing_support::LogCapture log;
    EXPECT_EQ(v.Project(MyVector3::zero), MyVector3::zero);
    EXPECT_TRUE(log.contains("Vector length equal zero"));
}

TEST(MyMatrix, RowVectorsTurnTranslateAndScale) {
    // The vector stands on the left, so a chain of matrices applies from left to right.
    MyVector3 turned = MyVector3(0, 1, 0) * MyMatrix::AngleAxis(MyVector3(0, 0, 1), 90.0f);
    EXPECT_NEAR(turned.x, -1.0f, 1e-6f) << "a positive angle about z turns anticlockwise";
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    // (1, 1, 1) is scaled to (2, 3, 4) and then moved by (1, -1, 10) to (3, 2, 14). Moving first
    // would give (4, 0, 44).
    MyMatrix m = MyMatrix::Scale(2, 3, 4) * MyMatrix::Translate(1, -1, 10);
    EXPECT_EQ(MyVector3(1, 1, 1) * m, MyVector3(3, 2, 14)) << "scaled first, then moved";
    EXPECT_EQ(MyVector3(5, 6, 7) * MyMatrix::Identity(), MyVector3(5, 6, 7));
    // The translation sits in the fourth row. Get counts rows and columns from 1 and returns 0 for
    // a row that does not exist.
    EXPECT_FLOAT_EQ(m.m41, 1.0f);
    EXPECT_FLOAT_EQ(m.Get(4, 3), 10.0f);
    EXPECT_FLOAT_EQ(m.Get(5, 1), 0.0f);
}

TEST(RandomExtension, WeightedPicksNeverLandOnAZeroWeight) {
    eng::Random::InitState(7);
    std::set<int> boxed, listed;
    // With weights 1, 0 and 3, 200 draws are plenty for both non-zero entries to turn up, and the
    // sets show that the middle one did not.
    for (int i = 0; i < 200; ++i) {
        boxed.insert(RandomExtension::RandomMultiItem(ObjectList{1, 0, 3}));
        listed.insert(RandomExtension::RandomMultiItem(std::vector<int>{1, 0, 3}));
    }
    EXPECT_EQ(boxed, (std::set<int>{1, 3})) << "the boxed form counts from 1";
    EXPECT_EQ(listed, (std::set<int>{0, 2}));
    // With no weight to land on, the result is the number of items. For the list form that is one
    // past the last index, so a caller has to check it before indexing.
    EXPECT_EQ(RandomExtension::RandomMultiItem(ObjectList{0, 0}), 2);
    EXPECT_EQ(RandomExtension::RandomMultiItem(std::vector<int>{0, 0, 0}), 3);
    EXPECT_EQ(RandomExtension::RandomMultiItem(std::vector<int>{}), 0);

    for (int i = 0; i < 50; ++i) {
        // The extremes must hold on every draw: 100 percent succeeds, 0 percent fails, and a
        // chance with nothing on one side goes to the other.
        EXPECT_TRUE(RandomExtension::RandomPercentResult(100));
        EXPECT_FALSE(RandomExtension::RandomPercentResult(0));
        EXPECT_TRUE(RandomExtension::RandomResultWithDoubleInt(3, 0));
        EXPECT_FALSE(RandomExtension::RandomResultWithSingleInt(0, 10));
        MyVector3 dir = RandomExtension::RandomVector3In2D();
        EXPECT_NEAR(dir.Length(), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(dir.z, 0.0f);
        // The point stays within 2 of the centre in the plane and keeps the centre's z.
        eng::Vec3 p = RandomExtension::RandomRangePosInCircle({10, 10, 3}, 2.0f);
        EXPECT_LE(std::hypot(p.x - 10.0f, p.y - 10.0f), 2.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
    }
}

TEST(AutoContainer, DrawsEveryIdOnceUntilReset) {
    eng::Random::InitState(11);
    AutoContainer bag;
    EXPECT_EQ(bag.GetItem(), -1);
    bag.Add(std::vector<int>{1, 2, 3});
    // A multiset keeps duplicates, so an id drawn twice would show up in the comparison.
    std::multiset<int> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.insert(bag.GetItem());
    EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 3}));
    EXPECT_FALSE(bag.CheckHaveItem());
    EXPECT_EQ(bag.GetItem(), -1);

    // Drawn ids move from mBaseContainer to mHaveUsed, and a reset moves them back.
    bag.Reset();
    EXPECT_EQ(bag.mBaseContainer.size(), 3u);
    EXPECT_TRUE(bag.mHaveUsed.empty());

    bag.Except(2);
    bag.Except(9);  // counted as drawn although it was never in the bag
    EXPECT_EQ(bag.mHaveUsed, (std::vector<int>{2, 9}));
    bag.Back(2);
    bag.Back(5);  // never drawn: nothing
    EXPECT_EQ(bag.mHaveUsed, (std::vector<int>{9}));
    // Compared without order, since returning 2 to the bag may change its place. The 9 stays among
    // the drawn ids and does not enter the bag.
    std::multiset<int> left(bag.mBaseContainer.begin(), bag.mBaseContainer.end());
    EXPECT_EQ(left, (std::multiset<int>{1, 2, 3}));
}

}  // namespace
