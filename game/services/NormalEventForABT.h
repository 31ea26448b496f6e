#pragma once
// The events of the cross-promotion test: one waits for the remote-config plan id and gives it to the
// tag (plan 0 when none came in time); the other asks for a promotion and shows it once fetched.
#include "game/frame/NormalEventBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class ABT_Promlet;

class NormalEventForABT : public NormalEventBase {
public:
    NormalEventForABT(ABT_Promlet* abt, float TotalTime, float CheckTime);
    bool Run(float SecTime) override;

    ABT_Promlet* ABTEvent = nullptr;
    float CurTime = 0.0f;
    clTimerBetweenValue timer;
};

class NormalEvent_PlayPromlet : public NormalEventBase {
public:
    NormalEvent_PlayPromlet();
    bool Run(float SecTime) override;
};
