/*
 * Plays an input script against the game without a window: its commands become touch, pinch, key
 * and focus calls on the engine, with fixed-length frames run through the caller's step in
 * between. run() parses the text, hands the commands to execute() in order until one ends the
 * script or the world asks to quit, then runs the settling frames and reports the closing. Input
 * is injected before the frame that should see it, so a press and its release fall in different
 * frames. The helpers share one summary, while a log sink installed by run() counts warnings and
 * errors.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace app {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The centre of a UI object's screen rectangle, or nothing when it is not a visible UI object.
std::optional<eng::Vec2> screenCentreOf(eng::GameObject* target) {
    if (!target || !target->activeInHierarchy()) return std::nullopt;
    auto* rt = eng::RectTransform::of(target->transform());
    if (!rt) return std::nullopt;
    eng::Rect r = eng::RectTransformUtility::screenRect(rt);
    // An object with an empty rectangle has no point to tap, so it counts as not visible.
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return r.center();
}

}  // namespace

void reportAppClosing() {
    eng::World::current().applicationFocus(false);
    eng::World::current().applicationPause(true);
}

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : options_(std::move(options)) {}

float HeadlessRunner::toScreenX(float x) { return x * static_cast<float>(eng::Screen::width()) / 1080.0f; }

float HeadlessRunner::toScreenY(float y) {
    float h = static_cast<float>(eng::Screen::height());
    // The flip happens after scaling: on a 960-pixel-high screen, script y 480 scales to 240 from
    // the top and becomes 720 from the bottom.
    return h - y * h / 1920.0f;
}

void HeadlessRunner::frames(int n, const std::function<void(float)>& step, HeadlessSummary& s) {
    // The quit request is checked before each frame, so a quit raised by one step drops the
    // remaining ones. A count of zero or less runs nothing.
    for (int i = 0; i < n && !eng::World::current().quitRequested(); ++i) {
        step(kStep);
        ++s.frames;
    }
}

bool HeadlessRunner::screenshot(const std::string& name, HeadlessSummary& s) {
    std::error_code ec;
    // The error code keeps this call from throwing. If the directory is missing afterwards, the
    // stream below fails to open and the check after the write reports it.
    std::filesystem::create_directories(options_.screenshotDir, ec);
    auto png = eng::Screen::frameBuffer().encodePng(false);
    if (!png) {
        eng::Log::error("screenshot " + name + ": the frame could not be encoded");
        return false;
    }
    std::filesystem::path file = options_.screenshotDir / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) {
        eng::Log::error("screenshot " + file.string() + " could not be written");
        return false;
    }
    ++s.screenshots;
    eng::Log::info("screenshot " + file.string());
    return true;
}

bool HeadlessRunner::execute(const eng::ScriptCommand& c, const std::function<void(float)>& step, HeadlessSummary& s) {
    using K = eng::ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait: frames(c.frames, step, s); return true;
        // Rounds up to whole frames, less a small tolerance for float error: 0.5 s stays at 30
        // frames even if the division gives slightly more, while 0.51 s (30.6) becomes 31.
        case K::WaitSeconds: frames(static_cast<int>(std::ceil(c.seconds / kStep - 1e-4f)), step, s); return true;
        case K::Idle:
            // The question is asked before each frame, so an already idle program runs none, and
            // c.frames is the upper limit.
            for (int i = 0; i < c.frames && !(options_.idle && options_.idle()); ++i) frames(1, step, s);
            return true;
        case K::Tap:
        case K::TapPath: {
            eng::Vec2 p{toScreenX(c.x), toScreenY(c.y)};
            if (c.kind == K::TapPath) {
                eng::GameObject* target = eng::GameObject::Find(c.text);
                auto centre = screenCentreOf(target);
                if (!centre) {
                    // A missing target is not fatal: the script goes on after one frame, and the
                    // warning shows up in the summary's count.
                    eng::Log::warning("line " + std::to_string(c.line) + ": no visible object at " + c.text);
                    frames(1, step, s);
                    return true;
                }
                p = *centre;
            }
            eng::Input::touchDown(0, p);
            frames(1, step, s);
            eng::Input::touchUp(0, p);
            frames(1, step, s);
            return true;
        }
        case K::Hold: {
            eng::Vec2 p{toScreenX(c.x), toScreenY(c.y)};
            eng::Input::touchDown(0, p);
            // At least one frame separates press and release, even for a hold of zero seconds.
            frames(std::max(1, static_cast<int>(std::lround(c.seconds / kStep))), step, s);
            eng::Input::touchUp(0, p);
            frames(1, step, s);
            return true;
        }
        case K::Drag: {
            eng::Vec2 a{toScreenX(c.x), toScreenY(c.y)}, b{toScreenX(c.x2), toScreenY(c.y2)};
            eng::Input::touchDown(0, a);
            frames(1, step, s);
            for (int i = 1; i <= c.frames; ++i) {
                // Starting at 1 makes the last move land exactly on b: four frames give 0.25, 0.5,
                // 0.75 and 1. With no frames the loop and its division are skipped, and the touch
                // is released at b.
                eng::Input::touchMove(0, eng::Vec2::LerpUnclamped(a, b, static_cast<float>(i) / c.frames));
                frames(1, step, s);
            }
            eng::Input::touchUp(0, b);
            frames(1, step, s);
            return true;
        }
        case K::Pinch: {
            eng::Vec2 centre{toScreenX(c.x), toScreenY(c.y)};
            // Spreads scale by height alone, so a distance does not depend on the screen's aspect.
            // Going from 200 to 400 in four frames gives 250, 300, 350 and 400, halved on a
            // 960-pixel-high screen.
            float scale = static_cast<float>(eng::Screen::height()) / 1920.0f;
            eng::Input::pinchBegin(centre, c.x2 * scale);
            frames(1, step, s);
            for (int i = 1; i <= c.frames; ++i) {
                float d = c.x2 + (c.y2 - c.x2) * static_cast<float>(i) / c.frames;
                eng::Input::pinchMove(centre, d * scale);
                frames(1, step, s);
            }
            eng::Input::pinchEnd();
            frames(1, step, s);
            return true;
        }
        case K::Key: {
            auto key = eng::keyCodeFromName(c.text);
            if (!key) {
                s.ok = false;
                s.error = "line " + std::to_string(c.line) + ": unknown key " + c.text;
                return false;
            }
            eng::Input::keyDown(*key);
            frames(1, step, s);
            eng::Input::keyUp(*key);
            frames(1, step, s);
            return true;
        }
        case K::Focus:
            eng::World::current().applicationFocus(c.on);
            eng::World::current().applicationPause(!c.on);
            frames(1, step, s);
            return true;
        // A failed screenshot does not end the script; its error line is still counted by the
        // sink.
        case K::Screenshot: return screenshot(c.text, s) || true;
        case K::Quit: return false;
    }
    return true;
}

HeadlessSummary HeadlessRunner::run(const std::function<void(float)>& step) {
    HeadlessSummary s;
    int warnings = 0, errors = 0;
    // Setting an empty sink first is how the previous one is obtained, so that it can be put back
    // at the end.
    eng::Log::Sink previous = eng::Log::setSink(nullptr);
    eng::Log::setSink([&](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning) ++warnings;
        if (level == eng::LogLevel::Error) ++errors;
        std::fprintf(stderr, "[%s] %s\n",
                     level == eng::LogLevel::Error ? "error" : (level == eng::LogLevel::Warning ? "warning" : "info"),
                     line.c_str());
    });
    eng::ScriptParseResult parsed = eng::parseInputScript(options_.script);
    if (!parsed.ok()) {
        s.ok = false;
        s.error = parsed.error;
    } else {
        for (const auto& c : parsed.commands)
            if (!execute(c, step, s) || eng::World::current().quitRequested()) break;
        // These frames also run after a quit command or an unknown key, but not once the world has
        // asked to quit, because frames() checks that.
        frames(options_.settleFrames, step, s);
        reportAppClosing();
    }
    // The sink refers to this call's local counters, so it must be gone before they are. It stays
    // until after the closing report so that messages logged there are counted too.
    eng::Log::setSink(previous);
    s.warnings = warnings;
    s.errors = errors;
    return s;
}

}  // namespace app
