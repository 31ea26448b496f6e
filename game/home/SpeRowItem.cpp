/*
 * Fills a two-column page with cells and loads their thumbnails around the visible rows. Build
 * creates the cells, Open or the first Update starts the masking, and each later Update moves the
 * mask and then turns its band of rows into a window of positions for the inherited LetGo and
 * VisitCell. A cell's place in mItemList, its mIndex, its loadList key and its order under the
 * grid have to agree. Code that adds, moves or removes cells therefore saves the loaded cells,
 * edits the list, renumbers, files them again and restarts the mask, in that order.
 */
#include "game/home/SpeRowItem.h"

#include <algorithm>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/unitItem.h"
#include "game/model3d/ModelPacket.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/unitItem3D.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_GridVertical.h"

namespace {

ThreadLoadManager* Loader() {
    return ThreadLoadManager::m_Instance();
}

PngManager* Store() {
    return PngManager::m_Instance();
}

}  // namespace

SpeRowItem::SpeRowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home, int _SpecialValue)
    : SpeRowItem(kindId, 0) {
    Build(obj, itemPre, home, _SpecialValue);
}

// Leaves the page unbuilt. A derived class with its own InitChilds or lists starts here and calls
// Build from its own constructor body, because virtual calls made during a base constructor do not
// reach its overrides.
SpeRowItem::SpeRowItem(int kindId, int firstPosition) : RowItem(kindId), firstPosition_(firstPosition) {}

void SpeRowItem::Build(eng::GameObject* obj, eng::GameObject* itemPre, UGUI_Home* home, int _SpecialValue) {
    mainObj = obj;
    mItemPre = itemPre;
    mHome = home;
    SpecialValue = _SpecialValue;
    isModel = mKindId == ModelKindId;
    isModePage = isModel;
    if (eng::Transform* sv = Extension::ExtFindChild(obj, "sv")) {
        // Kept apart from the row's mSr, which stays null on a page.
        mNormalSr = sv->gameObject()->GetComponent<eng::ScrollRect>();
        if (eng::Transform* g = Extension::ExtFindChild(sv, "grid"))
            mGrid = g->gameObject()->GetComponent<eng::GridLayoutGroup>();
    }
    if (isModel) InitChildsForModel();
    else InitChilds();
}

unitItem* SpeRowItem::NewCell(int pictureId) {
    return MakeCell(pictureId, false, static_cast<int>(mItemList.size()), SpecialValue, false,
                    mGrid ? mGrid->gameObject() : nullptr);
}

const std::vector<int>& SpeRowItem::DrawList() const {
    return Store()->PNGDraingList;
}
const std::vector<int>& SpeRowItem::FinishList() const {
    return Store()->PNGFinishList;
}
const std::vector<int>& SpeRowItem::BackDrawList() const {
    return Store()->PNGBackDrawList;
}
const std::vector<int>& SpeRowItem::BackFinishList() const {
    return Store()->PNGBackFinishList;
}
void SpeRowItem::ClearBack() const {
    Store()->ClearBackList();
}

void SpeRowItem::InitChilds() {
    if (mKindId == MineKindId) {
        // Started pictures come first, latest entry on top, then the finished ones in list order:
        // started 3, 7 and finished 2, 5 give 7, 3, 2, 5. MinePageLoad records only ids whose cell
        // was really made.
        const std::vector<int>& draw = DrawList();
        for (auto it = draw.rbegin(); it != draw.rend(); ++it)
            if (NewCell(*it)) MinePageLoad.insert(*it);
        for (int id : FinishList())
            if (NewCell(id)) MinePageLoad.insert(id);
    } else {
        for (int id : Store()->GetPngIdByKindId(mKindId))
            NewCell(id);
    }
    mChildCount = static_cast<int>(mItemList.size());
    UGUICtrl::FixedGridRange(mGrid.get(), 2, mChildCount, isfull);
}

void SpeRowItem::InitChildsForModel() {
    for (int i = 0; i < Global::m_Instance()->MaxModelCount; ++i)
        MakeTile(i, true, SpecialValue, mGrid ? mGrid->gameObject() : nullptr);
    mChildCount = static_cast<int>(mItemList.size());
    UGUICtrl::FixedGridRange(mGrid.get(), 2, mChildCount, isfull);
}

unitItem* SpeRowItem::CellAt(int position) const {
    if (position < 0 || position >= static_cast<int>(mItemList.size())) return nullptr;
    return mItemList[static_cast<std::size_t>(position)].get();
}

