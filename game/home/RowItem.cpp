/*
 * Builds a horizontal row of picture cells or model tiles and keeps thumbnails loaded near the
 * view. The constructor fills mItemList and sizes the grid; on each update the mask's band of
 * visible columns is widened into a load window, cells outside it are given back and those inside
 * are filed or requested. loadList, keyed by position in mItemList, is the shared record: an entry
 * stands for one use held on a picture or model, so entries and use counts must change together. A
 * row without isfull skips the window and loads through LoadInFront.
 */
#include "game/home/RowItem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/home/unitItem.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/unitItem3D.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/NormalEvent_ScollRect_AutoMove.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
#include "game/toolkit/UGUICtrl_GridHorazontal.h"

namespace {

eng::GameObject* Child(eng::GameObject* obj, const char* path) {
    eng::Transform* t = Extension::ExtFindChild(obj, path);
    return t ? t->gameObject() : nullptr;
}

ThreadLoadManager* Loader() {
    return ThreadLoadManager::m_Instance();
}

ThreadLoad3DManager* ModelLoader() {
    return ThreadLoad3DManager::m_Instance();
}

// Null for a picture cell and also for a null cell, since dynamic_cast passes null through;
// callers choose between the two loaders by this result.
ModelPacket* ModelOf(unitItem* cell) {
    auto* tile = dynamic_cast<unitItem3D*>(cell);
    return tile ? tile->mAimModelPacket : nullptr;
}

// A UI object's rectangle on screen (a screen-space canvas's world space is the screen's pixels).
eng::Rect ScreenRectOf(eng::GameObject* obj) {
    eng::RectTransform* rt = eng::RectTransform::of(obj->transform());
    if (!rt) return {};
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    return eng::Rect::MinMax(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                             std::max(c[0].y, c[2].y));
}

}  // namespace

std::string KindTitle(int kindId) {
    if (kindId == RowItem::ModelKindId) return "3D";
    LocalizationManager* l = LocalizationManager::m_Instance();
    return l->GetDataByDictionary("picturekind", std::to_string(kindId), l->CheckIsCN() ? 2 : 1);
}

// A null obj leaves the members at their defaults and builds no cells. The init call at the end
// runs this class's version even under a derived class, whose part does not exist yet, so the big
// pages use the protected constructor and build themselves afterwards.
RowItem::RowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home) {
    if (!obj) return;
    isModePage = kindId == ModelKindId;
    mKindId = kindId;
    mainObj = obj;
    mItemPre = itemPre;
    mHome = home;
    if (eng::GameObject* t = Child(obj, "title")) mTitle = t->GetComponent<eng::Text>();
    if (eng::GameObject* m = Child(obj, "more")) mMore = m->GetComponent<eng::Text>();
    if (eng::GameObject* sv = Child(obj, "rowItem")) {
        mSr = sv->GetComponent<UGUICtrl_FreeScrollChild>();
        if (eng::GameObject* g = Child(sv, "grid")) mGrid = g->GetComponent<eng::GridLayoutGroup>();
    }
    if (mMore) mMore->setText(LocalizationManager::m_Instance()->GetText(1001));
    if (mTitle) {
        mTitle->setText(KindTitle(kindId));
        if (eng::GameObject* icon = Child(mTitle->gameObject(), "icon"))
            if (auto* img = icon->GetComponent<eng::Image>()) img->setEnabled(false);
    }
    if (mMore) Extension::AddLocalPosX(mMore->gameObject(), Global::m_Instance()->realWidth - 1080.0f);
    if (UGUICtrl_FreeScrollChild* sr = mSr.get()) {
        // Clearing isTriggerEnd keeps Update from reporting rest while a drag is held still at
        // zero velocity. Both callbacks capture this, so they must not run after the row is gone.
        sr->ChildBeginMoveCallBack = [this] {
            if (mHome) mHome->AddCheckRow(mKindId);
            isTriggerEnd = false;
        };
        sr->ChildEndMoveCallBack = [this] { isTriggerEnd = true; };
    }
    if (isModePage) InitModelChild();
    else InitChilds();
}

RowItem::~RowItem() = default;

