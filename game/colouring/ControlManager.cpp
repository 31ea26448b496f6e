/*
 * Turns touches on the 2D board into camera movement, zoom and clicks on cells. Panning moves the
 * content rectangle mapMoveObj, and Update converts its position into the camera's; a zoom works
 * the other way, keeping the camera and recomputing the content. Painting goes through
 * DudiRuzManager::Click, from taps and long presses on the control layer or strokes on the brush
 * layer. Init binds the scene objects, SetTexture then sets the picture's size and zoom range, and
 * Update must run every frame. Scripted zooms and moves may close UI input until they finish or
 * are cancelled.
 */
#include "game/colouring/ControlManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/NormalEvent_MoveToPoint.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/Global.h"
#include "game/toolkit/Extension.h"

namespace {

constexpr float kCameraZ = -10.0f;
// The reference screen height of the UI layout.
constexpr float kReferenceHeight = 1920.0f;

DudiRuzManager* Board() {
    return DudiRuzManager::m_Instance();
}

// Falls back to the mouse, so a pointer without touches still gives a position.
eng::Vec2 TouchZeroPosition() {
    if (eng::Input::touchCount() > 0) return eng::Input::GetTouch(0).position;
    const eng::Vec3 m = eng::Input::mousePosition();
    return {m.x, m.y};
}

bool TouchZeroJustEnded() {
    return eng::Input::touchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Ended;
}

void SetActive(eng::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

bool IsActive(eng::GameObject* o) {
    return o && o->activeSelf();
}

}  // namespace

// Narrower screens get a larger view. 1080 x 1920 gives ratio 1, t = 0 and 1.1; 1125 x 2436 gives
// ratio k, t = 1 and 1.32. Wider or narrower screens stay at these ends, and a height of zero
// counts as ratio 1.
float ControlManager::StandardViewSizeFor(float screenWidth, float screenHeight) {
    const float k = (1125.0f / 2436.0f) / (1080.0f / 1920.0f);
    const float ratio = screenHeight > 0.0f ? std::min((screenWidth / screenHeight) / 0.5625f, 1.0f) : 1.0f;
    const float t = eng::Mathf::Clamp01(1.0f - (ratio - k) / (1.0f - k));
    return 1.1f + 0.22f * t;
}

bool ControlManager::Gaming() const {
    return Board()->isGaming;
}

bool ControlManager::Init(const ObjectList& pParas) {
    StandardSiewSize =
        StandardViewSizeFor(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));

    eng::GameObject* camObj = eng::World::current().findByName("Main Camera");
    eng::Camera* cam = camObj ? camObj->GetComponent<eng::Camera>() : nullptr;
    if (!cam) cam = eng::Camera::main();
    camera = eng::Ref<eng::Camera>(cam);
    if (cam) {
        cam->orthographicSize = StandardSiewSize;
    } else {
        eng::Log::warning("board camera: no Main Camera in the scene");
    }
    // The closest zoom is fixed here, while the widest is provisional until SetTexture knows the
    // picture's height.
    minViewSize = 0.06f;
    maxViewSize = StandardSiewSize;
    viewLerp = clTimerBetweenValue(0.2f, 0.0f, 0.0f);

    // Children of the canvas are found whether or not the scene starts them shown.
    eng::GameObject* canvas = eng::World::current().find("Canvas");
    brushObj = eng::Ref<eng::GameObject>(canvas ? canvas->FindChild("Brush") : nullptr);
    eng::GameObject* control = canvas ? canvas->FindChild("Control") : nullptr;
    if (control) {
        cds = eng::Ref<ControlDragScroll>(control->GetComponent<ControlDragScroll>());
        controlMoveRoot = eng::Ref<eng::RectTransform>(eng::RectTransform::of(control->transform()));
    } else {
        eng::Log::warning("board camera: no Canvas/Control in the scene; the board takes no touch");
    }

