/*
 * The interstitial events test readiness on each Run, stay pending while nothing is ready, and
 * otherwise show at their own placement, add one to the show count and end. The first-play event
 * shows no interstitial itself: it opens a page and waits for a flag. The events affect each other
 * only through Global, which holds the first-play flag and the interstitial timer.
 */
#include "game/services/NormalEvent_BigAd.h"

#include "game/services/UGUI_Ads.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

namespace {

bool ready() { return Single<LineAdsManager>::m_Instance()->CheckBig(""); }
void show(const std::string& placement) { Single<SDKManager>::m_Instance()->ShowBigAdWithPlaceMent(placement); }
void count() { Single<PlayerData>::m_Instance()->AddBigAdShowCount(); }

}  // namespace

bool NormalEvent_BigAd_SwitchIn::Run(float) {
    if (!ready()) return false;
    Global* g = Single<Global>::m_Instance();
    g->isFirstPlayBigAdFlag = true;
    show(LineAdsManager::Placement_BigAd_Entergame);
    g->ResetBigAdTimer();
    count();
    return true;
}

bool NormalEvent_BigAd_SwitchOut::Run(float) {
    if (!ready()) return false;
    show(LineAdsManager::Placement_BigAd_BackHome);
    Single<Global>::m_Instance()->ResetBigAdTimer();
    count();
    return true;
}

bool NormalEvent_BigAd_Finish::Run(float) {
    if (!ready()) return false;
    Single<Global>::m_Instance()->ResetBigAdTimer();
    show(LineAdsManager::Placement_BigAd_Finish);
    count();
    return true;
}

bool NormalEvent_BigAd_Resume::Run(float) {
    if (!ready()) return false;
    Single<Global>::m_Instance()->isFirstPlayBigAdFlag = true;
    show(LineAdsManager::Placement_BigAd_Resume);
    count();
    return true;
}

bool NormalEvent_FirstPlayBigAd::Run(float) {
    // Tested before isShowUI, so a flag raised while the page is open also ends the wait.
    if (isfinished || Single<Global>::m_Instance()->isFirstPlayBigAdFlag) return true;
    if (isShowUI) return false;
    if (!ready()) return false;
    Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_Ads>("UGUI_Ads", false, nullptr, 1.0f, true,
                                                            {shared_from_this(), 1});
    // Later ticks stop at the isShowUI test, so one event opens the page only once.
    isShowUI = true;
    return false;
}

bool NormalEvent_CheckBanner::Run(float SecTime) {
    // With 0.15 s ticks, 0.2 drops to 0.05 and waits, then to -0.1 and checks; a refusal restarts
    // the full 0.2 s.
    curTime -= SecTime;
    if (curTime > 0.0f) return false;
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (sdk->CheckBannerShow()) {
        sdk->ShowBanner();
        return true;
    }
    curTime = aimTime;
    return false;
}
