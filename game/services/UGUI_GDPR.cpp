/*
 * Shows the consent sentence with its links and reports the two stages of consent. OnEnter hides
 * the banner and reports that the page was shown; ClickOk passes the consent on and closes the
 * page. The accepted flag and the banner's return wait for the callback given to Close.
 */
#include "game/services/UGUI_GDPR.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UIHyperlinkText.h"

std::string UGUI_GDPR::TitleMarkup() {
    return "To continue playing, we need your confirmation of reading our <a href=" + SDKManager::PrivacyPolicyUrl +
           ">PrivacyPolicy</a> and agreeing with Quorvane's <a href=" + SDKManager::TermsOfServiceUrl +
           ">TermsofService</a>. ";
}

void UGUI_GDPR::Init() {
    if (!resource) return;
    // The markup goes to the UIHyperlinkText component; a title without one keeps the template's
    // text.
    if (eng::Transform* title = Extension::ExtFindChild(resource.get(), "board/title"))
        if (auto* link = title->gameObject()->GetComponent<UIHyperlinkText>()) link->Init(TitleMarkup());
    std::weak_ptr<UIBase> weak = weak_from_this();
    if (eng::Transform* ok = Extension::ExtFindChild(resource.get(), "board/ok")) {
        Extension::AttachUGUIOnClick(ok->gameObject(), [weak](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_GDPR>(weak.lock())) page->ClickOk();
        });
    }
    ScaleToScreen();
}

void UGUI_GDPR::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->HideBanner();
    sdk->TGA_Pro_GDPR("show", "1");
    sdk->TGA_Event_GDPR("show");
}

void UGUI_GDPR::ClickOk() {
    // On a locked page the tap ends here, so neither the native SDK nor the analytics is told of
    // it.
    if (CheckIsLock()) return;
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    // The native SDK learns of the consent at the tap, while gdpr_accept changes only in the
    // callback below; code reading that flag in between still sees its earlier value.
    QVSDK::setGDPRResult(1);
    sdk->TGA_Pro_GDPR("accept", "1");
    sdk->TGA_Event_GDPR("accept");
    Close(false, true, [] {
        SDKManager* s = Single<SDKManager>::m_Instance();
        s->gdpr_accept = true;
        // The home page shows no banner.
        if (!Single<ABUIManagerDepend>::m_Instance()->CheckIsActive("UGUI_Home")) s->AIShowBanner();
    }, 1.0f);
}
