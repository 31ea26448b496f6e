#pragma once
// Shows or hides an object. It reports finished on every run; its node counts that once, so it may
// share a node with longer steps.
#include "engine/core/core.h"
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementActive : public QueueMovementBase {
public:
    bool mIsActive = false;
    eng::Ref<eng::GameObject> mGameObject;

    QueueMovementActive(eng::GameObject* gameObject, bool isActive) : mIsActive(isActive), mGameObject(gameObject) {}

    bool Run(float SecTime) override;
    // The opposite of the target state, so that the run visibly changes it.
    void Reset() override;
};
