/*
 * Offers two ways on from a missing network, both ignored while the page is locked. A retry checks
 * the network first: a failure shows a tip and leaves the page open, a success closes it and
 * starts the login from Close's callback.
 */
#include "game/secondary/UGUI_Nonet.h"

#include "game/frame/Global.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"
#include "game/toolkit/UIChildren.h"

void UGUI_Nonet::Init() {
    if (!resource) return;
    AttachClick("board/set", &UGUI_Nonet::ClickSet);
    AttachClick("board/retry", &UGUI_Nonet::ClickRetry);
    ScaleToScreen();
}

void UGUI_Nonet::ClickSet() {
    if (CheckIsLock()) return;
    SDKManager::m_Instance()->GoToSet();
}

void UGUI_Nonet::ClickRetry() {
    if (CheckIsLock()) return;
    if (!SDKManager::m_Instance()->CheckNet()) {
        TipsManager::m_Instance()->Add("Network error, please keep the network open.", 1.2f);
        return;
    }
    Close(false, false, [] { Single<Global>::m_Instance()->FirstLogin(); }, 1.0f);
}
