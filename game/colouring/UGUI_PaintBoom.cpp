#include "game/colouring/UGUI_PaintBoom.h"

#include "engine/input/input.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/Global.h"

namespace {

const ToolOfferPage::Offer kBoomOffer{1082,   7, 3, "Video_Spray_Should", "Video_Spray_Fill", "Video_Spray_Fill",
                                      "Spray"};

}  // namespace

UGUI_PaintBoom::UGUI_PaintBoom() : ToolOfferPage(kBoomOffer) {}

void UGUI_PaintBoom::Run(float SecTime) {
    // Developer key: P acts as a watched video.
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) {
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
