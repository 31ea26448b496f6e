#pragma once
// Runs a float from BeginValue to EndValue (or back) over CostTime and reports every value and the end;
// it moves nothing itself.
#include <functional>
#include <optional>

#include "engine/core/core.h"
#include "game/toolkit/clTimerBetweenValue.h"

class AutoLerp : public eng::Component {
public:
    float BeginValue = 0.0f;
    float EndValue = 1.0f;
    float CostTime = 1.0f;
    bool isUpdate = false;
    bool isForwardRun = true;
    std::optional<clTimerBetweenValue> btv;
    std::function<void(float)> updateEvent;
    // Called with the direction that finished: true for forward.
    std::function<void(bool)> finishEvent;

    void Start() override;
    void Update() override;

    void SetCostTime(float time);
    void SetUpdateEvent(std::function<void(float)> cb) { updateEvent = std::move(cb); }
    void SetFinishEvent(std::function<void(bool)> cb) { finishEvent = std::move(cb); }
    // Backwards, rate r starts 1 - r of the way from begin to end.
    void Play(float rate, bool isForward);
    void Pause() { isUpdate = false; }
    void Resume() { isUpdate = true; }

    static void registerType();

private:
    clTimerBetweenValue& Timer();
};
