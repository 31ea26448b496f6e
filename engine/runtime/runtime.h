#pragma once
// engine/runtime: starts the engine layer for a runner or a test: registers every engine component and
// asset loader, installs the frame hooks of every module in the current world, and points the bundle
// loader at the content pack. Also the headless runner's input script (input_script.h).
#include <filesystem>
#include <string>

namespace eng {

struct EngineOptions {
    std::filesystem::path contentDir;  // holds bundles/ and scenes/
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The null audio back end mixes game time away (headless runs and tests); off when the window
    // runner opens a real device.
    bool nullAudio = true;
};

// Safe to call again (after World::reset in a test): registrations happen once, hooks per world.
void bootEngine(const EngineOptions& options);
// The content folder the runners use when none is given: DUDIRUZ_CONTENT, else the build's pack.
std::filesystem::path defaultContentDir();

}  // namespace eng
