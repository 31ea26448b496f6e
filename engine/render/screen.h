#pragma once
// Screen facts and the screen frame buffer that cameras without a target texture draw into. The runner
// sets the size (1080 x 1920 by default) and reads or shows the frame buffer after each frame.
#include "engine/render/frame_buffer.h"

namespace eng {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Refused (log line) for a size below 1 or above FrameBuffer::kMaxSide. The buffer follows at the
    // next frame (or the next call of frameBuffer()).
    static bool setSize(int width, int height);
    static void setDpi(float dpi);
    // The screen picture, sized to the current screen size.
    static FrameBuffer& frameBuffer();
};

}  // namespace eng
