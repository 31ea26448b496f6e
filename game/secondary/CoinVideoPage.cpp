/*
 * Carries a rewarded video from click to payout: Init registers a receiver under the page's
 * source, StartVideo locks the page and requests the video, and the receiver's answer leads either
 * to the coins and the claim page or back to an unlocked page.
 */
#include "game/secondary/CoinVideoPage.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_VideoClaim.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

namespace {
constexpr float kAutoUnlock = 4.0f;
}

void CoinVideoPage::Init() {
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The receiver holds a weak reference, so it does not keep the page alive; an answer that
    // comes after the page is gone does nothing.
    SDKCallBack::SetRewardReceiver(source_, [weak](bool watched) {
        auto page = std::static_pointer_cast<CoinVideoPage>(weak.lock());
        if (!page) return;
        if (watched)
            page->WatchVideoSuccess();
        else
            page->WatchVideoUnSuccess();
    });
}

void CoinVideoPage::Destroy() {
    SDKCallBack::SetRewardReceiver(source_, nullptr);
    UIBase::Destroy();
}

void CoinVideoPage::StartVideo() {
    Lock();
    AutoUnlock(kAutoUnlock);
    SDKManager* sdk = SDKManager::m_Instance();
    if (sdk->CheckAwardVideo()) sdk->ShowAwardVideo(source_);
}

void CoinVideoPage::WatchVideoSuccess() {
    CancelAutoUnlock();
    const int id = PictureId();
    Close(true, false, nullptr, 1.0f);
    PlayerData* pd = PlayerData::m_Instance();
    pd->ChangeGold(Global::videoAward);
    // Saved before the claim page opens, so the stored coins do not depend on what happens there.
    pd->SaveData();
    ABUIManagerDepend::m_Instance()->OpenUI<UGUI_VideoClaim>("UGUI_VideoClaim", false, nullptr, 1.0f, true,
                                                             {claimFrom_, id});
}

void CoinVideoPage::WatchVideoUnSuccess() {
    CancelAutoUnlock();
    UnLock();
}
