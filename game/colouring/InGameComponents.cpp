/*
 * A static flag lets repeated calls register the component just once.
 */
#include "game/colouring/InGameComponents.h"

#include "game/colouring/UIMono_GetProp.h"

void RegisterInGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    UIMono_GetProp::registerType();
}
