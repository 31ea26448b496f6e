/*
 * Runs the home gallery, two scrolling pages of picture cells laid out two to a line. Init clones
 * the lines and wires the clicks, then InitPage fills page one by day and each OnEnter fills page
 * two with the pictures in PNGDraingList and PNGFinishList. Filling only ties records to cells.
 * UpdateRes, called from Run, compares the lines in view with the current page's load list, counts
 * thumbnail uses up or down in ThreadLoadManager and shows what is loaded. curPageIndex, set by
 * ChangeClassTitle, decides which page that is.
 */
#include "game/home/UGUI_Hall.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/home/HallItem.h"
#include "game/home/ThreadLoadManager.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/UGUI_Menu.h"
#include "game/services/SDKManager.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "game/state/WWWDownload.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UGUICtrl.h"
#include "game/toolkit/UGUICtrl_AllScroll.h"
#include "game/toolkit/UGUICtrl_AllScrollContainer.h"
#include "game/toolkit/UGUICtrl_GridVertical.h"
#include "game/toolkit/UIChildren.h"

namespace {

constexpr int kLinesPerPage = 20;

ThreadLoadManager* Loader() { return ThreadLoadManager::m_Instance(); }

// Rounds up so that an odd last picture gets a line of its own: 5 pictures need 3 lines, 4 need 2,
// none need 0.
int LinesFor(int pictures) { return (pictures + 1) / 2; }

}  // namespace

UGUI_Hall::UGUI_Hall()
    : activeColor(Extension::CreateColorByInt(197, 126, 255)),
      inActiveColor(Extension::CreateColorByInt(189, 189, 189)) {}

UGUI_Hall::~UGUI_Hall() = default;

void UGUI_Hall::Init() {
    gameanalyticsName = "Home";
    // The older thumbnail queue hands the cells it has loaded to this gallery.
    Global::m_Instance()->home = std::static_pointer_cast<UGUI_Hall>(weak_from_this().lock());
    if (!resource) return;
    eng::GameObject* root = resource.get();
    container = UIChildren::Find<UGUICtrl_AllScrollContainer>(root, "sr/grid");
    svPage1 = UIChildren::Find<UGUICtrl_AllScroll>(root, "sr/grid/board1");
    svPage2 = UIChildren::Find<UGUICtrl_AllScroll>(root, "sr/grid/board2");
    gridPage1 = UIChildren::Find<eng::GridLayoutGroup>(root, "sr/grid/board1/grid");
    gridPage2 = UIChildren::Find<eng::GridLayoutGroup>(root, "sr/grid/board2/grid");
    emptyDes = UIChildren::Find<eng::Text>(root, "sr/grid/board2/emptyDes");
    videoItemTemplate = UIChildren::Object(root, "sr/grid/board1/grid/videoitem");
    page1ItemTemplate = UIChildren::Object(root, "sr/grid/board1/grid/item");
    page2ItemTemplate = UIChildren::Object(root, "sr/grid/board2/grid/item");
    coins = UIChildren::Find<eng::Text>(root, "top/right/text");
    coinIcon_ = UIChildren::Object(root, "top/right/coin");
    coinsAnimator = UIChildren::Find<eng::Animator>(root, "top/right/coin");
    class1 = UIChildren::Object(root, "top/classRoot/1");
    class2 = UIChildren::Object(root, "top/classRoot/2");
    class1Point = UIChildren::Find<eng::Image>(class1.get(), "class1");
    class2Point = UIChildren::Find<eng::Image>(class2.get(), "class1");
    class1Des = UIChildren::Find<eng::Text>(class1.get(), "des");
    class2Des = UIChildren::Find<eng::Text>(class2.get(), "des");

    // The callbacks hold the page weakly. A strong pointer would let the page's own buttons keep
    // it alive, and a click that comes after the page has gone now does nothing.
    std::weak_ptr<UIBase> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UGUI_Hall>(weak.lock()); };
    if (eng::GameObject* menu = UIChildren::Object(root, "top/menu"))
        Extension::AttachUGUIOnClick(menu, [self](eng::GameObject*) {
            auto page = self();
            if (!page || page->CheckIsLock()) return;
            page->gameAnalyticsButton("Menu");
            // Locked before the menu opens so that a second tap is ignored meanwhile. The lock is
            // undone here only when OpenUI reports failure.
            page->Lock();
            if (!ABUIManagerDepend::m_Instance()->OpenUI<UGUI_Menu>("UGUI_Menu", false, nullptr, 1.0f, true))
                page->UnLock();
        });
    const std::pair<eng::GameObject*, int> titles[] = {{class1.get(), 0}, {class2.get(), 1}};
    for (const auto& [title, index] : titles) {
        if (!title) continue;
        // A structured binding cannot be captured by name in C++17, so index is copied into a
        // capture of its own.
        Extension::AttachUGUIOnClick(title, [self, index = index](eng::GameObject*) {
            auto page = self();
            // A tap on the title of the current page is ignored. The tap changes neither the
            // colours nor curPageIndex itself, as both belong to ChangeClassTitle, which the
            // container's index callback calls.
            if (!page || page->CheckIsLock() || page->curPageIndex == index || !page->container) return;
            page->container->SlideToIndex(index);
        });
    }

    if (videoItemTemplate && gridPage1) {
        videoItem = eng::GameObject::Instantiate(videoItemTemplate.get(), gridPage1->gameObject(), false);
        // Stays hidden until ParsePage1Item switches it on or off by isHaveVideo.
        if (videoItem) videoItem->SetActive(false);
    }
    // Gives each page 20 lines, 40 cells, to begin with. EnsureLines clones more when a page has
    // more pictures.
    for (int i = 0; i < kLinesPerPage; ++i)
        CreateItem(page1ItemTemplate.get(), gridPage1.get(), 1);
    for (int i = 0; i < kLinesPerPage; ++i)
        CreateItem(page2ItemTemplate.get(), gridPage2.get(), 2);
    if (container) container->SetChangeIndexCB([self](int, int to) {
        if (auto page = self()) page->ChangeClassTitle(to);
    });
    SecondaryPages::SetTexts(root, {{"top/title", 1086},
                                    {"top/classRoot/1/des", 1002},
                                    {"top/classRoot/2/des", 1003},
                                    {"sr/grid/board2/emptyDes", 1306}});
    // Sets the starting colours and clears preBegin. Index 0 also keeps it from using up the event
    // for the first change of page.
    ChangeClassTitle(0);
    ScaleToScreen();
}

