/*
 * Converts between 100 ns tick counts and calendar fields, and reads and writes dates and spans as
 * text. daysFromCivil and civilFromTicks are inverses, and the calendar getters, month arithmetic
 * and formatting build on them. Fractional amounts pass through roundedTicks and then
 * DateTime::add, which clamps to the valid range. Both date parsers walk a Scanner over the text,
 * collect the fields and leave the range check of the date to fromParts.
 */
#include "engine/core/datetime.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// Cycles are counted from year 1, so the leap year comes last in its group of four and the extra
// day falls at the end of a cycle. That is why civilFromTicks can use plain division and has to
// correct only the last day.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

// Indexed by DayOfWeek, so Sunday must stay first. parseRfc1123 also compares a position in
// kDayAbbr with the computed weekday.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbr[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbr[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Row 1 is for leap years. Entry m holds the days before month m + 1, so the 13th entry is the
// length of the year and neighbouring entries differ by a month's length: 59 - 31 = 28 for a
// common February.
constexpr int kDaysBeforeMonth[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                         {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Takes 128 bits so that a sum of two 64-bit counts can be tested before it is narrowed.
std::int64_t clampTicks(__int128 ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return static_cast<std::int64_t>(ticks);
}

std::int64_t saturate64(__int128 value) {
    if (value > INT64_MAX) return INT64_MAX;
    if (value < INT64_MIN) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

// Ticks for an amount in units of `scale` milliseconds, rounded to the nearest millisecond.
std::int64_t roundedTicks(double value, double scale) {
    // NaN would slip past both limit tests and reach the integer cast, which is undefined for it,
    // so callers must filter it out first.
    double millis = value * scale;
    // Half goes away from zero on both sides: 1.5 ms becomes 2 and -1.5 ms becomes -2.
    millis = millis >= 0 ? std::floor(millis + 0.5) : std::ceil(millis - 0.5);
    // Anything beyond +-2^62 ms already saturates every date; keep the cast defined.
    constexpr double kLimit = 4.0e18 / TimeSpan::TicksPerMillisecond;
    // The limit is 4e14 ms, which makes at most 4e18 ticks and so fits in 64 bits. Larger amounts
    // turn into the 64-bit extremes, which DateTime::add then clamps to the first or last date.
    if (millis > kLimit) return INT64_MAX;
    if (millis < -kLimit) return INT64_MIN;
    return static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// Counts the days since 0001-01-01 from the completed years, their leap days and the month table.
// For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which times TicksPerDay is
// kUnixEpochTicks. The month indexes the table, so it must already be 1 to 12.
std::int64_t daysFromCivil(int year, int month, int day) {
    const bool leap = DateTime::isLeapYear(year);
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[leap][month - 1] + day - 1;
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks, leaving in n the zero-based day of the year. Ticks
// must not be negative, which the DateTime constructor ensures.
Civil civilFromTicks(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of year 400 has n = 146096, and 146096 / 36524 is 4, a century too many. With 3
    // the rest is 36524 days, then y4 is 24 and y1 is cut from 4 to 3, which gives year 400, day
    // 366.
    if (y100 == 4) y100 = 3;  // last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // last day of a leap year
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const bool leap = DateTime::isLeapYear(c.year);
    int m = 1;
    // Ends at month 12 at the latest, because n is below the year length in the last entry.
    while (n >= kDaysBeforeMonth[leap][m])
        ++m;
    c.month = m;
    c.day = static_cast<int>(n - kDaysBeforeMonth[leap][m - 1]) + 1;
    return c;
}

std::string pad(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// A small cursor over the text for the parsers below.
struct Scanner {
    // A view of the caller's text, which must outlive the scanner and the words taken from it.
    std::string_view s;
    size_t pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    // Yields a null character at the end, so callers can test for a separator without checking the
    // length first.
    char peek() const { return atEnd() ? '\0' : s[pos]; }
    void skipBlanks() {
        while (!atEnd() && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos;
    }
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    // Between minDigits and maxDigits decimal digits; unless `packed`, no digit may follow.
    std::optional<int> number(int minDigits, int maxDigits, bool packed = false) {
        // A failed call leaves pos behind the digits it consumed, so callers give up instead of
        // trying another form. The callers ask for at most four digits, which keeps value far from
        // overflow.
        int value = 0, count = 0;
        while (count < maxDigits && !atEnd() && s[pos] >= '0' && s[pos] <= '9') {
            value = value * 10 + (s[pos] - '0');
            ++pos;
            ++count;
        }
        if (count < minDigits) return std::nullopt;
        if (!packed && !atEnd() && s[pos] >= '0' && s[pos] <= '9') return std::nullopt;  // too many digits
        return value;
    }
    // Takes ASCII letters only and may return an empty word without moving, which callers use to
    // detect an optional part.
    std::string_view word() {
        const size_t start = pos;
        while (!atEnd() && ((s[pos] >= 'A' && s[pos] <= 'Z') || (s[pos] >= 'a' && s[pos] <= 'z')))
            ++pos;
        return s.substr(start, pos - start);
    }
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// "H:m[:s[.fffffff]] [AM|PM]" into ticks of the day.
std::optional<std::int64_t> parseTimeOfDay(Scanner& sc) {
    // Leaves the cursor after the time and any designator. The caller decides whether more text
    // may follow.
    auto hour = sc.number(1, 2);
    if (!hour || !sc.accept(':')) return std::nullopt;
    auto minute = sc.number(1, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    std::int64_t fraction = 0;
    if (sc.accept(':')) {
        auto s = sc.number(1, 2);
        if (!s) return std::nullopt;
        second = *s;
        if (sc.accept('.')) {
            int digits = 0;
            while (!sc.atEnd() && sc.peek() >= '0' && sc.peek() <= '9') {
                // Digits after the seventh are consumed but dropped, as a tick is the smallest
                // unit.
                if (digits < 7) {
                    fraction = fraction * 10 + (sc.peek() - '0');
                    ++digits;
                }
                ++sc.pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction to ticks: ".5" has one digit, is multiplied by ten six times
            // and becomes 5,000,000 ticks, half a second.
            while (digits++ < 7)
                fraction *= 10;
        }
    }
    sc.skipBlanks();
    std::string_view designator = sc.word();
    int h = *hour;
    if (!designator.empty()) {
        const bool am = equalsNoCase(designator, "AM"), pm = equalsNoCase(designator, "PM");
        // Any word other than AM or PM fails the parse, so a zone letter such as Z is not accepted
        // here.
        if ((!am && !pm) || h > 12) return std::nullopt;
        // Twelve counts as zero before PM adds its half day: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    if (h > 23 || *minute > 59 || second > 59) return std::nullopt;
    return h * TimeSpan::TicksPerHour + *minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           fraction;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::fromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                             std::int64_t milliseconds) {
    // Only the final sum is saturated, so a huge positive part and a huge negative one can still
    // cancel out.
    const __int128 t = static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                       static_cast<__int128>(minutes) * TicksPerMinute +
                       static_cast<__int128>(seconds) * TicksPerSecond +
                       static_cast<__int128>(milliseconds) * TicksPerMillisecond;
    return TimeSpan(saturate64(t));
}

TimeSpan TimeSpan::fromDays(double value) {
    // NaN gives a zero span here and in the other from functions, while the add functions of
    // DateTime keep their old value.
    return std::isnan(value) ? TimeSpan() : TimeSpan(roundedTicks(value, 86'400'000.0));
}
TimeSpan TimeSpan::fromHours(double value) {
    return std::isnan(value) ? TimeSpan() : TimeSpan(roundedTicks(value, 3'600'000.0));
}
TimeSpan TimeSpan::fromMinutes(double value) {
    return std::isnan(value) ? TimeSpan() : TimeSpan(roundedTicks(value, 60'000.0));
}
TimeSpan TimeSpan::fromSeconds(double value) {
    return std::isnan(value) ? TimeSpan() : TimeSpan(roundedTicks(value, 1000.0));
}
TimeSpan TimeSpan::fromMilliseconds(double value) {
    return std::isnan(value) ? TimeSpan() : TimeSpan(roundedTicks(value, 1.0));
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(saturate64(static_cast<__int128>(ticks_) + other.ticks_));
}
TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return TimeSpan(saturate64(static_cast<__int128>(ticks_) - other.ticks_));
}
TimeSpan TimeSpan::operator-() const {
    // The negation of minValue is one more than 64 bits can hold, so it is done in 128 bits and
    // ends at maxValue. duration and DateTime's subtraction of a span rely on this.
    return TimeSpan(saturate64(-static_cast<__int128>(ticks_)));
}
TimeSpan TimeSpan::duration() const {
    return ticks_ < 0 ? -*this : *this;
}

std::string TimeSpan::toString() const {
    // Working on the magnitude keeps the sign out of the divisions and holds minValue exactly.
    // Minus one and a half days splits into 1 day and 12 hours and prints as "-1.12:00:00".
    const __int128 t = ticks_;
    const unsigned __int128 a = t < 0 ? static_cast<unsigned __int128>(-t) : static_cast<unsigned __int128>(t);
    const auto days = static_cast<long long>(a / TicksPerDay);
    const auto rest = static_cast<long long>(a % TicksPerDay);
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on chains of string operator+.
    std::string out;
    if (ticks_ < 0) out.push_back('-');
    if (days != 0) {
        out.append(std::to_string(days));
        out.push_back('.');
    }
    out.append(pad(rest / TicksPerHour, 2));
    out.push_back(':');
    out.append(pad(rest / TicksPerMinute % 60, 2));
    out.push_back(':');
    out.append(pad(rest / TicksPerSecond % 60, 2));
    // A fraction is left out when zero and otherwise has all seven digits: half a second ends in
    // ".5000000".
    if (rest % TicksPerSecond != 0) {
        out.push_back('.');
        out.append(pad(rest % TicksPerSecond, 7));
    }
    return out;
}

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(clampTicks(ticks)), kind_(kind) {}

bool DateTime::isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::daysInMonth(int year, int month) {
    // Guards the table index below. February 2024 gives 60 - 31 = 29.
    if (month < 1 || month > 12) return 0;
    const bool leap = isLeapYear(year);
    return kDaysBeforeMonth[leap][month] - kDaysBeforeMonth[leap][month - 1];
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Must come before daysFromCivil, which indexes its table with the month unchecked. Fields
    // that pass both tests give ticks within the valid range, so the constructor's clamp changes
    // nothing.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t ticks = daysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                               millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::fromUnixSeconds(double seconds, DateTimeKind kind) {
    // Goes through addSeconds, so the result is rounded to a millisecond and NaN yields the epoch
    // itself.
    return DateTime(kUnixEpochTicks, kind).addSeconds(seconds);
}

double DateTime::toUnixSeconds() const {
    // Subtracts as integers first, so rounding to double affects only the distance from the epoch.
    return static_cast<double>(ticks_ - kUnixEpochTicks) / TimeSpan::TicksPerSecond;
}

int DateTime::year() const {
    // Each of these getters repeats the whole breakdown. Code that needs several fields should
    // call civilFromTicks once, as format does.
    return civilFromTicks(ticks_).year;
}
int DateTime::month() const {
    return civilFromTicks(ticks_).month;
}
int DateTime::day() const {
    return civilFromTicks(ticks_).day;
}
int DateTime::dayOfYear() const {
    return civilFromTicks(ticks_).dayOfYear;
}

DayOfWeek DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::date() const {
    // The remainder is the time since midnight because ticks_ is never negative.
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}
TimeSpan DateTime::timeOfDay() const {
    return TimeSpan(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::add(TimeSpan span) const {
    // The sum is widened before clamping. A saturated span is near the 64-bit limit, and a plain
    // addition could overflow before the constructor sees it.
    return DateTime(clampTicks(static_cast<__int128>(ticks_) + span.ticks()), kind_);
}
DateTime DateTime::addTicks(std::int64_t ticks) const {
    return add(TimeSpan(ticks));
}
DateTime DateTime::addMilliseconds(double value) const {
    return std::isnan(value) ? *this : add(TimeSpan(roundedTicks(value, 1.0)));
}
DateTime DateTime::addSeconds(double value) const {
    return std::isnan(value) ? *this : add(TimeSpan(roundedTicks(value, 1000.0)));
}
DateTime DateTime::addMinutes(double value) const {
    return std::isnan(value) ? *this : add(TimeSpan(roundedTicks(value, 60'000.0)));
}
DateTime DateTime::addHours(double value) const {
    return std::isnan(value) ? *this : add(TimeSpan(roundedTicks(value, 3'600'000.0)));
}
DateTime DateTime::addDays(double value) const {
    return std::isnan(value) ? *this : add(TimeSpan(roundedTicks(value, 86'400'000.0)));
}

DateTime DateTime::addMonths(int months) const {
    const Civil c = civilFromTicks(ticks_);
    // Numbers the months so that January of year 1 is 12. January 31, 2024 plus one month is 24288
    // + 0 + 1 = 24289, which splits into year 2024 and month 2, and the day is cut to 29. The cut
    // is not remembered: adding one month twice ends on March 29, adding two at once on March 31.
    const long long index = static_cast<long long>(c.year) * 12 + (c.month - 1) + months;
    // Outside years 1 to 9999 the result is the very first or last tick, and the time of day is
    // lost.
    if (index < 12) return DateTime(0, kind_);
    if (index > 9999LL * 12 + 11) return DateTime(MaxTicks, kind_);
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    const int day = c.day < daysInMonth(year, month) ? c.day : daysInMonth(year, month);
    return DateTime(daysFromCivil(year, month, day) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::addYears(int years) const {
    const long long months = static_cast<long long>(years) * 12;
    // Tested before narrowing, since twelve times a large int no longer fits in one. February 29
    // becomes February 28 in a common year through addMonths.
    if (months > INT32_MAX) return DateTime(MaxTicks, kind_);
    if (months < INT32_MIN) return DateTime(0, kind_);
    return addMonths(static_cast<int>(months));
}

std::string DateTime::toString() const {
    return format("MM/dd/yyyy HH:mm:ss");
}

std::optional<DateTime> DateTime::parseInvariant(std::string_view text, DateTimeKind kind) {
    Scanner sc{text};
    sc.skipBlanks();
    int year = 0, month = 0, day = 0;
    // "M/d/yyyy" or "yyyy-M-d": look at what follows the first number.
    const size_t start = sc.pos;
    auto first = sc.number(1, 4);
    if (!first) return std::nullopt;
    // The number of digits, not the value, picks the order of the fields: two in "12/17/2026",
    // four in "2026-12-17". Three digits match neither form.
    const size_t firstDigits = sc.pos - start;
    if (firstDigits <= 2 && sc.accept('/')) {
        auto d = sc.number(1, 2);
        if (!d || !sc.accept('/')) return std::nullopt;
        auto y = sc.number(4, 4);
        if (!y) return std::nullopt;
        month = *first;
        day = *d;
        year = *y;
    } else if (firstDigits == 4 && sc.accept('-')) {
        auto m = sc.number(1, 2);
        if (!m || !sc.accept('-')) return std::nullopt;
        auto d = sc.number(1, 2);
        if (!d) return std::nullopt;
        year = *first;
        month = *m;
        day = *d;
        if (sc.peek() == 'T') ++sc.pos;
    } else {
        return std::nullopt;
    }
    // The date is checked alone and the time added later as ticks, because fromParts takes whole
    // milliseconds and would lose the finer digits. The time is less than a day, so the sum stays
    // within the range.
    auto date = fromParts(year, month, day, 0, 0, 0, 0, kind);
    if (!date) return std::nullopt;
    sc.skipBlanks();
    std::int64_t timeTicks = 0;
    if (!sc.atEnd()) {
        auto t = parseTimeOfDay(sc);
        if (!t) return std::nullopt;
        timeTicks = *t;
        sc.skipBlanks();
        if (!sc.atEnd()) return std::nullopt;
    }
    return DateTime(date->ticks() + timeTicks, kind);
}

std::string DateTime::format(std::string_view pattern) const {
    const Civil c = civilFromTicks(ticks_);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        // The length of a run of equal letters picks the form, so "MMM" is one field and not
        // three.
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == ch)
            ++n;
        switch (ch) {
            case 'y':
                if (n <= 2)
                    out += pad(c.year % 100, static_cast<int>(n));
                else
                    out += pad(c.year, static_cast<int>(n));
                break;
            case 'M':
                if (n <= 2)
                    out += pad(c.month, static_cast<int>(n));
                else
                    out += n == 3 ? kMonthAbbr[c.month - 1] : kMonthNames[c.month - 1];
                break;
            case 'd':
                if (n <= 2)
                    out += pad(c.day, static_cast<int>(n));
                else
                    out += n == 3 ? kDayAbbr[static_cast<int>(dayOfWeek())] : kDayNames[static_cast<int>(dayOfWeek())];
                break;
            case 'H':
                out += pad(hour(), n >= 2 ? 2 : 1);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 15 shows as 3.
                out += pad(hour() % 12 == 0 ? 12 : hour() % 12, n >= 2 ? 2 : 1);
                break;
            case 'm':
                out += pad(minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                out += pad(second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                const size_t digits = n > 7 ? 7 : n;
                // Cuts the fraction instead of rounding it, so no carry can reach the seconds.
                // With 1,500,000 ticks, "fff" gives "150" and "FFF" gives "15".
                std::string frac = pad(ticks_ % TimeSpan::TicksPerSecond, 7).substr(0, digits);
                if (ch == 'F')
                    while (!frac.empty() && frac.back() == '0')
                        frac.pop_back();
                out += frac;
                break;
            }
            case 't':
                out += n == 1 ? (hour() < 12 ? "A" : "P") : (hour() < 12 ? "AM" : "PM");
                break;
            case '\'':
            case '"': {
                // Quoted literal: copy up to the matching quote.
                size_t j = i + 1;
                while (j < pattern.size() && pattern[j] != ch)
                    out += pattern[j++];
                // Moves past the closing quote, or to the end if there is none. The continue is
                // needed because i has already advanced and must not have the run length added.
                i = j < pattern.size() ? j + 1 : j;
                continue;
            }
            case '\\':
                // A backslash at the very end adds nothing. The escaped character is skipped as
                // well, so it never starts a field.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default:
                out.append(n, ch);
                break;
        }
        i += n;
    }
    return out;
}

std::string DateTime::toRfc1123() const {
    // GMT has to be quoted, otherwise its M would print the month number.
    return format("ddd, dd MMM yyyy HH':'mm':'ss 'GMT'");
}

std::optional<DateTime> DateTime::parseRfc1123(std::string_view text) {
    Scanner sc{text};
    sc.skipBlanks();
    const std::string_view dayName = sc.word();
    int weekday = -1;
    for (int i = 0; i < 7; ++i)
        if (equalsNoCase(dayName, kDayAbbr[i])) weekday = i;
    // The name is required here, and its index is kept until the full date is known.
    if (weekday < 0 || !sc.accept(',')) return std::nullopt;
    sc.skipBlanks();
    auto day = sc.number(1, 2);
    if (!day) return std::nullopt;
    sc.skipBlanks();
    const std::string_view monthName = sc.word();
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (equalsNoCase(monthName, kMonthAbbr[i])) month = i + 1;
    if (month == 0) return std::nullopt;
    sc.skipBlanks();
    auto year = sc.number(4, 4);
    if (!year) return std::nullopt;
    sc.skipBlanks();
    auto hour = sc.number(1, 2);
    if (!hour || !sc.accept(':')) return std::nullopt;
    auto minute = sc.number(1, 2);
    if (!minute || !sc.accept(':')) return std::nullopt;
    auto second = sc.number(1, 2);
    if (!second) return std::nullopt;
    sc.skipBlanks();

    // Zone: a name for universal time, optionally followed by a numeric offset ("GMT+0800").
    int offsetMinutes = 0;
    // Reading stops at the first character that is not a letter, so "GMT+0800" leaves the sign for
    // the offset step below.
    const std::string_view zone = sc.word();
    bool haveZone = false;
    if (!zone.empty()) {
        if (!equalsNoCase(zone, "GMT") && !equalsNoCase(zone, "UT") && !equalsNoCase(zone, "UTC") &&
            !equalsNoCase(zone, "Z"))
            return std::nullopt;
        haveZone = true;
        sc.skipBlanks();
    }
    if (sc.peek() == '+' || sc.peek() == '-') {
        const int sign = sc.peek() == '-' ? -1 : 1;
        ++sc.pos;
        // Packed, because the minutes may follow without a colon: "0800" is read as 08 and then
        // 00. The minutes are read strictly, so a fifth digit fails.
        auto hh = sc.number(2, 2, true);
        if (!hh) return std::nullopt;
        sc.accept(':');
        auto mm = sc.number(2, 2);
        if (!mm || *hh > 23 || *mm > 59) return std::nullopt;
        offsetMinutes = sign * (*hh * 60 + *mm);
        haveZone = true;
    }
    sc.skipBlanks();
    if (!haveZone || !sc.atEnd()) return std::nullopt;

    auto local = fromParts(*year, month, *day, *hour, *minute, *second, 0, DateTimeKind::Utc);
    // Compared before the offset is applied, as the day name belongs to the date as written. "Mon,
    // 01 Jan 2024 02:00:00 +0800" passes as a Monday although the result is Sunday 18:00 in
    // universal time.
    if (!local || static_cast<int>(local->dayOfWeek()) != weekday) return std::nullopt;
    const __int128 utc =
        static_cast<__int128>(local->ticks()) - static_cast<__int128>(offsetMinutes) * TimeSpan::TicksPerMinute;
    // A result pushed out of range by the offset is refused here, not clamped as in date
    // arithmetic.
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime(static_cast<std::int64_t>(utc), DateTimeKind::Utc);
}

}  // namespace eng