// Ids from impPicIdBoard upward are looked up among the imported pictures; without a packet,
// prefab or parent nothing is made. The list owns the cell and the caller gets a plain pointer to
// it. The index must match the cell's position in mItemList, because loadList is keyed by it.
unitItem* RowItem::MakeCell(int pictureId, bool isLatestLayer, int index, int role, bool isNeedInitMat,
                            eng::GameObject* parent) {
    PngManager* store = PngManager::m_Instance();
    PNGPacket* packet =
        pictureId >= Global::m_Instance()->impPicIdBoard ? store->GetImpPNGPacket(pictureId) : store->GetPNGPacket(pictureId);
    if (!packet || !mItemPre || !parent) return nullptr;
    eng::GameObject* obj = eng::GameObject::Instantiate(mItemPre.get(), parent, false);
    obj->SetActive(true);
    Extension::NormalLize(obj);
    auto cell = unitItem::Create(obj, packet, isLatestLayer, index, this, role, isNeedInitMat);
    unitItem* raw = cell.get();
    mItemList.push_back(std::move(cell));
    return raw;
}

void RowItem::StartGrid() {
    mChildCount = static_cast<int>(mItemList.size());
    UGUICtrl::FixedGridRangeHorizontal(mGrid.get(), mChildCount, isfull, 15.0f);
    mSrEasy = std::make_shared<UGUICtrl_GridHorazontal>(mGrid.get(), mChildCount, 1,
                                                        Global::m_Instance()->realWidthInUI, 1, 0);
    mSrEasy->isFull = isfull;
    // The delayed call holds the mask weakly: if the row goes away within the two frames, lock
    // gives null and nothing starts.
    std::weak_ptr<UGUICtrl_GridHorazontal> weak = mSrEasy;
    CoroutineHelper::Instance()->DelayRunByFrame(2, [weak] {
        if (auto m = weak.lock()) m->StartMaskNoViewSubItem();
    });
}

// widen is a difference, so call this once for each width change, and only after realWidthInUI
// holds the new width, which the mask reads here.
void RowItem::FollowScreenWidth(float widen) {
    if (eng::GameObject* sv = Child(mainObj.get(), "rowItem"))
        Extension::ExpandRightBoard(eng::RectTransform::of(sv->transform()), widen);
    if (mMore) Extension::AddLocalPosX(mMore->gameObject(), widen);
    if (mSrEasy) mSrEasy->SetMaskWidth(Global::m_Instance()->realWidthInUI);
}

void RowItem::ShowCellsInView() {
    if (!isfull) {
        LoadInFront(CellsInView());
        return;
    }
    // A scrolled row may glide back inside its new range: it is updated as after a drag, until it rests.
    if (!mHome) return;
    isTriggerEnd = true;
    mHome->AddCheckRow(mKindId);
}

// Divides the width right of the left padding by one cell plus its gap and rounds up, so a partly
// visible cell counts: 1050 units at a pitch of 400 give 2.625, hence 3. Without a usable pitch
// the whole row is counted.
int RowItem::CellsInView() const {
    const int count = static_cast<int>(mItemList.size());
    const eng::GridLayoutGroup* grid = mGrid.get();
    const float pitch = grid ? grid->cellSize.x + grid->spacing.x : 0.0f;
    if (pitch <= 0.0f) return count;
    const float width = Global::m_Instance()->realWidthInUI - static_cast<float>(grid->padding.left);
    return std::clamp(static_cast<int>(std::ceil(width / pitch)), 0, count);
}

bool RowItem::ThumbnailsLoadedWithin(eng::GameObject* view) const {
    const eng::Rect screen = ScreenRectOf(view);
    for (const auto& cell : mItemList) {
        // Cells hidden by the masking or lying outside the view must not hold up the answer, so
        // they are passed over.
        if (!cell || cell->isLoaded || !cell->mMainObj || !cell->mMainObj->activeInHierarchy()) continue;
        if (!ScreenRectOf(cell->mMainObj.get()).Overlaps(screen)) continue;
        // A cell nothing is loading for (no file yet, a model that cannot be made) keeps its look.
        if (ModelPacket* m = ModelOf(cell.get())) {
            if (ModelLoader()->LoadMap.count(m->id)) return false;
        } else if (cell->mAimPacket && Loader()->LoadMap.count(cell->mAimPacket->PNGID)) {
            return false;
        }
    }
    return true;
}

