#pragma once
// The pending interstitial events, one kind per trigger. Each waits, with no time limit, until an
// interstitial is ready, then shows it at its placement and ends.
#include <memory>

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

// Before the first interstitial of a run: once one is ready, opens the notice page "UGUI_Ads" with
// [this event, 1 (the entry placement)] and waits; the page sets isfinished when it has closed and
// shown the interstitial. Ends too as soon as an entry or a return to the app asked for one
// (Global::isFirstPlayBigAdFlag). The page holds the event through its parameters, so the event
// outlives its list while the page is open.
class NormalEvent_FirstPlayBigAd : public NormalEventBase,
                                   public std::enable_shared_from_this<NormalEvent_FirstPlayBigAd> {
public:
    bool Run(float SecTime) override;
    bool isfinished = false;
    bool isShowUI = false;
};

// Shows the banner at the first 0.2 s check that allows it.
class NormalEvent_CheckBanner : public NormalEventBase {
public:
    bool Run(float SecTime) override;
    float aimTime = 0.2f;
    float curTime = 0.2f;
};