void UGUI_Hall::CreateItem(eng::GameObject* lineTemplate, eng::GridLayoutGroup* grid, int page) {
    if (!lineTemplate || !grid) return;
    eng::GameObject* line = eng::GameObject::Instantiate(lineTemplate, grid->gameObject(), false);
    if (!line) return;
    auto& cells = page == 1 ? page1ItemList : page2ItemList;
    std::weak_ptr<UIBase> weak = weak_from_this();
    for (const char* side : {"board1", "board2"}) {
        auto cell = eng::makeObject<HallItem>();
        cell->Bind(line, UIChildren::Object(line, side));
        cell->pageNum = page;
        cell->index = static_cast<int>(cells.size());
        if (eng::GameObject* button = cell->root.get()) {
            eng::Ref<HallItem> ref(cell.get());
            Extension::AttachUGUIOnClick(button, [weak, ref](eng::GameObject*) {
                auto hall = std::static_pointer_cast<UGUI_Hall>(weak.lock());
                if (hall && ref) hall->ClickItem(ref.get());
            });
        }
        cells.push_back(std::move(cell));
    }
    (page == 1 ? page1objList : page2objList).emplace_back(line);
}

// Only ever adds lines. When a page gets shorter, its spare lines stay for reuse and HideUnused
// switches them off.
void UGUI_Hall::EnsureLines(int page, int lines) {
    auto& objs = page == 1 ? page1objList : page2objList;
    eng::GameObject* templ = (page == 1 ? page1ItemTemplate : page2ItemTemplate).get();
    eng::GridLayoutGroup* grid = (page == 1 ? gridPage1 : gridPage2).get();
    while (static_cast<int>(objs.size()) < lines) {
        const std::size_t before = objs.size();
        CreateItem(templ, grid, page);
        if (objs.size() == before) return;  // no template
    }
}

