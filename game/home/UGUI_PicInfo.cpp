/*
 * Shows one picture with a choice to delete it or leave. OnEnter finds the packet by the id and
 * class it is given, and ParsePacket puts its sprites on the board. The ways out close the page
 * first and act in the close callback: Back and BackAndDelete unlock the home there, while
 * BackOnDelete passes the packet to a second page.
 */
#include "game/home/UGUI_PicInfo.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/home/PageParts.h"
#include "game/home/UGUI_PicInfo_Cb.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"

void UGUI_PicInfo::Init() {
    gameanalyticsName = "";
    BindPageButton(this, "board/delete", [this] { BackOnDelete(); });
    BindPageButton(this, "board/cancel", [this] { Back(); });
    BindPageButton(this, "board/close/click", [this] { Back(); });
    if (eng::GameObject* g = PageChild(resource.get(), "board/gray")) gray = g->GetComponent<eng::Image>();
    if (eng::GameObject* m = PageChild(resource.get(), "board/gray/mask")) mask = m->GetComponent<eng::Image>();
    ScaleToScreen();
    LocalSet();
}

void UGUI_PicInfo::LocalSet() {
    SetPageText(this, "board/title", 1077);
    SetPageText(this, "board/delete/des1", 1078);
    SetPageText(this, "board/cancel/des1", 1079);
}

void UGUI_PicInfo::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // A missing argument counts as 0; class 1 looks in the imported pictures and any other class
    // in the regular ones.
    picID = ObjectListGet<int>(paras, 0).value_or(0);
    picClass = ObjectListGet<int>(paras, 1).value_or(0);
    PngManager* store = PngManager::m_Instance();
    packet = picClass == 1 ? store->GetImpPNGPacket(picID) : store->GetPNGPacket(picID);
    ParsePacket();
}

void UGUI_PicInfo::ParsePacket() {
    if (!packet) return;
    if (gray) gray->setSprite(packet->graySprite);
    if (mask) {
        mask->setSprite(packet->maskSprite);
        mask->setEnabled(packet->maskSprite != nullptr);
    }
}

void UGUI_PicInfo::Back() {
    Close(false, false, [] { UnlockHomePage(); }, 1.0f);
}

void UGUI_PicInfo::BackOnDelete() {
    // Copied so that the callback does not reach into the closing page.
    PNGPacket* p = packet;
    Close(false, false,
          [p] {
              ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
              if (!pages->OpenUI<UGUI_PicInfo_Cb>("UGUI_PicInfo_Cb", false, nullptr, 1.0f, true, {p})) {
                  // Without the second page nothing else here would unlock the home.
                  UnlockHomePage();
                  return;
              }
              pages->PushUp("UGUI_PicInfo_Cb");
          },
          1.0f);
}

void UGUI_PicInfo::BackAndDelete() {
    PNGPacket* p = packet;
    Close(false, false,
          [p] {
              if (p) p->DeleteData();
              UnlockHomePage();
          },
          1.0f);
}
