#pragma once
// Home events: the app-tracking warm-up page once it is wanted, and the consent page check.
#include "game/frame/NormalEventBase.h"

// Waits for a warm-up request, then shows the warm-up page. The home queues one at every entry, and each
// waits until a request comes.
class NormalEventAttShow : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};

// Ends at once when consent is final; otherwise, once the native side asked for the consent page, opens
// it (or hands the opening to the app-tracking release). Accepting the page does not make consent final,
// so a later home entry asks again.
class NormalEvent_GDPR_Check : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};
