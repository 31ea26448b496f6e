#pragma once
// What the settings page and the older menu page share: the notification switch (a knob sliding between
// two places over 0.2 s with a fill that follows it; taps are ignored while it moves), the help button
// and the developer day field.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class SwitchPage : public UIBase {
public:
    SwitchPage();

    void ResetNotify();
    void DealNotify(eng::Vec3 pos, float rate);
    void ClickNotify();
    // Closes the page, then opens the help page over everything (its closing opens the settings page).
    void BackAndEnterHelp();
    // Developer builds only: the day field's text as the test day.
    void ClickDaySet();

    eng::Ref<eng::GameObject> notifyPoint;
    eng::Ref<eng::Image> notifyUp;
    clTimerBetweenValue notifyTBV;
    bool curNotifyState = true;
    eng::Vec3 leftPos;
    eng::Vec3 rightPos;
    // The debug day field; the day is the text of its "text" child.
    eng::Ref<eng::Text> field;

protected:
    // Finds the knob "point" and the fill "up" under `select`.
    void BindNotify(eng::GameObject* select);
    // Shows the day field only with the developer switch on.
    void BindDayField(eng::GameObject* daySet);
    void MoveNotify(float SecTime);

    static void Place(eng::GameObject* knob, eng::Image* fill, eng::Vec3 pos, float rate);
    void Move(clTimerBetweenValue& tbv, bool on, eng::GameObject* knob, eng::Image* fill, float SecTime);
    void Toggle(bool& state, clTimerBetweenValue& tbv);
};
