#include "game/colouring/PictureStubs.h"

#include <utility>

#include "game/colouring/PNGPacket.h"

namespace {
template <class F, class... Args>
void run(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}
}  // namespace

void PictureStubs::AddTexture(std::shared_ptr<eng::Texture2D> texture) {
    run(addTexture, std::move(texture));
}
void PictureStubs::AddMask(std::shared_ptr<eng::Texture2D> texture) {
    run(addMask, std::move(texture));
}

std::shared_ptr<eng::Texture2D> PictureStubs::GetAimTexture(int size) {
    if (getAimTexture) {
        if (auto t = getAimTexture(size)) return t;
    }
    auto t = eng::Texture2D::Create(size, size);
    if (t) t->setFilterMode(eng::FilterMode::Point);
    return t;
}

void PictureStubs::AddParseItem(PNGPacket& packet) {
    run(addParseItem, packet);
}

void PictureStubs::ForceDeleteParseInfo(PNGPacket& packet) {
    if (forceDeleteParseInfo) {
        forceDeleteParseInfo(packet);
        return;
    }
    packet.RealeaseParseInfo();
}

void PictureStubs::AddLoadEvent(int id, unitItem* cell) {
    run(addLoadEvent, id, cell);
}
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
