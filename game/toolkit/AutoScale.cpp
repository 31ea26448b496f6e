/*
 * BeginScale loads the timer with the current size, the target and the time, and Update then
 * writes the timer's value to all three axes until it finishes. The timer's mbIsStarted is the run
 * switch.
 */
#include "game/toolkit/AutoScale.h"

void AutoScale::Start() {
    // A tween asked for before the first frame keeps running.
    if (!btv.mbIsStarted) btv = clTimerBetweenValue(0.5f, 0.0f, 1.0f);
}

void AutoScale::Update() {
    if (!btv.mbIsStarted) return;
    float v = btv.fRun(eng::Time::deltaTime);
    transform()->setLocalScale({v, v, v});
    if (!btv.isFinished()) return;
    // Switched off before the callback, so a callback may begin the next tween.
    btv.mbIsStarted = false;
    if (finishCallBack) finishCallBack();
}

void AutoScale::BeginScale(float costTime, float scaleSize, std::function<void()> cb) {
    finishCallBack = std::move(cb);
    BeginScale(costTime, scaleSize);
}

void AutoScale::BeginScale(float costTime, float scaleSize) {
    // Only x is read as the start size; y and z take the same value on the first update.
    btv.resetFloat(transform()->localScale().x, scaleSize);
    btv.resetTime(costTime);
    btv.mbIsStarted = true;
}

void AutoScale::PausuAt(float scalesize) {
    btv.mbIsStarted = false;
    transform()->setLocalScale({scalesize, scalesize, scalesize});
}

void AutoScale::registerType() {
    eng::ComponentRegistry::add<AutoScale>("AutoScale");
}
