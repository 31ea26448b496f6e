#pragma once
// Chance tests, weighted picks and random directions in the x-y plane, on the engine's generator
// (main thread).
#include <vector>

#include "engine/core/math.h"
#include "game/frame/ObjectList.h"
#include "game/toolkit/MyVector3.h"

class RandomExtension {
public:
    // Chance leftPoint / (leftPoint + rightPoint).
    static bool RandomResultWithDoubleInt(int leftPoint, int rightPoint);
    // Chance resultPoint / TotalPoint.
    static bool RandomResultWithSingleInt(int resultPoint, int TotalPoint);
    // Chance expectEventRate percent.
    static bool RandomPercentResult(int expectEventRate);
    // A unit vector in the x-y plane at a whole number of degrees from (0, 1, 0).
    static MyVector3 RandomVector3In2D();
    // Uniform in the distance from pos, not in the area.
    static eng::Vec3 RandomRangePosInCircle(eng::Vec3 pos, float radius);
    // pParas holds int weights; the 1-based position drawn, or the count when every weight is 0.
    // An entry that is not an int weighs 0.
    static int RandomMultiItem(const ObjectList& pParas);
    // The 0-based index drawn, or the count when every weight is 0.
    static int RandomMultiItem(const std::vector<int>& rateList);
};
