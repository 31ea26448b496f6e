#pragma once
// Opens the newly imported picture for colouring as soon as the thumbnail loader has no job left, closing
// the wait page and the home first. After MaxWaitSeconds it opens the picture anyway: the picture's files are
// stored, and a thumbnail job that never ends must not keep the player waiting for ever.
#include "game/frame/NormalEventBase.h"

class NormalEvent_AutoEnterImp : public NormalEventBase {
public:
    static constexpr float MaxWaitSeconds = 10.0f;

    bool Run(float SecTime) override;

    float waited = 0.0f;
};
