#pragma once
// The in-game page shared by the 2D board and the model game: the top bar (back, replay, help), the
// bottom board (palette, tool bar with paint pot, paint boom, tips, magnifier and minifier, eraser, pin),
// the finish button, the share panel after the finish replay, the window promotion slot and the
// prop-video badge with its reward fly. Built once and hidden, not destroyed, when it closes.
//
// The board opens it with {false, std::shared_ptr<PNGPacket>} (not the model game, the open picture),
// the model game with {true, ModelPacket*}.
// Every operation is safe on a page without its template (a page made in code, as tests do).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/colouring/PaintToolManager.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/AutoScale.h"
#include "game/toolkit/clTimerBetweenValue.h"

class PNGPacket;
class ModelPacket;
class UIMono_GetProp;
class SDKManager;

class UGUI_NormalRun : public UIBase {
public:
    enum class DrawMode : int32_t { Point = 1, Brush = 2 };
    enum class PaintPotState : int32_t { NoUse = 0, Time = 1 };
    enum class PropVideoState : int32_t { eNone = 1, eEnter = 2, eUpdate = 3 };

    UGUI_NormalRun();
    ~UGUI_NormalRun() override;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    void Destroy() override;
    // The bars and the board follow the new screen shape.
    void OnScreenResize() override;

    // Fades of the finish replay and the model's end animation. A group faded out takes no taps.
    void setUIAlpha(float rate);
    void setShareAlpha(float rate);
    // Board camera (zoom): the top bar's alpha; the end of a magnifier (1) or minifier (2) zoom.
    virtual void UpdateTopUIAlpha(float rate);
    virtual void AfterScaleMap(int type);
    // The finish button is shown exactly when the open picture is complete.
    virtual void UpdateFinishBtn();
    virtual void SetCurDrawMode(DrawMode mode);
    void AfterFinishAutoDraw(bool isAdvert);
    void BeginWindowPromlet();
    void EndWindowPromlet();

    // Palette and tools.
    virtual void SetMask(int colorIndex, bool isCtrlTips);
    // A board tap found the pending tool tip of that tool.
    virtual void ClickPaintPot();
    virtual void ClickPaintBoom();
    virtual void AfterUsePaintPotDeal();
    virtual void AfterUsePaintBoomDeal();
    void AfterAwardToPaintPot();
    void AfterAwardToPaintBoom();
    void ResumeGame();
    void PauseGame();

    // What the tool selection calls back.
    virtual void PaintTool_ColorChoose(int index);
    virtual void PaintTool_ColorCancel(int index);
    virtual void PaintTool_ColorReset(int index);
    virtual void PaintTool_PaintPotChoose();
    virtual void PaintTool_PaintPotCancel();
    virtual void PaintTool_PaintPotReset();
    virtual void PaintTool_PaintBoomChoose();
    virtual void PaintTool_PaintBoomCancel();
    virtual void PaintTool_PaintBoomReset();
    void SelectPaintPot();
    void SelectPaintBoom();
    void CancelPaintPot();
    void CancelPaintBoom();
    void SetPaintPot();
    void SetPaintBoom();
    void ResetPaintPot();
    void SetTipsIsEnable(bool isEnable);

    // The prop-video badge.
    void PropVideoInit();
    void PropVideoPlay();
    void PropVideoUpdate(float SecTime);
    void PropVideoHide();
    void ProVideoSetProgress(float rate);
    void WatchPropVideoSuccess();
    void PropVideoGet();
    // Adds tools to the player's stock and saves it: a usable pot again, no pending tip for that tool.
    // The counters and the chosen tool are left as they are.
    void GrantTools(bool isPaintPot, int count);

    void ResetUI();
    void ResetSavePropty();
    void OpenShareTips();
    void CloseShareTips();
    void ShowNail(bool isShow);
    void HighLightCurChoose();
    void CancelHighLightCurSelectColor();
    void SelectErase(bool isSelect);
    void CreateColorGrid() {}

    // Buttons, one handler each; all of them do nothing while the page is locked.
    void ClickLeave();
    void ClickReplay();
    void ClickHelp();
    void ClickTips();
    void ClickScaleBig();
    void ClickScaleSmall();
    void ClickNail();
    void ClickErase();
    void ClickPaletteItem(int colorNumber);
    void ClickPaintPotButton();
    void ClickPaintBoomButton();
    void ClickFinishButton();
    void ClickPropVideo();
    void ClickShareBack();
    void ClickShareRetry();
    void ClickShareShare();
    void ClickShareOther();
    void ClickShareFaceBook();
    void ClickShareInstagram();
    void ClickShareSave();
    void ClickShareClipboard();

    // The share panel is up (faded in), so its buttons may act.
    bool IsShareShown() const;
    // The shares of the screen's height that the bottom board covers from the bottom edge and the top bar
    // from the top edge, while they are shown (they fade out for the replay); none while the page is not up.
    // The board camera keeps the cells in the band between them.
    struct ScreenCover {
        float bottom = 0.0f;
        float top = 0.0f;
    };
    ScreenCover CoveredScreen() const;
    // The same shares as the bars are laid out, shown or faded, in either mode; the model game frames its
    // model in the band between them.
    ScreenCover BarsCover() const;
    // Owned tools; a count below zero read from the player file counts as none.
    static int OwnedPaintPots();
    static int OwnedPaintBooms();

