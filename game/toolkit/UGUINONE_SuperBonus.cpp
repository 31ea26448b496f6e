/*
 * Lays out a vertical ring of items and spins it to a chosen one. Position is a rate: a whole turn
 * is 1, item i of n rests in the middle at i / n, and UpdatePos draws a rate by its fraction.
 * LotteryBegin prepares a draw, and LotteryUpdate takes it through steps 0 to 3: speeding up,
 * steady, braking and done. The component UGUICtrl_SuperBonus creates the reel on first use and
 * feeds it frame time.
 */
#include "game/toolkit/UGUINONE_SuperBonus.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

UGUINONE_SuperBonus::UGUINONE_SuperBonus(float width, float height, int showRange, float stepScaleSize,
                                         eng::Transform* root, int rootBeginIndex)
    : mWidth(width), mHeight(height), mBaseHalfHeight(height * 0.5f), mShowRange(showRange) {
    SetStepScaleSize(stepScaleSize);
    if (root)
        for (size_t i = rootBeginIndex < 0 ? 0 : static_cast<size_t>(rootBeginIndex); i < root->childCount(); ++i)
            mObjList.emplace_back(root->GetChild(i));
    mChildCount = static_cast<int32_t>(mObjList.size());
    // UpdatePos and LotteryBegin return at once on a count of zero, which also keeps Wrap from
    // dividing by it.
    if (mChildCount == 0) {
        eng::Log::warning("slot reel without items");
        return;
    }
    const float n = static_cast<float>(mChildCount);
    mPerChildRate = 1.0f / n;
    // Whole numbers in parts of 1 / ratio let UpdatePos find the half of a cell by integer
    // division.
    imPerChildRate = static_cast<int32_t>(mPerChildRate * static_cast<float>(ratio));
    mPerChildHalfRate = 1.0f / (2.0f * n);
    imPerChildHalfRate = imPerChildRate / 2;
    mUnitHalfRate = mPerChildHalfRate / mPerChildRate;
}

void UGUINONE_SuperBonus::SetStepScaleSize(float stepScaleSize) {
    mStepScaleSize = stepScaleSize;
    // Derived from the step, so the step must be changed through this setter; UpdatePos subtracts
    // the middle scale from it.
    mStepSpeValue = 2.0f - stepScaleSize;
}

int UGUINONE_SuperBonus::Wrap(int index) const {
    const int n = mChildCount;
    // The remainder of a negative number is negative or zero in C++, so n is added: -1 of 8 items
    // becomes 7.
    return ((index % n) + n) % n;
}

void UGUINONE_SuperBonus::Place(int index, float y, float scale) {
    eng::Transform* t = mObjList[static_cast<size_t>(Wrap(index))].get();
    if (!t) return;
    tempV = {0.0f, y, 0.0f};
    tempScale = {1.0f, scale, 1.0f};
    t->setLocalPosition(tempV);
    t->setLocalScale(tempScale);
    // Shown only once it is in place. If the range is longer than the ring, an index wraps to an
    // item already placed, and the later call wins.
    t->gameObject()->SetActive(true);
}

