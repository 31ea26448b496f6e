#include "game/state/StateComponents.h"

// The player state, the records and the text tables are managers and plain objects; none of them
// stands in a scene or a template.
void RegisterStateComponents() {}
