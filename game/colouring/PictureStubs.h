#pragma once
// STUB: the calls that picture records and the picture store make into parts of the game that are not
// built yet (the 2D board and the in-game page). Each hook is empty
// until its owner sets it; the calls then run the default noted below. When the real class lands, its call
// replaces the hook here and the hook goes.
#include <functional>
#include <memory>

class PNGPacket;

class PictureStubs {
public:
    // The finish on the board: UGUI_NormalRun::UpdateFinishBtn, UGUI_NormalRun::SetCurDrawMode(1),
    // DudiRuzManager::StartAutoChangeViewToMax; then DudiRuzManager::ForceSaveData. Defaults: nothing.
    static inline std::function<void(PNGPacket&)> showFinishOnBoard;
    static inline std::function<void()> forceSaveBoard;

    // The calls, each running its hook or its default.
    static void ShowFinishOnBoard(PNGPacket& packet);
    static void ForceSaveBoard();
};