    if (control) {
        // The press timer starts only for a single finger, so a second finger going down does not
        // restart it.
        Extension::AttachUGUIOnDown(control, [this](eng::GameObject*) {
            if (!Gaming()) return;
            if (eng::Input::touchCount() <= 1) StartTimer();
        });
        Extension::AttachUGUIOnUp(control, [this](eng::GameObject*) {
            if (!Gaming()) return;
            StopTimer();
            // While a drag is active the state is left to OnEndDrag, which needs it to tell a pan
            // from a stroke.
            if (cds && !cds->isDrag) cds->type = ControlType::StandBy;
        });
        Extension::AttachUGUIOnClick(control, [this](eng::GameObject*) {
            if (!Gaming()) return;
            // Set when a stroke with colour -2 begins; it uses up exactly one click.
            if (isEndDrag) {
                isEndDrag = false;
                return;
            }
            ClickEvent();
        });
    }
    if (brushObj) {
        Extension::AttachUGUIOnClick(brushObj.get(), [this](eng::GameObject*) {
            if (!Gaming()) return;
            const float s = ViewSize();
            // A tap on the whole picture starts a zoom to 0.06 + 0.04 = 0.10. The second condition
            // skips it when the zoom range has no width.
            if (s >= maxViewSize && s > minViewSize) StartViewLerp(minViewSize + 0.04f);
            // Taps the board does not take now (a fill, an offer page) are ignored here as on the touch control.
            if (BrushTakesTouch()) BrushTo(TouchZeroPosition());
            EndBrushStroke();
        });
        // A stroke starts where the finger went down, a drag threshold before the first drag event.
        Extension::AttachUGUIOnBeginDrag(brushObj.get(), [this](eng::GameObject*, eng::ui::PointerEventData& e) {
            EndBrushStroke();
            if (Gaming() && BrushTakesTouch()) BrushTo(e.pressPosition);
        });
        Extension::AttachUGUIOnDrag(brushObj.get(), [this](eng::GameObject*, eng::ui::PointerEventData& e) {
            if (Gaming() && BrushTakesTouch()) BrushTo(e.position);
        });
        Extension::AttachUGUIOnEndDrag(brushObj.get(),
                                       [this](eng::GameObject*, eng::ui::PointerEventData&) { EndBrushStroke(); });
        Extension::AttachUGUIOnEnter(brushObj.get(), [this](eng::GameObject*) {
            if (Gaming()) brushState_InAvalibleRect = true;
        });
        Extension::AttachUGUIOnExit(brushObj.get(), [this](eng::GameObject*) {
            if (Gaming()) brushState_InAvalibleRect = false;
        });
        // The brush layer stays hidden until ChangeToBrush, since the board opens with the control
        // layer.
        brushObj->SetActive(false);
    }

    if (eng::GameObject* obj = control ? control->FindChild("obj") : nullptr)
        mapMoveObj = eng::Ref<eng::RectTransform>(eng::RectTransform::of(obj->transform()));
    MeasureContent();

    clickEffectRoot = eng::Ref<eng::GameObject>(eng::World::current().findByName("ClickEffectRoot"));
    ABManagerDepend* ab = ABManagerDepend::m_Instance();
    const std::string key = ab->LoadAssetBundle("particle/click", false, false);
    clickEffectPre = ab->GetResource<eng::GameObject>(key, "click");
    return BaseManager<ControlManager>::Init(pParas);
}

// Gives the content the size of the control. WI and HI get starting values here; UpdateMoveRange
// replaces them with UI units per world unit once the movable area is larger than the view.
void ControlManager::MeasureContent() {
    if (!mapMoveObj || !controlMoveRoot) return;
    const eng::Rect r = controlMoveRoot->rect();
    mapMoveObj->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, r.width);
    mapMoveObj->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, r.height);
    uiHalfSizeData = {r.width * 0.5f, r.height * 0.5f};
    if (camera && r.width > 0.0f && r.height > 0.0f) {
        WI = static_cast<float>(camera->pixelWidth()) / r.width;
        HI = static_cast<float>(camera->pixelHeight()) / r.height;
    }
}

