#pragma once
// Moves an object's local or world position from begin to end.
#include "engine/core/core.h"
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementPos : public QueueMovementBase {
public:
    clTimerBetweenValue mLerp;
    eng::Ref<eng::GameObject> mObject;
    bool mIsLocal = false;
    eng::Ref<CurveMono> mCurve;

    QueueMovementPos(eng::GameObject* obj, bool isLocal, eng::Vec3 beginPos, eng::Vec3 endPos, float duration,
                     bool isLoop, CurveMono* curve = nullptr, std::function<void()> finishCB = {});

    bool Run(float SecTime) override;
    void Reset() override;
    // New begin and end with the timer restarted; the object is not moved.
    void ResetPos(eng::Vec3 beginPos, eng::Vec3 endPos) { mLerp.resetVector(beginPos, endPos); }

private:
    void Apply(eng::Vec3 v);
};
