#pragma once
// The home page: the gallery. A vertical list of horizontal rows of picture cells (one per picture kind,
// the 3D row on line 1) under the top bar, the tab bar All / Mine / Import, and the full-screen big
// pages shown in place of the rows: a kind's page or the 3D page (a row's "more"), the Mine and the
// Import page (the tabs). The page lives for the whole run; a game hides it and its state stays.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/core.h"
#include "engine/core/math.h"
#include "game/frame/UIBase.h"
#include "game/home/unitItem.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace eng {
class GridLayoutGroup;
class Image;
class Text;
class RectTransform;
}  // namespace eng

class CurveMono;
class ImportRowItem;
class RowItem;
class SpeRowItem;
class UGUICtrl_FreeScrollHost;

class UGUI_Home : public UIBase {
public:
    static constexpr int NoBigPage = -100;
    static constexpr int MinePageId = -5;
    static constexpr int ImpPageId = -10;

    UGUI_Home();

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    // Rows, bottom bar, title and big pages follow the new screen width.
    void OnScreenResize() override;

    void AddCheckRow(int kindId);
    void AfterImportImageDeal();
    void RefreshCalendarRedPoint();
    void VideoBoardRefresh();
    // The time to the next day roll-over into both faces' timers, the home video's description into both
    // descriptions.
    void VideoTimerTextUpdate();
    void ShowCalendarByCheck();
    // The calendar and the rating dialog may stand over the home together: each holds it locked, and the
    // home unlocks only when the last of them lets go. A home found unlocked starts counting afresh, so a
    // hold given back by some other way cannot keep it locked.
    void HoldLock();
    void ReleaseLock();
    int LockHolds() const { return lockHolds_; }
    // Opens the calendar holding the home; a calendar that cannot open gives its hold back.
    void OpenCalendar();

    // The daily unlock: input off and the home locked, a step back from a big page, the rows scrolled to
    // the kind's row and the row to the cell, the lock fading out while the board turns to the unlocked
    // colour, then the picture fading in; input on and the home unlocked at the end. A kind, row or cell
    // that cannot be found, or a scroll that never arrives, ends the sequence the same way.
    void AutoMoveOnDailyReward(int ChildIndex, int kind);
    void AutoMove(int HostPageKindId, float aim1CostTime, std::function<void(int)> aim1Cb, int ChildPageAimChildIndex,
                  float aim2CostTime, std::function<void(int)> aim2Cb, bool isLockHome);
    void Animation_Begin_DailyPicUnlock(int kind, int childIndex);
    bool Animation_Update_UnlockPic(float SecTime);
    void Animation_End_DailyPicUnlock();
    bool IsDailyUnlockRunning() const { return unlockRunning_; }
    // Seconds after which an unlock that has not ended is ended all the same.
    static constexpr float DailyUnlockTimeOut = 6.0f;

    // Whether the rows' cells on screen have their thumbnails (or nothing is loading for them), while the
    // rows show; jobs of cells out of view are not waited for.
    bool ThumbnailsInViewLoaded() const;

    // Big pages and tabs.
    void ShowBigPage(int kindId);
    void HideBigPage();
    void ShowMinePage();
    void HideMinePage();
    void ShowImpPage();
    void HideImpPage();
    void ShowMinePageFromBigPage();
    void ShowImpPageFromBigPage();
    void ShowMinePageFromImpPage();
    void ShowImpPageFromMinePage();
    void ShowBigPageFromMinePage();
    void ShowBigPageFromImpPage();
    void HomeEscapeBack();
    bool BottomTransform(int index);
    // Plays a highlight animation on track 0, once.
    void PlayHighlight(const std::string& name);
    void CreateKindBigPage(int KindId, int speValue);
    void LightSelectIcon(int i);
    void DarkSelectIcon(int i);
    void LigthSelectIconWithAnimation(int i);
    void DarkSelectIconWithAnimation(int i);
    void UpdateSelectAnimation(float SecTime);
    void TipsInit();
    void ShowTips();
    void HideTips();
    void CheckTips();
    void ClickMine();
    void ClickImport();

    // Page parts.
    eng::Ref<UGUICtrl_FreeScrollHost> mSr;
    eng::Ref<eng::RectTransform> contentBoard;
    eng::Ref<eng::GameObject> rowRoot;
    eng::Ref<eng::GridLayoutGroup> mGrid;
    eng::Ref<eng::GameObject> rowPre;
    eng::Ref<eng::GameObject> itemPre;
    eng::Ref<eng::GameObject> modelPre;
    eng::Ref<eng::GameObject> importerPre;
    eng::Ref<eng::GameObject> nativePage;
    // The video board's two faces (a video ready, none left today): their timer and description texts.
    std::array<eng::Ref<eng::Text>, 2> videoTimerTexts;
    std::array<eng::Ref<eng::Text>, 2> videoDesTexts;
    eng::Ref<eng::GameObject> RedPoint_Calendar;
    std::map<int, std::shared_ptr<RowItem>> mRowsMap;
    std::set<int> mNeedUpdateList;
    std::vector<int> needRemoveList;
    bool isNeedRefreshMinePage = false;
    bool isNeedRefreshImpPage = false;
    bool isHideTitleBoard = false;

