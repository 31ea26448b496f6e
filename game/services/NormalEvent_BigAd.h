#pragma once
// The pending interstitial events, one kind per trigger. Each waits, with no time limit, until an
// interstitial is ready, then shows it at its placement and ends.
#include "game/frame/NormalEventBase.h"

class NormalEvent_BigAd_SwitchIn : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};

class NormalEvent_BigAd_SwitchOut : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};

class NormalEvent_BigAd_Finish : public NormalEventBase {
public:
    explicit NormalEvent_BigAd_Finish(bool is3D) : mIs3D(is3D) {}
    bool Run(float SecTime) override;
    bool mIs3D = false;
};

class NormalEvent_BigAd_Resume : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};

// Shows the banner at the first 0.2 s check that allows it.
class NormalEvent_CheckBanner : public NormalEventBase {
public:
    bool Run(float SecTime) override;
    float aimTime = 0.2f;
    float curTime = 0.2f;
};
