#pragma once
// Runs the game with fixed 1/60 s steps and no window or sound device, driven by an input script
// (engine/runtime/input_script.h). Writes screenshots and prints a short summary at the end.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/input_script.h"

namespace app {

struct HeadlessOptions {
    std::string script;                  // the script text
    std::filesystem::path screenshotDir;  // where "screenshot" lines write
    int settleFrames = 0;                 // frames run after the script ends
    // Whether the program has nothing left to load, asked after each frame of an "idle" line; without it
    // such a line waits its whole length.
    std::function<bool()> idle;
};

struct HeadlessSummary {
    int frames = 0;
    int screenshots = 0;
    int warnings = 0;
    int errors = 0;
    bool ok = true;
    std::string error;
};

// What a phone reports when the app closes: the focus loss, then the pause. The game saves on them (the
// picture in play among them), so every runner reports them before the pending saves are finished.
void reportAppClosing();

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options);
    // Runs the script; `step` runs one frame of the game with the given time.
    HeadlessSummary run(const std::function<void(float)>& step);

    // Script pixels (x from the left, y from the top of a 1080 x 1920 screen) to screen pixels
    // (y up from the bottom of the current screen).
    static float toScreenX(float x);
    static float toScreenY(float y);

private:
    bool execute(const eng::ScriptCommand& c, const std::function<void(float)>& step, HeadlessSummary& s);
    void frames(int n, const std::function<void(float)>& step, HeadlessSummary& s);
    bool screenshot(const std::string& name, HeadlessSummary& s);

    HeadlessOptions options_;
};

}  // namespace app
