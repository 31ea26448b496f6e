/*
 * Keeps the held state from the pointer events and lets Update time the repeated calls from it.
 */
#include "game/toolkit/OnButtonPressed.h"

void OnButtonPressed::OnPointerDown(eng::ui::PointerEventData&) {
    isDown = true;
    // Timing starts at the press, so the first call comes after the delay and not at once.
    lastIsDownTime = eng::Time::time;
}

void OnButtonPressed::OnPointerUp(eng::ui::PointerEventData&) {
    isDown = false;
}

void OnButtonPressed::OnPointerExit(eng::ui::PointerEventData&) {
    isDown = false;
}

void OnButtonPressed::Update() {
    if (!isDown) return;
    if (eng::Time::time - lastIsDownTime > delay) {
        // Restarts from the present time, so a long frame gives one call and no catching up.
        lastIsDownTime = eng::Time::time;
        if (callback) {
            auto cb = callback;  // the callback may replace itself
            cb(paras);
        }
    }
}

void OnButtonPressed::registerType() {
    eng::ComponentRegistry::add<OnButtonPressed>("OnButtonPressed")
        .field("paras", &OnButtonPressed::paras)
        .field("delay", &OnButtonPressed::delay);
}
