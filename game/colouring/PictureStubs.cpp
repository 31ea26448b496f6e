#include "game/colouring/PictureStubs.h"

#include <utility>

#include "game/colouring/PNGPacket.h"

namespace {
template <class F, class... Args>
void run(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}
}  // namespace

void PictureStubs::CellSetLoaded(unitItem* cell) {
    run(cellSetLoaded, cell);
}
void PictureStubs::CellSetEmpty(unitItem* cell) {
    run(cellSetEmpty, cell);
}
void PictureStubs::CellSetDownLoading(unitItem* cell) {
    run(cellSetDownLoading, cell);
}
void PictureStubs::CellSetWaitDownLoad(unitItem* cell) {
    run(cellSetWaitDownLoad, cell);
}
void PictureStubs::RowFinishAdd(unitItem* cell) {
    run(rowFinishAdd, cell);
}
void PictureStubs::MinePageRefreshOnDelete(unitItem* cell, int pictureId, bool isImport) {
    run(minePageRefreshOnDelete, cell, pictureId, isImport);
}
void PictureStubs::NeedRefreshMinePage() {
    run(needRefreshMinePage);
}
void PictureStubs::NeedRefreshImpPage() {
    run(needRefreshImpPage);
}
void PictureStubs::ShowFinishOnBoard(PNGPacket& packet) {
    run(showFinishOnBoard, packet);
}
void PictureStubs::ForceSaveBoard() {
    run(forceSaveBoard);
}