void UGUI_Hall::HideUnused(std::vector<std::shared_ptr<HallItem>>& cells, int used) {
    for (std::size_t i = static_cast<std::size_t>(std::max(used, 0)); i < cells.size(); ++i) {
        HallItem* cell = cells[i].get();
        cell->AimPNG = nullptr;
        cell->SetEmpty();
        if (cell->root) cell->root->SetActive(false);
        // A line is hidden when its first cell, the one with the even index, is unused. With 5
        // cells used, cell 5 is hidden but its line stays for cell 4, and cell 6 then hides the
        // next line.
        if (i % 2 == 0 && cell->parent) cell->parent->SetActive(false);
    }
}

void UGUI_Hall::StartMaskLater(const std::shared_ptr<UGUICtrl_GridVertical>& mask) {
    // Held weakly because a page may build a new mask within the two frames, in which case the
    // call for the old one is dropped.
    std::weak_ptr<UGUICtrl_GridVertical> weak = mask;
    CoroutineHelper::Instance()->DelayRunByFrame(2, [weak] {
        if (auto m = weak.lock()) m->StartMaskNoViewSubItem();
    });
}

void UGUI_Hall::ChangeClassTitle(int index) {
    const bool first = index == 0;
    if (class1Des) class1Des->setColor(first ? activeColor : inActiveColor);
    if (class1Point) class1Point->setColor(first ? activeColor : inActiveColor);
    if (class2Des) class2Des->setColor(first ? inActiveColor : activeColor);
    if (class2Point) class2Point->setColor(first ? inActiveColor : activeColor);
    PlayerData* pd = PlayerData::m_Instance();
    // The event is sent once, on the first change to page two. The flag is saved right away so
    // that a restart does not send it again.
    if (index == 1 && pd->isFirstChangePage()) {
        gameAnalyticsEvent({std::string("Process"), std::string("ChangeList"), std::string("Change")});
        pd->isFirstChangePage(false);
        pd->SaveData();
    }
    // The value -1 means there is no earlier position. Without it UpdateRes would compare the
    // first cell in view on this page with the one left over from the other page.
    preBegin = -1;
    curPageIndex = index;
}

void UGUI_Hall::InitPage() {
    isHaveVideo = false;
    if (container) container->SetIndex(0);
    ParsePage1Item();
}

void UGUI_Hall::ParsePage1Item() {
    if (videoItem) videoItem->SetActive(isHaveVideo);
    const PngManager* store = PngManager::m_Instance();
    const int lines = LinesFor(static_cast<int>(store->PNGList.size()));
    EnsureLines(1, lines);
    int k = 0;
    // Runs from the current day back to day 1, so the newest pictures come first: on day 3 the
    // order is 3, 2, 1. A day without an entry in the map is skipped, and days after the current
    // one are not shown.
    for (int day = PlayerData::m_Instance()->GetCurUpdateDay(); day >= 1; --day) {
        auto ids = store->PNGListMap.find(day);
        if (ids == store->PNGListMap.end()) continue;
        for (int id : ids->second) {
            // The lines were counted from PNGList but the ids come from PNGListMap, so the two
            // totals may differ. This bound keeps k inside the cell list.
            if (k >= static_cast<int>(page1ItemList.size())) break;
            PNGPacket* picture = store->GetPNGPacket(id);
            // An id without a record takes no cell, as k moves on only after a match, so the used
            // cells stay free of gaps.
            if (!picture) continue;
            MatchNormalItemPNG(picture, page1ItemList[static_cast<std::size_t>(k)].get());
            ++k;
        }
    }
    curPage1Num = k;
    HideUnused(page1ItemList, k);
    // The video takes a row of the grid's height, but it is not counted among the lines handed to
    // the scroll mask below.
    const int rows = lines + (isHaveVideo ? 1 : 0);
    UGUICtrl::FixedGridRangeOnParentIsGrided(gridPage1.get(), 1, rows, true, tempGridHeight);
    ScrollPage1 = std::make_shared<UGUICtrl_GridVertical>(gridPage1.get(), lines, 1, tempGridHeight, 1,
                                                          isHaveVideo ? 2 : 3, false, 0);
    StartMaskLater(ScrollPage1);
}

