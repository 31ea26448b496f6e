#pragma once
// Shows the game in a portrait SDL2 window: the frame buffer scaled to the window, the mouse as one
// touch, the wheel and ctrl-drag as a pinch, Escape as the back key, sound through SDL audio.
#include <functional>

namespace app {

struct WindowOptions {
    int windowHeight = 960;  // the 1080 x 1920 frame is shown scaled to this height
};

class WindowRunner {
public:
    explicit WindowRunner(WindowOptions options) : options_(options) {}
    // False when no window could be opened (the caller falls back to the headless demo).
    bool available() const;
    // Runs until the window closes; `step` runs one frame of the game, `onClose` before the process ends.
    int run(const std::function<void(float)>& step, const std::function<void()>& onClose);

private:
    WindowOptions options_;
};

}  // namespace app
