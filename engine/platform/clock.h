#pragma once
// The wall clock and the time zone, both injectable so that tests can set the time, move it on and
// change the zone. Frame time (eng::Time) is separate and never comes from here.
//
// Rules:
// - now() is universal time (kind Utc); localNow() is now() through the clock's zone (kind Local).
// - toLocal treats Unspecified as universal and leaves Local alone; toUtc treats Unspecified as local
//   and leaves Utc alone.
// - Once fixed (setFixed or advance), wall time and monotonic time move only by advance().
// - Thread-safe: worker threads may read the clock.
#include <optional>

#include "engine/core/datetime.h"

namespace eng {

class TimeZone {
public:
    // The system's zone through localtime_r (TZ and /etc/localtime), daylight saving included.
    static TimeZone system();
    // A constant offset east of Greenwich, clamped to +-18 hours.
    static TimeZone fixed(int offsetMinutes);

    bool isSystem() const { return !fixedMinutes_; }
    TimeSpan utcOffset(DateTime utc) const;
    DateTime toLocal(DateTime utc) const;
    // For a local time that a change of offset skips or repeats, the offset in force just before it.
    DateTime toUtc(DateTime local) const;

private:
    std::optional<int> fixedMinutes_;
};

class Clock {
public:
    static DateTime now();
    static DateTime localNow();
    static DateTime toLocal(DateTime time);
    static DateTime toUtc(DateTime time);
    // Seconds since an arbitrary start, never going back; for durations only.
    static double monotonicSeconds();

    static void setFixed(DateTime time);  // a Local time is converted through the zone
    static void advance(double seconds);  // fixes the clock first when it runs
    static void useSystemTime();
    static bool isFixed();

    static void setTimeZone(TimeZone zone);
    static TimeZone timeZone();
};

}  // namespace eng
