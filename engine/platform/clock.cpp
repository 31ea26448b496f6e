/*
 * Keeps one process-wide clock state behind a mutex: wall time, monotonic time and a zone, read
 * either from the system or from stored fixed values. setFixed and advance switch to the stored
 * values and useSystemTime switches back, carrying an offset so that monotonic time does not fall.
 * TimeZone converts with a constant offset or with the system's rules for the moment asked about.
 * The Clock methods lock a plain mutex, so one that holds it must not call timeZone(), toLocal()
 * or toUtc().
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace eng {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    DateTime fixedUtc;
    double fixedMonotonic = 0;
    double monotonicOffset = 0;  // keeps monotonic time from going back after a fixed spell
    TimeZone zone = TimeZone::system();
};

// Built on first use, so the clock also works from static initialisers in other files.
ClockState& state() {
    static ClockState s;
    return s;
}

DateTime systemUtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

double systemMonotonic() {
    // Set on the first call and before the second reading, so the result starts near zero and is
    // not negative.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TimeZone TimeZone::system() {
    return TimeZone();
}

TimeZone TimeZone::fixed(int offsetMinutes) {
    TimeZone z;
    z.fixedMinutes_ = offsetMinutes < -18 * 60 ? -18 * 60 : offsetMinutes > 18 * 60 ? 18 * 60 : offsetMinutes;
    return z;
}

TimeSpan TimeZone::utcOffset(DateTime utc) const {
    if (fixedMinutes_) return TimeSpan::fromParts(0, 0, *fixedMinutes_, 0);
    const std::int64_t since = utc.ticks() - kUnixEpochTicks;
    std::int64_t secs = since / TimeSpan::TicksPerSecond;
    // Division rounds toward zero, but times before 1970 need the second below: one tick before
    // the epoch gives 0 with remainder -1, corrected to -1.
    if (since % TimeSpan::TicksPerSecond < 0) --secs;
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return TimeSpan();
    return TimeSpan::fromParts(0, 0, 0, tm.tm_gmtoff);
}

DateTime TimeZone::toLocal(DateTime utc) const {
    return DateTime(utc.ticks(), DateTimeKind::Utc).add(utcOffset(utc)).withKind(DateTimeKind::Local);
}

DateTime TimeZone::toUtc(DateTime local) const {
    // Guess with the offset at the local reading taken as universal, then correct once with the
    // offset at the guess; around a change this picks the offset in force before it.
    const DateTime asUtc(local.ticks(), DateTimeKind::Utc);
    const DateTime guess = asUtc - utcOffset(asUtc);
    // With a zone going from -5 to -4 hours at 07:00 universal, local 03:30 that day first gives
    // 08:30; the offset there is -4, so this corrects it to 07:30.
    const DateTime refined = asUtc - utcOffset(guess);
    return (utcOffset(refined) == utcOffset(guess) ? refined : guess).withKind(DateTimeKind::Utc);
}

DateTime Clock::now() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed ? s.fixedUtc : systemUtcNow();
}

DateTime Clock::localNow() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Uses the stored zone directly, because timeZone() would lock the same mutex again.
    return s.zone.toLocal(s.fixed ? s.fixedUtc : systemUtcNow());
}

DateTime Clock::toLocal(DateTime time) {
    if (time.kind() == DateTimeKind::Local) return time;
    return timeZone().toLocal(time);
}

DateTime Clock::toUtc(DateTime time) {
    if (time.kind() == DateTimeKind::Utc) return time;
    return timeZone().toUtc(time);
}

double Clock::monotonicSeconds() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed ? s.fixedMonotonic : systemMonotonic() + s.monotonicOffset;
}

void Clock::setFixed(DateTime time) {
    // Converted before the lock is taken, since toUtc may lock the mutex to read the zone.
    const DateTime utc = toUtc(time);
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Setting an already fixed clock again changes the wall time and leaves monotonic time where
    // it stood.
    if (!s.fixed) s.fixedMonotonic = systemMonotonic() + s.monotonicOffset;
    s.fixed = true;
    s.fixedUtc = utc;
}

void Clock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.fixed) {
        s.fixed = true;
        s.fixedUtc = systemUtcNow();
        s.fixedMonotonic = systemMonotonic() + s.monotonicOffset;
    }
    s.fixedUtc = s.fixedUtc.addSeconds(seconds);
    // Monotonic time never goes back, even when the wall clock is set back.
    if (seconds > 0) s.fixedMonotonic += seconds;
}

void Clock::useSystemTime() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fixed) {
        // Fixed at 10 s and advanced by 100, the clock reads 110; if the system count is now 15,
        // the offset becomes 95 and time goes on from 110.
        const double behind = s.fixedMonotonic - systemMonotonic();
        if (behind > s.monotonicOffset) s.monotonicOffset = behind;
    }
    s.fixed = false;
}

bool Clock::isFixed() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

void Clock::setTimeZone(TimeZone zone) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.zone = zone;
}

TimeZone Clock::timeZone() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.zone;
}

}  // namespace eng
