// The home's tab bar with its sliding highlight, the big pages and the way between them, the back
// key's step back and the delete hint bar.
#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/colouring/PngManager.h"
#include "game/home/ImportRowItem.h"
#include "game/home/SpeRowItem.h"
#include "game/home/UGUI_Home.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/CurveMono.h"
#include "game/toolkit/Extension.h"

namespace {

// Accepts an empty reference, so a layout without one of the optional objects needs no test at the
// call.
void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

eng::RectTransform* RectOf(eng::GameObject* obj) {
    return obj ? eng::RectTransform::of(obj->transform()) : nullptr;
}

float LocalX(eng::GameObject* obj) {
    return obj ? obj->transform()->localPosition().x : 0.0f;
}

}  // namespace

// The order of the three names fixes the tab numbers used throughout: 0 for all, 1 for mine, 2 for
// import. BottomTransform, CurSelectIndex and the icon lists count the same way.
void UGUI_Home::InitTabs() {
    bottomGrid = Find("bottomboard/grid");
    SelectImageList.clear();
    SelectTextList.clear();
    bottomItemPosList.clear();
    for (const char* tab : {"allClick", "mineClick", "import"}) {
        eng::Transform* t = bottomGrid ? Extension::ExtFindChild(bottomGrid.get(), tab) : nullptr;
        eng::GameObject* obj = t ? t->gameObject() : nullptr;
        eng::Transform* icon = obj ? Extension::ExtFindChild(obj, "icon") : nullptr;
        eng::Transform* text = obj ? Extension::ExtFindChild(obj, "text") : nullptr;
        // A tab that is not found still adds its empty entries and a position of 0, so the three
        // lists keep the same length and the later tabs keep their numbers.
        SelectImageList.emplace_back(icon ? icon->gameObject()->GetComponent<eng::Image>() : nullptr);
        SelectTextList.emplace_back(text ? text->gameObject()->GetComponent<eng::Text>() : nullptr);
        bottomItemPosList.push_back(LocalX(obj));
    }
    selectHighlight = Find("bottomboard/select");
    if (selectHighlight) {
        // Kept from the unscaled layout: FitTabBar works out the height from this value each time,
        // so repeated fits do not add up.
        highlightY = selectHighlight->transform()->localPosition().y;
        curveMono = selectHighlight->GetComponent<CurveMono>();
        selectSkeleton = selectHighlight->GetComponent<eng::SkeletonGraphic>();
        if (selectSkeleton) selectSkeleton->timeScale = 1.2f;
    }

    bigPagePre = Find("bigPagePre");
    bigPageItemPre = Find("itemPre");
    bigPageModelItemPre = Find("modelItemPre");
    bigPageRoot = Find("kindHost");
    kindPageTop = Find("kindHostTop");
    if (eng::GameObject* t = Find("kindHostTop/title")) kindPageTopDes = t->GetComponent<eng::Text>();
    MindPageTop = Find("mineHostTop");
    ImpPageTop = Find("impHostTop");
    SetActive(kindPageTop, false);
    SetActive(MindPageTop, false);
    SetActive(ImpPageTop, false);

    // Wraps each action in the lock test, so a click during a locked sequence is dropped rather
    // than queued. A path that is not found gets no handler.
    auto bind = [this](const char* path, std::function<void()> action) {
        if (eng::GameObject* obj = Find(path))
            Extension::AttachUGUIOnClick(obj, [this, action](eng::GameObject*) {
                if (CheckIsLock()) return;
                action();
            });
    };
    // The first tab shares the back key's step, so from a page opened over a kind page it returns
    // to that kind page and not straight to the rows.
    bind("bottomboard/grid/allClick", [this] {
        gameAnalyticsButton("Total");
        HomeEscapeBack();
    });
    bind("bottomboard/grid/mineClick", [this] { ClickMine(); });
    bind("bottomboard/grid/import", [this] { ClickImport(); });
    bind("kindHostTop/back/click", [this] { HideBigPage(); });
}