void RowItem::InitChilds() {
    eng::GameObject* gridObj = mGrid ? mGrid->gameObject() : nullptr;
    for (int id : PngManager::m_Instance()->GetPngIdByKindId(mKindId))
        MakeCell(id, mKindId == 0, static_cast<int>(mItemList.size()), 0, true, gridObj);
    StartGrid();
}

// Positions count from 0 but models are fetched from 1, so index 0 gets model 1. With an unlock
// count of 3, indices 0 to 2 are open and 3 onward are locked.
unitItem* RowItem::MakeTile(int index, bool isBigPage, int role, eng::GameObject* parent) {
    DudiRuz3DManager* models = DudiRuz3DManager::m_Instance();
    ModelPacket* packet = models->GetModelByIndex(index + 1);
    if (!packet || !mItemPre || !parent) return nullptr;
    eng::GameObject* obj = eng::GameObject::Instantiate(mItemPre.get(), parent, false);
    obj->SetActive(true);
    Extension::NormalLize(obj);
    // The tile is numbered by its place in the list, not by index, so a model missing from the
    // catalogue leaves no gap in the loadList keys.
    auto tile = unitItem3D::Create(obj, packet, isBigPage, false, static_cast<int>(mItemList.size()), this, role);
    if (index >= models->GetUnlockCount()) tile->SetLock();
    unitItem* raw = tile.get();
    mItemList.push_back(std::move(tile));
    return raw;
}

void RowItem::InitModelChild() {
    eng::GameObject* gridObj = mGrid ? mGrid->gameObject() : nullptr;
    for (int i = 0; i < Global::m_Instance()->MaxModelCount; ++i)
        MakeTile(i, false, 0, gridObj);
    StartGrid();
}

// Refreshes before testing for rest, so the pass that returns true has already handled the final
// position. A row without a scroll child never reports rest.
bool RowItem::Update() {
    NoReturnUpdate();
    return isTriggerEnd && mSr && mSr->velocity().x == 0.0f;
}

void RowItem::NoReturnUpdate() {
    if (mSrEasy) mSrEasy->MaskNoBiewSubItemUpdate();
    if (isModePage) UpdateResForModel();
    else UpdateRes();
}

void RowItem::AutoMove(int AimChildIdex, float costTime, std::function<void(int)> callback) {
    Global::m_Instance()->AddNormalEvent(std::make_shared<NormalEvent_ScollRect_AutoMove>(
        mSr.get(), mGrid.get(), mChildCount, AimChildIdex, 1, costTime, std::move(callback), true,
        NormalEvent_ScollRect_AutoMove::AlignType::First, -5.0f, [this] { NoReturnUpdate(); }));
}

// An index already filed returns before the count is raised, so a thumbnail reported twice still
// holds one use, matching the single release in LetGo.
void RowItem::FinishAdd(unitItem* item) {
    if (!item || !item->mAimPacket) return;
    if (loadList.count(item->mIndex)) return;
    ++item->mAimPacket->useCount;
    loadList[item->mIndex] = item;
}

void RowItem::FinishModelAdd(unitItem* item) {
    ModelPacket* p = ModelOf(item);
    if (!p || loadList.count(item->mIndex)) return;
    ++p->useCount;
    loadList[item->mIndex] = item;
}

// Only requests: the cells enter loadList later, through the Finish methods or VisitCell. A
// picture is queued once its file is finished; until then its cell shows that it is downloading or
// waiting.
void RowItem::LoadInFront(int num) {
    const int n = std::min(num, static_cast<int>(mItemList.size()));
    for (int i = 0; i < n; ++i) {
        unitItem* cell = mItemList[static_cast<std::size_t>(i)].get();
        if (ModelPacket* model = ModelOf(cell)) {
            ModelLoader()->AddLoadEvent(model->id);
            continue;
        }
        PNGPacket* p = cell ? cell->mAimPacket : nullptr;
        if (!p) continue;
        if (p->isFinish) {
            cell->SetEmpty();
            Loader()->AddLoadEvent(p->PNGID, cell, this);
        } else if (p->isDownloading) {
            cell->SetDownLoading();
        } else {
            cell->SetWaitDownLoad();
        }
    }
}

// Compares low with the previous window's: after a preBegin of 6, the window 4 to 8 is visited 8,
// 7, 6, 5, 4. The initial -1 means upward. Each call overwrites preBegin, so call it once per
// update or the direction is lost.
std::vector<int> RowItem::VisitOrder(int low, int high) {
    std::vector<int> order;
    if (high < low) {
        preBegin = low;
        return order;
    }
    const bool back = preBegin != -1 && preBegin > low;
    for (int i = 0; i <= high - low; ++i)
        order.push_back(back ? high - i : low + i);
    preBegin = low;
    return order;
}

