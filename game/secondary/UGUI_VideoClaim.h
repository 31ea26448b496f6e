#pragma once
// Shows the coins a video just earned; its claim button flies them to the coin counter, then returns to the
// coin guide page (still short of the price) or to the buy page.
#include "engine/core/core.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "game/frame/UIBase.h"

class ImageTextCenter;

class UGUI_VideoClaim : public UIBase {
public:
    static constexpr int FromGuideCoins = 1;
    static constexpr int FromBuy = 2;

    void Init() override;
    // paras: come-from (1 coin guide page, 2 buy page), picture id.
    void OnEnter(const ObjectList& paras) override;

    void GetCoins();
    void ClickClaim();

    int comeFrom = 0;
    int AimId = 0;
    eng::Vec3 coinsBeingPos;
    eng::Ref<eng::Text> coinsDes;
    eng::Ref<ImageTextCenter> itc;

private:
    eng::Ref<eng::GameObject> icon_;
};