// Replacing mSrEasyV drops the former mask, so a start still pending for it finds its weak pointer
// empty. Of two restarts within two frames only the later one takes effect.
void SpeRowItem::RestartMask(bool isJumpIndex, int JumpIndex) {
    mSrEasyV = std::make_shared<UGUICtrl_GridVertical>(mGrid.get(), mChildCount, 2, ViewHeight, 1, 0, isJumpIndex,
                                                       JumpIndex);
    mSrEasyV->isFull = isfull;
    std::weak_ptr<UGUICtrl_GridVertical> weak = mSrEasyV;
    CoroutineHelper::Instance()->DelayRunByFrame(2, [weak] {
        if (auto m = weak.lock()) m->StartMaskNoViewSubItem();
    });
}

void SpeRowItem::Open() {
    if (mainObj) mainObj->SetActive(true);
    if (!isShow) {
        RestartMask(false, 0);
        isShow = true;
    }
    // Asks for the whole page, not just the window, and files at once the cells whose thumbnails
    // are already loaded.
    for (int i = firstPosition_; i < static_cast<int>(mItemList.size()); ++i)
        VisitCell(i, CellAt(i));
}

void SpeRowItem::Relayout() {
    // The masking froze the grid and hid the rows out of view; hidden cells would be left out of the
    // layout and the others moved up into their places.
    if (mSrEasyV) mSrEasyV->ShowItem();
    // Dropping the mask and clearing isShow makes the next Update or Open build a new one on the
    // new layout.
    mSrEasyV.reset();
    isShow = false;
    eng::GridLayoutGroup* grid = mGrid.get();
    if (!grid) return;
    grid->setEnabled(true);
    // Sized from the view's height again, as when the page was built.
    auto* gridRect = eng::RectTransform::of(grid->gameObject()->transform());
    auto* viewRect = mNormalSr ? eng::RectTransform::of(mNormalSr->gameObject()->transform()) : nullptr;
    if (gridRect && viewRect) gridRect->setSizeDelta({gridRect->sizeDelta().x, viewRect->sizeDelta().y});
    UGUICtrl::FixedGridRange(grid, 2, mChildCount, isfull);
}

// Only hides the page: the mask, isShow and the uses in loadList all stay for the next Open.
void SpeRowItem::Close() {
    if (mainObj) mainObj->SetActive(false);
}

bool SpeRowItem::Update() {
    // Masking starts only on a page on screen, so that the grid has placed the cells it freezes.
    if (!isShow) {
        RestartMask(false, 0);
        isShow = true;
    }
    if (mSrEasyV) mSrEasyV->MaskNoBiewSubItemUpdate();
    if (isModel) UpdateResForModel();
    else UpdateRes();
    return false;
}

void SpeRowItem::FinishAdd(unitItem* item) {
    RowItem::FinishAdd(item);
}

// Turns rows into positions, two per row: a band of rows 6 to 9 widens to 2 to 13, hence positions
// 4 to 27, cut to the last cell. With firstPosition_ 1, a window reaching the top starts at 1 and
// leaves out the cell at 0.
bool SpeRowItem::Window(int& low, int& high) const {
    if (!isfull || !mSrEasyV || mSrEasyV->preBeginIndex == UGUICtrl_GridBand::kNoBand) return false;
    const int from = 2 * (mSrEasyV->preBeginIndex - ViewAddDistance);
    low = std::max(0, from);
    if (firstPosition_ > 0 && from <= 0) low = firstPosition_;
    high = std::min(2 * (mSrEasyV->preEndIndex + ViewAddDistance) + 1, mChildCount - 1);
    return true;
}

void SpeRowItem::UpdateRes() {
    int low = 0, high = 0;
    if (!Window(low, high)) return;
    LetGo(low, high);
    for (int i : VisitOrder(low, high))
        VisitCell(i, CellAt(i));
}

void SpeRowItem::UpdateResForModel() {
    // The same window, every tile outside it let go, no pruning of the model queue: the cells route the
    // tiles through the model loader.
    UpdateRes();
    int low = 0, high = 0;
    if (!Window(low, high)) return;
    // Opening the page queued every tile in page order, so after a fast scroll the tiles now in view
    // would wait behind the whole page: they go first, then the rest of the window.
    const int first = std::max(low, 2 * mSrEasyV->preBeginIndex), last = std::min(high, 2 * mSrEasyV->preEndIndex + 1);
    std::vector<int> ids;
    // The first pass takes the tiles in view, the second the rest: with rows 3 to 5 in view and a
    // window of 0 to 19, the order is 6 to 11, then 0 to 5 and 12 to 19.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = low; i <= high; ++i) {
            const bool inView = i >= first && i <= last;
            if (inView != (pass == 0)) continue;
            if (auto* tile = dynamic_cast<unitItem3D*>(CellAt(i)); tile && tile->mAimModelPacket)
                ids.push_back(tile->mAimModelPacket->id);
        }
    ThreadLoad3DManager::m_Instance()->BringForward(ids);
}