void UGUINONE_SuperBonus::UpdatePos(float value) {
    if (mChildCount == 0 || imPerChildHalfRate <= 0) return;
    CurCircleRate = value;
    // Everything is hidden first, since Place shows just the items in range.
    for (auto& o : mObjList)
        if (eng::Transform* t = o.get()) t->gameObject()->SetActive(false);
    float a = value + mPerChildHalfRate;
    // Infinity and NaN must stop here, because casting them to an integer is undefined.
    if (!std::isfinite(a)) return;
    // The floor also handles backward rates: -0.25 becomes 0.75. A tiny negative can round up to
    // exactly 1, which the next line turns into 0.
    a -= std::floor(a);
    if (a >= 1.0f || a < 0.0f) a = 0.0f;

    const int32_t A = static_cast<int32_t>(a * static_cast<float>(ratio));
    const int32_t H = static_cast<int32_t>(mPerChildHalfRate * static_cast<float>(ratio));
    int index = static_cast<int>(a / mPerChildRate);
    if (index >= mChildCount) index = mChildCount - 1;
    // 0 while the rate is still short of the item's centre, 1 once it has passed it.
    const int side = (A % imPerChildRate) / imPerChildHalfRate;
    const float e = static_cast<float>(H > 0 ? A % H : 0) / static_cast<float>(ratio) / mPerChildRate;
    // Distance from the centre in items, 0 to 0.5. With 10 items, a rate of 0.32 gives a = 0.37:
    // item 3, side 1, d = 0.2, so the item sits below the middle. A rate of 0.28 gives the same
    // distance above it.
    const float d = side == 1 ? e : 0.5f - e;

    const float f = 1.0f - d * mStepScaleSize;
    float y = mBaseHeight + d * mHeight * f;
    if (side == 1) y = -y;
    Place(index, y, f);
    if (mShowRange <= 0) return;

    // Stacks one side edge to edge from the middle item outwards.
    auto stack = [&](int dir, float firstScale) {
        float prevHalf = f * mHeight * 0.5f;
        float pos = y;
        float scale = firstScale;
        for (int k = 1; k <= mShowRange && scale > 0.0f; ++k) {
            const float half = scale * mBaseHalfHeight;
            // Half of each neighbour's scaled height makes the edges touch. With height 100, a
            // middle scale of 1 and a step of 0.2, the first two lie 90 and 160 from the middle
            // item.
            pos += static_cast<float>(dir) * (prevHalf + half);
            Place(index + dir * k, pos, scale);
            prevHalf = half;
            scale -= mStepScaleSize;
        }
    };
    // Equals the middle scale at d = 0.5, so the two items can swap roles without a jump in size.
    // With a step of 0.2 both are 0.9 there, and the outgoing one is 0.7.
    const float incoming = mStepSpeValue - f;
    const float outgoing = f - mStepScaleSize;
    // Items above have higher indices; the side the rate moves towards is the incoming one.
    if (side == 1) {
        stack(+1, incoming);
        stack(-1, outgoing);
    } else {
        stack(-1, incoming);
        stack(+1, outgoing);
    }
}

void UGUINONE_SuperBonus::SetPosByIndex(int index) {
    if (index >= 0 && index < mChildCount) UpdatePos(GetCircleRateByIndex(index));
}

float UGUINONE_SuperBonus::GetCircleRateByIndex(int index) const {
    return mChildCount > 0 ? static_cast<float>(index) / static_cast<float>(mChildCount) : 0.0f;
}

void UGUINONE_SuperBonus::LotteryBegin(int BeginIndex, float speedRate, float AddSpeedTime, float uniformSpeedTime,
                                       float reduceSpeedTime, float reduceSpeed, int finalIndex, bool isForward) {
    if (mChildCount == 0) return;
    mTransitMoveSpeed = 0.0f;
    lotteryStyle = LotteryStyle::TransitMove;
    // An index outside the ring, such as -1, starts the draw from the current position.
    if (BeginIndex >= 0 && BeginIndex < mChildCount) SetPosByIndex(BeginIndex);
    // Turns per second gained each second: a speed of 2 reached in 0.5 seconds gives 4.
    mAddSpeed = AddSpeedTime > 0.0f ? speedRate / AddSpeedTime : speedRate;
    mAimSpeedRate = speedRate;
    mTransitMoveStep = 0;
    mIsForward = isForward;
    mFinalRate = GetCircleRateByIndex(finalIndex);
    mUniformSpeedTime = uniformSpeedTime;
    mReduceSpeedTime = reduceSpeedTime;
    // The braking curve is created once; its time and its ends are set again when the steady step
    // runs out.
    if (!mHasReduceMoveTcl) {
        mReduceMoveTcl = clTimerChangeLerp(reduceSpeedTime, 0.0f, 1.0f, 1.0f, reduceSpeed, 1.0f, 0.05f, false);
        mHasReduceMoveTcl = true;
    }
}

void UGUINONE_SuperBonus::Move(float t) {
    CurCircleRate += (mIsForward ? 1.0f : -1.0f) * t * mTransitMoveSpeed;
}

