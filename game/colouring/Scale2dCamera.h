#pragma once
// Keeps a camera's orthographic size so that targetWidth design pixels span the screen's width.
#include "engine/core/core.h"
#include "engine/render/camera.h"

class Scale2dCamera : public eng::Component {
public:
    int targetWidth = 640;
    float pixelsToUnits = 100.0f;
    eng::Ref<eng::Camera> targetCamera;

    void Start() override;
    void Update() override;

    // The half-height for a screen: h / pixelsToUnits / 2, h the screen height in design pixels rounded to
    // the nearest whole number (halves to even).
    float SizeFor(int screenWidth, int screenHeight) const;
};
