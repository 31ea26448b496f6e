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
    void InitPlaceMent(int id);
    bool CheckBig(const std::string& placementName) const;
    bool CheckReward(const std::string& placementName) const;
    bool CheckIsOldPlan() const;

    std::unique_ptr<placementUnitItem> unitItem;
    bool isInitAds = false;
};
