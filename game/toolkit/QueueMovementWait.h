#pragma once
// Finishes mWaitTime seconds after its last Reset; one that was never reset finishes on its first run.
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementWait : public QueueMovementBase {
public:
    float mWaitTime = 0.0f;
    float mCurTime = 0.0f;
    bool mIsFinish = false;

    explicit QueueMovementWait(float waitTime) : mWaitTime(waitTime) {}

    bool Run(float SecTime) override;
    void Reset() override;
};
