/*
 * The helpers work on their arguments alone, and the range functions count both ends as inside,
 * which is why a cut falls one index before or after B.
 */
#include "game/toolkit/MathExtension.h"

#include <cmath>

int MathExtension::NormIntInRange(int i, int min, int max) {
    if (i < min) return min;
    if (i > max) return max;
    return i;
}

// A NaN fails both comparisons and is returned unchanged.
float MathExtension::NormFloatInRange(float f, float min, float max) {
    if (f < min) return min;
    if (f > max) return max;
    return f;
}

float MathExtension::GetAngleFromVec3IgnoreZ(eng::Vec3 BeginDirection, eng::Vec3 AimDirection) {
    eng::Vec3 from{BeginDirection.x, BeginDirection.y, 0.0f};
    eng::Vec3 to{AimDirection.x, AimDirection.y, 0.0f};
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero direction has no angle; rounding may push the cosine just past 1.
    if (denominator < 1e-15f) return 0.0f;
    float cosine = eng::Mathf::Clamp(eng::Vec3::Dot(from, to) / denominator, -1.0f, 1.0f);
    float angle = std::acos(cosine) * eng::Mathf::Rad2Deg;
    // The arc cosine gives only 0 to 180, so the turn's side comes from the cross product: from
    // (1, 0) to (0, -1) its z is -1 and the result is -90.
    if (eng::Vec3::Cross(from, to).z < 0.0f) angle = -angle;
    return angle;
}

float MathExtension::GetDisFromVec3IgnoreZ(eng::Vec3 a, eng::Vec3 b) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string MathExtension::ParseIntToPercentString(int value) {
    std::string text = std::to_string(value / 100);
    int rest = value % 100;
    // A rest below 10 needs the padding zero, or 1205 would read as 12.5%. A rest of 10 or more
    // keeps both digits, so 1250 gives "12.50%".
    if (rest > 0) {
        text += rest >= 10 ? "." : ".0";
        text += std::to_string(rest);
    }
    return text + "%";
}

MathRange MathExtension::RangeCrossWithoutA(int beginA, int endA, int beginB, int endB) {
    if (endA < beginB || endB < beginA) return MathRange(beginA, endA);
    // With A = 1..10 and B = 4..6 this gives 1..3. When B covers A's start the result is the empty
    // range.
    if (beginA < beginB) return MathRange(beginA, beginB - 1);
    return MathRange();
}

// For A = 1..10 and B = 4..6 the list is 1..3 and 7..10; it is empty when B covers A.
std::vector<MathRange> MathExtension::RangeCrossWithoutA_UE(int beginA, int endA, int beginB, int endB) {
    std::vector<MathRange> list;
    if (endA < beginB || endB < beginA) {
        list.emplace_back(beginA, endA);
        return list;
    }
    if (beginA < beginB) list.emplace_back(beginA, beginB - 1);
    if (endB < endA) list.emplace_back(endB + 1, endA);
    return list;
}
