#pragma once
// The engine's random generator: integers in [lo, hi), floats in [lo, hi]. Seeded from the clock
// unless a test or script sets the state.
#include <cstdint>

namespace eng {

class Random {
public:
    static int Range(int lo, int hi);
    static float Range(float lo, float hi);
    static float value();  // [0, 1]
    static void InitState(uint32_t seed);
};

}  // namespace eng
