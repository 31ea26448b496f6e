/*
 * Creates the tracking controller up front and passes prompt requests on to it.
 */
#include "game/services/AttManager.h"

#include "game/services/ATTController.h"

void AttManager::Init() { MyATT::ATTController::GetInstance(); }

void AttManager::ShowAppleAttUI() { MyATT::ATTController::GetInstance()->RequestAtt(); }
