// The random-input soak (tests/app/soak/random_soak.h) on a fixed seed, short enough for every test run: seed 1
// for 0.2 simulated minutes plays a life ended by a kill and one ended by a clean quit.
//
// Longer runs, from the build folder:
//   DUDIRUZ_SOAK_SEEDS=1-50 DUDIRUZ_SOAK_MINUTES=20 tests/test_app --gtest_filter=RandomSoak.*
// DUDIRUZ_SOAK_SEEDS takes "7", "1-50" or "3,5,9"; DUDIRUZ_SOAK_MINUTES is simulated minutes per seed;
// DUDIRUZ_SOAK_DIR keeps each seed's run folder (data folder, step list, error output of each life) below it.
// A failure prints the seed and its step list; DUDIRUZ_SOAK_REPLAY=FILE plays a step list again exactly, and
// DUDIRUZ_SOAK_SHRINK=1 then cuts a failing list down to the lines it needs (printed, and written to
// shrunk.txt in the run folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/soak/random_soak.h"
#include "support/temp_dir.h"

namespace {

std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

void shrinkOnRequest(const soak::Options& options, const soak::Result& r) {
    if (r.ok || env("DUDIRUZ_SOAK_SHRINK", "").empty()) return;
    soak::Options o = options;
    o.replay = r.steps;
    const auto steps = soak::shrink(o, r);
    std::ofstream out(options.runDir / "shrunk.txt");
    std::printf("shrunk step list (%zu lines):\n", steps.size());
    for (const auto& line : steps) {
        out << line << "\n";
        std::printf("%s\n", line.c_str());
    }
}

std::string describe(std::uint64_t seed, const soak::Result& r) {
    std::string text = "seed " + std::to_string(seed) + ": " + r.failure + "\nstep list (" +
                       std::to_string(r.steps.size()) + " lines):\n";
    for (const auto& line : r.steps)
        text += line + "\n";
    return text;
}

TEST(RandomSoak, PlaysWithoutCrashHangOrLostProgress) {
    testing_support::TempDir scratch;
    const std::string keep = env("DUDIRUZ_SOAK_DIR", "");
    const std::filesystem::path base = keep.empty() ? scratch.path() : std::filesystem::path(keep);
    const std::string replayFile = env("DUDIRUZ_SOAK_REPLAY", "");
    soak::Options options;
    if (!replayFile.empty()) {
        std::ifstream in(replayFile);
        ASSERT_TRUE(in) << replayFile;
        for (std::string line; std::getline(in, line);)
            options.replay.push_back(line);
        options.runDir = base / "replay";
        const soak::Result r = soak::run(options);
        EXPECT_TRUE(r.ok) << describe(0, r);
        shrinkOnRequest(options, r);
        return;
    }
    options.minutes = std::atof(env("DUDIRUZ_SOAK_MINUTES", "0.2").c_str());
    for (std::uint64_t seed : soak::parseSeeds(env("DUDIRUZ_SOAK_SEEDS", "1"))) {
        options.seed = seed;
        options.runDir = base / ("seed-" + std::to_string(seed));
        const soak::Result r = soak::run(options);
        EXPECT_TRUE(r.ok) << describe(seed, r);
        shrinkOnRequest(options, r);
        std::printf("soak seed %llu: %d lives, %ld frames%s\n", static_cast<unsigned long long>(seed), r.lives,
                    r.frames, r.ok ? "" : ", FAILED");
    }
}

}  // namespace