void UGUI_Hall::ParsePage2Item() {
    minePageLoadList.clear();
    const PngManager* store = PngManager::m_Instance();
    const int n = static_cast<int>(store->PNGDraingList.size() + store->PNGFinishList.size());
    const int lines = LinesFor(n);
    EnsureLines(2, lines);
    // PNGDraingList is read backwards so that its last entry comes first, then PNGFinishList
    // follows in its own order. With {4, 9} and {2} the page shows 9, 4, 2.
    std::vector<int> ids(store->PNGDraingList.rbegin(), store->PNGDraingList.rend());
    ids.insert(ids.end(), store->PNGFinishList.begin(), store->PNGFinishList.end());
    int k = 0;
    for (int id : ids) {
        if (k >= static_cast<int>(page2ItemList.size())) break;
        PNGPacket* picture = store->GetPNGPacket(id);
        if (!picture) continue;
        MatchNormalMineItemPNG(picture, page2ItemList[static_cast<std::size_t>(k)].get());
        ++k;
    }
    curPage2Num = k;
    HideUnused(page2ItemList, k);
    if (emptyDes) emptyDes->gameObject()->SetActive(k == 0);
    UGUICtrl::FixedGridRangeOnParentIsGrided(gridPage2.get(), 1, lines, true, tempGridHeight);
    // Page two is filled again on each entry, but its mask is built only once and then extended.
    // Going from 5 lines to 7 adds 2. When the count falls, Page2PreNum stays as it was, so later
    // growth is measured from the lines the mask already has.
    if (!isParsePage2) {
        isParsePage2 = true;
        Page2PreNum = lines;
        ScrollPage2 = std::make_shared<UGUICtrl_GridVertical>(gridPage2.get(), lines, 1, tempGridHeight, 1, 2, false, 0);
        StartMaskLater(ScrollPage2);
        eng::Log::info("first");
    } else if (lines > Page2PreNum && ScrollPage2) {
        eng::Log::info("second");
        ScrollPage2->AddChild(lines - Page2PreNum);
        ScrollPage2->StopMask();
        StartMaskLater(ScrollPage2);
        Page2PreNum = lines;
    }
}

void UGUI_Hall::MatchNormalItemPNG(PNGPacket* picture, HallItem* cell) {
    if (!picture || !cell) return;
    picture->aimUI = eng::Ref<HallItem>(cell);
    cell->AimPNG = picture;
    // A finished picture starts out empty even when its thumbnail is loaded. UpdateRes shows it
    // once the cell is near the view, and counts its use at the same time.
    if (picture->isFinish)
        cell->SetEmpty();
    else if (picture->isDownloading)
        cell->SetDownLoading();
    else
        cell->SetWaitDownLoad();
    cell->Open();
}

void UGUI_Hall::MatchNormalMineItemPNG(PNGPacket* picture, HallItem* cell) {
    if (!picture || !cell) return;
    // A picture can stand on both pages at once, so page two has a link of its own, mineUI, and
    // leaves the page one cell in aimUI untouched.
    picture->mineUI = eng::Ref<HallItem>(cell);
    cell->AimPNG = picture;
    if (picture->isFinish) {
        if (picture->isHaveLoaded)
            cell->SetLoaded();
        else
            cell->SetEmpty();
    } else if (picture->isDownloading) {
        cell->SetDownLoading();
    } else {
        cell->SetWaitDownLoad();
    }
    cell->Open();
}

void UGUI_Hall::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // Has to come before ParsePage2Item, which empties minePageLoadList. Once the list is empty,
    // the ids whose uses should be given back are no longer known.
    RefreshMineRes();
    SDKManager::m_Instance()->HideBanner();
    ParsePage2Item();
    UpdateCoins();
}

void UGUI_Hall::RefreshMineRes() {
    if (!isNeedRefreshMinePage) return;
    for (const auto& [id, cell] : minePageLoadList) {
        (void)cell;
        // Each listed cell holds one use. The textures are released only when this was the last
        // one, so a thumbnail that page one still shows stays loaded.
        if (Loader()->RemoveAndCheck(id))
            if (PNGPacket* p = PngManager::m_Instance()->GetPNGPacket(id)) p->RealeasePNG();
    }
    minePageLoadList.clear();
    isNeedRefreshMinePage = false;
}

void UGUI_Hall::UpdateCoins() {
    if (coins) coins->setText(std::to_string(PlayerData::m_Instance()->GetGoldNum()));
}

