#pragma once
// The model game's developer scene: it starts the managers the model game needs by itself (the app's
// start-up does that otherwise) and plays model 1 from keys: D opens it, S writes its painted colours.
#include "engine/core/component.h"

class Single3DScene : public eng::Component {
public:
    void Start() override;
    void Update() override;

    static constexpr int kModelId = 1;
    static void RegisterType();
};
