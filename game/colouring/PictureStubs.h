#pragma once
// STUB: the calls that picture records and the picture store make into parts of the game that are not
// built yet (home cells and rows, the 2D board and the in-game page). Each hook is empty
// until its owner sets it; the calls then run the default noted below. When the real class lands, its call
// replaces the hook here and the hook goes.
#include <functional>
#include <memory>

class PNGPacket;
class unitItem;

class PictureStubs {
public:
    // unitItem looks and RowItem::FinishAdd; the Mine and Import pages' RefreshOnDelete (with
    // SpeRowItem::MinePageLoad for a catalogue picture). Defaults: nothing.
    static inline std::function<void(unitItem*)> cellSetLoaded;
    static inline std::function<void(unitItem*)> cellSetEmpty;
    static inline std::function<void(unitItem*)> cellSetDownLoading;
    static inline std::function<void(unitItem*)> cellSetWaitDownLoad;
    static inline std::function<void(unitItem*)> rowFinishAdd;
    static inline std::function<void(unitItem*, int pictureId, bool isImport)> minePageRefreshOnDelete;

    // UGUI_Home::isNeedRefreshMinePage / isNeedRefreshImpPage of Global::newHome. Defaults: nothing.
    static inline std::function<void()> needRefreshMinePage;
    static inline std::function<void()> needRefreshImpPage;

    // The finish on the board: UGUI_NormalRun::UpdateFinishBtn, UGUI_NormalRun::SetCurDrawMode(1),
    // DudiRuzManager::StartAutoChangeViewToMax; then DudiRuzManager::ForceSaveData. Defaults: nothing.
    static inline std::function<void(PNGPacket&)> showFinishOnBoard;
    static inline std::function<void()> forceSaveBoard;

    // The calls, each running its hook or its default.
    static void CellSetLoaded(unitItem* cell);
    static void CellSetEmpty(unitItem* cell);
    static void CellSetDownLoading(unitItem* cell);
    static void CellSetWaitDownLoad(unitItem* cell);
    static void RowFinishAdd(unitItem* cell);
    static void MinePageRefreshOnDelete(unitItem* cell, int pictureId, bool isImport);
    static void NeedRefreshMinePage();
    static void NeedRefreshImpPage();
    static void ShowFinishOnBoard(PNGPacket& packet);
    static void ForceSaveBoard();
};
