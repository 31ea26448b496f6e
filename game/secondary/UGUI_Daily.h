#pragma once
// The 12-day calendar. One item per calendar day shows that day's daily picture; once a day the player
// claims the next day in order, which unlocks the day's picture and adds the paint pots the daily table
// grants. The claim plays a short animation on the item (cover fade, tick, rising pot), then the page
// closes and the home scrolls to the picture and unlocks it there. The page is built once and hidden,
// never destroyed, so its items keep their looks for the run.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/math.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace eng {
class CanvasGroup;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace eng

class PNGPacket;

namespace DailyLogin {
struct DailyLoginParas {
    static const eng::Color PS_Title_HaveClaimedColor;
    static const eng::Color PS_Title_TodayClaimedColor;
    static const eng::Color PS_Title_DontHaveClaimedColor;
};
}  // namespace DailyLogin

class UGUI_Daily : public UIBase {
public:
    // One calendar day on its copy of the item template.
    class unitItem {
    public:
        enum class Look { Claimed, Today, NotYet };

        // A missing record leaves the day with the not-yet look and no picture.
        unitItem(eng::GameObject* obj, PNGPacket* packet, int day);

        eng::Ref<eng::GameObject> mMainObj;
        PNGPacket* mAimPacket = nullptr;
        int mDay = 0;
        eng::Ref<eng::Image> mGrayImage;
        eng::Ref<eng::CanvasGroup> mCanvasGroup;
        eng::Ref<eng::Image> mIcon;
        eng::Ref<eng::GameObject> mImage_Ok;
        eng::Ref<eng::SkeletonGraphic> mSkeleton_Ok;
        eng::Ref<eng::SkeletonGraphic> mSpint_Paint;
        eng::Ref<eng::Image> mTitleBoard;
        eng::Ref<eng::Text> mTitleDes;
        Look look = Look::NotYet;

        // Today's look when a claim is open and this is the next day to claim; nothing otherwise.
        void RefreshToday();
        // The tick of a claim: shown, played once from the start (advanced by frameTime at once), then "idle2".
        void PlayOkSkeleton(float frameTime);
        int RewardPots() const;
        void ApplyLook(Look l);

    private:
        void SetPaintSkin();
    };

    UGUI_Daily() = default;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void Claim(int dayIndex);
    void BeginAniamtion(int dayIndex);
    void UpdateAnimation(float SecTime);
    void EndAnimation();
    void Back();
    void RefreshToday();
    void RefreshClaimDes();
    void LocalSet();

    // The item of a calendar day (1-based), or null.
    unitItem* Item(int day) const;

    eng::Ref<eng::GameObject> unitItemPrefab;
    eng::Ref<eng::GameObject> mItemGrid;
    std::vector<std::unique_ptr<unitItem>> dailyUnitList;
    eng::Ref<eng::Text> claimDes;
    bool isCouldClaim = false;
    unitItem* curGetItem = nullptr;
    bool isBeginAnimation = false;
    clTimerBetweenValue ani_board_alpha{1.0f, 1.0f, 0.0f};
    clTimerBetweenValue ani_timeCounter{1.0f, 0.0f, 1.0f};
    clTimerBetweenValue ani_paint_move{0.5f, 52.0f, 100.0f};

private:
    void ClickClaim();
};
