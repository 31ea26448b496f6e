#pragma once
// Finishes aimTimer seconds after its last Reset; one that was never reset never finishes.
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementTimer : public QueueMovementBase {
public:
    float aimTimer = 0.0f;
    float curTimer = 0.0f;
    bool isRunning = false;

    explicit QueueMovementTimer(float duration) : aimTimer(duration) {}

    bool Run(float SecTime) override;
    void Reset() override;
};
