/*
 * Shows the amount earned and, on a claim, runs a timed chain: start the coin overlay, wait 0.5 s,
 * close, wait another 0.5 s, open the next page. The page adds no gold itself; it treats the award
 * as already part of the balance. OnEnter stores the come-from code and picture id that decide the
 * last step.
 */
#include "game/secondary/UGUI_VideoClaim.h"

#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/UGUI_Buy.h"
#include "game/secondary/UGUI_Coins.h"
#include "game/secondary/UGUI_GuideCoins.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/ImageTextCenter.h"
#include "game/toolkit/UIChildren.h"

void UGUI_VideoClaim::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    coinsDes = UIChildren::Find<eng::Text>(root, "board/price/des");
    itc = UIChildren::Find<ImageTextCenter>(root, "board/price");
    icon_ = UIChildren::Object(root, "board/price/icon");
    std::weak_ptr<UIBase> weak = weak_from_this();
    if (eng::GameObject* claim = UIChildren::Object(root, "board/claim"))
        Extension::AttachUGUIOnClick(claim, [weak](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_VideoClaim>(weak.lock())) page->ClickClaim();
        });
    SecondaryPages::SetTexts(root, {{"board/title", 1034}, {"board/claim/des", 1016}});
    ScaleToScreen();
}

void UGUI_VideoClaim::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    comeFrom = ObjectListGet<int>(paras, 0).value_or(0);
    AimId = ObjectListGet<int>(paras, 1).value_or(0);
    if (coinsDes) coinsDes->setText(std::to_string(Global::videoAward));
    // Deal comes after setText so that it works on the new text.
    if (itc) itc->Deal();
}

void UGUI_VideoClaim::GetCoins() {
    if (icon_) coinsBeingPos = icon_->transform()->position();
}

void UGUI_VideoClaim::ClickClaim() {
    if (CheckIsLock()) return;
    // Nothing here unlocks the page again, so a second tap cannot start the chain twice before it
    // closes.
    Lock();
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    // The overlay gets the balance before the award, then the award: if the balance were 130 and
    // the award 30, it would receive 100 and 30.
    const ObjectList group{UGUI_VideoClaim::FromGuideCoins,
                           PlayerData::m_Instance()->GetGoldNum() - Global::videoAward, Global::videoAward};
    // An overlay already active takes the group as an event; otherwise the same group goes in as
    // its opening parameters.
    if (pages->CheckIsActive("UGUI_Coins")) {
        if (auto overlay = pages->GetUI<UGUI_Coins>("UGUI_Coins")) overlay->EnterEvent(group);
    } else {
        pages->OpenUI<UGUI_Coins>("UGUI_Coins", true, nullptr, 1.0f, true, group);
    }
    std::weak_ptr<UIBase> weak = weak_from_this();
    TimeTaskManager::m_Instance()->AddAimTimeTask(0.5f, [weak] {
        auto page = std::static_pointer_cast<UGUI_VideoClaim>(weak.lock());
        if (!page) return;
        // Both values are copied out before Close, so the later steps do not need this page.
        const int id = page->AimId;
        const bool fromGuide = page->comeFrom == FromGuideCoins;
        page->Close(false, false, [id, fromGuide] {
            TimeTaskManager::m_Instance()->AddAimTimeTask(0.5f, [id, fromGuide] {
                ABUIManagerDepend* ui = ABUIManagerDepend::m_Instance();
                // The balance is read when the next page opens, not at the claim. With 80 gold and
                // a cost of 100, a claim that came from the guide returns there; with 100 gold, or
                // from the buy page, the buy page opens.
                const bool shortOfPrice = PlayerData::m_Instance()->GetGoldNum() < PngManager::m_Instance()->GetCost(id);
                if (fromGuide && shortOfPrice)
                    ui->OpenUI<UGUI_GuideCoins>("UGUI_GuideCoins", false, nullptr, 1.0f, true, {id});
                else
                    ui->OpenUI<UGUI_Buy>("UGUI_Buy", false, nullptr, 1.0f, true, {id});
            }, 6);
        }, 1.0f);
    }, 5);
}