// Scales widths, cells, spacing and side padding by one rate and keeps the heights of the scroll
// view and its grid. With a template width of 1000 and a rate of 1.2 the page becomes 1200 wide.
// If the scroll view is missing in the page or the template, nothing changes.
void UGUI_Home::FitBigPage(eng::GameObject* page) {
    // From the template each time, so that resizes back and forth end where a build at that size does.
    eng::Transform* sv = Extension::ExtFindChild(page, "sv");
    eng::Transform* templ = Extension::ExtFindChild(bigPagePre.get(), "sv");
    eng::RectTransform* svRect = sv ? RectOf(sv->gameObject()) : nullptr;
    eng::RectTransform* templRect = templ ? RectOf(templ->gameObject()) : nullptr;
    if (!svRect || !templRect) return;
    const float r = Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920);
    const float w = templRect->rect().width;
    Extension::SetSize(svRect, r * w, svRect->rect().height);
    eng::Transform* g = Extension::ExtFindChild(sv, "grid");
    eng::Transform* templGrid = Extension::ExtFindChild(templ, "grid");
    if (!g || !templGrid) return;
    if (eng::RectTransform* gridRect = RectOf(g->gameObject())) Extension::SetSize(gridRect, r * w, gridRect->rect().height);
    auto* grid = g->gameObject()->GetComponent<eng::GridLayoutGroup>();
    auto* from = templGrid->gameObject()->GetComponent<eng::GridLayoutGroup>();
    if (grid && from) {
        grid->cellSize = from->cellSize * r;
        grid->spacing = from->spacing * r;
        // The side padding too, so that the two columns stay in the middle of the wider or narrower page.
        grid->padding.left = static_cast<int>(std::lround(static_cast<float>(from->padding.left) * r));
        grid->padding.right = static_cast<int>(std::lround(static_cast<float>(from->padding.right) * r));
    }
}

// Builds the page for a kind and stores it; the mine page shares the map with the kinds, while the
// import page has its own member. An existing entry would be replaced, so callers test for one
// first. Without the template or the root nothing is stored, so callers must also expect no page.
void UGUI_Home::CreateKindBigPage(int KindId, int speValue) {
    if (!bigPagePre || !bigPageRoot) return;
    eng::GameObject* page = eng::GameObject::Instantiate(bigPagePre.get(), bigPageRoot.get(), false);
    Extension::NormalLize(page);
    FitBigPage(page);
    if (KindId != ImpPageId) {
        eng::GameObject* templ = KindId == RowItem::ModelKindId ? bigPageModelItemPre.get() : bigPageItemPre.get();
        mRowsBigPageMap[KindId] = std::make_shared<SpeRowItem>(page, KindId, templ, this, speValue);
    } else {
        mRowImpBigPage = std::make_shared<ImportRowItem>(page, KindId, bigPageItemPre.get(), this, speValue);
    }
}

void UGUI_Home::ShowKindTop(int kindId) {
    SetActive(kindPageTop, true);
    if (kindPageTopDes) kindPageTopDes->setText(KindTitle(kindId));
}

// A page just made needs no refresh, so the flag is cleared on that path too. An existing page is
// refreshed when something has flagged it, not on each opening. The result is null if the page
// could not be made.
SpeRowItem* UGUI_Home::MakeOrRefreshMinePage() {
    if (!MinePage()) {
        CreateKindBigPage(MinePageId, 1);
        isNeedRefreshMinePage = false;
        PngManager::m_Instance()->ClearBackList();
    } else if (isNeedRefreshMinePage) {
        MinePage()->RefreshMinePage();
        isNeedRefreshMinePage = false;
    }
    return MinePage();
}

ImportRowItem* UGUI_Home::MakeOrRefreshImpPage() {
    if (!mRowImpBigPage) {
        CreateKindBigPage(ImpPageId, 1);
        isNeedRefreshImpPage = false;
        PngManager::m_Instance()->ClearBackImpList();
    } else if (isNeedRefreshImpPage) {
        mRowImpBigPage->RefreshMinePage();
        isNeedRefreshImpPage = false;
    }
    return mRowImpBigPage.get();
}

void UGUI_Home::SetRowsShown(bool shown) {
    SetActive(smallPageRoot, shown);
    SetActive(smallPageTop, shown);
}

