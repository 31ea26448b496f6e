/*
 * Recomputes an orthographic camera's half-height from the current screen size in every Update, so
 * a resize takes effect without an event.
 */
#include "game/colouring/Scale2dCamera.h"

#include <cmath>

#include "engine/render/screen.h"

void Scale2dCamera::Start() {
    if (!targetCamera) targetCamera = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
}

float Scale2dCamera::SizeFor(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || !(pixelsToUnits > 0.0f)) return 0.0f;
    // With the defaults, a 1080 x 1920 screen gives 640 / 1080 * 1920 = 1137.8, rounded to 1138,
    // and so a size of 5.69.
    const float h = std::nearbyint(static_cast<float>(targetWidth) / static_cast<float>(screenWidth) *
                                   static_cast<float>(screenHeight));
    return h / pixelsToUnits * 0.5f;
}

void Scale2dCamera::Update() {
    eng::Camera* cam = targetCamera.get();
    if (!cam) return;
    const float size = SizeFor(eng::Screen::width(), eng::Screen::height());
    if (size > 0.0f) cam->orthographicSize = size;
}
