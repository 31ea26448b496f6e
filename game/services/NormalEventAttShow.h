#pragma once
// Home events: the app-tracking warm-up page once it is wanted, and the consent page check.
#include "game/frame/NormalEventBase.h"

class NormalEventAttShow : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};

class NormalEvent_GDPR_Check : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};
