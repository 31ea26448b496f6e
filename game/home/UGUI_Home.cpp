/*
 * Builds the home gallery from its prefab and drives it each frame. Init looks up the parts,
 * clones a row for each picture kind plus a 3D row, sizes the boards and asks the rows for their
 * first thumbnails, so it has to run before the other methods are of use. Rows that need updating
 * are registered through AddCheckRow, and Run updates them until they report that they are done,
 * along with the big page named by CurBigPageIndex. Opening another page locks the home, and the
 * click handlers and the back key test that lock first.
 */
#include "game/home/UGUI_Home.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/ImportRowItem.h"
#include "game/home/RowItem.h"
#include "game/home/SpeRowItem.h"
#include "game/secondary/UGUI_Daily.h"
#include "game/secondary/UGUI_Help.h"
#include "game/secondary/UGUI_Set.h"
#include "game/services/NormalEventAttShow.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"

namespace {

// The video board's two faces, and the text that describes the home video on both.
constexpr std::array<const char*, 2> VideoFaces = {"free", "wait"};
constexpr int HomeVideoDesText = 1043;

LocalizationManager* Texts() {
    return LocalizationManager::m_Instance();
}

// A path that is not found, or an object without a Text, is skipped silently, so LocalSet can fill
// a layout that lacks some labels.
void SetTextAt(eng::GameObject* root, const char* path, const std::string& text) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    if (!t) return;
    if (auto* c = t->gameObject()->GetComponent<eng::Text>()) c->setText(text);
}

// The page's bundle is in the pack: a page still to come is not opened by itself.
bool PageShipped(const std::string& page) {
    auto& manifest = ABManagerDepend::m_Instance()->manifest;
    // With no manifest there is nothing to check against, so the page counts as present and the
    // caller goes on to open it.
    if (!manifest) return true;
    std::string key = "multi/";
    // Bundle keys are compared in lower case: "UGUI_Daily" becomes "multi/ugui_daily". The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    for (char c : page)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto all = manifest->GetAllAssetBundles();
    return std::find(all.begin(), all.end(), key) != all.end();
}

// How far the bottom bar rises on screens taller than 9:16 (0 to 1).
float TallScreenRate() {
    return std::clamp(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436), 0.0f, 1.0f);
}

// Passes null through, so the result of a failed Find can be handed in directly; callers that use
// the result themselves test it.
eng::RectTransform* RectOf(eng::GameObject* obj) {
    return obj ? eng::RectTransform::of(obj->transform()) : nullptr;
}

}  // namespace

UGUI_Home::UGUI_Home()
    : imageLightColor(Extension::CreateColorByInt(255, 255, 255)),
      imageDarkColor(Extension::CreateColorByInt(144, 144, 144)),
      textLightColor(Extension::CreateColorByInt(46, 120, 255)),
      textDarkColor(Extension::CreateColorByInt(144, 144, 144)) {}

// Returns null when the path is not in the prefab, so each use has to allow for a missing part.
eng::GameObject* UGUI_Home::Find(const std::string& path) const {
    eng::Transform* t = Extension::ExtFindChild(resource.get(), path);
    return t ? t->gameObject() : nullptr;
}

SpeRowItem* UGUI_Home::MinePage() const {
    auto it = mRowsBigPageMap.find(MinePageId);
    return it == mRowsBigPageMap.end() ? nullptr : it->second.get();
}

