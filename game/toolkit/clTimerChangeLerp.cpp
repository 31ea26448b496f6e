#include "game/toolkit/clTimerChangeLerp.h"

#include "game/toolkit/clTimerBetweenValue.h"

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue, float _fBeginSpeed,
                                     float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop)
    : meType(eFloat),
      mfAllTime(_fAllTime),
      mfBeginValue(_fBeginValue),
      mfEndValue(_fEndValue),
      mbIsLoop(_bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, eng::Vec3 _vBeginValue, eng::Vec3 _vEndValue,
                                     float _fBeginSpeed, float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed,
                                     bool _bLoop)
    : meType(eVector),
      mfAllTime(_fAllTime),
      mvBeginValue(_vBeginValue),
      mvEndValue(_vEndValue),
      mbIsLoop(_bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

float clTimerChangeLerp::Advance(float dt) {
    float s = mfCurSpeed + mfAddSpeed * dt;
    if (s < mfMinSpeed) s = mfMinSpeed;
    if (s > mfMaxSpeed) s = mfMaxSpeed;
    mfCurSpeed = s;
    return AdvanceTimerPass(s * dt, mfCurTime, mfAllTime, mbIsLoop, mbIsForward, mbIsFinished, miFinished);
}

eng::Vec3 clTimerChangeLerp::VectorAt(float f) const {
    return {mvBeginValue.x + (mvEndValue.x - mvBeginValue.x) * f, mvBeginValue.y + (mvEndValue.y - mvBeginValue.y) * f,
            mvBeginValue.z + (mvEndValue.z - mvBeginValue.z) * f};
}

float clTimerChangeLerp::fRun(float _fSecTime) {
    if (mbIsFinished) return mfEndValue;
    return mfBeginValue + Advance(_fSecTime) * (mfEndValue - mfBeginValue);
}

float clTimerChangeLerp::fRunReverse(float _fSecTime) {
    if (mbIsFinished) return mfBeginValue;
    return mfBeginValue + (1.0f - Advance(_fSecTime)) * (mfEndValue - mfBeginValue);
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
    if (!(mfAllTime > 0.0f)) return 1.0f;
    const float r = mfCurTime / mfAllTime;
    return r < 1.0f ? r : 1.0f;
}

void clTimerChangeLerp::reset() {
    mfCurTime = 0.0f;
    mbIsFinished = false;
    mbIsStarted = false;
    miFinished = 0;
    mbIsForward = true;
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
