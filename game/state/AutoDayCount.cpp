/*
 * Decides when a daily moment has come round. SetTime takes a local time and derives aimDate on
 * that same calendar day, CheckTime compares a given now with both, and Update feeds CheckTime the
 * local clock. Firing stores now as the new time, which sets the next aim.
 */
#include "game/state/AutoDayCount.h"

#include "game/toolkit/Extension.h"

#include "engine/platform/clock.h"
#include "engine/platform/device.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

AutoDayCount::AutoDayCount(eng::DateTime recordTime, int aimHour, int aimMinute, std::function<void()> action)
    : AimHour(aimHour), AimMinute(aimMinute) {
    callback = std::move(action);
    // SetTime reads AimHour and AimMinute, so both must be set before it runs.
    SetTime(recordTime);
}

void AutoDayCount::SetTime(eng::DateTime t) {
    time = t;
    aimDate = t.date().addHours(AimHour).addMinutes(AimMinute);
}

bool AutoDayCount::Update(float seconds) {
    (void)seconds;
    return CheckTime(eng::Clock::localNow());
}

bool AutoDayCount::CheckTime(eng::DateTime now) {
    // With an aim of 05:00, a time stored at 03:00 gives toAim = 2 h and fires from 05:00. Stored
    // at 08:00, toAim is -3 h, so firing waits until elapsed reaches 21 h, which is 05:00 the next
    // day.
    const double toAim = (aimDate - time).totalSeconds();
    const double elapsed = (now - time).totalSeconds();
    if (elapsed < 0) {
        SetTime(now);
        disTime = 0;
        return false;
    }
    if (toAim > 0) {
        if (elapsed < toAim) {
            disTime = static_cast<int>(toAim - elapsed);
            return false;
        }
    } else if (elapsed - toAim < kSecondsPerDay) {
        disTime = static_cast<int>(kSecondsPerDay - (elapsed - toAim));
        return false;
    }
    // The callback still sees the old stored time; a time it sets itself is replaced by now.
    if (callback) callback();
    SetTime(now);
    disTime = 0;
    return true;
}

std::string AutoDayCount::Serialization() const {
    return time.toString();
}

bool AutoDayCount::DeserializeExt(const std::string& text) {
    auto t = eng::DateTime::parseInvariant(text, eng::DateTimeKind::Local);
    if (!t) return false;
    SetTime(*t);
    return true;
}

std::string AutoDayCount::ParseIntToTimeInHour(int seconds) {
    return Extension::ParseIntToTimeInHour(seconds);
}

std::string AutoDayCount::GetDateStr() const {
    if (eng::Device::systemLanguage() == eng::SystemLanguage::Chinese) return time.format("yyyy/M/d H:mm:ss");
    return time.format("M/d/yyyy h:mm:ss tt");
}