// The order matters: parts are found first, rows are cloned from the templates, the boards are
// sized from the finished rows, and the first thumbnails are requested last, when there are rows
// to ask.
void UGUI_Home::Init() {
    gameanalyticsName = "Home";
    if (eng::GameObject* host = Find("host")) {
        mSr = host->GetComponent<UGUICtrl_FreeScrollHost>();
        smallPageRoot = host;
    }
    contentBoard = RectOf(Find("host/content"));
    rowRoot = Find("host/content/board");
    if (rowRoot) mGrid = rowRoot->GetComponent<eng::GridLayoutGroup>();
    rowPre = Find("host/content/rowPre");
    itemPre = Find("host/content/itemPre");
    modelPre = Find("host/content/modelPre");
    importerPre = Find("importPre");
    nativePage = Find("host/content/native");
    for (std::size_t i = 0; i < VideoFaces.size(); ++i) {
        const std::string face = std::string("host/content/native/") + VideoFaces[i];
        eng::GameObject* timer = Find(face + "/timer");
        eng::GameObject* des = Find(face + "/des");
        // A face without one of its texts leaves a null reference in that slot, which
        // VideoTimerTextUpdate skips.
        videoTimerTexts[i] = eng::Ref<eng::Text>(timer ? timer->GetComponent<eng::Text>() : nullptr);
        videoDesTexts[i] = eng::Ref<eng::Text>(des ? des->GetComponent<eng::Text>() : nullptr);
    }
    smallPageTop = Find("topboard");
    bottomRoot = Find("bottomboard");
    InitTabs();
    FitTabBar();

    BindTopBar();
    RedPoint_Calendar = Find("topboard/calendar/redPoint");
    // Has to come before HideTitleBoard below: once that has set isHideTitleBoard, ShowNativePage
    // ignores its calls.
    ShowNativePage(false);

    mRowsMap.clear();
    mRowsBigPageMap.clear();
    // The ratio the rows are about to be built with is noted here, so that OnScreenResize can
    // later pass on only the change from it.
    layoutRate = Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920);
    // A copy, so the line count given to the grid below matches the rows created in this loop.
    const std::vector<int> kinds = PngManager::m_Instance()->PNGListKindSortList;
    for (int kind : kinds)
        CreateRow(kind);
    Create3DRow();

    bool isFull = false;
    // The extra one is the 3D row: with 8 kinds the grid is given 9.
    UGUICtrl::FixedGridRange(mGrid.get(), 1, static_cast<int>(kinds.size()) + 1, isFull);
    if (eng::RectTransform* board = RectOf(rowRoot.get()); board && contentBoard) {
        const float boardHeight = board->rect().height;
        // The content is extended only when the row board is at least as tall as it. A board 2300
        // high passes on 2300 - 1500 = 800.
        if (boardHeight >= contentBoard->rect().height)
            Extension::ExpandBottomBoard(contentBoard.get(), boardHeight - 1500.0f);
    }
    // Kept because the bar's position is changed by adding to it: a rate of 0.5 adds 30 here, and
    // a later resize must add only the difference.
    bottomRate = TallScreenRate();
    Extension::AddLocalPosY(bottomRoot.get(), 60.0f * bottomRate);
    // Done after the board's height was read above, since it changes that board's extent at both
    // ends.
    HideTitleBoard();
    FirstDownLoadSet();
    FirstEnterSet(6);
    Global::m_Instance()->SetCopyRightIcon();
    LocalSet();
    TipsInit();
    Extension::SetLocalScale(Find("topboard/title"), Extension::VerticalScreenGetScaleRate(1080, 1920));
    EnterFinishCb = [this] { OnEnterFinish(); };
}

void UGUI_Home::OnScreenResize() {
    UIBase::OnScreenResize();
    const float t = TallScreenRate();
    // Adds only the change in rate, so a resize that leaves the rate alone moves nothing. Going
    // from 0.25 to 0.75 adds 60 * 0.5 = 30.
    Extension::AddLocalPosY(bottomRoot.get(), 60.0f * (t - bottomRate));
    bottomRate = t;
    FitTabBar();
    Extension::SetLocalScale(Find("topboard/title"), Extension::VerticalScreenGetScaleRate(1080, 1920));
    const float r = Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920);
    // The width the rows gain or lose since their last layout: from a ratio of 1.0 to 1.25 it is
    // 270, and back again -270. Storing r afterwards makes it the base for the next resize.
    const float widen = (r - layoutRate) * 1080.0f;
    layoutRate = r;
    for (const auto& [kind, row] : mRowsMap)
        if (row) row->FollowScreenWidth(widen);
    // Once the rows have been laid out at the new width, the cells that came into view are shown and get
    // their thumbnails.
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The page is held weakly, so the delayed call neither keeps it alive nor touches it if it is
    // destroyed within the two frames.
    CoroutineHelper::Instance()->DelayRunByFrame(2, [weak] {
        if (auto home = std::static_pointer_cast<UGUI_Home>(weak.lock()))
            for (const auto& [kind, row] : home->mRowsMap)
                if (row) row->ShowCellsInView();
    });
    std::vector<SpeRowItem*> bigPages;
    for (const auto& [kind, page] : mRowsBigPageMap)
        bigPages.push_back(page.get());
    // The Import page lives outside the map, so it is added by hand. It is null until it has been
    // made, which the loop below allows for.
    bigPages.push_back(mRowImpBigPage.get());
    for (SpeRowItem* page : bigPages) {
        if (!page) continue;
        FitBigPage(page->mainObj.get());
        page->Relayout();
    }
}

