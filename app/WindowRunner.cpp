/*
 * Connects an SDL window to the game: window events become engine input, and the engine's frame
 * buffer is copied to a texture and shown. Each pump() handles the events, advances the wheel
 * pinch, runs the step and then shows the frame if one was drawn, so input reaches the step of the
 * same pump. run() wraps this with sound, link opening, pacing and the closing sequence. The
 * viewport, refreshed by resized(), is what ties pointer positions to frame pixels, and the held
 * buttons and the pinch flag ensure that one pointer gesture runs at a time.
 */
#include "app/WindowRunner.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/redraw.h"
#include "engine/input/input.h"
#include "engine/platform/url_opener.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

namespace app {

namespace {

std::optional<eng::KeyCode> mapKey(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return eng::KeyCode::Escape;
    if (k == SDLK_SPACE) return eng::KeyCode::Space;
    if (k == SDLK_RETURN) return eng::KeyCode::Return;
    // Relies on letters being consecutive in both key sets: c is two past a, so it maps to A plus
    // 2. The digits below work the same way.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha0) + (k - SDLK_0));
    return std::nullopt;
}

// SDL buttons to the game's mouse buttons (0 left, 1 right, 2 middle).
int buttonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// SDL hands addresses to xdg-open and reports success whether or not it could start: look for it first.
bool hasDesktopOpener() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // Walks the colon-separated entries. For the last one find() returns npos, which min() cuts to
    // the length, so start then passes the end and the loop stops: "/usr/bin:/bin" has starts 0
    // and 9, then 14 against a length of 13. Empty entries are skipped.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool openOnDesktop(const std::string& url) {
    return hasDesktopOpener() && SDL_OpenURL(url.c_str()) == 0;
}

constexpr float kCtrlPinchStart = 400.0f;  // finger spread of a ctrl-drag pinch at a 1920-pixel-high screen

}  // namespace

WindowRunner::WindowRunner(WindowOptions options) : options_(options) {}

WindowRunner::~WindowRunner() { close(); }

bool WindowRunner::driverShowsAWindow(const char* driver, const char* asked) {
    if (!driver) return false;
    const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || (asked && *asked);
}

uint32_t WindowRunner::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