void RowItem::LetGo(int low, int high, std::size_t keepBelow) {
    // The indices are copied because the loop below erases from loadList, which would invalidate
    // an iterator standing on the erased entry.
    std::vector<int> keys;
    for (const auto& [index, cell] : loadList)
        keys.push_back(index);
    for (int index : keys) {
        // Tested before each release, lowest index first: with keepBelow 20 and 22 entries, 5 of
        // them outside, three go and the list stops at 19. With 0 the test never holds, so no
        // outside cell is kept.
        if (loadList.size() < keepBelow) return;
        if (index >= low && index <= high) continue;
        unitItem* cell = loadList[index];
        if (ModelPacket* m = ModelOf(cell)) {
            if (ModelLoader()->RemoveAndCheck(m->id)) m->RealeasePNG();
        } else if (PNGPacket* p = cell ? cell->mAimPacket : nullptr) {
            // The textures go only when the loader reports the last use ended, as another row or
            // page may show the same picture.
            if (Loader()->RemoveAndCheck(p->PNGID)) p->RealeasePNG();
        }
        loadList.erase(index);
    }
}

// Runs on each update for the cells in the window, so it has to be repeatable: a loaded cell is
// filed and counted once, and one not loaded is requested again until it is. Locked models and
// pictures without a finished file are not requested.
void RowItem::VisitCell(int index, unitItem* cell) {
    if (ModelPacket* m = ModelOf(cell)) {
        if (ModelLoader()->CheckIsHaveLoad(m->id)) {
            if (!loadList.count(index)) {
                ModelLoader()->AddUseCount(m->id);
                loadList[index] = cell;
                cell->SetLoaded();
                m->isLoaded = true;
            }
        } else if (m->isUnlock) {
            ModelLoader()->AddLoadEvent(m->id);
        }
        return;
    }
    PNGPacket* p = cell ? cell->mAimPacket : nullptr;
    if (!p) return;
    if (Loader()->CheckIsHaveLoad(p->PNGID)) {
        if (!loadList.count(index)) {
            Loader()->AddUseCount(p->PNGID);
            loadList[index] = cell;
            cell->SetLoaded();
            p->isHaveLoaded = true;
        }
    } else if (p->isFinish) {
        Loader()->AddLoadEvent(p->PNGID, cell, this);
    }
}

void RowItem::UpdateRes() {
    if (!isfull || !mSrEasy || mSrEasy->preBeginIndex == UGUICtrl_GridBand::kNoBand) return;
    // A band of columns 5 to 8 in a row of 20 cells gives the window 1 to 12. An empty list gives
    // a high of -1, for which VisitOrder returns nothing.
    const int low = std::max(0, mSrEasy->preBeginIndex - ViewAddDistance);
    const int high = std::min(mSrEasy->preEndIndex + ViewAddDistance, static_cast<int>(mItemList.size()) - 1);
    LetGo(low, high);
    for (int i : VisitOrder(low, high))
        VisitCell(i, mItemList[static_cast<std::size_t>(i)].get());
}

void RowItem::UpdateResForModel() {
    if (!isfull || !mSrEasy || mSrEasy->preBeginIndex == UGUICtrl_GridBand::kNoBand) return;
    const int low = std::max(0, mSrEasy->preBeginIndex - ModelViewAddDistance);
    const int high = std::min(mSrEasy->preEndIndex + ModelViewAddDistance, static_cast<int>(mItemList.size()) - 1);
    // Rebuilt on each pass, so QueueOptimize gets the models of the current window alone, before
    // VisitCell adds further requests.
    tempSet.clear();
    for (int i = low; i <= high; ++i)
        if (ModelPacket* p = ModelOf(mItemList[static_cast<std::size_t>(i)].get())) tempSet.insert(p->id);
    ModelLoader()->QueueOptimize(tempSet);
    // Recently seen models stay rendered: the row keeps at least 19 once it has had 20.
    LetGo(low, high, MinLoadedModels);
    for (int i : VisitOrder(low, high))
        VisitCell(i, mItemList[static_cast<std::size_t>(i)].get());
}