// Clones the row template, widens it for the screen and hands it to a RowItem that fills it from
// itemPre. Without the template or the board no row is made and nothing is registered.
void UGUI_Home::CreateRow(int kind) {
    if (!rowPre || !rowRoot) return;
    eng::GameObject* row = eng::GameObject::Instantiate(rowPre.get(), rowRoot.get(), false);
    Extension::NormalLize(row);
    row->SetActive(true);
    const float r = Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920);
    // The template is laid out for a ratio of 1, which changes nothing here. A ratio of 1.25
    // widens the row by 270, and 0.8 narrows it by 216.
    if (eng::Transform* item = Extension::ExtFindChild(row, "rowItem"))
        Extension::ExpandRightBoard(RectOf(item->gameObject()), -(1.0f - r) * 1080.0f);
    auto rowItem = std::make_shared<RowItem>(row, kind, itemPre.get(), this);
    mRowsMap[kind] = rowItem;
    // mRowsMap sorts by kind id, so the order of creation is kept separately; FirstEnterSet
    // requests thumbnails in this order.
    rowOrder_.push_back(kind);
    if (eng::Transform* more = Extension::ExtFindChild(row, "more/click")) {
        Extension::AttachUGUIOnClick(more->gameObject(), [this, kind](eng::GameObject*) {
            // Taps are dropped while the home is locked, so a big page cannot open underneath
            // another page.
            if (CheckIsLock()) return;
            ShowBigPage(kind);
        });
    }
}

// Works like CreateRow, but with the model template and the reserved id ModelKindId in place of a
// picture kind.
void UGUI_Home::Create3DRow() {
    if (!rowPre || !rowRoot) return;
    eng::GameObject* row = eng::GameObject::Instantiate(rowPre.get(), rowRoot.get(), false);
    Extension::NormalLize(row);
    // Index 1 is the second place among the board's children. The row is created after the kind
    // rows, so it has to be moved up; in rowOrder_ it still comes last.
    row->transform()->SetSiblingIndex(1);
    row->SetActive(true);
    const float r = Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920);
    if (eng::Transform* item = Extension::ExtFindChild(row, "rowItem"))
        Extension::ExpandRightBoard(RectOf(item->gameObject()), -(1.0f - r) * 1080.0f);
    mRowsMap[RowItem::ModelKindId] = std::make_shared<RowItem>(row, RowItem::ModelKindId, modelPre.get(), this);
    rowOrder_.push_back(RowItem::ModelKindId);
    if (eng::Transform* more = Extension::ExtFindChild(row, "more/click")) {
        Extension::AttachUGUIOnClick(more->gameObject(), [this](eng::GameObject*) {
            if (CheckIsLock()) return;
            ShowBigPage(RowItem::ModelKindId);
        });
    }
}

void UGUI_Home::ShowNativePage(bool show) {
    if (isHideTitleBoard) return;
    if (nativePage) nativePage->SetActive(show);
}

void UGUI_Home::HideTitleBoard() {
    // Lets the change happen once: the two expansions below add to the board, so a second pass
    // would grow it by another 380 at each end.
    if (isHideTitleBoard) return;
    isHideTitleBoard = true;
    if (nativePage) nativePage->SetActive(false);
    eng::RectTransform* board = RectOf(rowRoot.get());
    Extension::ExpandBottomBoard(board, 380.0f);
    Extension::ExpandTopBoard(board, 380.0f);
}

void UGUI_Home::VideoTimerTextUpdate() {
    const std::string left = PlayerData::m_Instance()->watchVideoCountTimer.GetDisTimeInStr();
    const std::string des = Texts()->GetText(HomeVideoDesText);
    for (std::size_t i = 0; i < VideoFaces.size(); ++i) {
        if (videoTimerTexts[i]) videoTimerTexts[i]->setText(left);
        if (videoDesTexts[i]) videoDesTexts[i]->setText(des);
    }
}

void UGUI_Home::VideoBoardRefresh() {
    if (isHideTitleBoard) return;
    HideTitleBoard();
}

// Gives the pictures on the download list their starting state. The first match wins: a packet
// with both isFinish and isDownloading set is treated as finished. Ids without a packet are
// skipped.
void UGUI_Home::FirstDownLoadSet() {
    PngManager* store = PngManager::m_Instance();
    for (int id : store->needDownLoadPicIdList) {
        PNGPacket* p = store->GetPNGPacket(id);
        if (!p) continue;
        if (p->isFinish) p->SetEmpty();
        else if (p->isDownloading) p->SetDownLoading();
        else p->SetWaittingDown();
    }
}

bool UGUI_Home::ThumbnailsInViewLoaded() const {
    // Hidden rows, or none at all, count as not loaded, so a caller waiting for the thumbnails
    // does not take an empty page for a ready one.
    if (!smallPageRoot || !smallPageRoot->activeInHierarchy() || mRowsMap.empty()) return false;
    for (const auto& [kind, row] : mRowsMap)
        if (row && !row->ThumbnailsLoadedWithin(smallPageRoot.get())) return false;
    return true;
}

