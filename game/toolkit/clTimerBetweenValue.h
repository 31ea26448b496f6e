#pragma once
// The frame-driven interpolator: moves a float or a vector from a begin value to an end value over a
// total time. Its owner calls one run function per frame with the frame time and applies the value;
// nothing runs it by itself. Single precision throughout, no allocation.
//
// A total time of zero (or below) finishes at once on the next run: a plain run returns its end value,
// in loop mode too, so that nothing waits on a run that cannot move.
#include <cstdint>

#include "engine/core/math.h"

class CurveMono;

// One step of a pass from begin to end, shared by the interpolators of this family: time moves on by
// dt; in loop mode it wraps and turns, otherwise it clamps at the end, finishes and counts. Returns the
// fraction along begin -> end after the direction.
float AdvanceTimerPass(float dt, float& curTime, float allTime, bool loop, bool& forward, bool& finished,
                       int32_t& finishes);

// The state of one begin -> end pass that the interpolators of this family share.
struct clTimerPassState {
    enum TE_TBV_TYPE : int32_t { eFloat = 0, eVector = 1 };

    TE_TBV_TYPE meType = eFloat;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    float mfBeginValue = 0.0f;
    float mfEndValue = 0.0f;
    eng::Vec3 mvBeginValue;
    eng::Vec3 mvEndValue;
    bool mbIsFinished = false;
    bool mbIsStarted = false;
    int32_t miFinished = 0;
    bool mbIsLoop = false;
    bool mbIsForward = true;

    bool isFinished() const { return mbIsFinished; }
    bool isHaveStart() const { return mbIsStarted; }

protected:
    clTimerPassState() = default;
    clTimerPassState(float allTime, float begin, float end, bool loop)
        : meType(eFloat), mfAllTime(allTime), mfBeginValue(begin), mfEndValue(end), mbIsLoop(loop) {}
    clTimerPassState(float allTime, eng::Vec3 begin, eng::Vec3 end, bool loop)
        : meType(eVector), mfAllTime(allTime), mvBeginValue(begin), mvEndValue(end), mbIsLoop(loop) {}
    // Back to the start of the first pass, values and times kept.
    void ResetPass() {
        mfCurTime = 0.0f;
        mbIsFinished = false;
        mbIsStarted = false;
        miFinished = 0;
        mbIsForward = true;
    }
    float FloatAt(float f) const { return mfBeginValue + f * (mfEndValue - mfBeginValue); }
    eng::Vec3 VectorAt(float f) const {
        return {mvBeginValue.x + (mvEndValue.x - mvBeginValue.x) * f,
                mvBeginValue.y + (mvEndValue.y - mvBeginValue.y) * f,
                mvBeginValue.z + (mvEndValue.z - mvBeginValue.z) * f};
    }
};

class clTimerBetweenValue : public clTimerPassState {
public:
    clTimerBetweenValue() = default;
    clTimerBetweenValue(float _fAllTime, float _fBeginValue, float _fEndValue, bool _bLoop = false);
    clTimerBetweenValue(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue, bool _bLoop = false);

    int32_t mAimCircleTime = 0;
    int32_t mCurCircleTime = 0;

    float fRun(float _fSecTime);
    float fRunReverse(float _fSecTime);
    float fRunTimeLimit(float _fSecTime);
    // The plain run shaped by the component's curve; without a curve the run stays linear.
    float fRunWithCurveMono(float SecTime, const CurveMono* curve);
    eng::Vec3 vRun(float _fSecTime);
    eng::Vec3 vRunReverse(float _fSecTime);
    eng::Vec3 vRunTimeLimit(float _fSecTime);

    float getRate() const;
    float GetFloatByRate(float rate) const;
    float fGetValueByRate(float rate) const;
    eng::Vec3 VGetValueByRate(float rate) const;

    void reset();
    void resetRate(float rate);
    void resetReverseRate(float rate);
    void resetFloat(float begin, float end);
    void resetVector(eng::Vec3 begin, eng::Vec3 end);
    void resetTime(float time) { mfAllTime = time; }
    void SetCircleTime(int time) {
        mAimCircleTime = time;
        mCurCircleTime = 0;
    }

private:
    // One step of the plain runs; returns the fraction along begin -> end after the direction.
    float Advance(float dt);
    float AdvanceTimeLimit(float dt);
    // Time fraction of the current pass, 0..1, before the direction.
    float TimeFraction() const;
};
