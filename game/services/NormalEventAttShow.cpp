#include "game/services/NormalEventAttShow.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/SDKManager.h"
#include "game/services/UGUI_GDPR.h"

NormalEventAttShow::NormalEventAttShow() {
    if (waiting_ == 0) {
        waiter_ = true;
        ++waiting_;
    }
}

NormalEventAttShow::~NormalEventAttShow() {
    if (waiter_) --waiting_;
}

bool NormalEventAttShow::Run(float) {
    if (!waiter_) return true;
    Global* g = Single<Global>::m_Instance();
    if (!g->CheckShowAtt()) return false;
    waiter_ = false;
    --waiting_;
    g->ShowAtt();
    return true;
}

bool NormalEvent_GDPR_Check::Run(float) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    // Accepted on the consent page in this run: the page is not asked for again.
    if (sdk->gdpr_isFinish || sdk->gdpr_accept) return true;
    if (!sdk->gdpr_isRecCallBack) return false;
    Global* g = Single<Global>::m_Instance();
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