// Leaves CurBigPageIndex as it is: the caller sets it next, through OpenPage or to NoBigPage. An
// id with no page does nothing.
void UGUI_Home::ClosePage(int id) {
    if (id == ImpPageId) {
        if (mRowImpBigPage) mRowImpBigPage->Close();
        // The import and mine ids are tested before the map because each has its own header. The
        // mine page is in the map as well, so the last branch would hide the wrong header for it.
        SetActive(ImpPageTop, false);
    } else if (id == MinePageId) {
        if (SpeRowItem* page = MinePage()) page->Close();
        SetActive(MindPageTop, false);
    } else if (auto it = mRowsBigPageMap.find(id); it != mRowsBigPageMap.end()) {
        it->second->Close();
        SetActive(kindPageTop, false);
    }
}

// Makes the page on first use, shows it with its header and records it as the current one. It does
// not close the page before it, so the switching methods call ClosePage first.
void UGUI_Home::OpenPage(int id) {
    if (id == ImpPageId) {
        if (ImportRowItem* page = MakeOrRefreshImpPage()) page->Open();
        SetActive(ImpPageTop, true);
    } else if (id == MinePageId) {
        if (SpeRowItem* page = MakeOrRefreshMinePage()) page->Open();
        SetActive(MindPageTop, true);
    } else {
        if (!mRowsBigPageMap.count(id)) CreateKindBigPage(id, 2);
        if (auto it = mRowsBigPageMap.find(id); it != mRowsBigPageMap.end()) it->second->Open();
        ShowKindTop(id);
    }
    CurBigPageIndex = id;
}

void UGUI_Home::ShowBigPage(int kindId) {
    SetRowsShown(false);
    OpenPage(kindId);
}

void UGUI_Home::HideBigPage() {
    SetRowsShown(true);
    // The index has to be read before it is reset below, or there would be no page to close.
    ClosePage(CurBigPageIndex);
    CurBigPageIndex = NoBigPage;
}

void UGUI_Home::ShowMinePage() {
    SetRowsShown(false);
    OpenPage(MinePageId);
}

void UGUI_Home::ShowImpPage() {
    SetRowsShown(false);
    OpenPage(ImpPageId);
}

void UGUI_Home::HideMinePage() {
    SetRowsShown(true);
    ClosePage(MinePageId);
    CurBigPageIndex = NoBigPage;
}

void UGUI_Home::HideImpPage() {
    SetRowsShown(true);
    ClosePage(ImpPageId);
    CurBigPageIndex = NoBigPage;
}

// Goes from one tab page to the other while keeping the way back to a kind page. From kind 5 to
// import and then to mine, lastBigPageIndex stays 5 and the flag moves from import to mine, so the
// back step still opens kind 5. The rows stay as they were, hidden.
void UGUI_Home::ShowMinePageFromImpPage() {
    if (isTransformFromBigPageToImpPage) {
        isTransformFromBigPageToMinePage = true;
        isTransformFromBigPageToImpPage = false;
    }
    ClosePage(ImpPageId);
    OpenPage(MinePageId);
}

// The mirror of ShowMinePageFromImpPage. At most one of the two flags should be set, since
// HomeEscapeBack picks the page to close by them.
void UGUI_Home::ShowImpPageFromMinePage() {
    if (isTransformFromBigPageToMinePage) {
        isTransformFromBigPageToImpPage = true;
        isTransformFromBigPageToMinePage = false;
    }
    ClosePage(MinePageId);
    OpenPage(ImpPageId);
}

void UGUI_Home::ShowMinePageFromBigPage() {
    // Saved first, because OpenPage overwrites CurBigPageIndex with the mine page's id.
    lastBigPageIndex = CurBigPageIndex;
    ClosePage(CurBigPageIndex);
    OpenPage(MinePageId);
}

void UGUI_Home::ShowImpPageFromBigPage() {
    lastBigPageIndex = CurBigPageIndex;
    ClosePage(CurBigPageIndex);
    OpenPage(ImpPageId);
}

// Opens the kind page remembered on the way in. The caller clears the flag afterwards, which makes
// the next back step leave the kind page.
void UGUI_Home::ShowBigPageFromMinePage() {
    ClosePage(MinePageId);
    OpenPage(lastBigPageIndex);
}

