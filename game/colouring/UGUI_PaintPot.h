#pragma once
// The paint-pot offer: a rewarded video (source 3) grants Global::PaintPotAwardNum pots.
#include "game/colouring/ToolOfferPage.h"

class UGUI_PaintPot : public ToolOfferPage {
public:
    UGUI_PaintPot();

protected:
    int RewardCount() const override;
    void Award(UGUI_NormalRun& run) override;
};