// Cells rather than indices are returned because the indices go stale once the list changes; take
// them before editing it.
std::vector<unitItem*> SpeRowItem::LoadedCells() const {
    std::vector<unitItem*> cells;
    for (const auto& [index, cell] : loadList)
        cells.push_back(cell);
    return cells;
}

// Also shows the cells the masking had hidden, since the grid leaves inactive ones out of its
// layout.
void SpeRowItem::Renumber() {
    for (int i = firstPosition_; i < static_cast<int>(mItemList.size()); ++i) {
        unitItem* cell = CellAt(i);
        if (!cell) continue;
        cell->mIndex = i;
        if (cell->mMainObj) cell->mMainObj->SetActive(true);
    }
}

// Reads mIndex, so Renumber must have run. Use counts stay as they are, because the entries only
// change their keys.
void SpeRowItem::Refile(const std::vector<unitItem*>& cells) {
    loadList.clear();
    for (unitItem* cell : cells)
        loadList[cell->mIndex] = cell;
}

// Finished pictures move to the end and newly started ones go to the front. If 3 was finished and
// 9 started, a page of 7, 3, 2, 5 becomes 9, 7, 2, 5, 3.
void SpeRowItem::RefreshMinePage() {
    const std::vector<unitItem*> loaded = LoadedCells();
    for (int id : BackFinishList()) {
        if (MinePageLoad.count(id)) {
            PNGPacket* p = Store()->GetPacket(id, id >= Global::m_Instance()->impPicIdBoard ? 1 : 0);
            unitItem* cell = p ? p->homeMineUI.get() : nullptr;
            // Searching by pointer proves that the cell belongs to this page before it is used; a
            // null or foreign one is skipped.
            auto it = std::find_if(mItemList.begin(), mItemList.end(),
                                   [cell](const std::shared_ptr<unitItem>& c) { return cell && c.get() == cell; });
            if (it == mItemList.end()) continue;
            if (std::find(loaded.begin(), loaded.end(), cell) != loaded.end()) cell->SetLoaded();
            // This copy keeps the cell alive between the erase and the push_back.
            std::shared_ptr<unitItem> keep = *it;
            mItemList.erase(it);
            mItemList.push_back(keep);
            if (cell->mMainObj) cell->mMainObj->transform()->SetAsLastSibling();
        } else if (NewCell(id)) {
            MinePageLoad.insert(id);
        }
    }
    for (int id : BackDrawList()) {
        unitItem* cell = NewCell(id);
        if (!cell) continue;
        std::shared_ptr<unitItem> keep = mItemList.back();
        mItemList.pop_back();
        // Each one goes in at the front, so the last id of the list ends up first, the same order
        // InitChilds gives.
        mItemList.insert(mItemList.begin() + firstPosition_, keep);
        if (cell->mMainObj) cell->mMainObj->transform()->SetSiblingIndex(firstPosition_);
        MinePageLoad.insert(id);
    }
    Renumber();
    Refile(loaded);
    if (mGrid) mGrid->setEnabled(true);
    const int count = static_cast<int>(mItemList.size());
    UGUICtrl::FixedGridRangeAdd(mGrid.get(), 2, count, isfull);
    mChildCount = count;
    RestartMask(false, 0);
    // Comes last because the loops above read these lists by reference.
    ClearBack();
}

// An index out of range, or a position without a cell, changes nothing.
void SpeRowItem::RefreshOnDelete(int index) {
    unitItem* cell = CellAt(index);
    if (!cell) return;
    PNGPacket* p = cell->mAimPacket;
    // The last use ends here: its textures go back to the pool, so the cells that show the picture
    // again ask for a new thumbnail.
    if (p && Loader()->RemoveAndCheck(p->PNGID)) p->RealeasePNG();
    std::vector<unitItem*> loaded = LoadedCells();
    // The deleted cell must leave this list, or Refile would put a dangling pointer into loadList.
    loaded.erase(std::remove(loaded.begin(), loaded.end(), cell), loaded.end());
    if (cell->mMainObj) eng::Destroy(cell->mMainObj.get());
    if (firstPosition_ > 0 && p) MinePageLoad.erase(p->PNGID);
    // May free the cell, so neither it nor its pointer is used from here on.
    mItemList.erase(mItemList.begin() + index);
    Renumber();
    Refile(loaded);
    if (mGrid) mGrid->setEnabled(true);
    const int count = static_cast<int>(mItemList.size());
    if (count > 5) UGUICtrl::FixedGridRangeSub(mGrid.get(), 2, count, isfull);
    mChildCount = count;
    // The new mask is told the deleted child's index, as that object may still stand under the
    // grid while it is being destroyed.
    RestartMask(true, index);
}
