#pragma once
// Advert placement names, the ad plan registered with the native SDK, and the readiness checks.
// Readiness is asked of the whole interstitial or rewarded group; a placement name only labels a show.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/BaseManager.h"

class LineAdsManager : public BaseManager<LineAdsManager> {
public:
    static inline const std::string Placement_BigAd_Entergame = "interstitial_enterGame";
    static inline const std::string Placement_BigAd_BackHome = "interstitial_backFirstPage";
    static inline const std::string Placement_BigAd_Resume = "interstitial_resume";
    static inline const std::string Placement_BigAd_Finish = "interstitial_finish";
    static inline const std::string Placement_Reward_HomePic = "rewarded_firstPage";
    static inline const std::string Placement_Reward_PaintPot = "rewarded_secondPage";
    static inline const std::string Placement_Reward_Imp = "rewarded_firstPage";

    // Unit ids of ad plan 0: settings of the build.
    static inline std::string BannerUnitId = "3f9a1c7e5b2d8046";
    static inline std::string InterstitialUnitId = "b7e24d91c0a35f68";
    static inline std::string RewardedUnitId = "5c0e8b3a9f71d246";
    // Unit ids of the remote-config plans 1 and 2 (the same banner and rewarded units in both): settings
    // of the build.
    static inline std::string PlanBannerUnitId = "8d41f0a27c9e3b65d1a08f4c72e6b935";
    static inline std::string PlanEnterUnitId = "e5b9027d4c13a8f6b0d2e47a95c13f08";
    static inline std::string PlanBackHomeUnitId = "27c8f1e09d4b6a35c7e01f2b84d96a5e";
    static inline std::string PlanResumeUnitId = "b06d3e9a41f7c25e8a93d0b6f17e4c2a";
    static inline std::string PlanFinishUnitId = "4f2a8c6e0b9d17e3a5c4f08b2d6e91a7";
    static inline std::string PlanRewardHomeUnitId = "9a1e5c3f7b0d246e8c5a1f9d3b7e0c42";
    static inline std::string PlanRewardSecondUnitId = "c3f70a9e5d1b84c26e0f3a7d9b5c14e8";

    class placementUnitItem {
    public:
        explicit placementUnitItem(int planId) : id(planId) {}
        void AddBigAdPlacementId(const std::string& keyName, const std::string& placementId) {
            BigAdPlaceMentId.emplace_back(keyName, placementId);
        }
        void AddRewardPlacementId(const std::string& keyName, const std::string& placementId) {
            RewardPlaceMentId.emplace_back(keyName, placementId);
        }
        void RegisterAds();

        int id = 0;
        std::string BanerPlacementId;
        std::vector<std::pair<std::string, std::string>> BigAdPlaceMentId;
        std::vector<std::pair<std::string, std::string>> RewardPlaceMentId;
        bool isInitBanner = false;
        bool isInitBigAd = false;
        bool isInitVideo = false;
    };

    bool Init(const ObjectList& pParas) override;
    // Plan 0 registers its three units; plans 1 and 2 fill their maps but register nothing; any other
    // id builds no plan. Each leaves the adverts initialised.
    void InitPlaceMent(int id);
    bool CheckBig(const std::string& placementName) const;
    bool CheckReward(const std::string& placementName) const;
    bool CheckIsOldPlan() const;
    // The id of the plan built, -1 before any.
    int PlanId() const { return unitItem ? unitItem->id : -1; }

    std::unique_ptr<placementUnitItem> unitItem;
    bool isInitAds = false;
};
