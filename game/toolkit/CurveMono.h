#pragma once
// One animation curve set in the scene or a page template (normally rising from 0 at time 0 to 1 at
// time 1); the interpolator's curve run reads it. Documents set it from a .curve.json asset under the
// field name "curve". It does nothing when it starts or on each frame.
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/core.h"

class CurveMono : public eng::Component {
public:
    eng::AnimationCurve curve;

    float GetCurveValue(float curTime) const { return curve.Evaluate(curTime); }

    std::shared_ptr<eng::AnimationCurveAsset> curveAsset() const { return curveAsset_; }
    void setCurveAsset(std::shared_ptr<eng::AnimationCurveAsset> asset);

    static void registerType();

private:
    std::shared_ptr<eng::AnimationCurveAsset> curveAsset_;
};