void ControlManager::OnScreenResize() {
    // Read before maxViewSize changes, because afterwards the old widest view could no longer be
    // recognised.
    const bool widest = ViewSize() >= maxViewSize;
    StandardSiewSize =
        StandardViewSizeFor(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
    MeasureContent();
    if (!Gaming() || !camera || !mapMoveObj) return;
    UGUI_NormalRun::ScreenCover cover;
    if (normalRunUI) cover = normalRunUI->CoveredScreen();
    coverBottom_ = cover.bottom;
    coverTop_ = cover.top;
    // Needs the new standard size and the new covers, so both are set above.
    maxViewSize = WidestViewSize();
    scaleStepSize = (maxViewSize - (minViewSize + 0.04f)) * 0.5f;
    if (widest) {
        // The whole picture was in view: it is fitted and centred as a fresh opening at this size.
        ApplyViewSize(maxViewSize, false);  // the bars fading for the replay keep their own alpha
        ResetMapPos();
        isNeedFixedCameraWorldPosX = false;
        isNeedFixedCameraWorldPosY = false;
        return;
    }
    // The player's zoom stays, and the camera looks where it looked, as far as the new range allows.
    const eng::Vec3 cam = camera->transform()->position();
    ApplyViewSize(std::min(ViewSize(), maxViewSize));
    // Inverts the conversion in Update, using the WI and HI that ApplyViewSize has just renewed.
    // Adding bandLift_ turns the camera's height back into the centre of the visible band.
    mapMoveObj->setAnchoredPosition3D({-WI * cam.x, -HI * (cam.y + bandLift_), 0.0f});
    // Cleared so that the next Update does not overwrite the position that FixedCameraPos limits
    // below.
    isNeedFixedCameraWorldPosX = false;
    isNeedFixedCameraWorldPosY = false;
    FixedCameraPos();
}

void ControlManager::SetTexture(int width, int height) {
    if (controlMoveRoot) controlMoveRoot->gameObject()->SetActive(true);
    // 100 picture pixels make one world unit: a 50 x 80 picture measures 0.5 x 0.8. Both sizes
    // must be set before the zoom and movement ranges are worked out from them.
    posWidth = static_cast<float>(width) / 100.0f;
    posHeight = static_cast<float>(height) / 100.0f;
    maxViewSize = WidestViewSize();
    if (camera) camera->orthographicSize = maxViewSize;
    UpdateMoveRange();
    ResetMapPos();
    // Half the way from the widest view to 0.04 above the closest. With a widest view of 1.1 and a
    // closest of 0.06 the step is 0.5, so ScaleToBig goes 1.1, 0.6, 0.1.
    scaleStepSize = (maxViewSize - (minViewSize + 0.04f)) * 0.5f;
}

float ControlManager::VisibleShare() const {
    // A screen so short that its bars meet still leaves the picture a band to be seen in.
    return std::max(1.0f - coverBottom_ - coverTop_, 0.2f);
}

// For height 0.8, standard size 1.1 and a visible share of 0.75 the candidates are 0.88 and about
// 0.59, so 0.88 wins. The bars widen the view only when they leave less than half the screen: a
// share of 0.4 gives 1.1.
float ControlManager::WidestViewSize() const {
    // The whole picture with its margin fits the band between the page's bars; a picture under six cells
    // high would put the widest view inside the closest: the range stays whole.
    const float fit = posHeight * (StandardSiewSize / 2.0f) / VisibleShare();
    return std::max({posHeight * StandardSiewSize, fit, minViewSize});
}

void ControlManager::FollowPageCover() {
    UGUI_NormalRun::ScreenCover cover;
    if (normalRunUI) cover = normalRunUI->CoveredScreen();
    // Runs every frame, so unchanged bars end it before anything is recomputed.
    if (cover.bottom == coverBottom_ && cover.top == coverTop_) return;
    coverBottom_ = cover.bottom;
    coverTop_ = cover.top;
    // Compared with the old limit, before the next line replaces it.
    const bool widest = ViewSize() >= maxViewSize;
    maxViewSize = WidestViewSize();
    scaleStepSize = (maxViewSize - (minViewSize + 0.04f)) * 0.5f;
    // The view stays as it is unless it was the widest or no longer fits the range.
    if ((widest || ViewSize() > maxViewSize) && ViewSize() != maxViewSize)
        ApplyViewSize(maxViewSize, false);  // the bars fading for the replay keep their own alpha
    else
        UpdateMoveRange();
}

void ControlManager::UpdateMoveRange() {
    if (!camera || !mapMoveObj) return;
    const float s = camera->orthographicSize;
    const float viewW = 2.0f * s * camera->aspect();
    // The movable area is measured against the band the bars leave, so that every cell can be brought into it.
    const float viewH = 2.0f * s * VisibleShare();
    // Its margins beyond the picture are at most half the view: at the range's end the edge cells are in sight.
    aimWidthView = posWidth + 2.0f * std::min(posWidth * couldHorizantalMoveScreenScale, 0.5f * viewW);
    aimHeightView = posHeight + 2.0f * std::min(posHeight * couldVerticalMoveScreenScale, 0.5f * viewH);
    const eng::Rect r = mapMoveObj->rect();
    // An axis whose area fits the view keeps scale 1, which makes its movement range zero.
    float sx = 1.0f;
    float sy = 1.0f;
    if (viewW < aimWidthView) {
        sx = aimWidthView / viewW;
        WI = sx * r.width / aimWidthView;
    }
    if (aimHeightView > viewH) {
        sy = aimHeightView / viewH;
        HI = sy * r.height / aimHeightView;
    }
    mapMoveObj->setLocalScale({sx, sy, 1.0f});
    LeftBoard = (sx - 1.0f) * 0.5f * r.width;
    RightBoard = -LeftBoard;
    BottomBoard = (sy - 1.0f) * 0.5f * kReferenceHeight;
    TopBoard = -BottomBoard;
}

// Content and camera are reset together, or Update would derive a different position from the one
// left behind. The lift is zero to match a camera at the origin; the next Update applies the
// current one.
void ControlManager::ResetMapPos() {
    if (mapMoveObj) mapMoveObj->setAnchoredPosition3D({0.0f, 0.0f, 0.0f});
    if (camera) camera->transform()->setPosition({0.0f, 0.0f, kCameraZ});
    bandLift_ = 0.0f;
}

void ControlManager::Update(float SecTime) {
    ControlTimerUpdate(SecTime);

    if (viewLerp.mbIsStarted) {
        SetViewSize(viewLerp.fRun(SecTime));
        if (viewLerp.isFinished()) {
            // Types 0 and above report the finished zoom to the page and reopen input. Type -1 is
            // the first half of MoveToPoint, so the pan begins now and input stays closed.
            if (scaleType >= 0) {
                if (normalRunUI) normalRunUI->AfterScaleMap(scaleType);
                scaleType = 0;
                OpenUiInput();
            } else if (scaleType == -1) {
                isBeginMoving = true;
                scaleType = 0;
                FixPosition();
            }
            if (autoMoveCB) {
                // Moved out and cleared before the call, so it runs once.
                std::function<void()> cb = std::move(autoMoveCB);
                autoMoveCB = nullptr;
                cb();
            }
            viewLerp.mbIsStarted = false;
        }
    }

    // These flags are reset only when no finger is down; until then a finger left over from a
    // pinch can neither pan nor paint.
    if (eng::Input::touchCount() == 0) {
        brushMultiTouch_ = false;
        if (cds) {
            cds->isClickFlag = true;
            cds->isScaling = false;
        }
    }

    FollowPageCover();
    if (!mapMoveObj || !camera) return;
    const float wi = WI > 0.0f ? WI : 1.0f;
    const float hi = HI > 0.0f ? HI : 1.0f;
    eng::Vec2 p = mapMoveObj->anchoredPosition();
    const eng::Vec3 cam = camera->transform()->position();
    // The content's position gives the centre of the band between the page's bars; the camera sits below
    // it by the difference of the bars' heights.
    if (isNeedFixedCameraWorldPosX) {
        p.x = -wi * cam.x;
        isNeedFixedCameraWorldPosX = false;
    }
    if (isNeedFixedCameraWorldPosY) {
        p.y = -hi * (cam.y + bandLift_);
        isNeedFixedCameraWorldPosY = false;
    }
    mapMoveObj->setAnchoredPosition3D({p.x, p.y, 0.0f});
    // The view size is half the visible height. With size 1 and bars covering 0.2 below and 0.1
    // above, the band's centre lies 0.1 world units above the screen's centre, so the camera goes
    // down by 0.1.
    bandLift_ = camera->orthographicSize * (coverBottom_ - coverTop_);
    camera->transform()->setPosition({p.x / -wi, p.y / -hi - bandLift_, kCameraZ});
}

// Lerped zooms and pinches come through here; resizes and changes of the bars call ApplyViewSize
// directly and leave isSubmitScaleType alone.
void ControlManager::SetViewSize(float size) {
    if (camera && size != camera->orthographicSize) Board()->isSubmitScaleType = false;  // the first zoom of the picture
    ApplyViewSize(size);
}

void ControlManager::ApplyViewSize(float size, bool topBar) {
    if (!camera) return;
    viewGrew_ = false;
    if (size != camera->orthographicSize) {
        isNeedFixedCameraWorldPosX = true;
        isNeedFixedCameraWorldPosY = true;
        viewGrew_ = size > camera->orthographicSize;
    }
    camera->orthographicSize = size;
    // Fades the top bar out on the way in: with GLDrawBegin 0.5 and a widest view of 1.1, size 0.8
    // gives 0.5. The division is reached only when the size lies between the two, so the divisor
    // is above zero.
    const float glBegin = Board()->GLDrawBegin;
    float rate = 1.0f;
    if (size < glBegin) {
        rate = 0.0f;
    } else if (size < maxViewSize) {
        rate = (size - glBegin) / (maxViewSize - glBegin);
    }
    if (normalRunUI && topBar) normalRunUI->UpdateTopUIAlpha(rate);
    UpdateMoveRange();
    // A growing view shrinks the movement range and can leave the content outside it; a shrinking
    // one only widens the range.
    if (viewGrew_) FixedCameraPos();
}

// Moves the content so that it still covers the control's rectangle. With half width 540, scale 2
// and x = 700 the left edge is at -380, so x goes back by 160 to 540. A corrected axis drops its
// flag, or Update would restore the old camera place.
void ControlManager::FixedCameraPos() {
    if (!mapMoveObj) return;
    const float hw = uiHalfSizeData.x;
    const float hh = uiHalfSizeData.y;
    const eng::Vec2 p = mapMoveObj->anchoredPosition();
    const eng::Vec3 s = mapMoveObj->localScale();
    eng::Vec2 move;
    const float left = p.x - hw * s.x;
    if (left > -hw) {
        move.x = -hw - left;
        isNeedFixedCameraWorldPosX = false;
    } else {
        const float right = p.x + hw * s.x;
        if (right < hw) {
            move.x = hw - right;
            isNeedFixedCameraWorldPosX = false;
        }
    }
    const float bottom = p.y - hh * s.y;
    if (bottom > -hh) {
        move.y = -hh - bottom;
        isNeedFixedCameraWorldPosY = false;
    } else {
        const float top = p.y + hh * s.y;
        if (top < hh) {
            move.y = hh - top;
            isNeedFixedCameraWorldPosY = false;
        }
    }
    mapMoveObj->setAnchoredPosition(p + move);
}

void ControlManager::ChangeViewSize(float changeValue) {
    if (!camera) return;
    SetViewSize(std::clamp(camera->orthographicSize + changeValue, minViewSize, maxViewSize));
}

// Spreading the fingers lowers the view size, which zooms in. The factor follows the zoom to keep
// close views controllable: at the standard size it is 4, so a delta of 0.1 takes off 0.4; at a
// tenth of it the factor is 0.49.
void ControlManager::Pinch(float spreadDelta) {
    const float r = eng::Mathf::Clamp01(ViewSize() / StandardSiewSize);
    ChangeViewSize(-(spreadDelta * (0.1f + 3.9f * r)));
}

void ControlManager::StartViewLerp(float to) {
    viewLerp.resetFloat(ViewSize(), to);
    viewLerp.mbIsStarted = true;
}

void ControlManager::ClickEvent() {
    if (!Board()->isClick || !cds) return;
    if (cds->type == ControlType::Brush) {
        Click();
        return;
    }
    // Outside a stroke only a tap counts: no drag state, touch 0 lifted in this frame and no drag
    // since the flag was last set.
    if (cds->type != ControlType::StandBy || !TouchZeroJustEnded() || !cds->isClickFlag) {
        if (eng::Input::touchCount() == 1) cds->isClickFlag = true;
        return;
    }
    const float s = ViewSize();
    if (s < maxViewSize) {
        Click();
    } else if (s > minViewSize) {
        // A tap on the whole picture paints nothing: it brings the cells close enough to hit.
        StartViewLerp(minViewSize + 0.04f);
    }
}

void ControlManager::Click() {
    if (!camera) return;
    const eng::Vec2 screen = TouchZeroPosition();
    Board()->Click(camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}));
}

