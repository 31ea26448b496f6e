/*
 * Interpolates between two values on a clock whose own speed changes each frame. The four run
 * methods share Advance, which updates the speed, scales the frame time by it and passes the
 * result to AdvanceTimerPass; the returned rate then picks the value through FloatAt or VectorAt.
 * They share one clock and one speed, so calling two of them in a frame advances both twice.
 */
#include "game/toolkit/clTimerChangeLerp.h"

#include "game/toolkit/clTimerBetweenValue.h"

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue, float _fBeginSpeed,
                                     float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop)
    : clTimerPassState(_fAllTime, _fBeginValue, _fEndValue, _bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue,
                                     float _fBeginSpeed, float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed,
                                     bool _bLoop)
    : clTimerPassState(_fAllTime, _vBeginValue, _vEndValue, _bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

float clTimerChangeLerp::Advance(float dt) {
    float s = mfCurSpeed + mfAddSpeed * dt;
    if (s < mfMinSpeed) s = mfMinSpeed;
    if (s > mfMaxSpeed) s = mfMaxSpeed;
    // With speed 0.5, mfAddSpeed 1 and a frame of 0.1, the speed becomes 0.6 (limits permitting)
    // and 0.06 of time passes.
    mfCurSpeed = s;
    return AdvanceTimerPass(s * dt, mfCurTime, mfAllTime, mbIsLoop, mbIsForward, mbIsFinished, miFinished);
}

float clTimerChangeLerp::fRun(float _fSecTime) {
    if (mbIsFinished) return mfEndValue;
    return FloatAt(Advance(_fSecTime));
}

float clTimerChangeLerp::fRunReverse(float _fSecTime) {
    if (mbIsFinished) return mfBeginValue;
    // The clock still runs forward and only the reading is mirrored, so a rate of 0.25 reads the
    // value at 0.75.
    return FloatAt(1.0f - Advance(_fSecTime));
}

eng::Vec3 clTimerChangeLerp::vRun(float _fSecTime) {
    if (mbIsFinished) return mvEndValue;
    return VectorAt(Advance(_fSecTime));
}

eng::Vec3 clTimerChangeLerp::vRunReverse(float _fSecTime) {
    if (mbIsFinished) return mvBeginValue;
    return VectorAt(1.0f - Advance(_fSecTime));
}

float clTimerChangeLerp::getRate() const {
    if (mbIsFinished) return 1.0f;
    // Written as a negated test so that a NaN total time also gives 1 instead of reaching the
    // division.
    if (!(mfAllTime > 0.0f)) return 1.0f;
    const float r = mfCurTime / mfAllTime;
    return r < 1.0f ? r : 1.0f;
}

void clTimerChangeLerp::reset() {
    ResetPass();
    // Without this a restarted timer would go on at the speed the last pass ended with.
    mfCurSpeed = mfBeginSpeed;
}

void clTimerChangeLerp::resetFloat(float begin, float end) {
    mfBeginValue = begin;
    mfEndValue = end;
    reset();
}

void clTimerChangeLerp::resetVector(eng::Vec3 begin, eng::Vec3 end) {
    mvBeginValue = begin;
    mvEndValue = end;
    reset();
}
