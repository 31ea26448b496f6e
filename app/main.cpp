// dudiruz: the colour-by-number game. Opens a window when a display is present, else runs the headless
// demo (or an input script) and writes screenshots.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/frame/GameBoot.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"

namespace {

// The demo a newcomer sees without a display: start-up, the home page, a picture opened and coloured.
const char* kDemoScript = R"(# built-in demo
wait 150
screenshot 01-home.png
wait 30
quit
)";

void usage() {
    std::puts(
        "usage: dudiruz [options]\n"
        "  --headless            run without a window (the default when there is no display)\n"
        "  --demo                run the built-in demo script (headless)\n"
        "  --script FILE         run an input script (headless)\n"
        "  --screenshots DIR     folder for screenshots (default: screenshots)\n"
        "  --data-dir DIR        the player's data folder (default: the user's data folder)\n"
        "  --content DIR         the content pack (default: the build's pack)\n"
        "  --device-profile FILE how the simulated phone behaves (JSON)\n"
        "  --settle N            frames to run after the script ends\n"
        "  --window-height N     window height in pixels (default 960)\n"
        "  --settings-host HOST  the content server (plain HTTP, port 8088); none by default\n"
        "  --time-server URL     an HTTPS address whose Date header gives network time; none by default\n");
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, demo = false;
    std::string script, screenshots = "screenshots", dataDir, content, profile, settingsHost, timeServer;
    int settle = 0, windowHeight = 960;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "dudiruz: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        auto number = [&](int& out) {
            std::string v;
            value(v);
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 0 || n > 1000000) {
                std::fprintf(stderr, "dudiruz: %s takes a whole number\n", a.c_str());
                std::exit(2);
            }
            out = static_cast<int>(n);
        };
        if (a == "--headless") headless = true;
        else if (a == "--demo") demo = headless = true;
        else if (a == "--script") {
            std::string file;
            value(file);
            if (!readFile(file, script)) {
                std::fprintf(stderr, "dudiruz: cannot read script %s\n", file.c_str());
                return 2;
            }
            headless = true;
        } else if (a == "--screenshots") value(screenshots);
        else if (a == "--data-dir") value(dataDir);
        else if (a == "--content") value(content);
        else if (a == "--device-profile") value(profile);
        else if (a == "--settle") number(settle);
        else if (a == "--settings-host") value(settingsHost);
        else if (a == "--time-server") value(timeServer);
        else if (a == "--window-height") number(windowHeight);
        else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "dudiruz: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }

    if (!dataDir.empty()) eng::DataFolders::setRoot(dataDir);
    if (!profile.empty()) eng::NativeDevice::shared().loadProfile(profile);
    if (!settingsHost.empty()) NetWorManager::SettingServerHost = settingsHost;
    if (!timeServer.empty()) AsyncDownLoadTimeStamp::TimeServerUrl = timeServer;

    app::WindowRunner window({windowHeight});
    const bool useWindow = !headless && window.available();
    if (!headless && !useWindow) {
        std::fprintf(stderr, "dudiruz: no display; running the headless demo\n");
        demo = true;
    }

    eng::EngineOptions opts;
    opts.contentDir = content.empty() ? eng::defaultContentDir() : std::filesystem::path(content);
    opts.nullAudio = !useWindow;
    eng::bootEngine(opts);
    RegisterGameComponents();
    LoadGameFonts();
    auto roots = eng::PrefabDocument::loadSceneFile((opts.contentDir / "scenes" / "main.scene.json").string());
    if (roots.empty()) {
        std::fprintf(stderr, "dudiruz: the main scene could not be loaded from %s\n", opts.contentDir.c_str());
        return 1;
    }
    auto step = [](float dt) { eng::World::current().frame(dt); };

    if (useWindow) return window.run(step, [] { FinishPendingSaves(); });

    app::HeadlessOptions h;
    h.script = demo && script.empty() ? kDemoScript : script;
    h.screenshotDir = screenshots;
    h.settleFrames = settle;
    app::HeadlessRunner runner(h);
    app::HeadlessSummary s = runner.run(step);
    FinishPendingSaves();
    std::printf("dudiruz headless: %d frames, %d screenshots, %d warnings, %d errors%s%s\n", s.frames, s.screenshots,
                s.warnings, s.errors, s.ok ? "" : "; ", s.ok ? "" : s.error.c_str());
    return s.ok ? 0 : 1;
}