void UGUI_Home::FirstEnterSet(int num) {
    // A screen wider than a phone's shows more than `num` cells of a row; those get theirs too.
    for (int kind : rowOrder_) {
        // Relies on CreateRow and Create3DRow filling rowOrder_ and mRowsMap together; an id
        // without a row would dereference a null pointer.
        RowItem& row = *mRowsMap[kind];
        // The larger count wins: with num at 6, a row showing 8 cells loads 8, and a row showing 3
        // still loads 6.
        row.LoadInFront(std::max(num, row.CellsInView()));
    }
}

void UGUI_Home::LocalSet() {
    eng::GameObject* root = resource.get();
    SetTextAt(root, "bottomboard/grid/allClick/text", Texts()->GetText(1002));
    SetTextAt(root, "bottomboard/grid/mineClick/text", Texts()->GetText(1003));
    SetTextAt(root, "bottomboard/grid/import/text", Texts()->GetText(1067));
    SetTextAt(root, "mineHostTop/title", Texts()->GetText(1003));
    SetTextAt(root, "impHostTop/title", Texts()->GetText(1068));
    SetTextAt(root, "topboard/titleText", Texts()->GetText(1086));
    SetTextAt(root, "bottomboard/tips/des", Texts()->GetText(1076));
    // The add cell's label under its plus: the Import page's copies are made from this template.
    SetTextAt(root, "importPre/text", Texts()->GetText(1064));
    if (eng::GameObject* title = Find("topboard/title")) {
        // The title is a picture rather than a text, so it is swapped by language. If the sprite
        // does not load, the prefab's own picture stays.
        auto sprite = ABManagerDepend::m_Instance()->GetResource<eng::Sprite>("multi/ugui_home",
                                                                             Texts()->CheckIsCN() ? "title_cn" : "title");
        if (auto* img = title->GetComponent<eng::Image>(); img && sprite) {
            img->setSprite(sprite);
            // Follows setSprite because the native size is taken from the sprite now in place.
            img->SetNativeSize();
        }
    }
}

void UGUI_Home::OpenLocked(const std::string& page, const ObjectList& paras) {
    // Locked before opening, so a second tap on the top bar is refused by the check in BindTopBar.
    // If the page opens, the home is still locked when this returns.
    Lock();
    // A page is made as its own class, so the settings and help pages are opened as theirs.
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    std::shared_ptr<UIBase> opened;
    if (page == "UGUI_Set")
        opened = pages->OpenUI<UGUI_Set>(page, false, nullptr, 1.0f, true, paras);
    else if (page == "UGUI_Help")
        opened = pages->OpenUI<UGUI_Help>(page, false, nullptr, 1.0f, true, paras);
    else
        opened = pages->OpenUI<UIBase>(page, false, nullptr, 1.0f, true, paras);
    if (!opened) UnLock();
}

void UGUI_Home::BindTopBar() {
    auto bind = [this](const char* path, const char* button, std::function<void()> open) {
        eng::GameObject* obj = Find(path);
        if (!obj) return;
        // The handler outlives this call, so it holds its own copy of open. The button name is
        // kept as a bare pointer, which works because the names passed below are string literals.
        Extension::AttachUGUIOnClick(obj, [this, button, open](eng::GameObject*) {
            if (CheckIsLock()) return;
            gameAnalyticsButton(button);
            open();
        });
    };
    bind("topboard/set/click", "Menu", [this] { OpenLocked("UGUI_Set"); });
    bind("topboard/help/click", "Help", [this] { OpenLocked("UGUI_Help", {3}); });
    // The calendar goes through OpenCalendar, not OpenLocked, because its lock is a counted hold
    // that can overlap another one.
    bind("topboard/calendar/click", "Calendar", [this] { OpenCalendar(); });
}

void UGUI_Home::HoldLock() {
    // From an unlocked home the count goes to 0 and then 1, and a second holder makes it 2. The
    // first release leaves 1 and the home stays locked; the second reaches 0 and unlocks it.
    if (!CheckIsLock()) lockHolds_ = 0;
    ++lockHolds_;
    Lock();
}

void UGUI_Home::ReleaseLock() {
    // An extra release at 0 does not take the count negative, but it does still unlock the home.
    if (lockHolds_ > 0) --lockHolds_;
    if (lockHolds_ == 0) UnLock();
}

void UGUI_Home::OpenCalendar() {
    HoldLock();
    if (!ABUIManagerDepend::m_Instance()->OpenUI<UGUI_Daily>("UGUI_Daily", false, nullptr, 1.0f, true)) ReleaseLock();
}