void UGUINONE_SuperBonus::LotteryUpdate(float SecTime) {
    if (lotteryStyle != LotteryStyle::TransitMove || mTransitMoveStep == 3) return;
    float t = mPlaySpeed * SecTime;
    switch (mTransitMoveStep) {
        case 0:
            mTransitMoveSpeed += t * mAddSpeed;
            if (mTransitMoveSpeed >= mAimSpeedRate) {
                mTransitMoveSpeed = mAimSpeedRate;
                mTransitMoveStep = 1;
            }
            Move(t);
            break;
        case 1: {
            mUniformSpeedTime -= t;
            bool last = false;
            if (mUniformSpeedTime <= 0.0f) {
                t += mUniformSpeedTime;  // only the part of the tick still at steady speed
                last = true;
            }
            Move(t);
            if (last) {
                mTransitMoveStep = 2;
                // Aims at the final item in the next whole turn, so the reel never has to reverse.
                // From 5.3 with a final rate of 0.7, forward gives 6.7 and backward gives 4.7.
                const float target = mIsForward ? mFinalRate + std::trunc(CurCircleRate + 1.0f)
                                                : mFinalRate + std::floor(CurCircleRate) - 1.0f;
                mReduceMoveTcl.resetTime(mReduceSpeedTime);
                mReduceMoveTcl.resetFloat(CurCircleRate, target);
            }
            break;
        }
        case 2:
            CurCircleRate = mReduceMoveTcl.fRun(t);
            if (mReduceMoveTcl.isFinished()) {
                // Set before the callback, which may start a new draw and put the step back to 0.
                // The return then keeps this call from drawing again.
                mTransitMoveStep = 3;
                UpdatePos(CurCircleRate);
                if (lotteryCallBack) lotteryCallBack();
                return;
            }
            break;
        default:
            return;
    }
    UpdatePos(CurCircleRate);
}

void UGUICtrl_SuperBonus::Init() {
    // An existing reel is kept, so later changes to the size, range or children do not reach it.
    if (sb) return;
    sb = std::make_unique<UGUINONE_SuperBonus>(width, height, showRange, step, transform(), childBeginIndex);
}

void UGUICtrl_SuperBonus::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::J)) Play(0, 7);
    if (sb && sb->lotteryStyle == UGUINONE_SuperBonus::LotteryStyle::TransitMove) sb->LotteryUpdate(eng::Time::deltaTime);
}

void UGUICtrl_SuperBonus::Play(int BeingIndex, int FinalIndex) {
    Init();
    // Speed and the three times are read at each call, so changes to them apply from the next
    // draw.
    sb->LotteryBegin(BeingIndex, Speed, AddSpeedTime, UniformSpeedTime, ReduceSpeedTime, ReduceSpeed, FinalIndex, IsForward);
}

void UGUICtrl_SuperBonus::SetPosByIndex(int index) {
    Init();
    sb->SetPosByIndex(index);
}

void UGUICtrl_SuperBonus::SetPosByRate(float value) {
    Init();
    sb->UpdatePos(value);
}

void UGUICtrl_SuperBonus::SetFinishCallBack(std::function<void()> cb) {
    Init();
    sb->SetLotteryFinishCallBack(std::move(cb));
}

void UGUICtrl_SuperBonus::SetPlaySpeed(float speedRate) {
    Init();
    sb->SetPlaySpeed(speedRate);
}

void UGUICtrl_SuperBonus::Stop() {
    // Does not create the reel, as there is nothing to stop before first use.
    if (sb) sb->LotteryStop();
}

void UGUICtrl_SuperBonus::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_SuperBonus>("UGUICtrl_SuperBonus")
        .field("rate", &UGUICtrl_SuperBonus::rate)
        .field("step", &UGUICtrl_SuperBonus::step)
        .field("showRange", &UGUICtrl_SuperBonus::showRange)
        .field("childBeginIndex", &UGUICtrl_SuperBonus::childBeginIndex)
        .field("width", &UGUICtrl_SuperBonus::width)
        .field("height", &UGUICtrl_SuperBonus::height)
        .field("Speed", &UGUICtrl_SuperBonus::Speed)
        .field("AddSpeedTime", &UGUICtrl_SuperBonus::AddSpeedTime)
        .field("UniformSpeedTime", &UGUICtrl_SuperBonus::UniformSpeedTime)
        .field("ReduceSpeedTime", &UGUICtrl_SuperBonus::ReduceSpeedTime)
        .field("ReduceSpeed", &UGUICtrl_SuperBonus::ReduceSpeed)
        .field("IsForward", &UGUICtrl_SuperBonus::IsForward)
        .field("PlaySpeed", &UGUICtrl_SuperBonus::PlaySpeed);
}
