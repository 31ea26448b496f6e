/*
 * Serves every draw from one shared Mersenne Twister, created on first use and locked during each
 * draw or reseed.
 */
#include "engine/core/random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::mt19937 gen{static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int Random::Range(int lo, int hi) {
    // An empty range returns lo without advancing the generator.
    if (hi <= lo) return lo;
    std::lock_guard<std::mutex> lock(state().mutex);
    // The distribution includes both its bounds, hence hi - 1.
    return std::uniform_int_distribution<int>(lo, hi - 1)(state().gen);
}

float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    std::lock_guard<std::mutex> lock(state().mutex);
    // Inclusive of both ends: draw on a grid of 2^24 steps.
    uint32_t step = state().gen() & 0xFFFFFFu;
    // Step 0 gives lo and step 0xFFFFFF gives a factor of exactly 1.
    return lo + (hi - lo) * (static_cast<float>(step) / static_cast<float>(0xFFFFFF));
}

float Random::value() { return Range(0.0f, 1.0f); }

void Random::InitState(uint32_t seed) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().gen.seed(seed);
}

}  // namespace eng
