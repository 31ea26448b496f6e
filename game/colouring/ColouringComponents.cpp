#include "game/colouring/ColouringComponents.h"

#include "engine/core/registry.h"

// The picture store and records are plain objects; the board's components register here as they come.
void RegisterColouringComponents() {}
