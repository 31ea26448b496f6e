/*
 * Turns frame times into values between begin and end. A run function passes its frame time to a
 * step helper, which moves mfCurTime on and returns a fraction that is then blended into a float
 * or vector. In loop mode each completed pass flips mbIsForward, so the value swings back and
 * forth, without limit in plain runs and for mAimCircleTime passes in the limited ones. Once
 * mbIsFinished is set, time stands still and the runs return a resting value until a reset.
 */
#include "game/toolkit/clTimerBetweenValue.h"

#include <cmath>

#include "game/toolkit/CurveMono.h"

namespace {

// A frame far longer than the pass (or a time so large that subtracting one pass changes nothing)
// would keep the wrap loop spinning; past this many turns the remaining passes are counted at once.
constexpr int kMaxWrapTurns = 64;

}  // namespace

clTimerBetweenValue::clTimerBetweenValue(float _fAllTime, float _fBeginValue, float _fEndValue, bool _bLoop)
    : clTimerPassState(_fAllTime, _fBeginValue, _fEndValue, _bLoop) {}

clTimerBetweenValue::clTimerBetweenValue(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue, bool _bLoop)
    : clTimerPassState(_fAllTime, _vBeginValue, _vEndValue, _bLoop) {}

float AdvanceTimerPass(float dt, float& curTime, float allTime, bool loop, bool& forward, bool& finished,
                       int32_t& finishes) {
    float t = curTime + dt;
    curTime = t;
    if (!(allTime > 0.0f)) {
        // Nothing to run through: the run is over at once, looping or not.
        curTime = 0.0f;
        finished = true;
        finishes += 1;
        return forward ? 1.0f : 0.0f;
    }
    if (t >= allTime) {
        if (loop) {
            int turns = 0;
            while (t >= allTime) {
                if (++turns > kMaxWrapTurns) {
                    double passes = std::floor(static_cast<double>(t) / allTime);
                    t = std::fmod(t, allTime);
                    // Two flips cancel, so only an odd number of remaining passes turns the
                    // direction: 101 do, 100 do not.
                    if (std::fmod(passes, 2.0) != 0.0) forward = !forward;
                    break;
                }
                t = t - allTime;
                forward = !forward;
            }
            curTime = t;
        } else {
            curTime = allTime;
            finished = true;
            finishes += 1;
            t = allTime;
        }
    }
    float x = t / allTime;
    return forward ? x : 1.0f - x;
}

float clTimerBetweenValue::Advance(float dt) {
    return AdvanceTimerPass(dt, mfCurTime, mfAllTime, mbIsLoop, mbIsForward, mbIsFinished, miFinished);
}

// Counts passes in loop mode and stops at mAimCircleTime; an aim of 0 still takes one pass. Time
// left after the last pass is dropped, and the direction flips once more, so an even count rests
// on the begin value and an odd one on the end value.
float clTimerBetweenValue::AdvanceTimeLimit(float dt) {
    if (!mbIsLoop) return Advance(dt);
    float t = mfCurTime + dt;
    mfCurTime = t;
    if (!(mfAllTime > 0.0f)) {
        // One empty pass that ends where a pass forward would end.
        mCurCircleTime = mAimCircleTime;
        mfCurTime = 0.0f;
        mbIsFinished = true;
        mbIsForward = !mbIsForward;
        return mbIsForward ? 0.0f : 1.0f;
    }
    int turns = 0;
    while (t >= mfAllTime) {
        if (++turns > kMaxWrapTurns) {
            double passes = std::floor(static_cast<double>(t) / mfAllTime);
            double left = static_cast<double>(mAimCircleTime) - mCurCircleTime;
            if (left < 1.0) left = 1.0;
            // Capped at the passes still owed, so that the count and the direction match what
            // single steps would have given.
            double taken = passes >= left ? left : passes;
            mCurCircleTime += static_cast<int32_t>(taken);
            if (std::fmod(taken, 2.0) != 0.0) mbIsForward = !mbIsForward;
            if (passes >= left) {
                t = 0.0f;
                mbIsFinished = true;
            } else {
                t = std::fmod(t, mfAllTime);
            }
            break;
        }
        mCurCircleTime += 1;
        if (mCurCircleTime < mAimCircleTime) {
            t = t - mfAllTime;
        } else {
            t = 0.0f;
            mbIsFinished = true;
        }
        mbIsForward = !mbIsForward;
    }
    mfCurTime = t;
    float x = t / mfAllTime;
    return mbIsForward ? x : 1.0f - x;
}

