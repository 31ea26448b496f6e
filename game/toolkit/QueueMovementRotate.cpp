/*
 * Run takes angles from the timer, or from the curve if there is one, and Apply writes them as
 * local or world Euler angles; Reset writes the begin angles.
 */
#include "game/toolkit/QueueMovementRotate.h"

QueueMovementRotate::QueueMovementRotate(eng::GameObject* obj, bool isLocal, eng::Vec3 beginRotate, eng::Vec3 endRotate,
                                         float duration, bool isLoop, CurveMono* curve, std::function<void()> finishCB)
    : mLerp(duration, beginRotate, endRotate, isLoop), mObject(obj), mIsLocal(isLocal), mCurve(curve) {
    mFinishCallBack = std::move(finishCB);
}

bool QueueMovementRotate::Run(float SecTime) {
    // The angles are plain numbers: going from 350 to 10 turns back through 180 and does not take
    // the short way of 20 degrees.
    return RunVectorLerp(mLerp, mCurve.get(), SecTime, [this](eng::Vec3 v) { Apply(v); });
}

void QueueMovementRotate::Reset() {
    mLerp.reset();
    Apply(mLerp.mvBeginValue);
}

void QueueMovementRotate::Apply(eng::Vec3 v) {
    eng::GameObject* obj = mObject.get();
    if (!obj) return;
    if (mIsLocal)
        obj->transform()->setLocalEulerAngles(v);
    else
        obj->transform()->setEulerAngles(v);
}
