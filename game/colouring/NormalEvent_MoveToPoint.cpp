/*
 * Runs its camera move frame by frame, ending early once its id is outdated.
 */
#include "game/colouring/NormalEvent_MoveToPoint.h"

#include "game/colouring/ControlManager.h"

bool NormalEvent_MoveToPoint::Run(float SecTime) {
    ControlManager* control = ControlManager::m_Instance();
    if (control->CurMoveId() != moveId_) return true;
    return control->MoveToPointRun(SecTime);
}
