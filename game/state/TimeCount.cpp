/*
 * Measures time in two ways: the countdowns subtract the seconds they are handed, while DayCount
 * and AutoTimeDate compare a stored local time with the clock. The finished flag of a counter
 * holds until a reset, a new residue or, for AutoTimeCount, a restored record clears it. Date and
 * flag are updated before a callback runs, so the callback sees the new state and may restart the
 * counter.
 */
#include "game/state/TimeCount.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "game/toolkit/Extension.h"

namespace TimeExt {

void TimeCount::Run(float seconds) {
    if (IsFinished) return;
    ReduceTime(seconds);
}

void TimeCount::Reset() {
    ResidueTime = OriginalTime;
    IsFinished = false;
}

void TimeCount::TotalReset(float seconds) {
    OriginalTime = ResidueTime = seconds;
    IsFinished = false;
}

void TimeCount::SetResidueTime(float seconds) {
    // The residue is capped at the full duration. A value of 0 does not finish the counter here;
    // the next Run does.
    ResidueTime = std::min(seconds, OriginalTime);
    IsFinished = false;
}

void TimeCount::ReduceTime(float seconds) {
    ResidueTime -= seconds;
    if (ResidueTime <= 0.0f) {
        ResidueTime = 0.0f;
        IsFinished = true;
    }
}

DayCount::DayCount(int day, int month, int year) : mDay(day), mMonth(month), mYear(year) { ReadDate(); }

void DayCount::ReadDate() {
    // A date that does not exist reads as the earliest date, so a day has always passed since it.
    dt = eng::DateTime::fromParts(mYear, mMonth, mDay, 0, 0, 0, 0, eng::DateTimeKind::Local).value_or(eng::DateTime());
}

bool DayCount::CheckHavePassOneDay() {
    const eng::DateTime now = eng::Clock::localNow();
    // dt is midnight of the stored date, so this turns true when the calendar day ends: a date
    // stored at 18:00 passes six hours later. A gap of several days still counts once.
    if ((now - dt).totalHours() < 24.0) return false;
    mDay = now.day();
    mMonth = now.month();
    mYear = now.year();
    // The new date is in place before the callback, so a nested check does not report the same day
    // again.
    ReadDate();
    if (callback) callback();
    return true;
}

}  // namespace TimeExt

AutoTimeCount::AutoTimeCount(float seconds, std::function<void()> cb) : OriginalTime(seconds), ResidueTime(seconds) {
    callback = std::move(cb);
}

void AutoTimeCount::Finish() {
    ResidueTime = 0.0f;
    IsFinished = true;
    if (callback) callback();
}

bool AutoTimeCount::Update(float seconds) {
    if (!IsFinished) {
        ResidueTime -= seconds;
        if (ResidueTime <= 0.0f) Finish();
    }
    // The flag is read after Finish, so a callback that resets the countdown makes this return
    // false.
    return IsFinished;
}

void AutoTimeCount::Reset() {
    ResidueTime = OriginalTime;
    IsFinished = false;
}

void AutoTimeCount::TotalReset(float seconds) {
    OriginalTime = ResidueTime = seconds;
    IsFinished = false;
}

void AutoTimeCount::SetResidueTime(float seconds) {
    ResidueTime = std::min(seconds, OriginalTime);
    IsFinished = false;
}

void AutoTimeCount::ReduceTime(float seconds) {
    // The finished test keeps the callback from running a second time for the same countdown.
    if (seconds < 0.0f || IsFinished) return;
    ResidueTime -= seconds;
    if (ResidueTime <= 0.0f) Finish();
}

// Ends the countdown without the callback, unlike Finish.
void AutoTimeCount::SetFinish() {
    ResidueTime = 0.0f;
    IsFinished = true;
}

std::string AutoTimeCount::GetReduceTimeInString() const {
    return Extension::ParseIntToTimeInHour(static_cast<int>(ResidueTime));
}

std::string AutoTimeCount::Serialization() const {
    // Converting an infinite or NaN float to an integer is undefined, so such a residue is stored
    // as run out. Fractions are cut: 12.9 becomes "12", and 0.9 becomes "0", which reads back as
    // finished.
    if (!std::isfinite(ResidueTime)) return "0";
    return std::to_string(static_cast<long long>(ResidueTime));
}

void AutoTimeCount::Deserialize(const std::string& text) {
    long long v = 0;
    try {
        // Throws for text without a leading number and for one out of range; v then stays 0.
        v = std::stoll(text);
    } catch (...) {
        eng::Log::warning("countdown text '" + text + "' is not a number; it counts as run out");
    }
    ResidueTime = std::min(static_cast<float>(v), OriginalTime);
    IsFinished = v <= 0;
}

AutoTimeDate::AutoTimeDate(float seconds, std::function<void()> cb) : OriginalTime(seconds), CurTime(eng::Clock::localNow()) {
    callback = std::move(cb);
}

bool AutoTimeDate::Check() {
    const eng::DateTime now = eng::Clock::localNow();
    if (now < CurTime) {
        CurTime = now;  // the clock was set back: the duration starts again from now
        return false;
    }
    // With 90 seconds from 10:00:00, the first check at or after 10:01:30 finishes it.
    if ((now - CurTime).totalSeconds() >= OriginalTime) {
        IsFinished = true;
        if (callback) callback();
        return true;
    }
    return false;
}

// The frame time is ignored, so time spent without updates counts too.
bool AutoTimeDate::Update(float) {
    if (IsFinished) return true;
    return Check();
}

void AutoTimeDate::Reset() {
    IsFinished = false;
    CurTime = eng::Clock::localNow();
}

void AutoTimeDate::TotalReset(float seconds) {
    OriginalTime = seconds;
    Reset();
}

// Only Check sets the flag, so the result can drop below zero between the end of the duration and
// the next check.
float AutoTimeDate::GetResidueTime() const {
    if (IsFinished) return 0.0f;
    return OriginalTime - static_cast<float>((eng::Clock::localNow() - CurTime).totalSeconds());
}

std::string AutoTimeDate::GetReduceTimeInString() const {
    return Extension::ParseIntToTimeInHour(static_cast<int>(GetResidueTime()));
}

// The duration itself is not stored; the reading object supplies its own.
std::string AutoTimeDate::Serialization() const {
    if (IsFinished) return "1";
    return "0-" + CurTime.toString();
}

void AutoTimeDate::Deserialize(const std::string& text) {
    const size_t dash = text.find('-');
    const std::string first = text.substr(0, dash);
    if (first == "1") {
        IsFinished = true;
        return;
    }
    const std::string rest = dash == std::string::npos ? std::string() : text.substr(dash + 1);
    if (auto t = eng::DateTime::parseInvariant(rest, eng::DateTimeKind::Local)) {
        CurTime = *t;
    } else {
        // An unreadable start keeps the one held, so a damaged record never ends the duration early.
        eng::Log::warning("start time '" + rest + "' does not parse; the duration keeps its start");
    }
    // A duration that ran out while it was stored finishes here at once, callback included.
    Check();
}
