/*
 * Two checks that return false while they wait and true once handled: one opens the tracking guide
 * on request, the other settles the consent page after the SDK has answered.
 */
#include "game/services/NormalEventAttShow.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/SDKManager.h"
#include "game/services/UGUI_GDPR.h"

bool NormalEventAttShow::Run(float) {
    Global* g = Single<Global>::m_Instance();
    if (!g->CheckShowAtt()) return false;
    // Showing clears the request, so one request opens the page once however many checks wait.
    g->ShowAtt();
    return true;
}

bool NormalEvent_GDPR_Check::Run(float) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (sdk->gdpr_isFinish) return true;
    if (!sdk->gdpr_isRecCallBack) return false;
    Global* g = Single<Global>::m_Instance();
    // Global's flag decides whether the page opens now; if not, the SDK's own flag of nearly the
    // same name is raised instead.
    if (g->IsCouldShowGDPR) {
        sdk->isCouldShowGDPR = false;
        ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
        pages->OpenUI<UGUI_GDPR>("UGUI_GDPR", false, nullptr, 1.0f, true);
        pages->PushUp("UGUI_GDPR");
    } else {
        sdk->isCouldShowGDPR = true;
    }
    return true;
}
