#pragma once
// A begin -> end interpolator whose time runs at a changing speed: each frame the speed moves by
// mfAddSpeed per second within [mfMinSpeed, mfMaxSpeed] (the minimum applied first, so the maximum
// wins when they cross) and time advances by speed x frame time. With speed 1 it runs as
// clTimerBetweenValue. Ease-ins start slow and speed up; ease-outs start fast and slow down.
#include <cstdint>

#include "engine/core/math.h"
#include "game/toolkit/clTimerBetweenValue.h"

class clTimerChangeLerp : public clTimerPassState {
public:
    clTimerChangeLerp() = default;
    clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue, float _fBeginSpeed, float _fAddSpeed,
                      float _fMaxSpeed, float _fMinSpeed, bool _bLoop = false);
    clTimerChangeLerp(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue, float _fBeginSpeed,
                      float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop = false);

    float mfBeginSpeed = 1.0f;
    float mfCurSpeed = 1.0f;
    float mfAddSpeed = 0.0f;
    float mfMinSpeed = 0.0f;
    float mfMaxSpeed = 1.0f;

    float fRun(float _fSecTime);
    float fRunReverse(float _fSecTime);
    eng::Vec3 vRun(float _fSecTime);
    eng::Vec3 vRunReverse(float _fSecTime);
    float getRate() const;

    void reset();
    void resetFloat(float begin, float end);
    void resetVector(eng::Vec3 begin, eng::Vec3 end);
    void resetTime(float time) { mfAllTime = time; }

private:
    float Advance(float dt);
};
