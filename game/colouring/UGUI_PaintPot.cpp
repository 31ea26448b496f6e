/*
 * Defines the paint-pot variant of ToolOfferPage through a constant offer record and two
 * overrides, leaving the tick to the base page.
 */
#include "game/colouring/UGUI_PaintPot.h"

#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/Global.h"

namespace {

const ToolOfferPage::Offer kPotOffer{.titleTextId = 1042,
                                     .rewardSource = 3,
                                     .waitRequester = 2,
                                     .shouldEvent = "Video_Paint_Should",
                                     .fillEvent = "Video_Paint_Fill",
                                     .watchedEvent = nullptr,
                                     .location = "Paint",
                                     .isPaintPot = true};

}  // namespace

UGUI_PaintPot::UGUI_PaintPot() : ToolOfferPage(kPotOffer) {}

int UGUI_PaintPot::RewardCount() const {
    // Read from Global on every call, so a changed amount counts from the next call on.
    return Global::m_Instance()->PaintPotAwardNum;
}

void UGUI_PaintPot::Award(UGUI_NormalRun& run) {
    run.AfterAwardToPaintPot();
}
