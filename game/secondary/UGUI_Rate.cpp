/*
 * Leads the player from the stars to the store or to a feedback mail and records the outcome in
 * PlayerData. ClickStar either turns to the second page or asks for the store rating; ClickEmail
 * asks for the mail. Both requests lock the page and leave the closing to BackLater, which works
 * by a fixed delay. ClickClose closes without that delay.
 */
#include "game/secondary/UGUI_Rate.h"

#include <cstdlib>

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/UGUI_Home.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UIChildren.h"

void UGUI_Rate::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    page1 = eng::Ref<eng::GameObject>(UIChildren::Object(root, "board/page1"));
    page2 = eng::Ref<eng::GameObject>(UIChildren::Object(root, "board/page2"));
    starRoot = eng::Ref<eng::GameObject>(page1 ? UIChildren::Object(page1.get(), "stars") : nullptr);
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The weak pointer is locked anew at each click; the result is null once the page is gone, and
    // the handlers then do nothing.
    auto self = [weak] { return std::static_pointer_cast<UGUI_Rate>(weak.lock()); };
    for (int i = 0; i < 5 && starRoot; ++i) {
        eng::GameObject* star = UIChildren::Object(starRoot.get(), std::to_string(i + 1));
        // A missing star leaves its slot in starList empty, which SetStars allows for.
        if (!star) continue;
        // Slot i belongs to star i + 1: the object named "1" puts its light in slot 0.
        starList[static_cast<std::size_t>(i)] = eng::Ref<eng::GameObject>(UIChildren::Object(star, "light"));
        Extension::AttachUGUIOnClick(star, [self](eng::GameObject* obj) {
            if (auto page = self()) page->ClickStar(obj);
        });
    }
    auto onClose = [self](eng::GameObject*) {
        if (auto page = self()) page->ClickClose();
    };
    for (const char* path : {"board/page1/close/click", "board/page1/next", "board/page2/close/click"})
        if (eng::GameObject* button = UIChildren::Object(root, path)) Extension::AttachUGUIOnClick(button, onClose);
    if (eng::GameObject* email = UIChildren::Object(root, "board/page2/email"))
        Extension::AttachUGUIOnClick(email, [self](eng::GameObject*) {
            if (auto page = self()) page->ClickEmail();
        });
    ScaleToScreen();
    LocalSet();
}

void UGUI_Rate::LocalSet() {
    LocalizationManager* text = LocalizationManager::m_Instance();
    eng::GameObject* root = resource.get();
    UIChildren::SetText(root, "board/page1/title", text->GetText(1055));
    UIChildren::SetText(root, "board/page2/title", text->GetText(1055));
    UIChildren::SetText(root, "board/page1/content", text->GetText(1056));
    UIChildren::SetText(root, "board/page1/next/des", text->GetText(1057));
    UIChildren::SetText(root, "board/page2/content", text->GetText(1058));
    UIChildren::SetText(root, "board/page2/email/des", text->GetText(1060));
}

void UGUI_Rate::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // An earlier visit may have ended with stars lit or on the second page, so both are put back
    // to the start.
    SetStars(0);
    if (page1) page1->SetActive(true);
    if (page2) page2->SetActive(false);
}

void UGUI_Rate::SetStars(int num) {
    // Lights the row from the left: for num = 3, slots 0, 1 and 2 go on and 3 and 4 go off; 0
    // turns the whole row off.
    for (int i = 0; i < 5; ++i)
        if (eng::GameObject* light = starList[static_cast<std::size_t>(i)].get()) light->SetActive(i < num);
}

// The calendar may hold the home too: it takes input again once the last of them let go.
void UGUI_Rate::Back() {
    // There is no lock test here because BackLater calls this while the page is still locked; a
    // test would leave the dialog open.
    Close(false, false, [] {
        if (auto home = ABUIManagerDepend::m_Instance()->GetUI<UGUI_Home>("UGUI_Home")) home->ReleaseLock();
    }, 1.0f);
}

void UGUI_Rate::ClickStar(eng::GameObject* star) {
    if (CheckIsLock() || !star) return;
    // Each star button is named by its own star count.
    const int n = std::atoi(star->name().c_str());
    // atoi gives 0 for a name that does not start with a number, so such an object is dropped here
    // too.
    if (n < 1 || n > 5) return;
    SetStars(n);
    // This path leaves the page unlocked, since the player still has to choose between the mail
    // and closing.
    if (n < StarThreshold) {
        if (page1) page1->SetActive(false);
        if (page2) page2->SetActive(true);
        return;
    }
    SDKManager::m_Instance()->ShowRate();
    // Keeps another star or the close button from acting during the 1.5 s until the page closes.
    Lock();
    BackLater(true);
}

void UGUI_Rate::ClickClose() {
    if (CheckIsLock()) return;
    Back();
    PlayerData::m_Instance()->FinishShowRateInFailed();
}

void UGUI_Rate::ClickEmail() {
    if (CheckIsLock()) return;
    SDKManager::m_Instance()->ShowEmail();
    Lock();
    PlayerData* pd = PlayerData::m_Instance();
    // Success is recorded at once here, so BackLater gets false and does not record it a second
    // time.
    pd->FinishShowRateInSuccess();
    pd->SaveData();
    BackLater(false);
}

// The native side reports nothing back: success is recorded once it was asked.
void UGUI_Rate::BackLater(bool recordSuccess) {
    std::weak_ptr<UIBase> weak = weak_from_this();
    TimeTaskManager::m_Instance()->AddAimTimeTask(
        CloseDelay,
        [weak, recordSuccess] {
            if (auto page = std::static_pointer_cast<UGUI_Rate>(weak.lock())) page->Back();
            // The recording does not depend on the page: it goes ahead even if the page no longer
            // exists when the delay ends.
            if (!recordSuccess) return;
            PlayerData* pd = PlayerData::m_Instance();
            pd->FinishShowRateInSuccess();
            pd->SaveData();
        },
        TimerTrack);
}