// Also ends the running stroke on a second finger, so handlers must ask it before each BrushTo.
// Update lifts the block when all fingers are up.
bool ControlManager::BrushTakesTouch() {
    // Two fingers on the brush layer are a pinch, never a stroke, until every finger is lifted.
    if (eng::Input::touchCount() >= 2) brushMultiTouch_ = true;
    if (brushMultiTouch_) EndBrushStroke();
    return !brushMultiTouch_ && brushState_InAvalibleRect && Board()->isClick;
}

void ControlManager::BrushTo(eng::Vec2 screen) {
    if (!camera) return;
    DudiRuzManager* board = Board();
    const auto cellAt = [&](eng::Vec2 at) {
        const eng::Vec3 w = camera->ScreenToWorldPoint({at.x, at.y, 0.0f});
        return eng::Vec2{std::floor((w.x - board->BoardLeft) / board->unitWidth),
                         std::floor((w.y - board->BoardBottom) / board->unitHeight)};
    };
    const eng::Vec2 from = brushStroking_ ? brushLast_ : screen;
    // Steps of half a cell on screen, so that a finger moving fast between two events skips no cell.
    const float cellPixels = board->unitHeight * static_cast<float>(camera->pixelHeight()) / (2.0f * ViewSize());
    const float step = std::max(1.0f, 0.5f * cellPixels);
    const int n = std::max(1, static_cast<int>(std::ceil(eng::Vec2::Distance(from, screen) / step)));
    // A new stroke includes its first point; a continued one starts after the point already
    // handled. isClick is read at each step, so a click that turns it off stops the rest.
    for (int i = brushStroking_ ? 1 : 0; i <= n && board->isClick; ++i) {
        const eng::Vec2 at = eng::Vec2::Lerp(from, screen, static_cast<float>(i) / static_cast<float>(n));
        const eng::Vec2 cell = cellAt(at);
        // Several samples fall into one cell, which is clicked once until the stroke leaves it.
        if (brushStroking_ && cell == brushCell_) continue;
        brushStroking_ = true;
        brushCell_ = cell;
        board->Click(camera->ScreenToWorldPoint({at.x, at.y, 0.0f}));
    }
    brushStroking_ = true;
    brushLast_ = screen;
}

