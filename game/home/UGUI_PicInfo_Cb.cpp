/*
 * Asks a second time before a picture's progress is erased. OnEnter receives the packet, and the
 * ok button hands ConfirmDelete to Close as its callback instead of calling it directly. Both
 * buttons end in UnlockHomePage, because the home was locked before the dialogs opened.
 */
#include "game/home/UGUI_PicInfo_Cb.h"

#include <functional>
#include <string>

#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "game/home/PageParts.h"
#include "game/home/UGUI_Home.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"

void UGUI_PicInfo_Cb::Init() {
    gameanalyticsName = "";
    BindPageButton(this, "board/ok", [this] { Close(false, false, [this] { ConfirmDelete(); }, 1.0f); });
    BindPageButton(this, "board/close/click", [this] { Close(false, false, [] { UnlockHomePage(); }, 1.0f); });
    ScaleToScreen();
    LocalSet();
}

void UGUI_PicInfo_Cb::LocalSet() {
    SetPageText(this, "board/title", 1080);
    SetPageText(this, "board/tips", 1081);
    SetPageText(this, "board/ok/des1", 1083);
}

void UGUI_PicInfo_Cb::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    packet = ObjectListGet<PNGPacket*>(paras, 0).value_or(nullptr);
}

void UGUI_PicInfo_Cb::ConfirmDelete() {
    // The field is emptied before the erase, so a repeated call finds null and only unlocks the
    // home.
    PNGPacket* p = packet;
    packet = nullptr;
    if (p) {
        // Imports are reported by pixel width, other pictures by shifted id: PNGID 25 is sent as
        // "10025".
        if (p->PicClass == 1)
            SDKManager::m_Instance()->gameAnalyticsEvent({"Process", "Delete", "Import", std::to_string(p->PixelWidth)});
        else
            SDKManager::m_Instance()->gameAnalyticsEvent(
                {"Process", "Delete", "Picture", std::to_string(p->PNGID + 10000)});
        p->DeleteData();
    }
    UnlockHomePage();
}
