/*
 * Takes a tap on the add cell to the camera page or the video offer, and locks home when a page or
 * the iOS permission route takes over, so that further taps are ignored. OpenImportPage picks the
 * page by whether imported pictures exist. ClickAddImpFree is the way back in after a granted
 * offer and goes straight to the camera page without asking for permission again.
 */
#include "game/secondary/import/UGUI_Request.h"

#include "engine/platform/device.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/import/UGUI_CheckBox.h"
#include "game/secondary/import/UGUI_ImpCamera.h"
#include "game/secondary/import/UGUI_ImpVideo.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"

namespace {

std::shared_ptr<UGUI_Home> Home() {
    return Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_Home>("UGUI_Home");
}

}  // namespace

void UGUI_Request::ClickAddImp() {
    std::shared_ptr<UGUI_Home> home = Home();
    if (!home || home->CheckIsLock()) return;
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    switch (eng::Device::platform()) {
        case eng::RuntimePlatform::Android:
            // Home stays unlocked on this route: nothing resumes after the request, so the player
            // has to tap again once permission is given.
            if (!sdk->CheckCameraPermisson()) {
                Single<TipsManager>::m_Instance()->Add(Single<LocalizationManager>::m_Instance()->GetText(1073),
                                                       1.2f);
                sdk->RequestCameraPermisson();
                return;
            }
            break;
        case eng::RuntimePlatform::IPhone:
            if (!sdk->CheckCameraPermisson()) {
                home->Lock();
                // The saved flag tells whether the question was already asked: false starts the
                // routine below, true opens the dialog instead.
                if (Single<PlayerData>::m_Instance()->IsCheckCameraPermission()) {
                    Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_CheckBox>("UGUI_CheckBox", false, nullptr,
                                                                                  1.0f, true);
                    return;
                }
                Single<CoroutineHelper>::m_Instance()->Begin(RequestCameraPermission());
                return;
            }
            break;
        default:
            break;
    }
    OpenImportPage();
}

void UGUI_Request::OpenImportPage() {
    std::shared_ptr<UGUI_Home> home = Home();
    if (home) home->Lock();
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    // The first import is free; every further one is offered against a rewarded video.
    if (Single<PngManager>::m_Instance()->PNGImportList.empty())
        pages->OpenUI<UGUI_ImpCamera>("UGUI_ImpCamera", false, nullptr, 1.0f, true);
    else
        pages->OpenUI<UGUI_ImpVideo>("UGUI_ImpVideo", false, nullptr, 1.0f, true);
}

eng::Routine UGUI_Request::RequestCameraPermission() {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->RequestCameraPermisson();
    // The platform's question answers on a later frame.
    co_await eng::NextFrame{};
    // Saved whatever the answer, so after a refusal the next tap opens UGUI_CheckBox rather than
    // asking again.
    PlayerData* player = Single<PlayerData>::m_Instance();
    player->IsCheckCameraPermission(true);
    player->SaveData();
    if (sdk->CheckCameraPermisson()) {
        OpenImportPage();
    } else if (std::shared_ptr<UGUI_Home> home = Home()) {
        // ClickAddImp locked home before starting this routine; without this step a refusal would
        // leave it locked.
        home->UnLock();
    }
}

void UGUI_Request::ClickAddImpFree() {
    std::shared_ptr<UGUI_Home> home = Home();
    // The caller has to unlock home first; a locked or absent home makes this do nothing.
    if (!home || home->CheckIsLock()) return;
    home->Lock();
    Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_ImpCamera>("UGUI_ImpCamera", false, nullptr, 1.0f, true);
}
