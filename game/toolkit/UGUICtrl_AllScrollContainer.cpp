/*
 * Moves a strip of pages between a right limit, where the first page shows, and a left limit for
 * the last. Pages report a gesture through ResetSpeed, UpdatePos and StartAutoMove; Update then
 * carries the strip on, by decaying speed in free mode or by a timed slide in step mode. In both
 * modes the current index is derived from the strip's position every frame, and the change
 * callback follows from that. The limits come from init, which has to run before any positioning.
 */
#include "game/toolkit/UGUICtrl_AllScrollContainer.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/toolkit/UGUICtrl.h"

namespace {
float ScreenW() { return static_cast<float>(eng::Screen::width()); }
float ScreenH() { return static_cast<float>(eng::Screen::height()); }
}  // namespace

void UGUICtrl_AllScrollContainer::Awake() {
    // Width of the screen in layout units, used to convert finger pixels: a 1200 x 2400 screen at
    // standardHeight 1920 gives 960.
    realWidth = standardHeight * (ScreenW() / ScreenH());
    AddSpeedPara = 2.2f;
    SubSpeedPara = 400.0f;
    grid = GetComponent<eng::GridLayoutGroup>();
    isAutoMove = false;
    isStatic = true;
    eng::GameObject* up = gameObject()->parent();
    eng::RectTransform* view = up ? up->GetComponent<eng::RectTransform>() : nullptr;
    if (grid && view) {
        UGUICtrl::FixedGridRangeInAllScroll(grid.get(), view->rect().width, itemNum, isAutoAdjustSpacing,
                                            AutoAdjustSpacingValue, ScreenW(), standardHeight);
    }
    // Must follow the grid sizing, which can change the spacing that init reads through Pitch.
    if (isAutoInit) init();
}

float UGUICtrl_AllScrollContainer::Pitch() const {
    return grid ? grid->spacing.x + grid->cellSize.x : 0.0f;
}

float UGUICtrl_AllScrollContainer::LocalX() const { return transform()->localPosition().x; }

void UGUICtrl_AllScrollContainer::SetLocalX(float x) {
    eng::Vec3 p = transform()->localPosition();
    p.x = x;
    transform()->setLocalPosition(p);
}

// Call it while the strip rests at the first page, since the present x becomes the right limit.
// From x 0 with a pitch of 1140 and 3 pages, EndValue is -2280, DisValue 2280 and VirBeginPos 570.
void UGUICtrl_AllScrollContainer::init() {
    BeginValue = LocalX();
    unitWidth = Pitch();
    EndValue = BeginValue - unitWidth * static_cast<float>(itemNum - 1);
    DisValue = BeginValue - EndValue;
    VirBeginPos = BeginValue + unitWidth * 0.5f;
    isAutoMove = false;
    isStatic = true;
    fixedPosTBV = clTimerBetweenValue(fixedTime, 0.0f, 1.0f, false);
    LastIndex = 0;
    CurIndex = 0;
}

float UGUICtrl_AllScrollContainer::RateAt(float rate) const {
    // Clamping makes an index outside the range land on the first or last page.
    rate = std::clamp(rate, 0.0f, 1.0f);
    return BeginValue + (EndValue - BeginValue) * rate;
}

void UGUICtrl_AllScrollContainer::SetIndex(int index) {
    // Handlers run before CurIndex and the position change. Update does not report this change
    // again, because the new position yields the same index.
    if (index != CurIndex) InvokeChangeIndexCB(CurIndex, index);
    CurIndex = index;
    SetRate(Pitch() * static_cast<float>(index) / DisValue);
}

void UGUICtrl_AllScrollContainer::SetRate(float rate) { SetLocalX(RateAt(rate)); }

float UGUICtrl_AllScrollContainer::GetPosByIndex(int index) const {
    return RateAt(Pitch() * static_cast<float>(index) / DisValue);
}

// Only starts the timer; CurIndex follows in Update as the strip passes the midpoint between
// pages. The timer is advanced in step mode only.
void UGUICtrl_AllScrollContainer::SlideToIndex(int index) {
    fixedPosTBV.resetFloat(LocalX(), GetPosByIndex(index));
    fixedPosTBV.mbIsStarted = true;
}

int UGUICtrl_AllScrollContainer::CalculateIndex() {
    // The half pitch in VirBeginPos turns truncation into rounding to the nearest page. With the
    // figures above, x -500 gives 0.94 and page 0, while x -600 gives 1.03 and page 1.
    int index = unitWidth != 0.0f ? static_cast<int>((VirBeginPos - LocalX()) / unitWidth) : 0;
    if (index < 0) index = 0;
    if (index >= itemNum) index = itemNum - 1;
    CurIndex = index;
    return CurIndex;
}

