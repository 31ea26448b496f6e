#include "game/colouring/UGUI_PaintPot.h"

#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/Global.h"

namespace {

const ToolOfferPage::Offer kPotOffer{1042, 3, 2, "Video_Paint_Should", "Video_Paint_Fill", nullptr, "Paint"};

}  // namespace

UGUI_PaintPot::UGUI_PaintPot() : ToolOfferPage(kPotOffer) {}

int UGUI_PaintPot::RewardCount() const {
    return Global::m_Instance()->PaintPotAwardNum;
}

void UGUI_PaintPot::Award(UGUI_NormalRun& run) {
    run.AfterAwardToPaintPot();
}
