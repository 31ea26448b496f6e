#pragma once
// The paint-boom offer: a rewarded video (source 7) grants Global::PaintBoomAwardNum booms.
#include "game/colouring/ToolOfferPage.h"

class UGUI_PaintBoom : public ToolOfferPage {
public:
    UGUI_PaintBoom();
    void Run(float SecTime) override;

protected:
    int RewardCount() const override;
    void Award(UGUI_NormalRun& run) override;
};
