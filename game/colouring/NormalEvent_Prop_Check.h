#pragma once
// The in-game prop-video offer check, kept under "propVideo" in the hub's keyed events: it waits out its
// delay, then for a ready rewarded video, and then shows the offer badge on the in-game page.
#include "game/frame/NormalEventBase.h"

class NormalEvent_Prop_Check : public NormalEventBase {
public:
    explicit NormalEvent_Prop_Check(float time) : mTime(time) {}
    bool Run(float SecTime) override;

    float mTime = 0.0f;
};
