/*
 * Starts the zoom-out on construction; Run then only polls a shared flag that the camera's
 * callback sets.
 */
#include "game/colouring/NormalEvent_AutoBackToBig.h"

#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/UGUI_NormalRun.h"

NormalEvent_AutoBackToBig::NormalEvent_AutoBackToBig() {
    isFinish = false;
    std::shared_ptr<bool> finished = finished_;
    ControlManager::m_Instance()->BackToMaxView([finished] {
        // Control comes back even if the board has closed; only the replay needs a running game.
        ControlManager::m_Instance()->ResumeControl();
        *finished = true;
        DudiRuzManager* board = DudiRuzManager::m_Instance();
        if (board->isGaming && board->normalRun) board->normalRun->AfterFinishAutoDraw(true);
    });
}

bool NormalEvent_AutoBackToBig::Run(float SecTime) {
    (void)SecTime;
    isFinish = *finished_;
    return isFinish;
}
