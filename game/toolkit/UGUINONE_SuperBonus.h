#pragma once
// A vertical slot reel over the children of one object. Rate 1.0 is one whole turn and item k of n is
// centred at k / n; the item at the rate sits in the middle at full height, neighbours above and below
// are squashed step by step and stacked edge to edge, the rest hidden. A spin speeds up, runs steady,
// then slows down onto the chosen item and calls back.
//
// Rates wrap into 0..1 by their fractional part, negative whole numbers included. A backward spin
// slows down onto the final item's place in the turn below the current rate.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "game/toolkit/clTimerChangeLerp.h"

class UGUINONE_SuperBonus {
public:
    enum class LotteryStyle : int { None = -1, TransitMove = 0 };

    UGUINONE_SuperBonus(float width, float height, int showRange, float stepScaleSize, eng::Transform* root,
                        int rootBeginIndex = 0);

    void UpdatePos(float rate);
    void SetPosByIndex(int index);
    float GetCircleRateByIndex(int index) const;
    void LotteryBegin(int BeginIndex, float speedRate, float AddSpeedTime, float uniformSpeedTime, float reduceSpeedTime,
                      float reduceSpeed, int finalIndex, bool isForward);
    void LotteryUpdate(float SecTime);
    void LotteryStop() { lotteryStyle = LotteryStyle::None; }
    void SetLotteryFinishCallBack(std::function<void()> cb) { lotteryCallBack = std::move(cb); }
    void SetPlaySpeed(float speed) { mPlaySpeed = speed; }
    void SetStepScaleSize(float stepScaleSize);

    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mBaseHeight = 0.0f;
    float mBaseHalfHeight = 0.0f;
    int32_t mShowRange = 0;
    float mStepScaleSize = 0.0f;
    float mStepSpeValue = 2.0f;
    std::vector<eng::Ref<eng::Transform>> mObjList;
    int32_t mChildCount = 0;
    float mPerChildRate = 1.0f;
    int32_t imPerChildRate = 0;
    float mPerChildHalfRate = 0.5f;
    int32_t imPerChildHalfRate = 0;
    float mUnitHalfRate = 0.5f;
    int32_t ratio = 1000000;
    eng::Vec3 tempV;
    eng::Vec3 tempScale{1.0f, 1.0f, 1.0f};
    float CurCircleRate = 0.0f;
    LotteryStyle lotteryStyle = LotteryStyle::None;
    std::function<void()> lotteryCallBack;
    float mTransitMoveSpeed = 0.0f;
    float mAddSpeed = 0.0f;
    float mAimSpeedRate = 0.0f;
    float mUniformSpeedTime = 0.0f;
    float mReduceSpeedTime = 0.0f;
    float mReduceSpeed = 0.0f;
    float mFinalRate = 0.0f;
    int32_t mTransitMoveStep = 3;
    bool mIsForward = true;
    bool mHasReduceMoveTcl = false;
    clTimerChangeLerp mReduceMoveTcl;
    float mPlaySpeed = 1.0f;

private:
    void Place(int index, float y, float scale);
    int Wrap(int index) const;
    void Move(float t);
};

// The scene component that builds the reel from editor values and ticks it while it spins.
class UGUICtrl_SuperBonus : public eng::Component {
public:
    static constexpr const char* kTypeName = "UGUICtrl_SuperBonus";

    void Start() override { Init(); }
    void Update() override;
    void Init();
    void Play(int BeingIndex, int FinalIndex);
    void SetPosByIndex(int index);
    void SetPosByRate(float value);
    void SetPosByRate() { SetPosByRate(rate); }
    void SetFinishCallBack(std::function<void()> cb);
    void SetPlaySpeed(float speedRate);
    void Stop();

    float rate = 0.0f;
    float step = 0.2f;
    int32_t showRange = 2;
    int32_t childBeginIndex = 0;
    float width = 200.0f;
    float height = 200.0f;
    float Speed = 3.0f;
    float AddSpeedTime = 0.5f;
    float UniformSpeedTime = 1.0f;
    float ReduceSpeedTime = 1.5f;
    float ReduceSpeed = -0.6f;
    bool IsForward = true;
    float PlaySpeed = 1.0f;
    std::unique_ptr<UGUINONE_SuperBonus> sb;

    static void registerType();
};
