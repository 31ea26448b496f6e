/*
 * Carries one watch request at a time from the click to the reward. ClickVideo starts the video at
 * once when one is ready, and otherwise opens the ad-wait page with this page's requester number.
 * The flag isWaitVideo links the steps: AfterLoadingThenWatchVideo sets it, and the first answer
 * to arrive clears it, whether it comes from the reward receiver or from the automatic unlock.
 * Init must have run first, because it installs both of those answer paths.
 */
#include "game/secondary/VideoOfferPage.h"

#include "engine/input/input.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_VideoLoading.h"
#include "game/secondary/SecondaryPages.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"

void VideoOfferPage::Init() {
    if (!resource) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    // Callbacks hold the page weakly, so a button or receiver does not keep it alive. Once the
    // page is gone, self() gives null and the callback skips it.
    auto self = [weak] { return std::static_pointer_cast<VideoOfferPage>(weak.lock()); };
    if (eng::Transform* close = Extension::ExtFindChild(resource.get(), "board/close/click"))
        Extension::AttachUGUIOnClick(close->gameObject(), [self](eng::GameObject*) {
            if (auto page = self()) page->Back();
        });
    if (eng::Transform* video = Extension::ExtFindChild(resource.get(), "board/video"))
        Extension::AttachUGUIOnClick(video->gameObject(), [self](eng::GameObject*) {
            if (auto page = self()) page->ClickVideo();
        });
    for (const auto& [path, id] : offer_.texts)
        SecondaryPages::SetTexts(resource.get(), {{path, id}});
    ScaleToScreen();
    autoUnlockCallBack = [self] {
        auto page = self();
        // An automatic unlock with no video pending must not grant, hence the flag is tested
        // before the safety rule.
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

void VideoOfferPage::Destroy() {
    SDKCallBack::SetRewardReceiver(offer_.rewardSource, nullptr);
    UIBase::Destroy();
}

void VideoOfferPage::Run(float SecTime) {
    (void)SecTime;
    if (eng::Input::backKeyDown() && !CheckIsLock()) Back();
}

bool VideoOfferPage::IsShown() const {
    return resource && resource->activeSelf() && state != UIState::Exit && state != UIState::Destroy &&
           state != UIState::DontDestroy;
}

void VideoOfferPage::ClickVideo() {
    if (CheckIsLock()) return;
    if (Single<LineAdsManager>::m_Instance()->CheckReward(*offer_.placement)) {
        AfterLoadingThenWatchVideo();
        return;
    }
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    // The requester number travels as a page parameter; if the wait page cannot open, the click
    // ends as if no video had come.
    if (!pages->OpenUI<UGUI_VideoLoading>("UGUI_VideoLoading", false, nullptr, 1.0f, true, {offer_.waitRequester})) {
        AfterLoadingThenFailed();
        return;
    }
    pages->PushUp("UGUI_VideoLoading");
}

void VideoOfferPage::AfterLoadingThenWatchVideo() {
    Lock();
    Single<Global>::m_Instance()->resumeNeedPlayBigAd = false;
    // Set before the video is requested, so that an answer arriving during that call still passes
    // the guard in WatchVideoSuccess.
    isWaitVideo = true;
    Single<SDKManager>::m_Instance()->ShowAwardVideoWithPlaceMent(*offer_.placement, offer_.rewardSource);
    AutoUnlock(4.0f);
}

void VideoOfferPage::AfterLoadingThenFailed() {
    Single<TipsManager>::m_Instance()->Add(Single<LocalizationManager>::m_Instance()->GetText(1033), 1.2f);
    UnLock();
    CancelAutoUnlock();
}

void VideoOfferPage::WatchVideoSuccess() {
    // One grant per video asked for: a late answer after the safety rule granted is not a second video.
    if (!isWaitVideo) return;
    // Cleared before the reward is handed out, so a second answer stops at the guard above.
    isWaitVideo = false;
    CancelAutoUnlock();
    if (!IsShown()) {
        GrantWhenClosed();
        return;
    }
    Grant();
}

void VideoOfferPage::WatchVideoUnSuccess() {
    if (!isWaitVideo) return;
    isWaitVideo = false;
    UnLock();
    CancelAutoUnlock();
}

void VideoOfferPage::Back() {
    if (CheckIsLock()) return;
    SecondaryPages::CloseToHome(*this);
}
