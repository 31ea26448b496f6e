/*
 * Start finds the text and builds a timer that swings between the two alphas, and Update writes
 * the timer's value to the text while flag is set.
 */
#include "game/toolkit/AutoTextAlphaChange.h"

#include "game/toolkit/Extension.h"

void AutoTextAlphaChange::Start() {
    text = GetComponent<eng::Text>();
    btv = clTimerBetweenValue(time, Begin, End, true);
    // Begin is applied at once, without waiting for the first Update.
    Extension::SetAlpha(text.get(), Begin);
    flag = true;
}

void AutoTextAlphaChange::Update() {
    if (!flag) return;
    Extension::SetAlpha(text.get(), btv.fRun(eng::Time::deltaTime));
}

void AutoTextAlphaChange::Reset() {
    // A reset also ends a pause.
    flag = true;
    btv.reset();
    Extension::SetAlpha(text.get(), Begin);
}

void AutoTextAlphaChange::registerType() {
    eng::ComponentRegistry::add<AutoTextAlphaChange>("AutoTextAlphaChange")
        .field("Begin", &AutoTextAlphaChange::Begin)
        .field("End", &AutoTextAlphaChange::End)
        .field("time", &AutoTextAlphaChange::time);
}