bool WindowRunner::open() {
    // Opening twice is harmless: the existing window stays and nothing is reset.
    if (window_) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (SDL_GetNumVideoDisplays() <= 0 ||
        !driverShowsAWindow(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        // Undoes the SDL_Init above, since close() shuts the subsystems down only when a window
        // exists.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    window_ = SDL_CreateWindow("Dudiruz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options_.width),
                               std::max(1, options_.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    // If no accelerated renderer can be made, software drawing still gives a usable window, though
    // without the vsync request.
    if (!renderer_ && window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window_ || !renderer_) {
        eng::Log::error(std::string("no window: ") + SDL_GetError());
        close();
        return false;
    }
    // Needs both the window and the renderer, and must come before the first step so that the game
    // starts at the right screen size.
    resized();
    eng::Input::setTouchEmulation(true);
    eng::RenderPipeline::setDrawOnlyChanges(true);
    // Both clocks start here, so the time spent opening the window does not count towards the
    // first frame's dt or its pacing.
    last_ = SDL_GetPerformanceCounter();
    nextFrame_ = last_;
    framesShown_ = 0;
    return true;
}

void WindowRunner::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Remembered before the pointers are cleared. It lets close() be called again, as the
    // destructor does after run(), without shutting the subsystems down twice.
    const bool wasOpen = window_ != nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureW_ = textureH_ = 0;
    if (wasOpen) {
        eng::RenderPipeline::setDrawOnlyChanges(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void WindowRunner::resized() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // If the renderer cannot tell its output size, the window size stands in, as if one window
    // unit were one pixel.
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    // The game draws at the window's pixel size; only a window beyond the frame buffer's limit is
    // shown scaled (with bars where the aspect then differs).
    const int side = eng::FrameBuffer::kMaxSide;
    int fw = dw, fh = dh;
    if (fw > side || fh > side) {
        // One factor for both sides keeps the aspect. If the limit were 1000, a 2000 x 500 output
        // would give a 1000 x 250 frame. The lower clamp keeps a very thin window from rounding to
        // zero.
        const float s = std::min(static_cast<float>(side) / fw, static_cast<float>(side) / fh);
        fw = std::clamp(static_cast<int>(static_cast<float>(fw) * s), 1, side);
        fh = std::clamp(static_cast<int>(static_cast<float>(fh) * s), 1, side);
    }
    if (fw != eng::Screen::width() || fh != eng::Screen::height()) eng::Screen::setSize(fw, fh);
    // The frame size is read back from the screen, so pointer mapping follows the size actually in
    // force.
    viewport_ = {ww, wh, dw, dh, eng::Screen::width(), eng::Screen::height()};
}

bool WindowRunner::pointerBusy() const { return held_[0] || held_[1] || held_[2] || ctrlPinch_; }

void WindowRunner::handle(const SDL_Event& e) {
    // Whatever the window system sends may change what the game shows.
    eng::Redraw::mark();
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId()) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                running_ = false;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                resized();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                exposed_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Focus goes before the pause when leaving, and the two are undone in reverse
                // order on return.
                eng::World::current().applicationFocus(false);
                eng::World::current().applicationPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                eng::World::current().applicationPause(false);
                eng::World::current().applicationFocus(true);
            }
            break;
        case SDL_MOUSEMOTION: {
            if (ctrlPinch_) {
                // Moving down widens the pinch and moving up narrows it. The factor of 2 makes 10
                // window units change the spread by 20 frame pixels at scale 1, and the floor of
                // 20 stops the fingers from meeting or crossing.
                ctrlDistance_ = std::max(20.0f, ctrlDistance_ + static_cast<float>(e.motion.yrel) * viewport_.scale() * 2.0f);
                eng::Input::pinchMove(ctrlCentre_, ctrlDistance_);
            } else if (pointerBusy()) {
                // A held button keeps its drag going at the frame's edge when the pointer wanders
                // onto a bar, whereas plain hovering there is ignored.
                eng::Input::mouseMove(viewport_.toScreenClamped(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            } else if (auto p = viewport_.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))) {
                eng::Input::mouseMove(*p);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (wheel_.active()) {
                // The wheel's fingers lift first; the press follows at the next frame.
                wheel_.end();
                deferred_.push_back(e);
                break;
            }
            const int b = buttonIndex(e.button.button);
            auto p = viewport_.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // A second button is ignored while another is held or a ctrl pinch runs, which keeps
            // the game to one touch.
            if (b < 0 || !p || pointerBusy()) break;  // the bars take no taps
            if (b == 0 && (ctrl_ || (SDL_GetModState() & KMOD_CTRL))) {
                ctrlPinch_ = true;
                ctrlCentre_ = *p;
                // Scaled with the frame's height: a 960-pixel-high frame starts at 200.
                ctrlDistance_ = kCtrlPinchStart * static_cast<float>(viewport_.frameH) / 1920.0f;
                eng::Input::pinchBegin(ctrlCentre_, ctrlDistance_);
                break;
            }
            held_[b] = true;
            // The position is set before the press, so that the press lands where the pointer is
            // and not where it last moved.
            eng::Input::mouseMove(*p);
            eng::Input::mouseDown(b);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int b = buttonIndex(e.button.button);
            // The pinch ends with the left button whether or not ctrl is still down; letting go of
            // ctrl first does not break it off.
            if (b == 0 && ctrlPinch_) {
                ctrlPinch_ = false;
                eng::Input::pinchEnd();
            } else if (b >= 0 && held_[b]) {
                held_[b] = false;
                // Clamped, so that a release over a bar still ends the touch, at the nearest point
                // of the frame.
                eng::Input::mouseMove(viewport_.toScreenClamped(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                eng::Input::mouseUp(b);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (pointerBusy()) break;
            float notches = static_cast<float>(e.wheel.y);
            // SDL marks reversed scrolling with this flag; negating restores the convention that
            // positive means away from the user.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (auto p = viewport_.toScreen(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)))
                wheel_.wheel(*p, notches);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) ctrl_ = true;
            // Key repeats are dropped, so holding a key gives the game one key press.
            if (!e.key.repeat)
                if (auto k = mapKey(e.key.keysym.sym)) eng::Input::keyDown(*k);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) ctrl_ = false;
            if (auto k = mapKey(e.key.keysym.sym)) eng::Input::keyUp(*k);
            break;
        default: break;
    }
}

void WindowRunner::present() {
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    const int fw = fb.width(), fh = fb.height();
    if (fw <= 0 || fh <= 0) return;
    // A texture's size is fixed, so a new frame size needs a new texture.
    if (!texture_ || textureW_ != fw || textureH_ != fh) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
        // Zero sizes after a failed creation leave no stale match, and the next present() tries
        // again.
        textureW_ = texture_ ? fw : 0;
        textureH_ = texture_ ? fh : 0;
        if (!texture_) return;
    }
    // The frame buffer keeps row 0 at the bottom; the texture wants the top row first.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // Copied row by row because the rows must be turned over and the texture's pitch may be
        // larger than the frame's four bytes a pixel. In a frame of three rows, texture row 0
        // comes from buffer row 2.
        for (int y = 0; y < fh; ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                        fb.data() + static_cast<size_t>(fh - 1 - y) * fw * 4, static_cast<size_t>(fw) * 4);
        SDL_UnlockTexture(texture_);
    }
    show();
}

// The last frame uploaded, shown in the window again.
void WindowRunner::show() {
    if (!texture_) return;
    Viewport shown = viewport_;
    // Uses the size of the uploaded picture, not the current screen size: after a resize the
    // texture can still hold the older frame, which must keep its own aspect.
    shown.frameW = textureW_;
    shown.frameH = textureH_;
    const Viewport::Rect r = shown.frameRect();
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing to black paints the bars around the frame.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    ++framesShown_;
}

void WindowRunner::waitForNextFrame() {
    const int rate = eng::Application::targetFrameRate;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Without a target rate there is no wait, and the due time follows the clock so that a rate
    // set later starts from the present.
    if (rate <= 0) {
        nextFrame_ = now;
        return;
    }
    const Uint64 period = SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
    // Counting on from the last due time, not from now, stops small oversleeps from adding up into
    // a lower rate.
    nextFrame_ += period;
    // Late by more than a frame (a long frame, a stop in a debugger): start the count again from now.
    if (nextFrame_ + period < now) nextFrame_ = now;
    while (true) {
        const Uint64 t = SDL_GetPerformanceCounter();
        if (t >= nextFrame_) return;
        // Rounded down to whole milliseconds, with a minimum of one, then checked again: 16.7 ms
        // left sleeps 16 first and then about one more.
        const Uint64 ms = (nextFrame_ - t) * 1000 / SDL_GetPerformanceFrequency();
        SDL_Delay(static_cast<Uint32>(std::max<Uint64>(1, ms)));
    }
}

bool WindowRunner::pump(const std::function<void(float)>& step, float dt) {
    if (!window_) return false;
    std::vector<SDL_Event> later;
    // Swapped out first, so that a press deferred while these are handled waits for the next pump
    // instead of growing the list being walked.
    later.swap(deferred_);
    for (const SDL_Event& e : later) handle(e);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    const eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    // Runs after the events, so this frame's notches are included, and before the step, so the
    // game sees the movement at once. Without an event system a threshold of 10 pixels is assumed.
    wheel_.frame(es ? es->pixelDragThreshold : 10, eng::Screen::width(), eng::Screen::height());
    const Uint64 now = SDL_GetPerformanceCounter();
    if (dt <= 0.0f) {
        // Measured time is capped at a tenth of a second, so a stall does not turn into one huge
        // game step. A dt given by the caller is used as it is.
        dt = std::min(0.1f, static_cast<float>(now - last_) / static_cast<float>(SDL_GetPerformanceFrequency()));
    }
    last_ = now;
    // The pinch moves on in frames that bring no window event, and without an event handle() does
    // not mark the redraw.
    if (wheel_.active()) eng::Redraw::mark();
    if (step) step(dt);
    // A drawn frame is uploaded and shown. If nothing was drawn but the window needs repainting,
    // the last texture is enough.
    if (eng::RenderPipeline::frameDrawn()) {
        present();
    } else if (exposed_) {
        show();
    }
    exposed_ = false;
    return running_;
}

int WindowRunner::run(const std::function<void(float)>& step, const std::function<void()>& onClose) {
    // Leaves before sound starts or any callback runs, so the caller can still fall back to
    // another way of running.
    if (!open()) return 1;
    eng::SdlAudioBackend audio(eng::AudioMixer::shared());
    audio.open();
    eng::UrlOpener::setLauncher(openOnDesktop);
    eng::UrlOpener::setLaunch(true);
    // The game may end the run itself (after erasing the player's data).
    while (pump(step) && !eng::World::current().quitRequested()) {
        waitForNextFrame();
    }
    // The game is told first and onClose follows, while the window and sound still exist. SDL_Quit
    // comes last because the audio and window are closed through SDL.
    reportAppClosing();
    if (onClose) onClose();
    audio.close();
    close();
    SDL_Quit();
    return 0;
}

}  // namespace app
