#pragma once
// Turns an object's local or world Euler angles (degrees, each axis on its own) from begin to end.
#include "engine/core/core.h"
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementRotate : public QueueMovementBase {
public:
    clTimerBetweenValue mLerp;
    eng::Ref<eng::GameObject> mObject;
    bool mIsLocal = false;
    eng::Ref<CurveMono> mCurve;

    QueueMovementRotate(eng::GameObject* obj, bool isLocal, eng::Vec3 beginRotate, eng::Vec3 endRotate, float duration,
                        bool isLoop, CurveMono* curve = nullptr, std::function<void()> finishCB = {});

    bool Run(float SecTime) override;
    void Reset() override;

private:
    void Apply(eng::Vec3 v);
};
