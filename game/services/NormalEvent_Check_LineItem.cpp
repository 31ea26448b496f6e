/*
 * Asks for a plan id on a repeating timer while a separate countdown runs, and builds the
 * placements once, with the id found or with 0 at the deadline.
 */
#include "game/services/NormalEvent_Check_LineItem.h"

#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"

bool NormalEvent_Check_LineItem::Run(float SecTime) {
    timer.fRun(SecTime);
    if (timer.isFinished()) {
        const int id = Single<SDKManager>::m_Instance()->GetFireBaseId();
        if (id != 0) {
            Single<LineAdsManager>::m_Instance()->InitPlaceMent(id);
            return true;
        }
        timer.reset();
    }
    // An id found on the final tick returns before the countdown can choose 0.
    CurTime -= SecTime;
    if (CurTime <= 0.0f) {
        Single<LineAdsManager>::m_Instance()->InitPlaceMent(0);
        return true;
    }
    return false;
}