void UGUI_Home::RefreshCalendarRedPoint() {
    if (RedPoint_Calendar) RedPoint_Calendar->SetActive(PlayerData::m_Instance()->CheckIsCouldDailyLogin());
}

void UGUI_Home::AddCheckRow(int kindId) {
    // A set, so a row registered several times is updated once a frame. Run takes it out again
    // when its Update returns true.
    mNeedUpdateList.insert(kindId);
}

void UGUI_Home::AfterImportImageDeal() {
    // Before the Import page has been made there is nothing to rebuild.
    if (!mRowImpBigPage) return;
    mRowImpBigPage->RefreshMinePage();
    // The page has just been rebuilt, so the flag is cleared to keep OnEnter from doing it again.
    isNeedRefreshImpPage = false;
    mRowImpBigPage->LoadInFront(1);
}

void UGUI_Home::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    Global* g = Global::m_Instance();
    g->AddNormalEvent(std::make_shared<NormalEvent_GDPR_Check>());
    g->AddNormalEvent(std::make_shared<NormalEventAttShow>());
    RefreshCalendarRedPoint();
    SDKManager::m_Instance()->HideBanner();
    RestoreTabLooks();
    // Only the big page now open is rebuilt. If the flag belongs to a page that is not showing, it
    // stays set for later.
    if (CurBigPageIndex == ImpPageId && isNeedRefreshImpPage && mRowImpBigPage) {
        mRowImpBigPage->RefreshMinePage();
        isNeedRefreshImpPage = false;
    } else if (CurBigPageIndex == MinePageId && isNeedRefreshMinePage && MinePage()) {
        MinePage()->RefreshMinePage();
        isNeedRefreshMinePage = false;
    }
}

void UGUI_Home::OnEnterFinish() {
    eng::Log::info("enterFinish");
    PngManager* store = PngManager::m_Instance();
    // Sent only for a player with no picture started and none finished.
    if (store->PNGDraingList.empty() && store->PNGFinishList.empty())
        SDKManager::m_Instance()->gameAnalyticsEvent({"Process", "Re_Start", "Return"});
    // The calendar is held back in one case: isShowRate is true and CheckIsInRate is false.
    if (PlayerData::m_Instance()->CheckIsInRate() || !UGUI_Request::isShowRate) ShowCalendarByCheck();
}

void UGUI_Home::ShowCalendarByCheck() {
    PlayerData* pd = PlayerData::m_Instance();
    // Returns without setting isShowCalendar, so a later call can still show the calendar once
    // gameCount is above 0.
    if (pd->gameCount <= 0) return;
    if (pd->CheckIsCouldDailyLogin() && !pd->isShowCalendar && PageShipped("UGUI_Daily")) {
        ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
        OpenCalendar();
        pages->PushUp("UGUI_Daily");
        pages->PushUp("UGUI_AdBreak");
    }
    // Set even when the calendar was not opened, for instance because the daily login was not
    // available, so later calls do not open it while the flag stands.
    pd->isShowCalendar = true;
}

void UGUI_Home::Run(float SecTime) {
    // Big pages that exist but are not showing get no update; CurBigPageIndex picks the one that
    // does.
    if (CurBigPageIndex != NoBigPage) {
        if (CurBigPageIndex == ImpPageId) {
            if (mRowImpBigPage) mRowImpBigPage->Update();
        } else if (auto it = mRowsBigPageMap.find(CurBigPageIndex); it != mRowsBigPageMap.end()) {
            it->second->Update();
        }
    }
    UpdateSelectAnimation(SecTime);
    needRemoveList.clear();
    // Works from a copy, so a row registered during this loop waits for the next frame.
    const std::vector<int> moving(mNeedUpdateList.begin(), mNeedUpdateList.end());
    for (int id : moving) {
        auto it = mRowsMap.find(id);
        // An id with no row is dropped as well as a row that has finished; the null case is tested
        // first, so Update is not called on it.
        if (it == mRowsMap.end() || it->second->Update()) needRemoveList.push_back(id);
    }
    for (int id : needRemoveList)
        mNeedUpdateList.erase(id);
    // The back key does nothing while the home is locked. Otherwise it steps back from another tab
    // or a big page, and only on the plain row list does it bring up the ad wall.
    if (eng::Input::backKeyDown() && !CheckIsLock()) {
        if (CurSelectIndex != 0 || CurBigPageIndex != NoBigPage) {
            HomeEscapeBack();
        } else {
            eng::Log::info("showAppwall");
            SDKManager::m_Instance()->AiShowAppAdWall();
        }
    }
}
