#pragma once
// Lets its canvas group block pointer input only while the group's alpha lies in Begin..End, so that a
// fading panel stops catching touches once it leaves the band.
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"

class CanvasGroupAutoRayCast : public eng::Component {
public:
    eng::Ref<eng::CanvasGroup> group;
    float Begin = 0.9f;
    float End = 1.0f;

    void Awake() override;
    void Update() override;

    static void registerType();
};
