/*
 * Polls for a plan id until one arrives or the time budget runs out, and separately starts a
 * promotion fetch on construction and shows the result from a later Run. Both events stay pending
 * while Run returns false and end when it returns true.
 */
#include "game/services/NormalEventForABT.h"

#include "game/services/ABT_Promlet.h"
#include "game/services/SDKManager.h"

NormalEventForABT::NormalEventForABT(ABT_Promlet* abt, float TotalTime, float CheckTime)
    : ABTEvent(abt), CurTime(TotalTime), timer(CheckTime, 0.0f, 1.0f, false) {}

bool NormalEventForABT::Run(float SecTime) {
    if (!ABTEvent) return true;
    timer.fRun(SecTime);
    if (timer.isFinished()) {
        const int id = Single<SDKManager>::m_Instance()->GetFireBaseId();
        if (id != 0) {
            ABTEvent->SetId(id);
            return true;
        }
        timer.reset();
    }
    // The id lookup comes before the countdown, so an id found on the last tick still wins over
    // plan 0.
    CurTime -= SecTime;
    if (CurTime <= 0.0f) {
        ABTEvent->SetId(0);
        return true;
    }
    return false;
}

NormalEvent_PlayPromlet::NormalEvent_PlayPromlet() { Single<SDKManager>::m_Instance()->FetchPromlet(); }

bool NormalEvent_PlayPromlet::Run(float) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (!sdk->CheckPromletIsFetch()) return false;
    sdk->ShowPromlet();
    return true;
}
