#pragma once
// Home events: the app-tracking warm-up page once it is wanted, and the consent page check.
#include "game/frame/NormalEventBase.h"

// Waits for a warm-up request, then shows the warm-up page. The home queues one at every entry; only
// one waits at a time, so a further one ends at once instead of piling up for the rest of the run.
class NormalEventAttShow : public NormalEventBase {
public:
    NormalEventAttShow();
    ~NormalEventAttShow() override;
    bool Run(float SecTime) override;

private:
    bool waiter_ = false;
    static inline int waiting_ = 0;
};

class NormalEvent_GDPR_Check : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};