// The next BrushTo then starts at its own point instead of drawing a line from the last stroke,
// and clicks its first cell even if it is the same one.
void ControlManager::EndBrushStroke() {
    brushStroking_ = false;
}

void ControlManager::AddClickEffect(eng::Vec3 pos, eng::Color col) {
    if (!clickEffectPre) return;
    eng::GameObject* effect = eng::GameObject::Instantiate(clickEffectPre.get(), clickEffectRoot.get(), false);
    if (!effect) return;
    effect->transform()->setPosition({pos.x, pos.y, 6.0f});
    const eng::Color tint = col + addColor;
    for (eng::Renderer* r : effect->GetComponentsInChildren<eng::Renderer>(true))
        if (eng::Material* m = r->material()) m->SetColor("_Color", tint);
}

// A smaller view size shows larger cells. False means the closest view was already reached and
// nothing starts; on true, input stays closed until Update finishes the zoom and passes 1 to
// AfterScaleMap.
bool ControlManager::ScaleToBig() {
    const float s = ViewSize();
    if (!(s > minViewSize)) return false;
    StartViewLerp(std::max(s - scaleStepSize, minViewSize));
    scaleType = 1;
    CloseUiInput();
    return true;
}

// Unlike ScaleToBig this goes all the way in one zoom, and reports 2 when done.
bool ControlManager::SacleToMin() {
    const float s = ViewSize();
    if (!(s < maxViewSize)) return false;
    StartViewLerp(maxViewSize);
    scaleType = 2;
    CloseUiInput();
    return true;
}

