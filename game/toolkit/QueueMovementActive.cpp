/*
 * Run sets the object's active state to mIsActive and Reset to its opposite; a null object is
 * skipped.
 */
#include "game/toolkit/QueueMovementActive.h"

bool QueueMovementActive::Run(float SecTime) {
    (void)SecTime;
    if (eng::GameObject* obj = mGameObject.get()) obj->SetActive(mIsActive);
    return true;
}

void QueueMovementActive::Reset() {
    if (eng::GameObject* obj = mGameObject.get()) obj->SetActive(!mIsActive);
}
