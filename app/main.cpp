// dudiruz: the colour-by-number game. Opens a window when a display is present, else runs the headless
// demo (or an input script) and writes screenshots.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/PictureOpener.h"
#include "app/WindowRunner.h"
#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "game/frame/GameBoot.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/home/UGUI_Home.h"
#include "game/promotion/Promlet.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"

namespace {

// The demo a newcomer sees without a display: start-up to the gallery, a day-1 picture picked by tapping
// its cell, the first-game help closed, the second colour chosen, a zoom with a first tap, two cells coloured and a region flooded
// with the paint pot; back home, where the cell shows the progress and the rating dialog asks (closed for the day);
// the calendar, day 1 claimed, the home scrolling to its picture and unlocking it; then the Mine tab with the
// coloured picture first. Then the first model of the 3D row: the whole model at the start view, turned and
// pinched nearer, a few cubes of number 1 tapped, their whole body flooded with the paint pot and a burst of the paint
// boom; the replay button's end animation and replay up to the share panel; back home, where the model's tile
// shows the new paint.
const char* kDemoScript = R"(# built-in demo
wait 150
# the home's first screen of thumbnails, however fast the loaders' threads read
idle 6000
screenshot 01-home.png
tap Canvas/UI/UGUI_Home/host/content/board/rowPre/rowItem/grid/itemPre
wait 90
screenshot 02-help.png
tap Canvas/UI/UGUI_Help/board/layer/close/click
wait 40
screenshot 02-picture.png
tap Canvas/UI/UGUI_NormalRun/board/sr/grid/2
wait 20
tap 540 700
wait 30
tap 560 720
wait 10
tap 660 720
wait 10
tap Canvas/UI/UGUI_NormalRun/board/tool/sv/grid/paintpot
wait 10
tap 300 1200
wait 90
screenshot 03-colouring.png
key Escape
wait 90
screenshot 04-home-again.png
tap Canvas/UI/UGUI_Rate/board/page1/close/click
wait 40
screenshot 05-calendar.png
tap Canvas/UI/UGUI_Daily/board/claim
wait 60
screenshot 06-claim.png
wait 360
screenshot 07-home-unlocked.png
tap Canvas/UI/UGUI_Home/bottomboard/grid/mineClick
wait 60
screenshot 08-mine.png
tap Canvas/UI/UGUI_Home/bottomboard/grid/allClick
wait 60
# the first tile of the 3D row, as the home was left above
tap 170 680
wait 30
screenshot 09-model.png
drag 400 900 640 900 12
pinch 540 850 200 500 12
wait 2
tap Canvas/UI/UGUI_NormalRun/board/sr/grid/1
tap 567 712
tap 686 738
tap 791 791
tap 501 923
tap 659 1055
wait 2
screenshot 10-model-painted.png
tap Canvas/UI/UGUI_NormalRun/board/tool/sv/grid/paintpot
tap 396 923
# the flood runs ring by ring and takes taps only once it is over
wait 150
tap Canvas/UI/UGUI_NormalRun/board/tool/sv/grid/boom
tap 818 1029
wait 60
screenshot 11-model-tools.png
tap Canvas/UI/UGUI_NormalRun/top/order/click
wait 280
screenshot 12-model-share.png
tap Canvas/UI/UGUI_NormalRun/share/back
wait 20
tap Canvas/UI/UGUI_NormalRun/top/back/click
wait 60
screenshot 13-home-model.png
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
        "  --size WxH            window size (default 540x960), or the headless screen (default 1080x1920)\n"
        "  --window-height N     a 9:16 window this many pixels high\n"
        "  --settings-host HOST  the content server (plain HTTP, port 8088); none by default\n"
        "  --promlet-host HOST   the cross-promotion content server (HTTPS, host[:port]); none by default\n"
        "  --ca-file FILE        trust only this CA bundle (PEM) for HTTPS (a local content server)\n"
        "  --time-server URL     an HTTPS address whose Date header gives network time; none by default\n"
        "  --picture ID          open this picture once the home page is up\n"
        "  --scene NAME          run a developer scene (content/scenes/NAME.scene.json) instead of the game\n");
}

