/*
 * Counts curTimer down by the frame time and finishes once at zero or below, until Reset starts it
 * again.
 */
#include "game/toolkit/QueueMovementTimer.h"

bool QueueMovementTimer::Run(float SecTime) {
    if (!isRunning) return false;
    curTimer -= SecTime;
    if (curTimer > 0.0f) return false;
    InvokeFinishCallBack();
    isRunning = false;
    return true;
}

void QueueMovementTimer::Reset() {
    curTimer = aimTimer;
    isRunning = true;
}
