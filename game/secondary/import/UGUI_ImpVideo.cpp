/*
 * Offers one more import against a rewarded video: the base page gets the placement and texts, and
 * this class adds the analytics events and what the reward leads to. A grant closes the offer, and
 * the close callback unlocks the home page and goes on to the camera page through UGUI_Request.
 */
#include "game/secondary/import/UGUI_ImpVideo.h"

#include "engine/input/input.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"

UGUI_ImpVideo::UGUI_ImpVideo()
    : VideoOfferPage({&LineAdsManager::Placement_Reward_Imp,
                      6,
                      4,
                      {{"board/title", 1064}, {"board/title/content", 1043}, {"board/video/des1", 1046},
                       {"board/video/des2", 1066}}}) {}

void UGUI_ImpVideo::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->fireBaseEvent("Video_Import_Should");
    sdk->TGA_Event_VideoShould("Import");
    sdk->TGA_Event_AD_Should(2);
}

void UGUI_ImpVideo::Run(float SecTime) {
    // The developer's shortcut: a free import without a video.
    if (Single<Global>::m_Instance()->isDebug && eng::Input::GetKeyDown(eng::KeyCode::Y) && IsShown()) {
        // The pending wait and the auto unlock are cancelled before the grant, so neither can act
        // on a page already closing.
        isWaitVideo = false;
        CancelAutoUnlock();
        Grant();
        return;
    }
    VideoOfferPage::Run(SecTime);
}

void UGUI_ImpVideo::Grant() {
    Close(
        false, false,
        [] {
            Global* g = Single<Global>::m_Instance();
            // Home must be unlocked first: ClickAddImpFree returns at once while it is locked, and
            // the granted import would not open.
            if (g->newHome) g->newHome->UnLock();
            UGUI_Request::ClickAddImpFree();
            Single<SDKManager>::m_Instance()->fireBaseEvent("Video_Import_Fill");
        },
        1.0f);
}

void UGUI_ImpVideo::Back() {
    if (CheckIsLock()) return;
    if (Single<LineAdsManager>::m_Instance()->CheckReward(LineAdsManager::Placement_Reward_Imp))
        Single<SDKManager>::m_Instance()->fireBaseEvent("Video_Import_Fill");
    VideoOfferPage::Back();
}
