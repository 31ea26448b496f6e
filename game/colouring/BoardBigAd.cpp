/*
 * Decides for one trigger whether an interstitial is shown now, left pending or dropped, and
 * reports the opportunity to analytics on the way. Decide takes the trigger's row of parameters
 * through the plan, cooldown and placement checks in that order. The interstitial timer and the
 * show count change only after a show.
 */
#include "game/colouring/BoardBigAd.h"

#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

const BoardBigAd::Rule BoardBigAd::SwitchIn = {
    &LineAdsManager::Placement_BigAd_Entergame, "Switch_In", "Ads_SwitchIn_Should", 0, false, false, true};
const BoardBigAd::Rule BoardBigAd::SwitchOut = {
    &LineAdsManager::Placement_BigAd_BackHome, "Switch_Out", "Ads_SwitchOut_Should", 1, true, true, false};
const BoardBigAd::Rule BoardBigAd::ModelSwitchOut = {
    &LineAdsManager::Placement_BigAd_BackHome, "Switch_Out", "Ads_SwitchOut_Should", 1, true, false, false};
const BoardBigAd::Rule BoardBigAd::Finish = {
    &LineAdsManager::Placement_BigAd_Finish, "Finish", "Ads_Finish_Should", 2, true, false, false};

BoardBigAd::Result BoardBigAd::Decide(const Rule& rule, bool is3D) {
    Global* g = Global::m_Instance();
    SDKManager* sdk = SDKManager::m_Instance();
    LineAdsManager* ads = LineAdsManager::m_Instance();
    const bool oldPlan = ads->CheckIsOldPlan();
    if (rule.onlyOldPlan && !oldPlan) return Result::None;

    auto theory = [&] {
        if (!g->CheckTheoryBigAd()) return;
        g->ResetTheoryBigAd(rule.location);
        sdk->fireBaseEvent(rule.firebaseShould);
    };
    // Asked here, the theoretical opportunity counts even if the interstitial cooldown below then
    // returns None. Asked after it, a running cooldown under an old plan suppresses both.
    if (rule.theoryFirst) theory();
    // Plan 2 shows at every opportunity; the older plans keep 30 s between interstitials.
    if (oldPlan && !g->CheckBigAdCouldPlay()) return Result::None;
    sdk->TGA_Event_BigAdShould(rule.location);
    if (!rule.theoryFirst) theory();

    if (ads->CheckBig(*rule.placement)) {
        if (rule.marksFirstPlay) g->isFirstPlayBigAdFlag = true;
        sdk->ShowBigAdWithPlaceMent(*rule.placement);
        g->ResetBigAdTimer();
        PlayerData::m_Instance()->AddBigAdShowCount();
        return Result::Shown;
    }
    // A full-screen promotion would stand in here (going home, finish); it is never ready in this build.
    if (!oldPlan) return Result::Missed;
    // Kind 2, the finish row, passes is3D along with its pending event; the other kinds queue
    // theirs without parameters.
    if (rule.kind == 2) {
        g->AddNormalEventForBigAd(rule.kind, {is3D});
    } else {
        g->AddNormalEventForBigAd(rule.kind);
    }
    return Result::Pending;
}
