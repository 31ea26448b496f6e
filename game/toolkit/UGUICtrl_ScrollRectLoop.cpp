/*
 * Moves the looping strip with the finger and lets it glide or slide after release. OnDrag decides
 * whether this view or the outer one takes the gesture, and isParentMove carries that choice to
 * OnEndDrag. UpdatePos turns finger travel into rate and speed, StartAutoMove picks a braking
 * glide or a target item, and Update carries it out. Speed and mode flags live in the
 * configuration, so the motion methods do nothing until Config has been given one.
 */
#include "game/toolkit/UGUICtrl_ScrollRectLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "game/toolkit/ScrollHandOver.h"
#include "game/toolkit/UGUICtrl_ScrollLoop.h"

namespace {
float ScreenW() { return static_cast<float>(eng::Screen::width()); }
float ScreenH() { return static_cast<float>(eng::Screen::height()); }
}  // namespace

void UGUICtrl_ScrollRectLoop::Config(UGUICtrl_ScrollLoop* config) {
    config_ = config;
    // The interpolator depends on fixedTime, so a later change of that time needs another call;
    // StartSlide supplies the real ends.
    if (config) fixedPosTBV = clTimerBetweenValue(config->fixedTime, 0.0f, 1.0f, false);
}

void UGUICtrl_ScrollRectLoop::Awake() {
    // The scroller keeps nearly every gesture: 5 pixels along it against 1000 across.
    xCheckValue = 5.0f;
    yCheckValue = 1000.0f;
    ScrollHandOver::RealCheckValues(xCheckValue, yCheckValue, xRealCheckValue, yRealCheckValue);
    // The canvas width that goes with standardHeight at this aspect ratio: 1920 * (1080 / 1920) =
    // 1080.
    realWidth = standardHeight * (ScreenW() / ScreenH());
    moveType = horizontal ? MoveType::Horizantal : MoveType::Verticle;
}

void UGUICtrl_ScrollRectLoop::Start() {
    if (!parent) parent = ScrollHandOver::FindAbove<UGUICtrl_FreeScrollHost>(gameObject(), parentDistanceLevel);
}

float UGUICtrl_ScrollRectLoop::GetRate() const {
    return Horizontal() ? horizontalNormalizedPosition() : 1.0f - verticalNormalizedPosition();
}

void UGUICtrl_ScrollRectLoop::SetRate(float rate) {
    if (Horizontal()) {
        setHorizontalNormalizedPosition(rate);
    } else {
        setVerticalNormalizedPosition(1.0f - rate);
    }
}

void UGUICtrl_ScrollRectLoop::ChangeRate(float rate) { SetRate(GetRate() - rate); }

int UGUICtrl_ScrollRectLoop::CalculateIndex() {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return CurIndex;
    const float u = c->UnitRate;
    // Half a unit is added to round to the nearest cell: with 3 items and a unit of 0.25, a rate
    // of 0.6 gives 2.9, so cell 2. The limits below, 0 and ChildItem + 1, are the two copies.
    int index = static_cast<int>((GetRate() + u * 0.5f) / u);
    if (index < 0) index = 0;
    if (index >= c->ChildItem + 2) index = c->ChildItem + 1;
    CurIndex = index;
    return CurIndex;
}

void UGUICtrl_ScrollRectLoop::OnBeginDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnBeginDrag(e);
    BeginIndex = CurIndex;
    if (UGUICtrl_ScrollLoop* c = Config()) {
        c->isAutoMove = false;
        // The press position, from which StartAutoMove measures the whole gesture.
        c->SecondAimValueBeginValue = Horizontal() ? e.position.x : e.position.y;
    }
    // The direction is not known yet, so the outer view gets the start of the gesture in case it
    // takes over later.
    if (parent) parent->OnBeginDrag(e);
    StopMovement();
    beginPos = e.position;
    isJudgeMoveType = false;
    isDragging = true;
}

void UGUICtrl_ScrollRectLoop::OnDrag(eng::ui::PointerEventData& e) {
    if (isJudgeMoveType) {
        if (isParentMove) {
            if (parent) parent->OnDrag(e);
        } else {
            UpdatePos(e.delta.x, e.delta.y);
        }
        return;
    }
    const eng::Vec2 d = e.position - beginPos;
    const float along = std::abs(Horizontal() ? d.x : d.y);
    const float across = std::abs(Horizontal() ? d.y : d.x);
    // Tested first, so the outer view wins when one event passes both limits. The event that
    // decides moves neither view.
    if (across >= yRealCheckValue) {
        isParentMove = true;
        isJudgeMoveType = true;
    } else if (along >= xRealCheckValue) {
        isParentMove = false;
        isJudgeMoveType = true;
    }
}

void UGUICtrl_ScrollRectLoop::OnEndDrag(eng::ui::PointerEventData& e) {
    eng::ScrollRect::OnEndDrag(e);
    StopMovement();
    if (isParentMove) {
        if (parent) parent->OnEndDrag(e);
    } else {
        StartAutoMove(Horizontal() ? e.position.x : e.position.y);
    }
    // Runs while isDragging is still true.
    if (DragEndCb) DragEndCb();
    isDragging = false;
}

