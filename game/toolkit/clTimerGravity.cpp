/*
 * Integrates a height under constant acceleration until it reaches the floor mfEndHigh, then stops
 * or bounces it by meType. run changes the speed first and moves by the new speed, and a finished
 * timer returns the floor until reset.
 */
#include "game/toolkit/clTimerGravity.h"

#include <cmath>

clTimerGravity::clTimerGravity(float beginHigh, float endHigh, float initSpeed, float addspeed, float waste,
                               float minSpeed, TE_TYPE eType)
    : meType(eType),
      mfBeginHigh(beginHigh),
      mfEndHigh(endHigh),
      mfCurHigh(beginHigh),
      mfInitSpeed(initSpeed),
      mfCurSpeed(initSpeed),
      mfAddSpeed(addspeed),
      mfMinSpeed(minSpeed),
      mfWaste(waste) {}

float clTimerGravity::run(float _fSecTime) {
    if (mbFinished) return mfEndHigh;
    // From height 10 at speed 0 with mfAddSpeed -10, a frame of 0.5 gives speed -5 and height 7.5.
    mfCurSpeed += mfAddSpeed * _fSecTime;
    mfCurHigh += mfCurSpeed * _fSecTime;
    if (mfCurHigh > mfEndHigh) return mfCurHigh;
    switch (meType) {
        case eNoneBounce:
            mfCurHigh = mfEndHigh;
            mbFinished = true;
            return mfEndHigh;
        case eBounceWithoutWaste:
            mfCurHigh = mfEndHigh;
            // No speed is lost here, so this type bounces on and never sets mbFinished.
            mfCurSpeed = -mfCurSpeed;
            return mfEndHigh;
        case eBounceWithFixedWaste:
        case eBounceWithRateWaste: {
            const float s = meType == eBounceWithFixedWaste ? std::fabs(mfCurSpeed) - mfWaste
                                                            : std::fabs(mfCurSpeed) * (1.0f - mfWaste);
            mfCurHigh = mfEndHigh;
            // Landing at speed -15 with a rate waste of 0.5 leaves 7.5 upwards; a mfMinSpeed of
            // 7.5 or more ends the motion here.
            if (s <= mfMinSpeed) mbFinished = true;
            mfCurSpeed = s;
            return mfEndHigh;
        }
    }
    return mfCurHigh;
}

void clTimerGravity::reset() {
    mfCurHigh = mfBeginHigh;
    mfCurSpeed = mfInitSpeed;
    mbStarted = false;
    mbFinished = false;
}
