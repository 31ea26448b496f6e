#pragma once
// Tweens its object's uniform local scale from the current size to a target; the in-game page's tool
// icons grow when chosen and shrink back with it.
#include <functional>

#include "engine/core/core.h"
#include "game/toolkit/clTimerBetweenValue.h"

class AutoScale : public eng::Component {
public:
    std::function<void()> finishCallBack;
    clTimerBetweenValue btv{0.5f, 0.0f, 1.0f};

    void Start() override;
    void Update() override;

    void BeginScale(float costTime, float scaleSize, std::function<void()> cb);
    // Keeps the finish callback of the previous call.
    void BeginScale(float costTime, float scaleSize);
    // Stops the tween without its callback and sets the scale at once.
    void PausuAt(float scalesize);

    static void registerType();
};
