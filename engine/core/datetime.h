#pragma once
// Civil date-time with 100 ns ticks from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999, and the
// signed span between two of them.
//
// Rules:
// - Arithmetic saturates at MinValue / MaxValue (and at the span's limits); it never overflows.
//   A NaN amount leaves the value unchanged, an infinite one saturates.
// - Fractional amounts of the add functions are rounded to the nearest millisecond (half away from
//   zero), as the original runtime did; addTicks is exact.
// - Comparison looks at the ticks only, never at the kind.
// - The kind only says how to read the value; conversion between local and universal time goes
//   through eng::Clock (engine/platform/clock.h), which knows the time zone.
// - MinValue doubles as the "earliest representable date-time" that callers use as "no date".
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Saturating, so TimeSpan(0, 0, INT_MAX * 1000) is MaxValue rather than garbage.
    static TimeSpan fromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                              std::int64_t milliseconds = 0);

    static TimeSpan fromDays(double value);
    static TimeSpan fromHours(double value);
    static TimeSpan fromMinutes(double value);
    static TimeSpan fromSeconds(double value);
    static TimeSpan fromMilliseconds(double value);

    static constexpr TimeSpan zero() { return TimeSpan(0); }
    static constexpr TimeSpan maxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan minValue() { return TimeSpan(INT64_MIN); }

    constexpr std::int64_t ticks() const { return ticks_; }
    // Components, each truncated toward zero and carrying the sign of the span.
    int days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan duration() const;  // absolute value (MinValue gives MaxValue)

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", as the invariant culture writes spans.
    std::string toString() const;

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks outside the valid range are clamped.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Nullopt for a field out of range (month 13, February 30, hour 24, ...).
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime minValue() { return DateTime(); }
    static DateTime maxValue() { return DateTime(MaxTicks); }
    // Seconds since 1970-01-01 00:00:00 UTC, saturating.
    static DateTime fromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    double toUnixSeconds() const;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);  // 0 when the month is out of range

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    DateTime withKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    bool isMinValue() const { return ticks_ == 0; }

    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    int hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DayOfWeek dayOfWeek() const;
    DateTime date() const;  // midnight of the same day, same kind
    TimeSpan timeOfDay() const;

    DateTime add(TimeSpan span) const;
    DateTime addTicks(std::int64_t ticks) const;
    DateTime addMilliseconds(double value) const;
    DateTime addSeconds(double value) const;
    DateTime addMinutes(double value) const;
    DateTime addHours(double value) const;
    DateTime addDays(double value) const;
    // Calendar months and years: the day is cut to the length of the target month.
    DateTime addMonths(int months) const;
    DateTime addYears(int years) const;

    DateTime operator+(TimeSpan span) const { return add(span); }
    DateTime operator-(TimeSpan span) const { return add(-span); }
    // Never overflows: both sides lie in [0, MaxTicks].
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Invariant text form "MM/dd/yyyy HH:mm:ss" (12/17/2026 17:44:32), as the player file stores dates.
    std::string toString() const;
    // Tolerant reading of the invariant form: one or two digits per field, optional seconds, fraction
    // and time, an optional AM/PM, surrounding blanks; also "yyyy-MM-dd[( |T)HH:mm[:ss[.f]]]".
    // The kind of the result is the one given.
    static std::optional<DateTime> parseInvariant(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

    // Custom pattern with the invariant culture: yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s
    // f..fffffff tt t, 'quoted' or "quoted" literals, \c for one literal character; anything else is copied.
    std::string format(std::string_view pattern) const;

    // "Sun, 27 Dec 2026 12:00:00 GMT". The value is written as it stands; pass universal time.
    std::string toRfc1123() const;
    // "ddd, d MMM yyyy HH:mm:ss" then "GMT", "UT", "UTC" or a numeric zone (+0800, -05:30); names
    // compare without case; the day name must match the date. The result is universal time.
    static std::optional<DateTime> parseRfc1123(std::string_view text);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace eng
