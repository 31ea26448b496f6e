#pragma once
// Swings the alpha of its object's text between Begin and End without end, from the object's start.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/toolkit/clTimerBetweenValue.h"

class AutoTextAlphaChange : public eng::Component {
public:
    eng::Ref<eng::Text> text;
    float Begin = 1.0f;
    float End = 0.0f;
    float time = 1.0f;  // seconds per pass
    clTimerBetweenValue btv;
    bool flag = false;

    void Start() override;
    void Update() override;

    void Pause() { flag = false; }
    void Resume() { flag = true; }
    void Reset();

    static void registerType();
};
