/*
 * Builds its results on eng::Random::Range, whose integer form leaves out the upper bound, so a
 * draw over 1 to n asks for n + 1. The chance tests compare one such draw with a threshold. Both
 * weighted picks share the cumulative walk in Pick and differ in how they read a weight and number
 * the result.
 */
#include "game/toolkit/RandomExtension.h"

#include "engine/core/random.h"
#include "game/toolkit/MyMatrix.h"

bool RandomExtension::RandomResultWithDoubleInt(int leftPoint, int rightPoint) {
    return eng::Random::Range(1, leftPoint + rightPoint + 1) <= leftPoint;
}

bool RandomExtension::RandomResultWithSingleInt(int resultPoint, int TotalPoint) {
    return eng::Random::Range(1, TotalPoint + 1) <= resultPoint;
}

bool RandomExtension::RandomPercentResult(int expectEventRate) {
    return eng::Random::Range(1, 101) <= expectEventRate;
}

MyVector3 RandomExtension::RandomVector3In2D() {
    int angle = eng::Random::Range(0, 360);
    MyMatrix turn = MyMatrix::AngleAxis(MyVector3(0.0f, 0.0f, 1.0f), static_cast<float>(angle));
    MyVector3 dir = MyVector3(0.0f, 1.0f, 0.0f) * turn;
    dir.Normalized();
    return dir;
}

eng::Vec3 RandomExtension::RandomRangePosInCircle(eng::Vec3 pos, float radius) {
    MyVector3 dir = RandomVector3In2D();
    return pos + dir.ToVector3() * eng::Random::Range(0.0f, radius);
}

namespace {

// Lays the weights end to end and finds the stretch that holds the draw. Weights 2, 0, 3 give r
// from 1 to 5: 1 and 2 pick index 0, 3 to 5 pick index 2, and the zero weight covers no value.
template <class Weights, class WeightAt>
int Pick(const Weights& weights, size_t count, WeightAt weightAt) {
    int total = 0;
    for (size_t i = 0; i < count; ++i)
        total += weightAt(weights, i);
    int r = eng::Random::Range(1, total + 1);
    int before = 0;
    for (size_t i = 0; i < count; ++i) {
        int after = before + weightAt(weights, i);
        if (r > before && r <= after) return static_cast<int>(i);
        before = after;
    }
    return static_cast<int>(count);
}

}  // namespace

int RandomExtension::RandomMultiItem(const ObjectList& pParas) {
    int index =
        Pick(pParas, pParas.size(), [](const ObjectList& l, size_t i) { return ObjectListGet<int>(l, i).value_or(0); });
    return index < static_cast<int>(pParas.size()) ? index + 1 : index;
}

int RandomExtension::RandomMultiItem(const std::vector<int>& rateList) {
    return Pick(rateList, rateList.size(), [](const std::vector<int>& l, size_t i) { return l[i]; });
}
