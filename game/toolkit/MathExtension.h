#pragma once
// Small stateless maths helpers of the toolkit: min and max, comparisons, clamps, angles and distances
// in the x-y plane, a percent text, index-range differences and a component-wise product.
// Single precision; safe on any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

// An inclusive index range; the default one is (0, 0) and empty.
struct MathRange {
    int32_t BeginIndex = 0;
    int32_t EndIndex = 0;
    bool empty = true;

    MathRange() = default;
    MathRange(int32_t begin, int32_t end) : BeginIndex(begin), EndIndex(end), empty(false) {}
    bool operator==(const MathRange& o) const = default;
};

class MathExtension {
public:
    static float MinFloat(float lf, float rf) { return lf < rf ? lf : rf; }
    static int MinInt(int lf, int rf) { return lf < rf ? lf : rf; }
    static float MaxFloat(float lf, float rf) { return lf > rf ? lf : rf; }
    static int MaxInt(int lf, int rf) { return lf > rf ? lf : rf; }

    // The integer forms are strict, the float forms are not; callers rely on both.
    static bool LessthanEqual(int num, int aim) { return num < aim; }
    static bool LessthanEqual(float num, float aim) { return num <= aim; }
    static bool MorethanEqual(int num, int aim) { return num > aim; }
    static bool MorethanEqual(float num, float aim) { return num >= aim; }

    static int NormIntInRange(int i, int min, int max);
    static float NormFloatInRange(float f, float min, float max);

    // Signed turn in degrees (-180..180) from Begin to Aim in the x-y plane, anticlockwise positive.
    static float GetAngleFromVec3IgnoreZ(eng::Vec3 BeginDirection, eng::Vec3 AimDirection);
    static float GetDisFromVec3IgnoreZ(eng::Vec3 a, eng::Vec3 b);

    // Hundredths as a percent text: 1234 -> "12.34%", 1205 -> "12.05%", 1200 -> "12%".
    static std::string ParseIntToPercentString(int value);

    // The part of A before B (or A itself when they do not overlap); the part after B is not reported.
    static MathRange RangeCrossWithoutA(int beginA, int endA, int beginB, int endB);
    // Every part of A outside B, ascending: zero, one or two non-empty ranges.
    static std::vector<MathRange> RangeCrossWithoutA_UE(int beginA, int endA, int beginB, int endB);

    static eng::Vec3 Mul(eng::Vec3 a, eng::Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
