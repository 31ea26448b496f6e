/*
 * Keeps the screen size, dpi and frame buffer in one static state object: setSize only records the
 * numbers, and frameBuffer resizes the buffer to them when it is next asked for it.
 */
#include "engine/render/screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/redraw.h"

namespace eng {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 320.0f;
    FrameBuffer buffer;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}

bool Screen::setSize(int width, int height) {
    if (width < 1 || height < 1 || width > FrameBuffer::kMaxSide || height > FrameBuffer::kMaxSide) {
        Log::error("Screen: refused size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    // Compared before the new size is stored, so setting the size it already has asks for no
    // redraw.
    if (width != state().width || height != state().height) Redraw::mark();
    state().width = width;
    state().height = height;
    return true;
}

// A zero, negative, huge or NaN value is ignored without a log line, and the previous dpi stays.
void Screen::setDpi(float dpi) {
    if (dpi > 0.0f && dpi < 10000.0f) state().dpi = dpi;
}

FrameBuffer& Screen::frameBuffer() {
    ScreenState& s = state();
    // The depth plane comes with the first mesh drawn to the screen (RenderPipeline): a 2D screen never
    // pays for it.
    if (s.buffer.width() != s.width || s.buffer.height() != s.height)
        s.buffer.resize(s.width, s.height, s.buffer.hasDepth());
    return s.buffer;
}

}  // namespace eng