void UGUICtrl_ScrollRectLoop::UpdatePos(float delta_x, float delta_y) {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return;
    // Canvas units along the order: dragging right (or down) shows earlier items.
    const float a = Horizontal() ? realWidth * (delta_x / ScreenW()) : -standardHeight * (delta_y / ScreenH());
    if (!c->isStepByStep) {
        // Speed builds up over the drag, while Update drains it by SubSpeedPara, so a finger that
        // rests before release leaves less glide.
        c->Speed += a * c->AddSpeedPara;
        c->isStatic = false;
        c->isPositiveSpeed = c->Speed > 0.0f;
    }
    // viewTotalValue converts canvas units to rate: 108 units over 3240 change the rate by about
    // 0.033. Zero is skipped, as it cannot divide.
    if (c->viewTotalValue != 0.0f) ChangeRate(a / c->viewTotalValue);
}

void UGUICtrl_ScrollRectLoop::StartAutoMove(float EndPos) {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return;
    if (!c->isStepByStep) {
        c->isAutoMove = true;
        c->isPositiveSpeed = c->Speed > 0.0f;
        // Braking in proportion to the speed makes each glide last 0.75 seconds: a speed of 3
        // loses 4 per second.
        c->SubSpeedFixed = std::abs(c->Speed) / 0.75f;
        return;
    }
    float d = EndPos - c->SecondAimValueBeginValue;
    if (!Horizontal()) d = -d;  // released below the press counts as released to the right
    const float screen = Horizontal() ? ScreenW() : ScreenH();
    const float length = Horizontal() ? realWidth : standardHeight;
    int target = BeginIndex;
    // The travel is compared in canvas units, so the limit does not depend on screen resolution. A
    // shorter pull goes back to the item the gesture began on.
    if (c->isUseSecondOnCenter && std::abs(length * d / screen) >= c->SecondOnCenterAimValue) {
        if (d > 0.0f) {
            target = std::max(BeginIndex - 1, 0);
        } else {
            target = BeginIndex + 1 < c->ChildItem + 2 ? BeginIndex + 1 : c->ChildItem + 1;
        }
    }
    SlideToIndex(target, d < 0.0f);
}

void UGUICtrl_ScrollRectLoop::SlideToIndex(int index, bool isLeft) {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return;
    // A drag that wrapped past an end: the item it stopped near is the real first (or last) one.
    if (isLeft && CurIndex < BeginIndex) index = 1;
    if (!isLeft && CurIndex > BeginIndex) index = c->ChildItem;
    StartSlide(index);
}

// Here isLeft means the earlier item, while SlideToIndex takes it as a finger moving left, towards
// later ones.
void UGUICtrl_ScrollRectLoop::SlideToNextIndex(bool isLeft) { StartSlide(isLeft ? CurIndex - 1 : CurIndex + 1); }

void UGUICtrl_ScrollRectLoop::SlideToIndexWithoutLimit(int index, bool isLeft) {
    (void)isLeft;
    StartSlide(index);
}

void UGUICtrl_ScrollRectLoop::StartSlide(int target) {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return;
    fixedPosTBV.resetFloat(GetRate(), c->GetRateByIndex(target));
    // Update runs the interpolator only while this flag is set, and only in step mode.
    fixedPosTBV.mbIsStarted = true;
}

void UGUICtrl_ScrollRectLoop::Update() {
    UGUICtrl_ScrollLoop* c = Config();
    if (!c) return;
    const float dt = eng::Time::deltaTime;
    LastIndex = CurIndex;
    CalculateIndex();
    if (LastIndex != CurIndex) InvokeChangeIndexCB(LastIndex, CurIndex);
    if (c->isStepByStep) {
        if (!fixedPosTBV.mbIsStarted) return;
        SetRate(fixedPosTBV.fRun(dt));
        if (fixedPosTBV.isFinished()) {
            fixedPosTBV.mbIsStarted = false;
            InvokeEndCB(CurIndex);
        }
        return;
    }
    if (!c->isStatic) {
        const float decay = dt * (c->isAutoMove ? c->SubSpeedFixed : c->SubSpeedPara);
        if (c->isPositiveSpeed) {
            c->Speed -= decay;
        } else {
            c->Speed += decay;
        }
        // The stored sign shows when braking has crossed zero: 0.05 less 0.08 is negative, so the
        // speed is set to 0 and the glide ends instead of swinging back and forth.
        if (c->isPositiveSpeed ? c->Speed <= 0.0f : c->Speed >= 0.0f) {
            c->Speed = 0.0f;
            c->isStatic = true;
            c->isAutoMove = false;
        }
    }
    if (c->isAutoMove) ChangeRate(c->Speed * dt);
}

void UGUICtrl_ScrollRectLoop::registerType() {
    // The shared drag block's fields name their type: the registry deduces only members of the class itself.
    eng::ComponentRegistry::add<UGUICtrl_ScrollRectLoop>("UGUICtrl_ScrollRectLoop")
        .inherit<eng::ScrollRect>()
        .field<eng::Ref<UGUICtrl_FreeScrollHost>>("parent", &UGUICtrl_ScrollRectLoop::parent)
        .field<int32_t>("parentDistanceLevel", &UGUICtrl_ScrollRectLoop::parentDistanceLevel)
        .field("standardHeight", &UGUICtrl_ScrollRectLoop::standardHeight);
}
