#pragma once
// One timed step of the animation graph. Run is called once per frame with the frame time while the
// step's node runs, and returns true on the call on which the step finishes.
#include <functional>

#include "engine/core/math.h"
#include "game/toolkit/CurveMono.h"
#include "game/toolkit/clTimerBetweenValue.h"

class QueueMovementBase {
public:
    virtual ~QueueMovementBase() = default;

    std::function<void()> mFinishCallBack;

    virtual bool Run(float SecTime) {
        (void)SecTime;
        return true;
    }
    // Back to the beginning, with the begin value applied.
    virtual void Reset() {}
    virtual void SetFinishCallBack(std::function<void()> callBack) { mFinishCallBack = std::move(callBack); }
    virtual void InvokeFinishCallBack() {
        if (mFinishCallBack) mFinishCallBack();
    }

protected:
    // The run of the interpolated steps: advance, shape by the curve, apply. A looping step never
    // reports finished, so neither does its node.
    template <class Apply>
    bool RunVectorLerp(clTimerBetweenValue& lerp, const CurveMono* curve, float SecTime, Apply apply) {
        if (lerp.isFinished()) return false;
        eng::Vec3 v = lerp.vRun(SecTime);
        if (curve) v = lerp.VGetValueByRate(curve->GetCurveValue(lerp.getRate()));
        apply(v);
        return FinishIfDone(lerp);
    }
    template <class Apply>
    bool RunFloatLerp(clTimerBetweenValue& lerp, const CurveMono* curve, float SecTime, Apply apply) {
        if (lerp.isFinished()) return false;
        float v = lerp.fRun(SecTime);
        if (curve) v = lerp.fGetValueByRate(curve->GetCurveValue(lerp.getRate()));
        apply(v);
        return FinishIfDone(lerp);
    }

private:
    bool FinishIfDone(const clTimerBetweenValue& lerp) {
        if (lerp.mbIsLoop || !lerp.isFinished()) return false;
        InvokeFinishCallBack();
        return true;
    }
};
