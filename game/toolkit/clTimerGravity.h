#pragma once
// A falling height with an optional bounce at the floor: without bounce it stops there; with bounce
// it turns up again, keeping its speed, losing a fixed amount or a fraction of it each time, and stops
// once a bounce is no faster than mfMinSpeed.
#include <cstdint>

class clTimerGravity {
public:
    enum TE_TYPE : int32_t { eNoneBounce = 0, eBounceWithoutWaste = 1, eBounceWithFixedWaste = 2, eBounceWithRateWaste = 3 };

    clTimerGravity(float beginHigh, float endHigh, float initSpeed, float addspeed, float waste, float minSpeed,
                   TE_TYPE eType);

    TE_TYPE meType = eNoneBounce;
    float mfBeginHigh = 0.0f;
    float mfEndHigh = 0.0f;
    float mfCurHigh = 0.0f;
    float mfInitSpeed = 0.0f;
    float mfCurSpeed = 0.0f;
    float mfAddSpeed = 0.0f;
    float mfMinSpeed = 0.0f;
    float mfWaste = 0.0f;
    bool mbStarted = false;
    bool mbFinished = false;

    float run(float _fSecTime);
    void reset();
    bool isHaveFinished() const { return mbFinished; }
    bool isHaveStarted() const { return mbStarted; }
};
