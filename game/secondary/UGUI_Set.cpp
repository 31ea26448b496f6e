/*
 * Connects the settings page's buttons and switches to the player's data, the SDK and the privacy
 * web page. The notification switch is left to SwitchPage, while the vibration switch keeps its
 * own state here: curvibrateState is the chosen setting and vibrateTBV times the knob's slide
 * towards it. OnEnter sets that switch from the stored value without a slide, ClickVibrate turns
 * and saves it, and Run moves the knob.
 */
#include "game/secondary/UGUI_Set.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"
#include "game/services/WebViewTools.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/UIChildren.h"

using PrivacyWebViewTools::WebViewTools;

// Defined here because the header only forward-declares WebViewTools; at this point the type
// behind the webViewTools reference is complete.
UGUI_Set::UGUI_Set() = default;

void UGUI_Set::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    std::weak_ptr<UIBase> weak = weak_from_this();
    // Wraps an action into a click handler that runs it only while the page exists and is
    // unlocked. The actions must capture nothing, as they are passed as plain function pointers.
    auto unlessLocked = [weak](void (*action)()) {
        return [weak, action](eng::GameObject*) {
            auto page = weak.lock();
            if (page && !page->CheckIsLock()) action();
        };
    };
    AttachClick("board/close/click", &UGUI_Set::Back);
    AttachClick("mask", &UGUI_Set::Back);
    AttachClick("board/grid/help", &UGUI_Set::BackAndEnterHelp);
    AttachClick("board/notify/select/click", &UGUI_Set::ClickNotify);
    AttachClick("board/vibrate/select/click", &UGUI_Set::ClickVibrate);
    AttachClick("board/grid/privacy", &UGUI_Set::ClickPrivacy);
    AttachClick("board/daySet/click", &UGUI_Set::ClickDaySet);
    if (eng::GameObject* email = UIChildren::Object(root, "board/grid/email"))
        Extension::AttachUGUIOnClick(email, unlessLocked([] { Single<SDKManager>::m_Instance()->ShowEmail(); }));
    if (eng::GameObject* like = UIChildren::Object(root, "board/grid/like"))
        Extension::AttachUGUIOnClick(like, unlessLocked([] { Single<SDKManager>::m_Instance()->DianZanToGame(); }));
    if (eng::GameObject* rate = UIChildren::Object(root, "board/grid/rate"))
        Extension::AttachUGUIOnClick(rate, unlessLocked([] { Single<SDKManager>::m_Instance()->ShowRate(); }));

    BindNotify(UIChildren::Object(root, "board/notify/select"));
    // A slide between the two knob positions takes 0.2 s.
    vibrateTBV = clTimerBetweenValue(0.2f, leftPos, rightPos, false);
    grid = eng::Ref<eng::GameObject>(UIChildren::Object(root, "board/grid"));
    vibratePoint = eng::Ref<eng::GameObject>(UIChildren::Object(root, "board/vibrate/select/point"));
    vibrateUp = eng::Ref<eng::Image>(UIChildren::Find<eng::Image>(root, "board/vibrate/select/up"));
    BindDayField(UIChildren::Object(root, "board/daySet"));
    ScaleToScreen();
    LocalSet();

    // The object is searched for by name in the scene; without it webViewTools stays empty and
    // ClickPrivacy opens nothing.
    if (eng::GameObject* web = eng::GameObject::Find("WebViewTools"))
        webViewTools = eng::Ref<WebViewTools>(web->GetComponent<WebViewTools>());
    // Both actions are registered on the class and not on this page, so they capture nothing of
    // it. They ignore the optional text they are given.
    WebViewTools::RegistJsInterfaceAction(WebViewTools::DELETE_PLAYER_DATA,
                                          [](const std::optional<std::string>&) { WebViewTools::DeletePlayerData(); });
    WebViewTools::RegistJsInterfaceAction(WebViewTools::OPEN_EMAIL, [](const std::optional<std::string>&) {
        Single<SDKManager>::m_Instance()->ShowEmailToPrivacy();
    });
}

void UGUI_Set::LocalSet() {
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    eng::GameObject* root = resource.get();
    UIChildren::SetText(root, "board/title", text->GetText(1004));
    UIChildren::SetText(root, "board/grid/help/des", text->GetText(1006));
    UIChildren::SetText(root, "board/grid/email/des", text->GetText(1007));
    UIChildren::SetText(root, "board/grid/like/des", text->GetText(1008));
    UIChildren::SetText(root, "board/notify/des", text->GetText(1009));
    UIChildren::SetText(root, "board/vibrate/des", text->GetText(1010));
    UIChildren::SetText(root, "board/grid/privacy/des", text->GetText(1129));
}

void UGUI_Set::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    ResetNotify();
    Resetvibrate();
    lockForPrivacy = false;
}

void UGUI_Set::Resetvibrate() {
    curvibrateState = Single<PlayerData>::m_Instance()->IsVibrate();
    // Ends a slide that was cut short when the page closed; otherwise ClickVibrate would take it
    // as still under way and refuse clicks.
    vibrateTBV.mbIsStarted = false;
    // On is the right position with rate 1, off the left position with rate 0.
    DealVibrate(curvibrateState ? rightPos : leftPos, curvibrateState ? 1.0f : 0.0f);
}

void UGUI_Set::DealVibrate(eng::Vec3 pos, float rate) { Place(vibratePoint.get(), vibrateUp.get(), pos, rate); }

void UGUI_Set::Run(float SecTime) {
    MoveNotify(SecTime);
    Move(vibrateTBV, curvibrateState, vibratePoint.get(), vibrateUp.get(), SecTime);
    if (eng::Input::backKeyDown() && !CheckIsLock()) Back();
}

void UGUI_Set::Back() {
    if (CheckIsLock()) return;
    Close(false, false, [] {
        // Fetching the home as a plain UIBase is enough for UnLock and needs no header of that
        // page.
        if (auto home = Single<ABUIManagerDepend>::m_Instance()->GetUI<UIBase>("UGUI_Home")) home->UnLock();
    }, 1.0f);
}

void UGUI_Set::ClickVibrate() {
    // A click during a slide is dropped, so the knob arrives before the setting can turn again.
    if (CheckIsLock() || vibrateTBV.isHaveStart()) return;
    // Toggle has to come first: the lines below store whatever curvibrateState holds after it.
    Toggle(curvibrateState, vibrateTBV);
    PlayerData* pd = Single<PlayerData>::m_Instance();
    pd->IsVibrate(curvibrateState);
    pd->SaveData();
}

void UGUI_Set::ClickPrivacy() {
    if (CheckIsLock() || lockForPrivacy) return;
    // A lock for this button alone: further clicks on it are ignored for 2.5 s, while the rest of
    // the page stays usable.
    lockForPrivacy = true;
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The timer can outlast the page, so it holds it weakly and clears the flag only if the page
    // still exists.
    Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(2.5f, [weak] {
        if (auto page = std::static_pointer_cast<UGUI_Set>(weak.lock())) page->lockForPrivacy = false;
    }, 79);
    if (webViewTools) webViewTools->OpenPrivacyWeb("#", QVSDK::isGDPRRegion() ? "1" : "0", "#", "#");
}
