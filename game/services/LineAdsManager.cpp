/*
 * Builds the advert plan for an id, hands its unit ids to the native SDK where the plan asks for
 * it, and answers whether an advert can be shown. Both checks stay false until InitPlaceMent has
 * run, then depend on the SDK's group state alone. A known id replaces the plan held in unitItem,
 * whose id the old-plan check reads.
 */
#include "game/services/LineAdsManager.h"

#include <string>

#include "engine/core/log.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"

bool LineAdsManager::Init(const ObjectList& pParas) {
    isInitAds = false;
    return BaseManager<LineAdsManager>::Init(pParas);
}

void LineAdsManager::placementUnitItem::RegisterAds() {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (isInitBanner) {
        sdk->InitBannerCustom({BanerPlacementId}, true, false);
        // Hidden straight after the set-up, so registering a plan does not leave a banner on
        // screen.
        sdk->HideBanner();
    }
    std::vector<std::string> bigIds;
    // Only the unit ids go to the SDK; the placement names stay in the plan.
    for (const auto& [_, unit] : BigAdPlaceMentId) bigIds.push_back(unit);
    if (isInitBigAd) sdk->InitWithAnyBigAd(bigIds);
    std::vector<std::string> rewardIds;
    for (const auto& [_, unit] : RewardPlaceMentId) rewardIds.push_back(unit);
    if (isInitVideo) sdk->InitWithAnyAwardVideo(rewardIds);
}

void LineAdsManager::InitPlaceMent(int id) {
    switch (id) {
        case 0:
            unitItem = std::make_unique<placementUnitItem>(id);
            unitItem->BanerPlacementId = BannerUnitId;
            unitItem->isInitBanner = true;
            unitItem->AddBigAdPlacementId(Placement_BigAd_Resume, InterstitialUnitId);
            unitItem->isInitBigAd = true;
            // This entry also covers Placement_Reward_Imp, which has the same text as
            // Placement_Reward_HomePic.
            unitItem->AddRewardPlacementId(Placement_Reward_HomePic, RewardedUnitId);
            unitItem->isInitVideo = true;
            break;
        case 1:
            // The three isInit flags stay false here and in plan 2, so RegisterAds collects the
            // ids but calls nothing in the SDK.
            unitItem = std::make_unique<placementUnitItem>(id);
            unitItem->BanerPlacementId = PlanBannerUnitId;
            unitItem->AddBigAdPlacementId(Placement_BigAd_Entergame, PlanEnterUnitId);
            unitItem->AddBigAdPlacementId(Placement_BigAd_BackHome, PlanBackHomeUnitId);
            unitItem->AddBigAdPlacementId(Placement_BigAd_Resume, PlanResumeUnitId);
            unitItem->AddRewardPlacementId(Placement_Reward_HomePic, PlanRewardHomeUnitId);
            unitItem->AddRewardPlacementId(Placement_Reward_PaintPot, PlanRewardSecondUnitId);
            break;
        case 2:
            unitItem = std::make_unique<placementUnitItem>(id);
            unitItem->BanerPlacementId = PlanBannerUnitId;
            unitItem->AddBigAdPlacementId(Placement_BigAd_Entergame, PlanEnterUnitId);
            unitItem->AddBigAdPlacementId(Placement_BigAd_Finish, PlanFinishUnitId);
            unitItem->AddRewardPlacementId(Placement_Reward_HomePic, PlanRewardHomeUnitId);
            unitItem->AddRewardPlacementId(Placement_Reward_PaintPot, PlanRewardSecondUnitId);
            break;
        default:
            eng::Log::warning("advert plan " + std::to_string(id) + " is unknown; no plan built");
            // Still marked initialised, so the checks go on to ask the SDK; a plan built earlier
            // stays in place.
            isInitAds = true;
            return;
    }
    unitItem->RegisterAds();
    isInitAds = true;
}

bool LineAdsManager::CheckBig(const std::string&) const {
    return isInitAds && QVSDK::isCanShowInterstitialGroup() == 1;
}

bool LineAdsManager::CheckReward(const std::string&) const {
    return isInitAds && QVSDK::isCanShowRewardVideoGroup() == 1;
}

// Having no plan counts as old, so only a built plan 2 gives false.
bool LineAdsManager::CheckIsOldPlan() const { return !unitItem || unitItem->id == 0 || unitItem->id == 1; }