// "WxH" with both sides within the frame buffer's limits.
bool parseSize(const std::string& v, int& w, int& h) {
    const auto x = v.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](const std::string& t, int& out) {
        if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(t);
        return out >= 1 && out <= eng::FrameBuffer::kMaxSide;
    };
    return side(v.substr(0, x), w) && side(v.substr(x + 1), h);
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
    std::string script, screenshots = "screenshots", dataDir, content, profile, settingsHost, timeServer,
        promletHost, caFile, scene = "main";
    int settle = 0, picture = 0, width = 0, height = 0;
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
        else if (a == "--promlet-host") value(promletHost);
        else if (a == "--ca-file") value(caFile);
        else if (a == "--size") {
            std::string v;
            value(v);
            if (!parseSize(v, width, height)) {
                std::fprintf(stderr, "dudiruz: --size takes WIDTHxHEIGHT, each 1 to %d\n", eng::FrameBuffer::kMaxSide);
                return 2;
            }
        } else if (a == "--window-height") {
            number(height);
            if (height < 1 || height > eng::FrameBuffer::kMaxSide) {
                std::fprintf(stderr, "dudiruz: --window-height takes 1 to %d\n", eng::FrameBuffer::kMaxSide);
                return 2;
            }
            width = std::max(1, height * 9 / 16);
        }
        else if (a == "--picture") number(picture);
        else if (a == "--scene") {
            value(scene);
            // A scene is named, never a path: letters, digits and '_' only.
            const bool named = !scene.empty() && scene.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
                                                     std::string::npos;
            if (!named) {
                std::fprintf(stderr, "dudiruz: --scene takes a scene name such as dev_toolkit\n");
                return 2;
            }
        }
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
    if (!promletHost.empty()) {
        // A host, never an address: the scheme and path are the promotion's own.
        if (promletHost.find_first_of("/?#@ \\") != std::string::npos) {
            std::fprintf(stderr, "dudiruz: --promlet-host takes HOST or HOST:PORT\n");
            return 2;
        }
        Promlet::ContentHost = promletHost;
    }
    if (!caFile.empty()) eng::HttpClient::setCaFile(caFile);

    app::WindowOptions windowSize;
    if (width > 0) windowSize = {width, height};
    app::WindowRunner window(windowSize);
    // The window opens first: the game starts at the window's pixel size.
    const bool useWindow = !headless && window.open();
    if (!headless && !useWindow) {
        std::fprintf(stderr, "dudiruz: no display; running the headless demo\n");
        demo = true;
    }

    eng::EngineOptions opts;
    opts.contentDir = content.empty() ? eng::defaultContentDir() : std::filesystem::path(content);
    opts.nullAudio = !useWindow;
    if (useWindow) {
        opts.screenWidth = eng::Screen::width();
        opts.screenHeight = eng::Screen::height();
    } else if (width > 0) {
        opts.screenWidth = width;
        opts.screenHeight = height;
    }
    eng::bootEngine(opts);
    RegisterGameComponents();
    LoadGameFonts();
    auto roots = eng::PrefabDocument::loadSceneFile((opts.contentDir / "scenes" / (scene + ".scene.json")).string());
    if (roots.empty()) {
        std::fprintf(stderr, "dudiruz: the scene %s could not be loaded from %s\n", scene.c_str(),
                     opts.contentDir.c_str());
        return 1;
    }
    if (scene != "main") demo = false;
    app::PictureOpener opener(picture);
    auto step = [&opener](float dt) {
        eng::World::current().frame(dt);
        opener.afterFrame();
    };

    if (useWindow) return window.run(step, [] { FinishPendingSaves(); });

    app::HeadlessOptions h;
    h.script = demo && script.empty() ? kDemoScript : script;
    // A developer scene without a script runs its keys once and is pictured.
    if (scene != "main" && script.empty())
        h.script = "wait 30\nkey A\nwait 30\nkey S\nkey D\nkey J\nwait 2s\nkey X\nwait 10\nscreenshot " + scene +
                   ".png\nquit\n";
    h.screenshotDir = screenshots;
    h.settleFrames = settle;
    h.idle = [] {
        auto home = ABUIManagerDepend::m_Instance()->GetUI<UGUI_Home>("UGUI_Home");
        return home && home->ThumbnailsInViewLoaded();
    };
    app::HeadlessRunner runner(h);
    app::HeadlessSummary s = runner.run(step);
    FinishPendingSaves();
    std::printf("dudiruz headless: %d frames, %d screenshots, %d warnings, %d errors%s%s\n", s.frames, s.screenshots,
                s.warnings, s.errors, s.ok ? "" : "; ", s.ok ? "" : s.error.c_str());
    return s.ok ? 0 : 1;
}
