#include "game/services/NormalEventAttShow.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/SDKManager.h"

bool NormalEventAttShow::Run(float) {
    Global* g = Single<Global>::m_Instance();
    if (!g->CheckShowAtt()) return false;
    g->ShowAtt();
    return true;
}

bool NormalEvent_GDPR_Check::Run(float) {
    Global* g = Single<Global>::m_Instance();
    if (g->IsCouldShowGDPR) {
        g->IsCouldShowGDPR = false;
        Single<ABUIManagerDepend>::m_Instance()->OpenUI<UIBase>("UGUI_GDPR", false, nullptr, 1.0f, true);
    } else {
        Single<SDKManager>::m_Instance()->isCouldShowGDPR = true;
    }
    return true;
}