// Returns true when the view was already widest and cb has run; on false, cb runs later from
// Update, or not at all after CancelAutoMove.
bool ControlManager::BackToMaxView(std::function<void()> cb) {
    if (ViewSize() < maxViewSize) {
        StartViewLerp(maxViewSize);
        autoMoveCB = std::move(cb);
        return false;
    }
    if (cb) cb();
    return true;
}

void ControlManager::MoveToPoint(int x, int y, std::function<void()> cb) {
    CloseUiInput();
    moveFinishCb = std::move(cb);
    aimX = x;
    aimY = y;
    ++moveId_;
    // From further out than 0.11 the zoom to 0.10 comes first. The pan's target depends on WI, HI
    // and the limits at the final zoom, so Update calls FixPosition only when that zoom ends.
    if (ViewSize() > minViewSize + 0.05f) {
        isBeginMoving = false;
        scaleType = -1;
        StartViewLerp(minViewSize + 0.04f);
    } else {
        FixPosition();
        isBeginMoving = true;
    }
    Global::m_Instance()->AddNormalEvent(std::make_shared<NormalEvent_MoveToPoint>(moveId_));
}

void ControlManager::FixPosition() {
    if (!mapMoveObj) return;
    const DudiRuzManager* board = Board();
    const float x =
        std::clamp(-(board->BeginPos.x + board->unitWidth * static_cast<float>(aimX)) * WI, RightBoard, LeftBoard);
    const float y =
        std::clamp(-(board->BeginPos.y + board->unitHeight * static_cast<float>(aimY)) * HI, TopBoard, BottomBoard);
    const eng::Vec2 p = mapMoveObj->anchoredPosition();
    moveToPointCl.resetVector({p.x, p.y, 0.0f}, {x, y, 0.0f});
    moveToPointCl.mbIsStarted = true;
}

