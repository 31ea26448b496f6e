#include "game/colouring/ColouringComponents.h"

#include "engine/core/registry.h"
#include "game/colouring/BoardComponents.h"
#include "game/colouring/BoardEffects.h"
#include "game/colouring/InGameComponents.h"
#include "game/colouring/Pointer.h"

// The picture store and records are plain objects; the board's and the in-game page's components register here.
void RegisterColouringComponents() {
    RegisterBoardComponents();
    RegisterInGameComponents();
    RegisterBoardEffectComponents();
    RegisterPointerComponent();
}
