#pragma once
// Changes an object's local scale from begin to end.
#include "engine/core/core.h"
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementScale : public QueueMovementBase {
public:
    clTimerBetweenValue mLerp;
    eng::Ref<eng::GameObject> mObject;
    eng::Ref<CurveMono> mCurve;

    QueueMovementScale(eng::GameObject* obj, eng::Vec3 beginScale, eng::Vec3 endScale, float duration, bool isLoop,
                       CurveMono* curve = nullptr, std::function<void()> finishCB = {});

    bool Run(float SecTime) override;
    void Reset() override;
    // Another object from the next Run or Reset on.
    void ResetGameObject(eng::GameObject* aimObject) { mObject = aimObject; }

private:
    void Apply(eng::Vec3 v);
};
