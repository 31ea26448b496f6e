/*
 * Sets up the page's image and buttons; separately, an event polls the SDK for a push video and
 * shows it.
 */
#include "game/secondary/UGUI_Video.h"

#include "game/frame/Global.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/UIChildren.h"

void UGUI_Video::Init() {
    if (!resource) return;
    mGray = eng::Ref<eng::Image>(UIChildren::Find<eng::Image>(resource.get(), "board/gray"));
    AttachClick("board/close/click", &UGUI_Video::ClickClose);
    AttachClick("board/buy", &UGUI_Video::ClickBuy);
}

bool NormalEvent_AutoPlayPushVideo::Run(float) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (!sdk->CheckVideoPushIsReady()) return false;
    // Cleared before the video starts, so the flag is already down when ShowPushVideo takes over.
    Single<Global>::m_Instance()->resumeNeedPlayBigAd = false;
    sdk->ShowPushVideo();
    return true;
}