void UGUI_Home::ShowBigPageFromImpPage() {
    ClosePage(ImpPageId);
    OpenPage(lastBigPageIndex);
}

// BottomTransform guards each switch: it refuses while the highlight is moving or when the tab is
// already selected, so a repeated click does not open the page twice. Over a kind page, the page
// to return to is saved and the flag set.
void UGUI_Home::ClickMine() {
    gameAnalyticsButton("Mine");
    PlayerData* pd = PlayerData::m_Instance();
    if (pd->isFirstChangePage()) {
        gameAnalyticsEvent({std::string("Process"), std::string("ChangeList"), std::string("Change")});
        pd->isFirstChangePage(false);
        pd->SaveData();
    }
    if (CurBigPageIndex < 0 || isTransformFromBigPageToMinePage) {
        if (BottomTransform(1)) {
            // CurSelectIndex still names the tab being left, as it changes when the highlight
            // lands and not when the slide starts.
            if (CurSelectIndex == 2) ShowMinePageFromImpPage();
            else ShowMinePage();
            CheckTips();
        }
    } else if (BottomTransform(1)) {
        ShowMinePageFromBigPage();
        CheckTips();
        isTransformFromBigPageToMinePage = true;
    }
}

void UGUI_Home::ClickImport() {
    SDKManager::m_Instance()->gameAnalyticsButton("Import", "Add");
    PlayerData* pd = PlayerData::m_Instance();
    // The stored flag lets this button event through on the first import click; the SDK event
    // above is sent on each one.
    if (!pd->IsClickImport()) {
        gameAnalyticsButton("Import");
        pd->IsClickImport(true);
        pd->SaveData();
    }
    if (CurBigPageIndex < 0 || isTransformFromBigPageToImpPage) {
        if (BottomTransform(2)) {
            // The open page decides here: from mine the way back to a kind page has to be carried
            // over, and otherwise the rows are hidden and the page opened.
            if (CurBigPageIndex == MinePageId) ShowImpPageFromMinePage();
            else ShowImpPage();
            CheckTips();
        }
    } else if (BottomTransform(2)) {
        CheckTips();
        ShowImpPageFromBigPage();
        isTransformFromBigPageToImpPage = true;
    }
}

// Takes one step back. With kind 5 open and mine opened over it, the first call slides to tab 0
// and reopens kind 5, and the next finds the tab unchanged and calls HideBigPage, which shows the
// rows.
void UGUI_Home::HomeEscapeBack() {
    HideTips();
    if (isTransformFromBigPageToMinePage) {
        if (BottomTransform(0)) {
            ShowBigPageFromMinePage();
            isTransformFromBigPageToMinePage = false;
        }
        return;
    }
    // Kept in a variable because the call starts the slide: a second call in the same step would
    // be refused and return false.
    const bool moved = BottomTransform(0);
    if (isTransformFromBigPageToImpPage) {
        if (moved) {
            ShowBigPageFromImpPage();
            isTransformFromBigPageToImpPage = false;
        }
        return;
    }
    if (moved) {
        // The slide has only begun, so CurSelectIndex still tells which page is to be hidden.
        if (CurSelectIndex == 2) HideImpPage();
        else if (CurSelectIndex == 1) HideMinePage();
    } else if (CurBigPageIndex >= 0) {
        HideBigPage();
    }
}

// Starts the highlight's slide and returns true if it did. Callers change pages on true, which
// keeps the page and the selected tab in step.
bool UGUI_Home::BottomTransform(int index) {
    if (index == CurSelectIndex || bottomPos.isHaveStart()) return false;
    // Positions are kept in unscaled units and SetHighlightX multiplies by tabScale, so the
    // current x is divided first. At a scale of 0.9 a position of 270 gives 300.
    const float from = LocalX(selectHighlight.get()) / tabScale;
    const float to = index < static_cast<int>(bottomItemPosList.size()) ? bottomItemPosList[static_cast<std::size_t>(index)]
                                                                        : from;
    bottomPos.resetFloat(from, to);
    bottomPos.mbIsStarted = true;
    AimSelectIndex = index;
    PlayHighlight("animation");
    // The old icon darkens as the slide starts; the new one lights up when the highlight lands.
    DarkSelectIconWithAnimation(CurSelectIndex);
    return true;
}