void UGUI_Hall::GetCoins() {
    // Only stores where the coin icon stands; the number of coins is neither read nor changed.
    if (coinIcon_) coinsEndPos = coinIcon_->transform()->position();
}

void UGUI_Hall::Run(float SecTime) {
    (void)SecTime;
    if (ScrollPage1) ScrollPage1->MaskNoBiewSubItemUpdate();
    if (ScrollPage2) ScrollPage2->MaskNoBiewSubItemUpdate();
    UpdateRes();
}

void UGUI_Hall::UpdateRes() {
    const bool second = curPageIndex != 0;
    UGUICtrl_GridVertical* mask = (second ? ScrollPage2 : ScrollPage1).get();
    // Until the mask has a band of lines in view there is no range to work with, so nothing is
    // taken or given back.
    if (!mask || mask->preBeginIndex == UGUICtrl_GridBand::kNoBand) return;
    auto& map = second ? minePageLoadList : loadList;
    auto& cells = second ? page2ItemList : page1ItemList;
    const int count = std::min(second ? curPage2Num : curPage1Num, static_cast<int>(cells.size()));
    const int low = std::max(0, 2 * (mask->preBeginIndex - ViewAddDistance));
    const int high = std::min(2 * (mask->preEndIndex + ViewAddDistance) + 1, count - 1);
    // Thumbnails that have left the range are given back before new ones are taken. erase returns
    // the next entry, so the iterator is moved on by hand only for the entries that stay.
    for (auto it = map.begin(); it != map.end();) {
        HallItem* cell = it->second;
        if (cell && cell->index >= low && cell->index <= high) {
            ++it;
            continue;
        }
        if (Loader()->RemoveAndCheck(it->first))
            if (PNGPacket* p = PngManager::m_Instance()->GetPNGPacket(it->first)) p->RealeasePNG();
        it = map.erase(it);
    }
    // When the list has moved back towards its start, the cells are visited from the last to the
    // first.
    const bool back = preBegin != -1 && low < preBegin;
    // On an empty page high is -1 and low is at least 0, so the loop body never runs and no cell
    // is touched.
    for (int step = 0; step <= high - low; ++step) {
        const int i = back ? high - step : low + step;
        HallItem* cell = cells[static_cast<std::size_t>(i)].get();
        PNGPacket* p = cell->AimPNG;
        // Only thumbnails that are already loaded are taken; no load is asked for here. One that
        // is not ready is looked at again on the next frame, and the test against the map keeps a
        // cell in view from adding a use each frame.
        if (!p || map.count(p->PNGID) || !Loader()->CheckIsHaveLoad(p->PNGID)) continue;
        Loader()->AddUseCount(p->PNGID);
        map[p->PNGID] = cell;
        cell->SetLoaded();
    }
    preBegin = low;
}

// Counts a use and lists the cell under its own page, whichever page is in front. The entry makes
// UpdateRes treat the picture as already taken, and it gives the use back once the cell is out of
// range.
void UGUI_Hall::AddLoadItem(HallItem* cell) {
    if (!cell || !cell->AimPNG) return;
    Loader()->AddUseCount(cell->AimPNG->PNGID);
    (cell->pageNum == 2 ? minePageLoadList : loadList)[cell->AimPNG->PNGID] = cell;
}

void UGUI_Hall::ClickItem(HallItem* cell) {
    if (CheckIsLock() || !cell || !cell->AimPNG) return;
    PNGPacket* p = cell->AimPNG;
    if (p->isFinish) {
        // A finished picture whose thumbnail is not loaded yet ignores the tap.
        if (!Loader()->CheckIsHaveLoad(p->PNGID)) return;
        ABAudioManagerDepend::m_Instance()->AddSound("audio_pic", 1.0f);
        // The id is copied so that the callback given to Close depends on neither the record nor
        // the cell.
        const int id = p->PNGID;
        Close(false, false, [id] { DudiRuzManager::m_Instance()->StartNormalGame(id, true); }, 1.0f);
        return;
    }
    if (p->isDownloading) return;
    // Set before the retry so that a further tap stops at the test above instead of asking for the
    // same download again.
    p->isDownloading = true;
    if (WWWDownload* d = NetWorManager::m_Instance()->downloader.get()) d->RetryNoAddTime(p->downloadIndex);
    if (HallItem* first = p->aimUI.get()) first->SetDownLoading();
}
