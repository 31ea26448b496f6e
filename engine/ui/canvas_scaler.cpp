/*
 * Turns a target size in pixels into one scale factor, from either the fixed factor or the ratio
 * of target to reference size. Both modes of scaleFor fall back to 1 when the input gives no
 * positive scale. The look handed to Redraw covers the same six fields that are registered.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/redraw.h"
#include "engine/core/registry.h"

namespace eng {

namespace {

uint64_t canvasScalerLook(const Component& c) {
    const auto& s = static_cast<const CanvasScaler&>(c);
    return Redraw::look(s.uiScaleMode, s.scaleFactor, s.referenceResolution, s.screenMatchMode,
                        s.matchWidthOrHeight, s.referencePixelsPerUnit);
}

}  // namespace

CanvasScaler::CanvasScaler() {
    Redraw::watch(this, canvasScalerLook);
}

CanvasScaler::~CanvasScaler() {
    Redraw::unwatch(this);
}

float CanvasScaler::scaleFor(Vec2 size) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    float rw = referenceResolution.x > 0.0f ? referenceResolution.x : 1.0f;
    float rh = referenceResolution.y > 0.0f ? referenceResolution.y : 1.0f;
    // Keeps both ratios above zero, so that an empty target doesn't send log2 to minus infinity.
    float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    float s = 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float lw = std::log2(w / rw), lh = std::log2(h / rh);
            // Blending logarithms lets doubling and halving cancel: a width ratio of 2 and a
            // height ratio of 0.5 at match 0.5 give 2 to the power 0, which is 1, where a plain
            // average would give 1.25.
            s = std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
            break;
        }
        case ScreenMatchMode::Expand:
            s = std::min(w / rw, h / rh);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(w / rw, h / rh);
            break;
    }
    // A tiny reference side can make the ratio overflow to infinity.
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

void CanvasScaler::registerType() {
    ComponentRegistry::add<CanvasScaler>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace eng