void UGUI_Home::PlayHighlight(const std::string& name) {
    eng::SkeletonGraphic* g = selectSkeleton.get();
    eng::skel::AnimationState* state = g ? g->AnimationState() : nullptr;
    if (!state) return;
    std::shared_ptr<eng::skel::TrackEntry> entry = state->SetAnimation(0, name, false);
    // The highlight settles after it lands: "animation3" hands over to "animation2".
    if (entry && name == "animation3") {
        eng::Ref<eng::SkeletonGraphic> ref(g);
        // The callback may run after the home is gone, so it holds a reference to the graphic
        // instead of the home and tests it again. It sets "animation2" directly, and that entry
        // gets no callback, so the chain ends there.
        entry->Complete = [ref](eng::skel::TrackEntry&) {
            if (eng::SkeletonGraphic* h = ref.get())
                if (auto* st = h->AnimationState()) st->SetAnimation(0, "animation2", false);
        };
    }
}

// Colours change at once in both modes, and a tab without an icon still gets its text colour.
// Height and scale are either set here or left to UpdateSelectAnimation.
void UGUI_Home::SetIcon(int i, bool light, bool animate) {
    if (i < 0 || i >= static_cast<int>(SelectImageList.size())) return;
    eng::Image* icon = SelectImageList[static_cast<std::size_t>(i)].get();
    eng::Text* text = SelectTextList[static_cast<std::size_t>(i)].get();
    if (icon) icon->setColor(light ? imageLightColor : imageDarkColor);
    if (text) text->setColor(light ? textLightColor : textDarkColor);
    if (!icon) return;
    eng::GameObject* obj = icon->gameObject();
    // Setting the look directly also stops the timer of that direction; otherwise the next update
    // would go on moving an icon.
    if (!animate) {
        Extension::SetLocalScale(obj, light ? imageLightScale : imageDarkScale);
        Extension::SetLocalPosY(obj, light ? imageLigthPosY : imageDarkPosY);
        (light ? selectIconUpTbv : selectIconDownTbv).mbIsStarted = false;
        return;
    }
    // The move starts from where the icon is now, so an animation cut short goes on without a
    // jump.
    const float y = obj->transform()->localPosition().y;
    if (light) {
        // There is one timer for each direction, and this index tells the update which icon it
        // moves. A new start in the same direction takes the timer over from the icon before.
        UpAnimationIndex = i;
        Extension::SetLocalScale(obj, imageLightScale);
        selectIconUpTbv.resetFloat(y, imageLigthPosY);
        selectIconUpTbv.mbIsStarted = true;
        // Both ends are equal because the icon already has its full scale: the update reads a
        // scale from this timer each frame, and this keeps it constant.
        selectIconUpSacleTbv.resetFloat(imageLightScale, imageLightScale);
    } else {
        DownAnimationIndex = i;
        selectIconDownTbv.resetFloat(y, imageDarkPosY);
        selectIconDownTbv.mbIsStarted = true;
        selectIconDownScaleTbv.resetFloat(obj->transform()->localScale().x, imageDarkScale);
    }
}

void UGUI_Home::LightSelectIcon(int i) {
    SetIcon(i, true, false);
}
void UGUI_Home::DarkSelectIcon(int i) {
    SetIcon(i, false, false);
}
void UGUI_Home::LigthSelectIconWithAnimation(int i) {
    SetIcon(i, true, true);
}
void UGUI_Home::DarkSelectIconWithAnimation(int i) {
    SetIcon(i, false, true);
}

