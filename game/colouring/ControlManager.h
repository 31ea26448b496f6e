#pragma once
// The board camera and touch control of the 2D board. The camera is never moved by touches directly:
// the touch control "Canvas/Control" is a full-screen scroll view whose content "Canvas/Control/obj" the
// scroll view moves, and every frame the camera's world position is derived from the content's
// position. The content is scaled so that its scroll range is the range of camera positions inside
// the movable area around the picture. Zooming changes the camera's orthographic half-height.
// The content is anchored at the centre of the touch control, so its anchored position is its position.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/ControlDragScroll.h"
#include "game/frame/BaseManager.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUI_NormalRun;

class ControlManager : public BaseManager<ControlManager> {
public:
    ControlManager() = default;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    // A picture of width x height cells was opened.
    void SetTexture(int width, int height);
    // The screen changed size: the view is measured again as at the start; a picture seen whole is fitted
    // as a fresh opening at the new size fits it, a zoom of the player's is kept.
    void OnScreenResize();

    // The tap decision (touch control and strokes) and the hand-over of touch 0 to the board.
    void ClickEvent();
    void Click();
    void AddClickEffect(eng::Vec3 pos, eng::Color col);
    // One pinch step: the change of finger spread in camera diagonals (spreading is positive).
    void Pinch(float spreadDelta);

    // Magnifier and minifier buttons: true when a zoom started.
    bool ScaleToBig();
    bool SacleToMin();
    // Zooms out to the widest view, then cb; true (cb already run) when the view is already there.
    bool BackToMaxView(std::function<void()> cb);
    // The tips tool: zoom in if needed, then slide to cell (x, y); cb when the slide ends.
    void MoveToPoint(int x, int y, std::function<void()> cb);
    bool MoveToPointRun(float SecTime);
    // Each move has its own number; a move event of an older number is over.
    int CurMoveId() const { return moveId_; }
    // Leaving the board: an automatic zoom or slide stops, its callbacks are dropped, and UI input that
    // it switched off is switched on again.
    void CancelAutoMove();

    void PauseControl();
    void ResumeControl();
    void CloseControl();
    void OpenControl();
    void ChangeToBrush();
    void ChangeToNormal();
    void BeginFixedPos(bool isFixed);
    void BeginBrush(bool isBrush);

    void StartTimer();
    void StopTimer();
    void ControlTimerUpdate(float SecTime);

    void ChangeViewSize(float changeValue);
    void SetViewSize(float size);
    void UpdateMoveRange();
    void FixedCameraPos();
    void FixPosition();
    void ResetMapPos();

    float ViewSize() const { return camera ? camera->orthographicSize : maxViewSize; }

    bool moveFlag = false;
    bool brushFlag = false;
    eng::Ref<eng::RectTransform> controlMoveRoot;
    eng::Ref<eng::RectTransform> mapMoveObj;
    bool isFixedPos = false;
    std::shared_ptr<eng::GameObject> clickEffectPre;
    eng::Ref<eng::GameObject> clickEffectRoot;
    eng::Ref<eng::GameObject> brushObj;
    bool brushState_InAvalibleRect = false;
    eng::Ref<eng::Camera> camera;
    float minViewSize = 0.06f;
    float maxViewSize = 1.1f;
    float scaleStepSize = 0.0f;
    clTimerBetweenValue viewLerp{0.2f, 0.0f, 0.0f};
    float posWidth = 0.0f;
    float posHeight = 0.0f;
    float WI = 1.0f;
    float HI = 1.0f;
    float aimWidthView = 0.0f;
    float aimHeightView = 0.0f;
    eng::Ref<ControlDragScroll> cds;
    eng::Vec2 uiHalfSizeData;
    bool isEndDrag = false;
    bool ctFlag = false;
    float ctTimer = 0.0f;
    float ctAimTimer = 0.2f;
    float LeftBoard = 0.0f;
    float RightBoard = 0.0f;
    float BottomBoard = 0.0f;
    float TopBoard = 0.0f;
    bool isNeedFixedCameraWorldPosX = false;
    bool isNeedFixedCameraWorldPosY = false;
    // The in-game page stores itself here.
    std::shared_ptr<UGUI_NormalRun> normalRunUI;
    eng::Vec3 tempFixedCamera;
    eng::Vec3 tempOriginalPos;
    int32_t scaleType = 0;
    clTimerBetweenValue moveToPointCl{0.5f, eng::Vec3{}, eng::Vec3{}};
    std::function<void()> moveFinishCb;
    int32_t aimX = 0;
    int32_t aimY = 0;
    bool isBeginMoving = false;
    std::function<void()> autoMoveCB;
    eng::Color addColor{0.2f, 0.2f, 0.2f, 1.0f};

    static inline float couldHorizantalMoveScreenScale = 0.08f;
    static inline float couldVerticalMoveScreenScale = 0.18f;
    static inline float StandardSiewSize = 1.1f;

    // 1.1 on screens of 9:16 or wider, up to 1.32 on screens as tall as 1125:2436 or taller.
    static float StandardViewSizeFor(float screenWidth, float screenHeight);

private:
    void StartViewLerp(float to);
    // Brush draw mode: whether the brush layer may paint for the event now, and the stroke's hand-over of
    // every cell from its last point to `screen`.
    bool BrushTakesTouch();
    // The page's bars: the share of the screen's height they leave, the widest view that fits the picture
    // in that band, and the following of their heights as the page comes up, changes or fades.
    float VisibleShare() const;
    // The content takes the touch control's size; the units of the content per world unit follow.
    void MeasureContent();
    float WidestViewSize() const;
    void FollowPageCover();
    // SetViewSize without counting as the player's zoom; the top bar's alpha follows unless told not to.
    void ApplyViewSize(float size, bool topBar = true);
    void BrushTo(eng::Vec2 screen);
    void EndBrushStroke();
    void CloseUiInput();
    void OpenUiInput();
    bool Gaming() const;

    bool uiInputClosed_ = false;  // switched off by a zoom or slide of ours
    bool viewGrew_ = false;
    float coverBottom_ = 0.0f;  // shares of the screen's height under the bottom board and the top bar
    float coverTop_ = 0.0f;
    float bandLift_ = 0.0f;  // how far the band's centre lies above the camera's, as last placed
    bool brushStroking_ = false;
    bool brushMultiTouch_ = false;  // a second finger came down since all were last lifted
    eng::Vec2 brushLast_;
    eng::Vec2 brushCell_;
    int moveId_ = 0;
};
