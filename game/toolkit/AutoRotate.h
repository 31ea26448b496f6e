#pragma once
// Turns its object about one axis at a constant speed, every frame while active.
#include "engine/core/core.h"

class AutoRotate : public eng::Component {
public:
    enum RotateType : int32_t { RotateX = 0, RotateY = 1, RotateZ = 2 };

    RotateType rotateType = RotateZ;
    // The world axis when set, else the object's own axis.
    bool IsWorldSpace = false;
    float rotateSpeed = 90.0f;  // degrees per second
    bool IsForward = true;

    void Update() override;

    static void registerType();
};
