/*
 * Registers the outer scroll view as a component that inherits ScrollRect's registration.
 */
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"

#include "engine/core/registry.h"

void UGUICtrl_FreeScrollHost::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_FreeScrollHost>("UGUICtrl_FreeScrollHost").inherit<eng::ScrollRect>();
}
