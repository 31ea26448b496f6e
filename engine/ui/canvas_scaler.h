#pragma once
// Sets the scale factor of the canvas on its object.
//
// ConstantPixelSize: scaleFactor as set. ScaleWithScreenSize: against referenceResolution (the
// 1080 x 1920 portrait reference by default) and the canvas's target size (w, h):
// MatchWidthOrHeight blends log2(w / refW) and log2(h / refH) by matchWidthOrHeight (0 width, 1 height)
// and takes 2 to that power; Expand takes min(w / refW, h / refH); Shrink the max. A reference side of 0
// or below counts as 1.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class CanvasScaler : public Component {
public:
    CanvasScaler();
    ~CanvasScaler() override;
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The scale for a target of this size in pixels.
    float scaleFor(Vec2 targetSize) const;

    static void registerType();
};

}  // namespace eng
