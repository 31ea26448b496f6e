/*
 * Run and Reset both write the local scale through Apply; unlike position and rotation, there is
 * no world variant.
 */
#include "game/toolkit/QueueMovementScale.h"

QueueMovementScale::QueueMovementScale(eng::GameObject* obj, eng::Vec3 beginScale, eng::Vec3 endScale, float duration,
                                       bool isLoop, CurveMono* curve, std::function<void()> finishCB)
    : mLerp(duration, beginScale, endScale, isLoop), mObject(obj), mCurve(curve) {
    mFinishCallBack = std::move(finishCB);
}

bool QueueMovementScale::Run(float SecTime) {
    return RunVectorLerp(mLerp, mCurve.get(), SecTime, [this](eng::Vec3 v) { Apply(v); });
}

void QueueMovementScale::Reset() {
    mLerp.reset();
    Apply(mLerp.mvBeginValue);
}

void QueueMovementScale::Apply(eng::Vec3 v) {
    // The object is read on each call, so one set by ResetGameObject takes over with the timer
    // where it stands. A null one is skipped and the step still finishes on time.
    if (eng::GameObject* obj = mObject.get()) obj->transform()->setLocalScale(v);
}
