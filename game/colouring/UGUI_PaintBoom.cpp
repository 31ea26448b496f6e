/*
 * Defines the paint-boom variant of ToolOfferPage: a constant offer record goes to the base
 * constructor, and the overrides supply the reward count and the award step. Run puts a keyboard
 * shortcut ahead of the base page's tick.
 */
#include "game/colouring/UGUI_PaintBoom.h"

#include "engine/input/input.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/Global.h"

namespace {

const ToolOfferPage::Offer kBoomOffer{.titleTextId = 1082,
                                      .rewardSource = 7,
                                      .waitRequester = 3,
                                      .shouldEvent = "Video_Spray_Should",
                                      .fillEvent = "Video_Spray_Fill",
                                      .watchedEvent = "Video_Spray_Fill",
                                      .location = "Spray",
                                      .isPaintPot = false};

}  // namespace

UGUI_PaintBoom::UGUI_PaintBoom() : ToolOfferPage(kBoomOffer) {}

void UGUI_PaintBoom::Run(float SecTime) {
    // Developer key: P acts as a watched video.
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) {
        // The wait flag goes up before WatchVideoSuccess, so that call finds the page waiting for
        // a video. The return then skips the base tick for this frame.
        isWaitVideo = true;
        WatchVideoSuccess();
        return;
    }
    ToolOfferPage::Run(SecTime);
}

int UGUI_PaintBoom::RewardCount() const {
    return Global::m_Instance()->PaintBoomAwardNum;
}

void UGUI_PaintBoom::Award(UGUI_NormalRun& run) {
    run.AfterAwardToPaintBoom();
}
