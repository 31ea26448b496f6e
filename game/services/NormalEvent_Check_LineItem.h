#pragma once
// Waits for the remote-config advert plan: once a second for 10 s it asks for the plan id ("adstest");
// the first non-zero id builds that plan, and with none by then plan 0 is built.
#include "game/frame/NormalEventBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class NormalEvent_Check_LineItem : public NormalEventBase {
public:
    NormalEvent_Check_LineItem() : timer(1.0f, 0.0f, 1.0f, false) {}
    bool Run(float SecTime) override;

    float CurTime = 10.0f;
    clTimerBetweenValue timer;
};

// An event that ends at its first tick.
class NormalEvent_FirstTimeCheck : public NormalEventBase {
public:
    bool Run(float SecTime) override {
        (void)SecTime;
        return true;
    }
};
