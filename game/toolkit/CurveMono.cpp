/*
 * Takes the curve out of its asset when one is set; a null asset leaves a curve without keys.
 */
#include "game/toolkit/CurveMono.h"

void CurveMono::setCurveAsset(std::shared_ptr<eng::AnimationCurveAsset> asset) {
    curveAsset_ = std::move(asset);
    curve = curveAsset_ ? curveAsset_->curve : eng::AnimationCurve();
}

void CurveMono::registerType() {
    eng::ComponentRegistry::add<CurveMono>("CurveMono")
        .property("curve", &CurveMono::curveAsset, &CurveMono::setCurveAsset);
}
