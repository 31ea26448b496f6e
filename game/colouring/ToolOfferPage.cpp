#include "game/colouring/ToolOfferPage.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/secondary/UGUI_VideoLoading.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"

namespace {

std::shared_ptr<UGUI_NormalRun> InGamePage() {
    return Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_NormalRun>("UGUI_NormalRun");
}

void SetText(eng::GameObject* root, const std::string& path, const std::string& text) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    if (!t) return;
    if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->setText(text);
}

}  // namespace

void ToolOfferPage::Init() {
    if (!resource) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<ToolOfferPage>(weak.lock()); };
    if (eng::Transform* close = Extension::ExtFindChild(resource.get(), "board/close/click")) {
        Extension::AttachUGUIOnClick(close->gameObject(), [self](eng::GameObject*) {
            if (auto page = self()) page->Back();
        });
    }
    if (eng::Transform* video = Extension::ExtFindChild(resource.get(), "board/video")) {
        videoBtnImage = video->gameObject()->GetComponent<eng::Image>();
        Extension::AttachUGUIOnClick(video->gameObject(), [self](eng::GameObject*) {
            if (auto page = self()) page->ClickVideo();
        });
    }
    SetScale(Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f));
    LocalSet();
    autoUnlockCallBack = [self] {
        auto page = self();
        if (page && page->isWaitVideo && Single<SDKManager>::m_Instance()->AwardVideoSafeCheck())
            page->WatchVideoSuccess();
        Single<Global>::m_Instance()->ResetBigAdTimer();
    };
    SDKCallBack::SetRewardReceiver(offer_.rewardSource, [self](bool watched) {
        auto page = self();
        if (!page) return;
        if (watched)
            page->WatchVideoSuccess();
        else
            page->WatchVideoUnSuccess();
    });
}

void ToolOfferPage::Destroy() {
    SDKCallBack::SetRewardReceiver(offer_.rewardSource, nullptr);
    UIBase::Destroy();
}

void ToolOfferPage::LocalSet() {
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    SetText(resource.get(), "board/title", text->GetText(offer_.titleTextId));
    SetText(resource.get(), "board/title/content", text->GetText(1043));
    SetText(resource.get(), "board/video/des1", text->GetText(1046));
    SetText(resource.get(), "board/video/des2", text->GetTextByFormat(1047, {RewardCount()}));
}

void ToolOfferPage::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->fireBaseEvent(offer_.shouldEvent);
    sdk->TGA_Event_VideoShould(offer_.location);
    sdk->TGA_Event_AD_Should(2);
}

void ToolOfferPage::Run(float SecTime) {
    (void)SecTime;
    if (eng::Input::backKeyDown()) Back();
}

void ToolOfferPage::UpdateVideoBtn() {
    if (!videoBtnImage) return;
    const bool ready = Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_PaintPot);
    videoBtnImage->setColor(ready ? videoActiveColor : videoInActiveColor);
}

void ToolOfferPage::ClickVideo() {
    if (CheckIsLock()) return;
    if (Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_PaintPot)) {
        AfterLoadingThenWatchVideo();
        return;
    }
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    if (!pages->OpenUI<UGUI_VideoLoading>("UGUI_VideoLoading", false, nullptr, 1.0f, true, {offer_.waitRequester})) {
        // Without the ad-wait page there is nothing to wait with: the player hears at once.
        eng::Log::warning(PageName() + ": the ad-wait page could not be opened");
        AfterLoadingThenFailed();
        return;
    }
    pages->PushUp("UGUI_VideoLoading");
}

void ToolOfferPage::AfterLoadingThenWatchVideo() {
    Lock();
    Single<Global>::m_Instance()->resumeNeedPlayBigAd = false;
    isWaitVideo = true;
    Single<SDKManager>::m_Instance()->ShowAwardVideoWithPlaceMent(LineAdsManager::Placement_Reward_PaintPot,
                                                                  offer_.rewardSource);
    AutoUnlock(4.0f);
}

void ToolOfferPage::AfterLoadingThenFailed() {
    Single<TipsManager>::m_Instance()->Add(Single<LocalizationManager>::m_Instance()->GetText(1033), 1.2f);
    UnLock();
    CancelAutoUnlock();
}

void ToolOfferPage::WatchVideoSuccess() {
    // One grant per video asked for: a late answer after the safety rule granted is not a second video.
    if (!isWaitVideo) return;
    isWaitVideo = false;
    CancelAutoUnlock();
    std::shared_ptr<UGUI_NormalRun> run = InGamePage();
    if (!IsShown()) {
        // Closed (or closing) before the answer came: the game it paused was resumed by that close, so
        // the tools are only added to the stock; nothing is chosen, and this page is not closed again.
        if (run) {
            run->GrantTools(offer_.isPaintPot, RewardCount());
            run->SetPaintPot();
            run->SetPaintBoom();
        } else {
            eng::Log::warning(PageName() + ": no in-game page for the reward");
        }
        if (offer_.watchedEvent) Single<SDKManager>::m_Instance()->fireBaseEvent(offer_.watchedEvent);
        return;
    }
    // The tools are granted and saved now, so that closing the app during the close loses nothing.
    if (run) {
        Award(*run);
    } else {
        eng::Log::warning(PageName() + ": no in-game page for the reward");
    }
    Single<PlayerData>::m_Instance()->SaveData();
    if (offer_.watchedEvent) Single<SDKManager>::m_Instance()->fireBaseEvent(offer_.watchedEvent);
    std::weak_ptr<UGUI_NormalRun> weakRun = run;
    Close(
        false, false,
        [weakRun] {
            if (auto page = weakRun.lock()) page->ResumeGame();
        },
        1.0f);
}

bool ToolOfferPage::IsShown() const {
    return resource && resource->activeSelf() && state != UIState::Exit && state != UIState::Destroy &&
           state != UIState::DontDestroy;
}

void ToolOfferPage::WatchVideoUnSuccess() {
    if (!isWaitVideo) return;
    isWaitVideo = false;
    UnLock();
    CancelAutoUnlock();
}

void ToolOfferPage::Back() {
    if (CheckIsLock()) return;
    if (Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_PaintPot))
        Single<SDKManager>::m_Instance()->fireBaseEvent(offer_.fillEvent);
    std::weak_ptr<UGUI_NormalRun> weakRun = InGamePage();
    Close(
        false, false,
        [weakRun] {
            if (auto page = weakRun.lock()) page->ResumeGame();
        },
        1.0f);
}
