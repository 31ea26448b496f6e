/*
 * Counts the wait down by the frame time and finishes once until the next Reset.
 */
#include "game/toolkit/QueueMovementWait.h"

bool QueueMovementWait::Run(float SecTime) {
    if (mIsFinish) return false;
    mCurTime -= SecTime;
    if (mCurTime > 0.0f) return false;
    // Set before the callback, so that a Reset made inside it stays in force.
    mIsFinish = true;
    InvokeFinishCallBack();
    return true;
}

void QueueMovementWait::Reset() {
    mCurTime = mWaitTime;
    mIsFinish = false;
}