// Advances the pan and returns true only on the call that finishes it; while the first zoom is
// still running it returns false.
bool ControlManager::MoveToPointRun(float SecTime) {
    if (!isBeginMoving) return false;
    const eng::Vec3 v = moveToPointCl.vRun(SecTime);
    if (mapMoveObj) mapMoveObj->setAnchoredPosition3D({v.x, v.y, 0.0f});
    if (!moveToPointCl.isFinished()) return false;
    // Stops leftover scroll inertia, which would carry the content away from the target.
    if (cds) cds->StopMovement();
    isBeginMoving = false;
    OpenUiInput();
    if (moveFinishCb) {
        // Input is open and the member empty before the call, so the callback may start another
        // move.
        std::function<void()> cb = std::move(moveFinishCb);
        moveFinishCb = nullptr;
        cb();
    }
    return true;
}

// Drops pending callbacks without calling them. The id moves on so that it no longer matches the
// one given to the last move's event.
void ControlManager::CancelAutoMove() {
    viewLerp.mbIsStarted = false;
    scaleType = 0;
    autoMoveCB = nullptr;
    moveFinishCb = nullptr;
    isBeginMoving = false;
    moveToPointCl.mbIsStarted = false;
    ++moveId_;
    StopTimer();
    // Reopens input only if this class closed it, leaving a block set elsewhere in place.
    if (uiInputClosed_) OpenUiInput();
}

void ControlManager::CloseUiInput() {
    uiInputClosed_ = true;
    Global::m_Instance()->CloseUiInput();
}

void ControlManager::OpenUiInput() {
    uiInputClosed_ = false;
    Global::m_Instance()->OpenUiInput();
}

// Remembers which layers were shown so that ResumeControl can restore them. A second pause before
// the resume would record both as hidden.
void ControlManager::PauseControl() {
    moveFlag = controlMoveRoot && IsActive(controlMoveRoot->gameObject());
    brushFlag = IsActive(brushObj.get());
    if (controlMoveRoot) SetActive(controlMoveRoot->gameObject(), false);
    SetActive(brushObj.get(), false);
}

void ControlManager::ResumeControl() {
    if (controlMoveRoot) SetActive(controlMoveRoot->gameObject(), moveFlag);
    SetActive(brushObj.get(), brushFlag);
}

void ControlManager::CloseControl() {
    if (controlMoveRoot) SetActive(controlMoveRoot->gameObject(), false);
    SetActive(brushObj.get(), false);
}

// Always returns to the control layer, whichever was shown before; the flags saved by PauseControl
// are not used.
void ControlManager::OpenControl() {
    if (controlMoveRoot) SetActive(controlMoveRoot->gameObject(), true);
    SetActive(brushObj.get(), false);
}

// The two layers are switched together, so touches reach either the brush or the pan and zoom
// control.
void ControlManager::ChangeToBrush() {
    BeginFixedPos(false);
    BeginBrush(true);
}

void ControlManager::ChangeToNormal() {
    BeginFixedPos(true);
    BeginBrush(false);
}

void ControlManager::BeginFixedPos(bool isFixed) {
    isFixedPos = isFixed;
    if (controlMoveRoot) SetActive(controlMoveRoot->gameObject(), isFixed);
}

void ControlManager::BeginBrush(bool isBrush) {
    SetActive(brushObj.get(), isBrush);
}

void ControlManager::StartTimer() {
    ctFlag = true;
    ctTimer = ctAimTimer;
}

void ControlManager::StopTimer() {
    ctFlag = false;
}

// Fires once per press. BrushCheckInput then decides whether painting starts, since a drag may
// have begun in the meantime.
void ControlManager::ControlTimerUpdate(float SecTime) {
    if (!ctFlag) return;
    ctTimer -= SecTime;
    if (ctTimer > 0.0f) return;
    ctFlag = false;
    if (cds) cds->BrushCheckInput();
}