    // Tab bar and highlight.
    eng::Ref<eng::GameObject> bottomRoot;
    eng::Ref<eng::GameObject> bottomGrid;
    std::vector<eng::Ref<eng::Image>> SelectImageList;
    std::vector<eng::Ref<eng::Text>> SelectTextList;
    std::vector<float> bottomItemPosList;
    eng::Ref<eng::GameObject> selectHighlight;
    eng::Ref<eng::SkeletonGraphic> selectSkeleton;
    eng::Ref<CurveMono> curveMono;
    clTimerBetweenValue bottomPos{0.35f, 0.0f, 0.0f};
    int CurSelectIndex = 0;
    int AimSelectIndex = -1;
    int UpAnimationIndex = 0;
    int DownAnimationIndex = 0;
    clTimerBetweenValue selectIconUpTbv{0.25f, 0.0f, 0.0f};
    clTimerBetweenValue selectIconUpSacleTbv{0.25f, 0.0f, 0.0f};
    clTimerBetweenValue selectIconDownTbv{0.25f, 0.0f, 0.0f};
    clTimerBetweenValue selectIconDownScaleTbv{0.25f, 0.0f, 0.0f};
    eng::Color imageLightColor;
    eng::Color imageDarkColor;
    float imageLightScale = 1.0f;
    float imageDarkScale = 0.8f;
    eng::Color textLightColor;
    eng::Color textDarkColor;
    float imageLigthPosY = 38.0f;
    float imageDarkPosY = 14.75f;

    // The width ratio (Extension::VerticalScreenGetScaleRateWithoutLimit) the rows were laid out for, and
    // the tall-screen rate the bottom bar was raised by.
    float layoutRate = 1.0f;
    float bottomRate = 0.0f;
    // The tab bar's tabs and highlight shrink with a screen narrower than 9:16 about the bar's middle, so
    // that they stay inside it; the highlight's x is kept in the template's units and shown scaled.
    float tabScale = 1.0f;
    float highlightY = 0.0f;  // the template's
    void FitTabBar();
    void SetHighlightX(float templateX);
    // A big page's view, grid and cells sized from the template for the screen's width.
    void FitBigPage(eng::GameObject* page);

    // Big pages.
    eng::Ref<eng::GameObject> bigPagePre;
    eng::Ref<eng::GameObject> bigPageItemPre;
    eng::Ref<eng::GameObject> bigPageModelItemPre;
    eng::Ref<eng::GameObject> bigPageRoot;
    std::map<int, std::shared_ptr<SpeRowItem>> mRowsBigPageMap;
    std::shared_ptr<ImportRowItem> mRowImpBigPage;
    int CurBigPageIndex = NoBigPage;
    int hideBigPageIndex = NoBigPage;
    int lastBigPageIndex = NoBigPage;
    bool isTransformFromBigPageToMinePage = false;
    bool isTransformFromBigPageToImpPage = false;
    eng::Ref<eng::GameObject> smallPageRoot;
    eng::Ref<eng::GameObject> smallPageTop;
    eng::Ref<eng::GameObject> kindPageTop;
    eng::Ref<eng::Text> kindPageTopDes;
    eng::Ref<eng::GameObject> MindPageTop;
    eng::Ref<eng::GameObject> ImpPageTop;
    eng::Ref<eng::GameObject> tipsRoot;

    // The daily unlock.
    eng::Ref<unitItem> curUnlockItem;
    clTimerBetweenValue tbv_Unlock_Fade{0.5f, 1.0f, 0.0f};
    clTimerBetweenValue tbv_Pic_Fade{0.5f, 0.0f, 1.0f};
    eng::Color backUpColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The Mine page (made on first showing), or null.
    SpeRowItem* MinePage() const;

private:
    eng::GameObject* Find(const std::string& path) const;
    void CreateRow(int kind);
    void Create3DRow();
    void FirstDownLoadSet();
    void FirstEnterSet(int num);
    void HideTitleBoard();
    void ShowNativePage(bool show);
    void LocalSet();
    void BindTopBar();
    void InitTabs();
    void OnEnterFinish();
    void RestoreTabLooks();
    // Opens a page of the top bar with the home locked; a page that cannot open gives the home back.
    void OpenLocked(const std::string& page, const ObjectList& paras = {});
    void ShowKindTop(int kindId);
    void SetRowsShown(bool shown);
    // Opens a big page (made or rebuilt as needed) with its top, or closes it and hides its top.
    void OpenPage(int id);
    void ClosePage(int id);
    SpeRowItem* MakeOrRefreshMinePage();
    ImportRowItem* MakeOrRefreshImpPage();
    void SetIcon(int i, bool light, bool animate);

    std::vector<int> rowOrder_;
    int lockHolds_ = 0;
    bool unlockRunning_ = false;
    int unlockRun_ = 0;
};
