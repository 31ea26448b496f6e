/*
 * Registers the toolkit's tween components by calling each class's static registerType in turn, so
 * a new tween class has to be given its own line in the function below.
 */
#include "game/toolkit/ToolkitTweenComponents.h"

#include "game/toolkit/AutoLerp.h"
#include "game/toolkit/AutoMove.h"
#include "game/toolkit/AutoRotate.h"
#include "game/toolkit/AutoScale.h"
#include "game/toolkit/AutoScrollScreen.h"
#include "game/toolkit/AutoTextAlphaChange.h"
#include "game/toolkit/CanvasGroupAutoRayCast.h"

void RegisterToolkitTweenComponents() {
    AutoScale::registerType();
    AutoMove::registerType();
    AutoLerp::registerType();
    AutoRotate::registerType();
    AutoTextAlphaChange::registerType();
    CanvasGroupAutoRayCast::registerType();
    AutoScrollScreen::registerType();
}
