#pragma once
// Registers the scene components of the player-state folder with eng::ComponentRegistry.

void RegisterStateComponents();
