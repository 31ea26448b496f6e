/*
 * Finds the parts of a gallery cell and switches it between its display states. Each state sets
 * all five icons together through ShowIcons, so none is left over from the state before. Missing
 * parts are skipped, but Bind has to run first for anything to show, and SetLoaded also needs
 * AimPNG.
 */
#include "game/home/HallItem.h"

#include "engine/ui/image.h"
#include "game/colouring/PNGPacket.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/UIChildren.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void HallItem::Bind(eng::GameObject* line, eng::GameObject* cellRoot) {
    parent = line;
    root = cellRoot;
    if (!cellRoot) return;
    gray = UIChildren::Find<eng::Image>(cellRoot, "gray");
    mask = UIChildren::Find<eng::Image>(cellRoot, "gray/mask");
    loading = UIChildren::Object(cellRoot, "loading");
    newIcon = UIChildren::Object(cellRoot, "new");
    finishIcon = UIChildren::Object(cellRoot, "finish");
    download = UIChildren::Object(cellRoot, "download");
    priceDes = UIChildren::Object(cellRoot, "priceBoard");
}

void HallItem::ShowIcons(bool isLoading, bool isNew, bool isFinish, bool isDownload, bool isPrice) {
    Show(loading, isLoading);
    Show(newIcon, isNew);
    Show(finishIcon, isFinish);
    Show(download, isDownload);
    Show(priceDes, isPrice);
}

void HallItem::SetLoaded() {
    if (!AimPNG) return;
    if (gray) {
        gray->setSprite(AimPNG->graySprite);
        gray->gameObject()->SetActive(true);
    }
    if (mask) {
        mask->setSprite(AimPNG->maskSprite);
        mask->setEnabled(AimPNG->maskSprite != nullptr);
        mask->gameObject()->SetActive(true);
    }
    // A finished picture shows only the finish icon, even if it would also count as new.
    if (AimPNG->isDrawOver) {
        ShowIcons(false, false, true, false, false);
        return;
    }
    bool isNew = false;
    if (pageNum == 1) {
        const PlayerData* pd = Single<PlayerData>::m_Instance();
        const int today = pd->GetCurUpdateDay();
        // On day 1 a comparison of days would mark every picture of that day, so the position
        // decides instead: with a count of 6, cells 0 to 5 are new. On day 4 only pictures whose
        // DayIndex is 4 are.
        if (today == 1)
            isNew = index < pd->FirstDayNewPicNum();
        else
            isNew = AimPNG->DayIndex == today;
    }
    ShowIcons(false, isNew, false, false, false);
}

void HallItem::SetDownLoading() { ShowIcons(true, false, false, false, false); }

void HallItem::SetWaitDownLoad() { ShowIcons(false, false, false, true, false); }

// AimPNG stays set, so a later SetLoaded can put the sprites back.
void HallItem::SetEmpty() {
    if (gray) gray->setSprite(nullptr);
    if (mask) mask->setSprite(nullptr);
    ShowIcons(false, false, false, false, false);
}

void HallItem::Open() {
    Show(parent, true);
    Show(root, true);
}
