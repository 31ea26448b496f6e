/*
 * Run and Reset both write through Apply, so the begin value and the later ones land in the same
 * space, local or world.
 */
#include "game/toolkit/QueueMovementPos.h"

QueueMovementPos::QueueMovementPos(eng::GameObject* obj, bool isLocal, eng::Vec3 beginPos, eng::Vec3 endPos,
                                   float duration, bool isLoop, CurveMono* curve, std::function<void()> finishCB)
    : mLerp(duration, beginPos, endPos, isLoop), mObject(obj), mIsLocal(isLocal), mCurve(curve) {
    mFinishCallBack = std::move(finishCB);
}

bool QueueMovementPos::Run(float SecTime) {
    return RunVectorLerp(mLerp, mCurve.get(), SecTime, [this](eng::Vec3 v) { Apply(v); });
}

void QueueMovementPos::Reset() {
    // The timer is rewound as well as the object, so the next Run starts from the begin position.
    mLerp.reset();
    Apply(mLerp.mvBeginValue);
}

void QueueMovementPos::Apply(eng::Vec3 v) {
    eng::GameObject* obj = mObject.get();
    // Without an object the timer still runs, so the step finishes and does not hold up its node.
    if (!obj) return;
    if (mIsLocal)
        obj->transform()->setLocalPosition(v);
    else
        obj->transform()->setPosition(v);
}
