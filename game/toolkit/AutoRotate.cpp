/*
 * Adds a small turn to the object's rotation each frame, sized by the frame time so that the speed
 * does not depend on the frame rate.
 */
#include "game/toolkit/AutoRotate.h"

void AutoRotate::Update() {
    // At 90 degrees per second a frame of 0.02 s turns 1.8 degrees.
    float angle = rotateSpeed * eng::Time::deltaTime;
    if (!IsForward) angle = -angle;
    eng::Vec3 axis =
        rotateType == RotateX ? eng::Vec3{1, 0, 0} : (rotateType == RotateY ? eng::Vec3{0, 1, 0} : eng::Vec3{0, 0, 1});
    eng::Quat turn = eng::Quat::AngleAxis(angle, axis);
    eng::Transform* t = transform();
    // The order decides the axis: turn on the left works about the fixed axis, on the right about
    // the object's own.
    if (IsWorldSpace)
        t->setRotation(turn * t->rotation());
    else
        t->setLocalRotation(t->localRotation() * turn);
}

void AutoRotate::registerType() {
    eng::ComponentRegistry::add<AutoRotate>("AutoRotate")
        .field("rotateType", &AutoRotate::rotateType)
        .field("IsWorldSpace", &AutoRotate::IsWorldSpace)
        .field("rotateSpeed", &AutoRotate::rotateSpeed)
        .field("IsForward", &AutoRotate::IsForward);
}
