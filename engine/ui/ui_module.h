#pragma once
// Plugging engine/ui into the engine: registration and the per-world hooks.
namespace eng {

class World;

// Registers every UI component with its fields (calling it twice is harmless).
void registerUiComponents();
// Adds the Phase::Events hook that runs the current event system (or, without one, applies layout),
// and the render passes that draw canvases (once per process). Returns the hook id.
int installUi(World& world);

}  // namespace eng
