/*
 * Binds the menu's buttons and shows the player's gold. A click goes either to a member function
 * of the page or straight to SDKManager, in both cases only while the page exists and is unlocked.
 * The notification switch and the day field are handled through SwitchPage: Init hands over their
 * objects, OnEnter resets the switch and Run moves it on.
 */
#include "game/secondary/UGUI_Menu.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Hall.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/UGUI_Coins.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/UIChildren.h"

void UGUI_Menu::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The lock is tested here, before the handler runs, so a handler is covered even if it has no
    // test of its own. The weak pointer keeps the button from holding the page alive.
    auto on = [&](const std::string& path, void (UGUI_Menu::*handler)()) {
        if (eng::GameObject* obj = UIChildren::Object(root, path))
            Extension::AttachUGUIOnClick(obj, [weak, handler](eng::GameObject*) {
                auto page = std::static_pointer_cast<UGUI_Menu>(weak.lock());
                if (page && !page->CheckIsLock()) ((*page).*handler)();
            });
    };
    // Same guard for calls that need no page: the page pointer serves only for the lock test, and
    // the singleton is fetched at click time.
    auto sdk = [&](const std::string& path, void (SDKManager::*call)()) {
        if (eng::GameObject* obj = UIChildren::Object(root, path))
            Extension::AttachUGUIOnClick(obj, [weak, call](eng::GameObject*) {
                auto page = weak.lock();
                if (page && !page->CheckIsLock()) (Single<SDKManager>::m_Instance()->*call)();
            });
    };
    on("menu/top/back/click", &UGUI_Menu::Back);
    on("mask", &UGUI_Menu::Back);
    on("menu/grid/help", &UGUI_Menu::BackAndEnterHelp);
    on("menu/grid/notify/select/click", &UGUI_Menu::ClickNotify);
    on("daySet/click", &UGUI_Menu::ClickDaySet);
    on("daySet/addcoins", &UGUI_Menu::AddCoins);
    sdk("menu/grid/email", &SDKManager::ShowEmail);
    sdk("menu/grid/good", &SDKManager::ShowDianZan);
    sdk("menu/grid/rate", &SDKManager::ShowRate);

    coins = UIChildren::Find<eng::Text>(root, "menu/top/coins/des");
    grid = UIChildren::Object(root, "menu/grid");
    BindNotify(UIChildren::Object(grid.get(), "notify/select"));
    BindDayField(UIChildren::Object(root, "daySet"));
    SecondaryPages::SetTexts(root, {{"menu/top/title", 1004},
                                    {"menu/grid/help/des", 1006},
                                    {"menu/grid/email/des", 1007},
                                    {"menu/grid/good/des", 1008},
                                    {"menu/grid/rate/des", 1302},
                                    {"menu/grid/notify/des", 1009}});
    ScaleToScreen();
}

void UGUI_Menu::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    ResetNotify();
    // The gold may have changed while the menu was closed, so the text is refreshed at each
    // opening.
    UpdateCoins();
}

void UGUI_Menu::Run(float SecTime) { MoveNotify(SecTime); }

void UGUI_Menu::Back() {
    if (CheckIsLock()) return;
    Close(false, false, [] { ABUIManagerDepend::m_Instance()->UnLockUI("UGUI_Hall"); }, 1.0f);
}

void UGUI_Menu::UpdateCoins() {
    if (coins) coins->setText(std::to_string(PlayerData::m_Instance()->GetGoldNum()));
}

void UGUI_Menu::AddCoins() {
    // The button is bound whatever the build, so this test at click time is what limits the grant
    // to debug.
    if (CheckIsLock() || !Global::m_Instance()->isDebug) return;
    PlayerData* pd = PlayerData::m_Instance();
    pd->ChangeGold(DebugCoins);
    UpdateCoins();
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    // Other displays have to be told: the hall is asked to update its own count, while the coin
    // overlay, only if active, receives the 200 added and not the new total.
    if (auto hall = pages->GetUI<UGUI_Hall>("UGUI_Hall")) hall->UpdateCoins();
    if (pages->CheckIsActive("UGUI_Coins"))
        if (auto overlay = pages->GetUI<UGUI_Coins>("UGUI_Coins")) overlay->AddBase(DebugCoins);
    // Saving comes after ChangeGold so that the grant is part of what is written.
    pd->SaveData();
}
