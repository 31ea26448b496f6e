/*
 * Runs the offer of a paint tool for a watched video: it fills in the texts, reports the
 * opportunity and pays out. Grant pays while the page is open: the subclass's Award adds the
 * tools, the data is saved, and the close that follows resumes the game. GrantWhenClosed pays
 * after the page was left and only adds to the stock. The in-game page is looked up by name at
 * each use and may be gone by then.
 */
#include "game/colouring/ToolOfferPage.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"

namespace {

std::shared_ptr<UGUI_NormalRun> InGamePage() {
    return Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_NormalRun>("UGUI_NormalRun");
}

void SetText(eng::GameObject* root, const std::string& path, const std::string& text) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    if (!t) return;
    if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->setText(text);
}

void CloseAndResume(ToolOfferPage& page) {
    // The close callback may run after the in-game page is gone, so it holds a weak pointer and
    // resumes only a page that still lives.
    std::weak_ptr<UGUI_NormalRun> weakRun = InGamePage();
    page.Close(
        false, false,
        [weakRun] {
            if (auto run = weakRun.lock()) run->ResumeGame();
        },
        1.0f);
}

}  // namespace

// tool_ is a reference to the caller's Offer, not a copy, so the Offer has to outlive the page.
ToolOfferPage::ToolOfferPage(const Offer& offer)
    : VideoOfferPage({&LineAdsManager::Placement_Reward_PaintPot, offer.rewardSource, offer.waitRequester, {}}),
      tool_(offer) {}

void ToolOfferPage::Init() {
    VideoOfferPage::Init();
    if (!resource) return;
    if (eng::Transform* video = Extension::ExtFindChild(resource.get(), "board/video"))
        videoBtnImage = video->gameObject()->GetComponent<eng::Image>();
    LocalSet();
}

void ToolOfferPage::LocalSet() {
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    SetText(resource.get(), "board/title", text->GetText(tool_.titleTextId));
    SetText(resource.get(), "board/title/content", text->GetText(1043));
    SetText(resource.get(), "board/video/des1", text->GetText(1046));
    SetText(resource.get(), "board/video/des2", text->GetTextByFormat(1047, {RewardCount()}));
}

void ToolOfferPage::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->fireBaseEvent(tool_.shouldEvent);
    sdk->TGA_Event_VideoShould(tool_.location);
    sdk->TGA_Event_AD_Should(2);
}

void ToolOfferPage::UpdateVideoBtn() {
    if (!videoBtnImage) return;
    const bool ready = Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_PaintPot);
    videoBtnImage->setColor(ready ? videoActiveColor : videoInActiveColor);
}

void ToolOfferPage::Grant() {
    // The tools are granted and saved now, so that closing the app during the close loses nothing.
    if (std::shared_ptr<UGUI_NormalRun> run = InGamePage()) {
        Award(*run);
    } else {
        eng::Log::warning(PageName() + ": no in-game page for the reward");
    }
    // Comes after Award, so that the saved counts include the tools just granted.
    Single<PlayerData>::m_Instance()->SaveData();
    if (tool_.watchedEvent) Single<SDKManager>::m_Instance()->fireBaseEvent(tool_.watchedEvent);
    CloseAndResume(*this);
}

void ToolOfferPage::GrantWhenClosed() {
    // Closed (or closing) before the answer came: the game it paused was resumed by that close, so the tools
    // are only added to the stock; nothing is chosen, and this page is not closed again.
    if (std::shared_ptr<UGUI_NormalRun> run = InGamePage()) {
        // GrantTools saves the player data itself but draws nothing, hence no SaveData here and
        // the two counter updates after it.
        run->GrantTools(tool_.isPaintPot, RewardCount());
        run->SetPaintPot();
        run->SetPaintBoom();
    } else {
        eng::Log::warning(PageName() + ": no in-game page for the reward");
    }
    if (tool_.watchedEvent) Single<SDKManager>::m_Instance()->fireBaseEvent(tool_.watchedEvent);
}

void ToolOfferPage::Back() {
    if (CheckIsLock()) return;
    // The event is sent only when a video was ready at the moment of leaving, that is, when the
    // player turned down an offer that could have been watched.
    if (Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_PaintPot))
        Single<SDKManager>::m_Instance()->fireBaseEvent(tool_.fillEvent);
    CloseAndResume(*this);
}
