/*
 * Builds and reloads the row of imported pictures: an add cell first, then the pictures being
 * drawn, then the finished ones. The lists are references into PngManager, so they follow its
 * changes, while the cells keep the order of the moment they were built. LoadInFront hands the
 * first cells to the thread loader.
 */
#include "game/home/ImportRowItem.h"

#include "game/secondary/import/UGUI_Request.h"

#include <algorithm>

#include "engine/ui/grid_layout_group.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/home/unitItem.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UGUICtrl.h"

namespace {

PngManager* Store() {
    return PngManager::m_Instance();
}

}  // namespace

ImportRowItem::ImportRowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home,
                             int _SpecialValue)
    : SpeRowItem(kindId, 1) {
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides; from the base constructor they would not.
    Build(obj, itemPre, home, _SpecialValue);
}

const std::vector<int>& ImportRowItem::DrawList() const {
    return Store()->PNGImportDraingList;
}
const std::vector<int>& ImportRowItem::FinishList() const {
    return Store()->PNGImportFinishList;
}
const std::vector<int>& ImportRowItem::BackDrawList() const {
    return Store()->PNGBackImpDrawList;
}
const std::vector<int>& ImportRowItem::BackFinishList() const {
    return Store()->PNGBackImpFinishList;
}
void ImportRowItem::ClearBack() const {
    Store()->ClearBackImpList();
}

// The empty entry is added even when no add cell can be made, so picture cells start at index 1 in
// either case.
void ImportRowItem::InitChilds() {
    // Position 0 is the add cell, which is no picture cell.
    mItemList.push_back(nullptr);
    eng::GameObject* gridObj = mGrid ? mGrid->gameObject() : nullptr;
    if (mHome && mHome->importerPre && gridObj) {
        eng::GameObject* add = eng::GameObject::Instantiate(mHome->importerPre.get(), gridObj, false);
        add->SetActive(true);
        Extension::NormalLize(add);
        add->transform()->SetSiblingIndex(0);
        addCell = add;
        // The add cell opens the photo import.
        Extension::AttachUGUIOnClick(add, [](eng::GameObject*) { UGUI_Request::ClickAddImp(); });
    }
    const std::vector<int>& draw = DrawList();
    // The draw list is walked backwards and the finish list forwards: draw 3, 5, 9 and finish 4, 7
    // give the cells 9, 5, 3, 4, 7.
    for (auto it = draw.rbegin(); it != draw.rend(); ++it)
        if (NewCell(*it)) MinePageLoad.insert(*it);
    for (int id : FinishList())
        if (NewCell(id)) MinePageLoad.insert(id);
    // The count includes the add cell, so five pictures give 6.
    mChildCount = static_cast<int>(mItemList.size());
    UGUICtrl::FixedGridRange(mGrid.get(), 2, mChildCount, isfull);
}

void ImportRowItem::LoadInFront(int num) {
    // `num` counts pictures, hence the one taken off for the add cell: six entries and num = 10
    // give cells 1 to 5. An empty list gives -1 and the loop does not run.
    const int n = std::min(num, static_cast<int>(mItemList.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        unitItem* cell = CellAt(i);
        PNGPacket* p = cell ? cell->mAimPacket : nullptr;
        if (!p || !p->isFinish) continue;
        // Emptied before it is queued, so that clearing cannot wipe out what the load brings.
        cell->SetEmpty();
        ThreadLoadManager::m_Instance()->AddLoadEvent(p->PNGID, cell, this);
    }
}