void UGUI_Home::UpdateSelectAnimation(float SecTime) {
    auto step = [&](clTimerBetweenValue& pos, clTimerBetweenValue& scale, int index) {
        if (!pos.isHaveStart()) return;
        // The position timer is the clock for both values: the scale is read at the position's
        // rate, so the two end together.
        const float y = pos.fRunWithCurveMono(SecTime, curveMono.get());
        if (index >= 0 && index < static_cast<int>(SelectImageList.size()))
            if (eng::Image* icon = SelectImageList[static_cast<std::size_t>(index)].get()) {
                Extension::SetLocalPosY(icon->gameObject(), y);
                Extension::SetLocalScale(icon->gameObject(), scale.GetFloatByRate(pos.getRate()));
            }
        if (pos.isFinished()) pos.mbIsStarted = false;
    };
    step(selectIconUpTbv, selectIconUpSacleTbv, UpAnimationIndex);
    step(selectIconDownTbv, selectIconDownScaleTbv, DownAnimationIndex);
    if (bottomPos.isHaveStart()) {
        // The run advances the time, and the position comes from the eased rate instead. From 0 to
        // 200 at rate 0.5, a curve value of 0.7 gives 140; without a curve it is 100.
        bottomPos.fRun(SecTime);
        const float rate = bottomPos.getRate();
        const float eased = curveMono ? curveMono->GetCurveValue(rate) : rate;
        SetHighlightX(bottomPos.GetFloatByRate(eased));
        if (bottomPos.isFinished()) {
            bottomPos.mbIsStarted = false;
            // The landing makes the aimed tab the selected one. Its icon starts to rise in the
            // next update, as both icon steps have already run in this one.
            CurSelectIndex = AimSelectIndex;
            PlayHighlight("animation3");
            LigthSelectIconWithAnimation(CurSelectIndex);
        }
    }
}

void UGUI_Home::FitTabBar() {
    const float r = Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    // Written as a negated test so that a rate that is not a number is refused along with zero and
    // below; tabScale is a divisor later.
    if (!selectHighlight || !(r > 0.0f)) return;
    // Read with the old scale before tabScale changes. A position of 270 at 0.9 is 300 unscaled,
    // and a new scale of 0.8 puts it at 240.
    const float x = LocalX(selectHighlight.get()) / tabScale;
    tabScale = r;
    // The tabs stand at fixed distances from the bar's middle: on a narrow screen the outer ones and the
    // highlight on them would reach past the screen's sides.
    Extension::SetLocalScale(bottomGrid.get(), r);
    Extension::SetLocalScale(selectHighlight.get(), r);
    // The delete hint above the bar is as wide as the reference screen: it shrinks with the tabs.
    Extension::SetLocalScale(Find("bottomboard/tips"), r);
    // The highlight's y is taken from the bar's bottom edge: it keeps its height above the tabs' middle
    // (the grid's, which stretches over the bar) as the tabs shrink about it, so that it stays over the
    // icon and off the label.
    const float middle = bottomGrid ? bottomGrid->transform()->localPosition().y : 0.0f;
    // With the middle at 20, highlightY at 100 and a rate of 0.5, the highlight goes to 20 + 80 *
    // 0.5 = 60.
    Extension::SetLocalPosY(selectHighlight.get(), middle + (highlightY - middle) * r);
    SetHighlightX(x);
}

void UGUI_Home::SetHighlightX(float templateX) {
    Extension::SetLocalPosX(selectHighlight.get(), templateX * tabScale);
}

// Takes a slide that was under way as finished: the aimed tab becomes the selected one, and -1
// means there is no aim to take over. Each icon is then set without animation.
void UGUI_Home::RestoreTabLooks() {
    if (AimSelectIndex != -1) CurSelectIndex = AimSelectIndex;
    for (int i = 0; i < static_cast<int>(SelectImageList.size()); ++i) {
        if (i == CurSelectIndex) LightSelectIcon(i);
        else DarkSelectIcon(i);
    }
}

void UGUI_Home::TipsInit() {
    tipsRoot = Find("bottomboard/tips");
    if (tipsRoot) {
        Extension::AttachUGUIOnClick(tipsRoot.get(), [this](eng::GameObject*) {
            if (CheckIsLock()) return;
            HideTips();
            PlayerData* pd = PlayerData::m_Instance();
            // A click on the hint stores that it is not to be shown again, and CheckTips reads
            // this. HideTips alone leaves the stored value, so a hint hidden by the back step can
            // return.
            pd->DeleteTips(false);
            pd->SaveData();
        });
    }
    HideTips();
}

void UGUI_Home::ShowTips() {
    SetActive(tipsRoot, true);
}

void UGUI_Home::HideTips() {
    SetActive(tipsRoot, false);
}

void UGUI_Home::CheckTips() {
    if (PlayerData::m_Instance()->DeleteTips()) ShowTips();
}
