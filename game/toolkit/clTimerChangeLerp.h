#pragma once
// A begin -> end interpolator whose time runs at a changing speed: each frame the speed moves by
// mfAddSpeed per second within [mfMinSpeed, mfMaxSpeed] (the minimum applied first, so the maximum
// wins when they cross) and time advances by speed x frame time. With speed 1 it runs as
// clTimerBetweenValue. Ease-ins start slow and speed up; ease-outs start fast and slow down.
#include <cstdint>

#include "engine/core/math.h"

class clTimerChangeLerp {
public:
    enum TE_TBV_TYPE : int32_t { eFloat = 0, eVector = 1 };

    clTimerChangeLerp() = default;
    clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue, float _fBeginSpeed, float _fAddSpeed,
                      float _fMaxSpeed, float _fMinSpeed, bool _bLoop = false);
    clTimerChangeLerp(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue, float _fBeginSpeed,
                      float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop = false);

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
    float mfBeginSpeed = 1.0f;
    float mfCurSpeed = 1.0f;
    float mfAddSpeed = 0.0f;
    float mfMinSpeed = 0.0f;
    float mfMaxSpeed = 1.0f;

    float fRun(float _fSecTime);
    float fRunReverse(float _fSecTime);
    eng::Vec3 vRun(float _fSecTime);
    eng::Vec3 vRunReverse(float _fSecTime);
    bool isFinished() const { return mbIsFinished; }
    bool isHaveStart() const { return mbIsStarted; }
    float getRate() const;

    void reset();
    void resetFloat(float begin, float end);
    void resetVector(eng::Vec3 begin, eng::Vec3 end);
    void resetTime(float time) { mfAllTime = time; }

private:
    float Advance(float dt);
    eng::Vec3 VectorAt(float f) const;
};
