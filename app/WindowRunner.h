#pragma once
// Shows the game in an SDL2 window: frames rendered at the window's own pixel size (again after every
// resize), the mouse as one touch, the wheel and ctrl-drag as a pinch, Escape as the back key, sound
// through SDL audio. run() paces the frames to eng::Application::targetFrameRate; a frame that would
// look as the last one shown is not drawn or shown again (RenderPipeline::setDrawOnlyChanges), while
// the world still runs it.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/WindowInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace app {

struct WindowOptions {
    int width = 540;  // window size in the window system's units
    int height = 960;
};

class WindowRunner {
public:
    explicit WindowRunner(WindowOptions options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and sizes the screen to its pixels; false when no window could be opened or only
    // an offscreen or dummy driver that nobody asked for by name would take it (the caller falls back
    // to the headless demo).
    bool open();
    // Whether SDL's video driver `driver` counts as a display: the offscreen and dummy drivers show nothing
    // to anybody and count only when SDL_VIDEODRIVER (or its hint, `asked`) names a driver, never as SDL's
    // fallback on a machine without a display.
    static bool driverShowsAWindow(const char* driver, const char* asked);
    // Runs until the window closes; `step` runs one frame of the game, `onClose` before the process ends.
    int run(const std::function<void(float)>& step, const std::function<void()>& onClose);

    // One frame: the window's events, `step` (with `dt`, or the time passed when dt <= 0), the frame
    // shown when it was drawn. False once the window was asked to close.
    bool pump(const std::function<void(float)>& step, float dt = 0.0f);
    void close();
    // Frames shown since the window opened.
    int framesShown() const { return framesShown_; }

    const Viewport& viewport() const { return viewport_; }
    uint32_t windowId() const;

private:
    void handle(const SDL_Event& e);
    void resized();
    void present();
    void show();
    void waitForNextFrame();
    bool pointerBusy() const;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    Viewport viewport_;
    WheelPinch wheel_;
    std::vector<SDL_Event> deferred_;
    bool running_ = true;
    bool ctrl_ = false;
    bool ctrlPinch_ = false;
    float ctrlDistance_ = 0.0f;
    eng::Vec2 ctrlCentre_;
    bool held_[3] = {false, false, false};  // buttons whose press reached the game
    uint64_t last_ = 0;
    uint64_t nextFrame_ = 0;  // performance-counter time the next paced frame is due
    int framesShown_ = 0;
    bool exposed_ = false;  // the window system asks for the picture again
};

}  // namespace app