    DrawMode curDrawMode = static_cast<DrawMode>(0);
    int32_t curUseColorId = -1;
    int32_t colorCount = 0;
    eng::Ref<eng::Text> brushDes;
    std::vector<eng::Ref<eng::GameObject>> itemList;
    std::vector<eng::Ref<eng::Image>> imageList;
    std::vector<eng::Ref<eng::Text>> textList;
    std::vector<eng::Ref<eng::GameObject>> maskList;
    eng::Ref<eng::GridLayoutGroup> grid;
    eng::Ref<eng::ScrollRect> sr;
    eng::Ref<eng::GameObject> childItem;
    std::shared_ptr<PNGPacket> packet;
    eng::Ref<eng::GameObject> eraseObj;
    eng::Ref<eng::Image> fixedIcon;
    eng::Ref<eng::CanvasGroup> topGroup;
    eng::Ref<eng::CanvasGroup> bottomGroup;
    eng::Ref<eng::CanvasGroup> shareGroup;
    eng::Ref<eng::GameObject> nailBtn;
    eng::Vec3 dontSelect{0.7f, 0.7f, 0.7f};
    eng::Vec3 SelectScale{1.0f, 1.0f, 1.0f};
    eng::Ref<eng::GameObject> finishShareButton;
    eng::Ref<eng::CanvasGroup> finishGroup;
    float toolScaleTime = 0.1f;
    float toolScaleSize = 1.5f;
    eng::Ref<eng::GameObject> paintPotRoot;
    eng::Ref<eng::GameObject> paintPotImage;
    eng::Ref<AutoScale> paintPotScale;
    eng::Ref<eng::Text> paintPotTimeDes;
    PaintPotState curPaintPotState = PaintPotState::NoUse;
    eng::Ref<eng::GameObject> paintBoomRoot;
    eng::Ref<AutoScale> paintBoomScale;
    eng::Ref<eng::Text> paintBoomTimeDes;
    eng::Ref<AutoScale> tipsScale;
    eng::Ref<AutoScale> toBigScale;
    eng::Ref<AutoScale> tosmallScale;
    bool isSaveAlbumPoster = false;
    bool isSaveSharePoster = false;
    eng::Ref<eng::GameObject> shareTipsSpineObj;
    float boardCenterPos = -960.0f;
    float boardUpPos = 100.0f;
    std::unique_ptr<PaintToolManager> paintToolManager;
    eng::Ref<eng::Image> tipsImage;
    // The model record of a model game; records live for the whole run.
    ModelPacket* modelPacket = nullptr;
    eng::Ref<eng::GameObject> mPromletRoot;
    eng::Ref<eng::GameObject> mPropVideoRoot;
    eng::Ref<eng::GameObject> mPropVideoBtn;
    eng::Ref<eng::Animator> mPropVideoAmt;
    eng::Ref<eng::Image> mPropVideoProgress;
    eng::Ref<eng::GameObject> mPropVideoPaintPot;
    eng::Ref<eng::GameObject> mPropVideoPaintBoom;
    PropVideoState mPropVideoState = PropVideoState::eNone;
    clTimerBetweenValue mPropVideoTimer{15.0f, 0.0f, 1.0f};
    eng::Ref<UIMono_GetProp> mPropVideoGetMono;
    bool isPropVideoGetPaintPot = false;
    bool is3D = false;

    // A rewarded video for the badge was asked for and has not answered yet: only that answer grants.
    bool isWaitPropVideo = false;

private:
    eng::GameObject* Find(const std::string& path) const;
    // The share buttons that hand the poster to another app: capture it (with the copyright mark), keep it
    // for the album, ask for storage, then let `show` open the app.
    void SharePoster(const std::function<void(SDKManager&)>& show);
    void BindTools();
    void ApplyScreenLayout();
    // The share panel's title stays clear of the promotion window beside it (see the .cpp).
    void FitShareTitle();
    // The screen rates the layout was last applied for (the template stands for 1 and 0).
    float layoutRate = 1.0f;
    float layoutTallRate = 0.0f;
    bool layoutBuilt = false;
    void UpdateBoardPosition();
    void BuildPalette();
    // One palette item more, numbered after the last one.
    void AddPaletteItem();
    void SetItemScale(int colorNumber, const eng::Vec3& scale);
    // Entering a picture or a model: palette, tools and fades.
    void EnterGame();
    bool IsColourComplete(int colorNumber) const;
    // The game left: checks cleared, progress handed over, the board closed.
    void LeaveGame();
    void FirstGameHelp();
    bool OpenHelp();
    // A tool count became positive again: a pending tip for it would open an offer for tools owned.
    void ClearPendingTipFor(int tipsIndex);
    void RefreshPropVideoCounters();
    // The developer keys' flight, which grants the current offer when it lands.
    void StartKeyFly(bool isPaintPot);
    // The flight's counter pop: the counters show the new counts.
    void PropFlyLanded();
    void BeginShareCapture(const std::string& albumName);
    std::string AlbumName() const;
    static void SetGroupAlpha(const eng::Ref<eng::CanvasGroup>& group, float rate);
    static void Tween(const eng::Ref<AutoScale>& scale, float size, float time);

    // The running flight was started by a developer key and has granted nothing yet.
    bool grantOnLanding_ = false;
};
