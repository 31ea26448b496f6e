/*
 * Play sets the timer's position and direction, Update advances it by the frame time and hands
 * each value to updateEvent, and a finished timer stops the updates before finishEvent is called.
 */
#include "game/toolkit/AutoLerp.h"

void AutoLerp::Start() {
    isUpdate = false;
    isForwardRun = true;
    Timer();
}

clTimerBetweenValue& AutoLerp::Timer() {
    // Built on first use, so whichever of Start, SetCostTime or Play comes first finds a timer.
    if (!btv) btv.emplace(CostTime, BeginValue, EndValue, false);
    return *btv;
}

void AutoLerp::SetCostTime(float time) {
    CostTime = time;
    if (btv)
        btv->resetTime(time);
    else
        Timer();
}

void AutoLerp::Play(float rate, bool isForward) {
    if (isForward)
        Timer().resetRate(rate);
    else
        Timer().resetReverseRate(rate);
    isForwardRun = isForward;
    isUpdate = true;
}

void AutoLerp::Update() {
    if (!isUpdate) return;
    clTimerBetweenValue& timer = Timer();
    float dt = eng::Time::deltaTime;
    float v = isForwardRun ? timer.fRun(dt) : timer.fRunReverse(dt);
    if (updateEvent) updateEvent(v);
    if (!timer.isFinished()) return;
    // Cleared before the callback, so a finishEvent that calls Play starts a new run that keeps
    // going.
    isUpdate = false;
    if (finishEvent) finishEvent(isForwardRun);
}

void AutoLerp::registerType() {
    eng::ComponentRegistry::add<AutoLerp>("AutoLerp")
        .field("BeginValue", &AutoLerp::BeginValue)
        .field("EndValue", &AutoLerp::EndValue)
        .field("CostTime", &AutoLerp::CostTime);
}
