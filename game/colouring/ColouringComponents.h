#pragma once
// Registers the scene components of the pixel-picture colouring with the component registry.

void RegisterColouringComponents();