void UGUICtrl_AllScrollContainer::UpdatePos(float delta_x, float delta_y) {
    (void)delta_y;
    // Scales pixels to layout units, so the strip keeps up with the finger: 40 pixels on a 1440
    // wide screen with realWidth 1080 move it by 30.
    const float a = realWidth * (delta_x / ScreenW());
    if (!isStepByStep) {
        isStatic = false;
        Speed += a * AddSpeedPara;
        isPositiveSpeed = Speed > 0.0f;
    }
    float x = LocalX() + a;
    // Hitting either limit also drops the speed, so no inertia is left to push against the edge.
    if (x > BeginValue) {
        x = BeginValue;
        Speed = 0.0f;
    }
    if (x < EndValue) {
        x = EndValue;
        Speed = 0.0f;
    }
    SetLocalX(x);
}

void UGUICtrl_AllScrollContainer::StartAutoMove(float EndPos) {
    if (isStepByStep) {
        // Length of the whole gesture in layout units, from the x the page stored at the start of
        // the drag. A drag to the right is positive and leads to the previous page; a short one
        // settles on the current page.
        const float d = realWidth * ((EndPos - SecondAimValueBeginValue) / ScreenW());
        if (isUseSecondOnCenter && std::abs(d) >= SecondOnCenterAimValue) {
            SlideToIndex(d > 0.0f ? std::max(CurIndex - 1, 0) : std::min(CurIndex + 1, itemNum - 1));
        } else {
            SlideToIndex(CurIndex);
        }
        return;
    }
    isAutoMove = true;
    isPositiveSpeed = Speed > 0.0f;
    // Chosen so that the speed reaches zero 0.75 s after release, however fast the flick: 300
    // loses 400 per second.
    SubSpeedFixed = std::abs(Speed) / 0.75f;
}

void UGUICtrl_AllScrollContainer::ResetSpeed() {
    Speed = 0.0f;
    isAutoMove = false;
    isStatic = true;
}

void UGUICtrl_AllScrollContainer::Update() {
    const float dt = eng::Time::deltaTime;
    LastIndex = CurIndex;
    CalculateIndex();
    if (LastIndex != CurIndex) InvokeChangeIndexCB(LastIndex, CurIndex);
    if (!isStepByStep) {
        if (isStatic) return;
        // While the finger is still down the fixed SubSpeedPara applies, so holding still before
        // release bleeds off the momentum.
        const float decay = dt * (isAutoMove ? SubSpeedFixed : SubSpeedPara);
        const bool positive = Speed > 0.0f;
        Speed += positive ? -decay : decay;
        // Crossing zero means the decay used up the speed; stopping here keeps the strip from
        // creeping backwards.
        if (positive ? Speed <= 0.0f : Speed >= 0.0f) {
            ResetSpeed();
            return;
        }
        // During a drag UpdatePos already moves the strip, so inertia is applied only after
        // release.
        if (!isAutoMove) return;
        float x = LocalX() + Speed * dt;
        if (x > BeginValue || x < EndValue) {
            x = std::clamp(x, EndValue, BeginValue);
            Speed = 0.0f;
        }
        SetLocalX(x);
        return;
    }
    if (!fixedPosTBV.mbIsStarted) return;
    SetLocalX(fixedPosTBV.fRun(dt));
    if (fixedPosTBV.isFinished()) {
        // Cleared before the callback, so that a handler can start another slide without it being
        // cancelled here.
        fixedPosTBV.mbIsStarted = false;
        InvokeEndCB(CurIndex);
    }
}

void UGUICtrl_AllScrollContainer::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_AllScrollContainer>("UGUICtrl_AllScrollContainer")
        .field("itemNum", &UGUICtrl_AllScrollContainer::itemNum)
        .field("standardWidth", &UGUICtrl_AllScrollContainer::standardWidth)
        .field("standardHeight", &UGUICtrl_AllScrollContainer::standardHeight)
        .field("isAutoInit", &UGUICtrl_AllScrollContainer::isAutoInit)
        .field("isStepByStep", &UGUICtrl_AllScrollContainer::isStepByStep)
        .field("fixedTime", &UGUICtrl_AllScrollContainer::fixedTime)
        .field("isUseSecondOnCenter", &UGUICtrl_AllScrollContainer::isUseSecondOnCenter)
        .field("SecondOnCenterAimValue", &UGUICtrl_AllScrollContainer::SecondOnCenterAimValue)
        .field("isAutoAdjustSpacing", &UGUICtrl_AllScrollContainer::isAutoAdjustSpacing)
        .field("AutoAdjustSpacingValue", &UGUICtrl_AllScrollContainer::AutoAdjustSpacingValue);
}
