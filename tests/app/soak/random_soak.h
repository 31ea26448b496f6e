#pragma once
// A random-input soak of the whole game on the headless frame loop, for crashes, hangs and stuck states.
//
// Each life of the game runs in a forked child process that boots the main scene on one data folder and plays
// steps: taps (mostly on the raycastable UI elements on screen, sometimes anywhere), long presses, a second finger
// tapping while the first is held, drags, flings, pinches, backs, waits, spells in the background, resizes between
// a few screen sizes, a walk back to the home by backs, a clean quit (the program's exit path), a kill at a later
// frame (the process ends at once, saves in flight or not) and a cut at a later file replace (the process ends with
// the new file written and not yet renamed over the old). The next life starts on the same data folder. Every step
// is written, before it runs, to the run's step list as a line the replay reads back, with screen positions as they
// were picked, so a list plays the same inputs again (what they meet can still differ where the loaders' threads ran
// at another pace).
//
// After every step a life checks: no error log line, no line saying something "could not be opened" or is
// "missing", no stored file refused or unreadable, frames advancing; at a home walk, that the home came within a
// bound of backs. At the start of a life: the home comes, no saved file was set aside as damaged, and no picture
// has fewer correct cells on disk than the lowest it had while the last life played (at a clean quit: than when it
// quit). The parent checks that each life ended as it meant to (no crash, no sanitizer report in its error output)
// and that a life never stops making steps (hang).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soak {

struct Options {
    std::uint64_t seed = 1;
    double minutes = 1.0;             // simulated minutes of play over all lives
    std::filesystem::path runDir;     // data folder, step list and each life's error output
    std::vector<std::string> replay;  // a step list to play instead of random steps
    int hangSeconds = 120;            // wall time a step may take before the life counts as hung
};

struct Result {
    bool ok = true;
    std::string failure;             // what broke, and in which life and step
    std::vector<std::string> steps;  // the step list as written
    int lives = 0;
    long frames = 0;
};

Result run(const Options& options);

// A shorter step list that still fails the same way (the failure's first line, numbers aside), by removing
// runs of lines while the replay keeps failing; `options.replay` is the failing list.
std::vector<std::string> shrink(Options options, const Result& failing);

// Seeds from "7", "1-20" or "3,5,9".
std::vector<std::uint64_t> parseSeeds(const std::string& text);

}  // namespace soak
