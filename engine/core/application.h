#pragma once
// Settings of the running program that the game sets and the runners follow.
namespace eng {

struct Application {
    // Frames per second the window runner paces itself to; 0 or below: as fast as it can.
    static inline int targetFrameRate = -1;
};

}  // namespace eng
