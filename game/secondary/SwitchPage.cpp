/*
 * Runs the sliding notification switch and the debug day field of a page. The Bind methods find
 * the widgets, ResetNotify places the knob from the saved setting, and ClickNotify flips and saves
 * the setting at once while MoveNotify, given the frame time, slides the knob after it. The
 * timer's mbIsStarted flag links the two: it marks a slide in progress and blocks further clicks
 * until Move clears it.
 */
#include "game/secondary/SwitchPage.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_Help.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/UIChildren.h"

SwitchPage::SwitchPage() : leftPos(-31.54f, 0.0f, 0.0f), rightPos(31.54f, 0.0f, 0.0f) {}

void SwitchPage::BindNotify(eng::GameObject* select) {
    notifyTBV = clTimerBetweenValue(0.2f, leftPos, rightPos, false);
    notifyPoint = eng::Ref<eng::GameObject>(UIChildren::Object(select, "point"));
    notifyUp = eng::Ref<eng::Image>(UIChildren::Find<eng::Image>(select, "up"));
}

void SwitchPage::BindDayField(eng::GameObject* daySet) {
    if (!daySet) return;
    const bool debug = Single<Global>::m_Instance()->isDebug;
    daySet->SetActive(debug);
    // Bound in debug mode only; otherwise field stays unset by this method, and ClickDaySet checks
    // for both.
    if (debug) field = eng::Ref<eng::Text>(UIChildren::Find<eng::Text>(daySet, "text"));
}

void SwitchPage::Place(eng::GameObject* knob, eng::Image* fill, eng::Vec3 pos, float rate) {
    if (knob) knob->transform()->setLocalPosition(pos);
    if (fill) fill->setFillAmount(rate);
}

void SwitchPage::ResetNotify() {
    curNotifyState = Single<PlayerData>::m_Instance()->isNotify();
    // Stops a slide still in progress, which would otherwise move the knob away from the place set
    // next.
    notifyTBV.mbIsStarted = false;
    DealNotify(curNotifyState ? rightPos : leftPos, curNotifyState ? 1.0f : 0.0f);
}

void SwitchPage::DealNotify(eng::Vec3 pos, float rate) { Place(notifyPoint.get(), notifyUp.get(), pos, rate); }

void SwitchPage::Move(clTimerBetweenValue& tbv, bool on, eng::GameObject* knob, eng::Image* fill, float SecTime) {
    if (!tbv.isHaveStart()) return;
    eng::Vec3 pos = tbv.vRun(SecTime);
    float rate = tbv.getRate();
    // The rate rises from 0 to 1 in both directions, so switching off mirrors it: a quarter of the
    // way the fill is 0.25 when going on and 0.75 when going off.
    Place(knob, fill, pos, on ? rate : 1.0f - rate);
    if (tbv.isFinished()) tbv.mbIsStarted = false;
}

void SwitchPage::MoveNotify(float SecTime) {
    Move(notifyTBV, curNotifyState, notifyPoint.get(), notifyUp.get(), SecTime);
}

// Flips the state first, then aims the timer at the side that the new state stands for and
// restarts it from the beginning.
void SwitchPage::Toggle(bool& state, clTimerBetweenValue& tbv) {
    state = !state;
    if (state)
        tbv.resetVector(leftPos, rightPos);
    else
        tbv.resetVector(rightPos, leftPos);
    tbv.reset();
    tbv.mbIsStarted = true;
}

void SwitchPage::ClickNotify() {
    if (CheckIsLock() || notifyTBV.isHaveStart()) return;
    Toggle(curNotifyState, notifyTBV);
    PlayerData* pd = Single<PlayerData>::m_Instance();
    pd->isNotify(curNotifyState);
    if (curNotifyState)
        Single<SDKManager>::m_Instance()->_BeginNotify();
    else
        Single<SDKManager>::m_Instance()->CancelNotify();
    pd->SaveData();
}

void SwitchPage::ClickDaySet() {
    if (CheckIsLock() || !Single<Global>::m_Instance()->isDebug || !field) return;
    const std::string& t = field->text();
    int day = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), day);
    // The whole text must be one number that fits an int. from_chars stops at the first foreign
    // character, so \"12a\" leaves end short of the text's end and is refused, as are an empty
    // text, a leading space and an overflow; \"-3\" is accepted.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        eng::Log::info("test day not a number: " + t);
        return;
    }
    PlayerData* pd = Single<PlayerData>::m_Instance();
    pd->TestDay = day;
    pd->SaveData();
}

void SwitchPage::BackAndEnterHelp() {
    if (CheckIsLock()) return;
    // The help page opens from the close callback, which captures nothing and so does not depend
    // on this page still existing. PushUp comes after OpenUI because it refers to the page just
    // opened.
    Close(false, false, [] {
        ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
        pages->OpenUI<UGUI_Help>("UGUI_Help", false, nullptr, 1.0f, true, {2});
        pages->PushUp("UGUI_Help");
    }, 1.0f);
}
