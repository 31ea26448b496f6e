#pragma once
// Registers the scene components of the 2D board (touch control, cameras, number glyphs) with the
// component registry; after the engine's UI components, whose scroll view the touch control extends.

void RegisterBoardComponents();