float clTimerBetweenValue::fRun(float _fSecTime) {
    if (mbIsFinished) return mfEndValue;
    return FloatAt(Advance(_fSecTime));
}

// Mirrors the fraction so the value travels from end to begin: with 10 and 20, a quarter of the
// time gives 17.5.
float clTimerBetweenValue::fRunReverse(float _fSecTime) {
    if (mbIsFinished) return mfBeginValue;
    float f = Advance(_fSecTime);
    return mfBeginValue + (mfEndValue - mfBeginValue) * (1.0f - f);
}

eng::Vec3 clTimerBetweenValue::vRun(float _fSecTime) {
    if (mbIsFinished) return mvEndValue;
    return VectorAt(Advance(_fSecTime));
}

eng::Vec3 clTimerBetweenValue::vRunReverse(float _fSecTime) {
    if (mbIsFinished) return mvBeginValue;
    return VectorAt(1.0f - Advance(_fSecTime));
}

float clTimerBetweenValue::fRunTimeLimit(float _fSecTime) {
    if (mbIsFinished) {
        // Agrees with the last value of AdvanceTimeLimit: after two passes the direction is
        // forward again and the value is back at begin.
        if (mbIsLoop) return mbIsForward ? mfBeginValue : mfEndValue;
        return mfEndValue;
    }
    return FloatAt(AdvanceTimeLimit(_fSecTime));
}

eng::Vec3 clTimerBetweenValue::vRunTimeLimit(float _fSecTime) {
    if (mbIsFinished) {
        if (mbIsLoop) return mbIsForward ? mvBeginValue : mvEndValue;
        return mvEndValue;
    }
    return VectorAt(AdvanceTimeLimit(_fSecTime));
}

float clTimerBetweenValue::TimeFraction() const {
    if (!(mfAllTime > 0.0f)) return 0.0f;
    float x = mfCurTime / mfAllTime;
    return x < 1.0f ? x : 1.0f;
}

float clTimerBetweenValue::fRunWithCurveMono(float SecTime, const CurveMono* curve) {
    // Called only to move the time and flags on; its linear value is discarded. A finished run
    // reads the curve at 1.
    fRun(SecTime);
    float x = 1.0f;
    if (!mbIsFinished) {
        x = TimeFraction();
        if (!mbIsForward) x = 1.0f - x;
    }
    float c = curve ? curve->GetCurveValue(x) : x;
    float shaped = mbIsForward ? c : 1.0f - c;
    return mfBeginValue + shaped * (mfEndValue - mfBeginValue);
}

float clTimerBetweenValue::getRate() const {
    if (mbIsFinished) return 1.0f;
    float x = TimeFraction();
    return mbIsForward ? x : 1.0f - x;
}

// Follows the current direction, unlike fGetValueByRate: with 0 and 10, rate 0.2 gives 2 on a
// forward pass and 8 on a backward one.
float clTimerBetweenValue::GetFloatByRate(float rate) const {
    float r = mbIsForward ? rate : 1.0f - rate;
    return mfBeginValue + r * (mfEndValue - mfBeginValue);
}

float clTimerBetweenValue::fGetValueByRate(float rate) const {
    return mfBeginValue + (mfEndValue - mfBeginValue) * rate;
}

eng::Vec3 clTimerBetweenValue::VGetValueByRate(float rate) const {
    return VectorAt(rate);
}

// mAimCircleTime is kept, so a limited run repeats with the same number of passes.
void clTimerBetweenValue::reset() {
    ResetPass();
    mCurCircleTime = 0;
}

void clTimerBetweenValue::resetRate(float rate) {
    // Has to come first, because it sets mfCurTime back to zero.
    reset();
    mfCurTime = mfAllTime * rate;
}

// The rate is time already spent, not mirrored: after 0.25, fRunReverse continues a quarter of the
// way from end to begin.
void clTimerBetweenValue::resetReverseRate(float rate) {
    resetRate(rate);
}

void clTimerBetweenValue::resetFloat(float begin, float end) {
    mfBeginValue = begin;
    mfEndValue = end;
    reset();
}

void clTimerBetweenValue::resetVector(eng::Vec3 begin, eng::Vec3 end) {
    mvBeginValue = begin;
    mvEndValue = end;
    reset();
}
