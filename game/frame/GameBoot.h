#pragma once
// What the runners call around the game: register every scene component of the game before the main
// scene loads, and let pending saves finish before the process ends.

void RegisterGameComponents();
// Loads the game's fonts from the content pack and makes them the default of every text.
void LoadGameFonts();
void FinishPendingSaves();
