/*
 * Checks date and time arithmetic, formatting and parsing. A DateTime is a count of 100-nanosecond
 * ticks from the start of year 1 to the end of year 9999, and TimeSpan is a signed count of the
 * same ticks. Building from parts and parsing refuse bad input by returning no value, while
 * arithmetic clamps to the limits instead. The two parsers are driven by tables of ParseCase,
 * where a missing tick count means the text must be refused.
 */
#include "engine/core/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::DateTime;
using eng::DateTimeKind;
using eng::DayOfWeek;
using eng::TimeSpan;

// Impossible parts are reported as a failure, and the default date is returned so that the test
// can carry on. An ASSERT could not be used here, since the function returns a value.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto t = DateTime::fromParts(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t.has_value());
    return t.value_or(DateTime());
}

TEST(DateTime, CivilFieldsAndWeekdays) {
    const DateTime t = at(2026, 3, 7, 14, 5, 9, 250);
    // The time of day makes up 507092500000 of these ticks: 14:05:09.250 is 50709.25 seconds at
    // ten million ticks each.
    EXPECT_EQ(t.ticks(), 639084891092500000);
    EXPECT_EQ(t.year(), 2026);
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.day(), 7);
    EXPECT_EQ(t.hour(), 14);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 9);
    EXPECT_EQ(t.millisecond(), 250);
    EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(t.date(), at(2026, 3, 7));
    EXPECT_EQ(t.timeOfDay(), TimeSpan::fromParts(0, 14, 5, 9, 250));

    // Day one of year 1 is a Monday, which anchors the weekday count.
    EXPECT_EQ(DateTime::minValue().dayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(at(2026, 12, 27).dayOfWeek(), DayOfWeek::Sunday);
    // 31 days of January plus 29 of February make day 60.
    EXPECT_EQ(at(2000, 2, 29).dayOfYear(), 60);
    EXPECT_EQ(at(2024, 12, 31).dayOfYear(), 366);
    // The last day of a 400-year cycle and of a leap year are the cases the cycle arithmetic can get wrong.
    EXPECT_EQ(at(2000, 12, 31).addDays(1), at(2001, 1, 1));
    EXPECT_EQ(DateTime::maxValue().year(), 9999);
    EXPECT_EQ(DateTime::maxValue().month(), 12);
    EXPECT_EQ(DateTime::maxValue().day(), 31);
}

// 1900 divides by 100 but not by 400, so it has no 29 February. Values just past their range, such
// as hour 24 or millisecond 1000, are refused rather than carried into the next unit.
TEST(DateTime, FromPartsRefusesImpossibleDates) {
    EXPECT_FALSE(DateTime::fromParts(2026, 2, 29));
    EXPECT_TRUE(DateTime::fromParts(2024, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::fromParts(10000, 1, 1));
    EXPECT_FALSE(DateTime::fromParts(2026, 13, 1));
    EXPECT_FALSE(DateTime::fromParts(2026, 4, 31));
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 0, 0, 0, 1000));
}

TEST(DateTime, ArithmeticSaturatesAndNeverOverflows) {
    const DateTime min = DateTime::minValue(), max = DateTime::maxValue();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(min.addSeconds(-1), min);
    EXPECT_EQ(max.addTicks(1), max);
    EXPECT_EQ(max.addDays(1), max);
    // 1e300 days does not fit in a 64-bit tick count, so the amount has to be limited before it is
    // converted to an integer. Infinities end at the limits in the same way.
    EXPECT_EQ(min.addDays(1e300), max);
    EXPECT_EQ(max.addDays(-1e300), min);
    EXPECT_EQ(min.addSeconds(inf), max);
    EXPECT_EQ(max.addSeconds(-inf), min);
    EXPECT_EQ(min.addTicks(INT64_MAX), max);
    EXPECT_EQ(max.addTicks(INT64_MIN), min);
    EXPECT_EQ(max.addYears(1), max);
    EXPECT_EQ(min.addMonths(-1), min);
    // This many years times twelve exceeds 32 bits, so a count in months must not wrap round to an
    // early date.
    EXPECT_EQ(at(2026, 1, 1).addYears(INT32_MAX), max);
    const DateTime t = at(2026, 3, 7);
    // NaN has no direction to clamp towards, so the date stays as it is.
    EXPECT_EQ(t.addSeconds(std::nan("")), t);
    EXPECT_EQ(t.addDays(std::nan("")), t);

    // The whole range of dates fits in a TimeSpan, so subtracting two dates is exact even between
    // the extremes.
    EXPECT_EQ((max - min).ticks(), DateTime::MaxTicks);
    EXPECT_EQ((min - max).ticks(), -DateTime::MaxTicks);
    EXPECT_EQ(TimeSpan::maxValue() + TimeSpan(1), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan::minValue() - TimeSpan(1), TimeSpan::minValue());
    // The smallest 64-bit value has no positive counterpart, so its negation stops at the maximum.
    EXPECT_EQ(-TimeSpan::minValue(), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan::fromParts(INT64_MAX, 0, 0, 0), TimeSpan::maxValue());
    EXPECT_EQ(min + TimeSpan::maxValue(), max);
}

TEST(DateTime, CalendarSteps) {
    EXPECT_EQ(at(2026, 12, 31, 23, 59, 59).addSeconds(1), at(2027, 1, 1));
    EXPECT_EQ(at(2024, 2, 28, 12).addDays(1), at(2024, 2, 29, 12));
    // When the target month is shorter, the day drops to its last one and the time of day is kept:
    // 31 January plus a month is 28 February.
    EXPECT_EQ(at(2026, 1, 31, 8).addMonths(1), at(2026, 2, 28, 8));
    EXPECT_EQ(at(2024, 2, 29).addYears(1), at(2025, 2, 28));
    // Thirteen months back from March 2026 crosses a year and lands in February 2025, where day 31
    // becomes 28.
    EXPECT_EQ(at(2026, 3, 31).addMonths(-13), at(2025, 2, 28));
    EXPECT_EQ(at(2026, 3, 7).addDays(-0.5), at(2026, 3, 6, 12));
    // Fractions round to the nearest millisecond, half away from zero.
    EXPECT_EQ(at(2026, 3, 7).addSeconds(0.0015), at(2026, 3, 7, 0, 0, 0, 2));
    // -1.5 ms rounds to -2 ms, which from midnight gives 998 ms in the last second of the day
    // before.
    EXPECT_EQ(at(2026, 3, 7).addSeconds(-0.0015), at(2026, 3, 6, 23, 59, 59, 998));
    EXPECT_EQ(at(2026, 3, 7).addMinutes(1), at(2026, 3, 7, 0, 1));
    EXPECT_EQ(at(2026, 3, 7).addHours(25), at(2026, 3, 8, 1));
    EXPECT_EQ(DateTime::fromUnixSeconds(0), at(1970, 1, 1));
    EXPECT_DOUBLE_EQ(at(2001, 9, 9, 1, 46, 40).toUnixSeconds(), 1e9);
    EXPECT_EQ(DateTime::fromUnixSeconds(0).kind(), DateTimeKind::Utc);
}

TEST(TimeSpan, ComponentsCarryTheSign) {
    // The total is -90061.5 seconds. The parts are cut towards zero, so they share the sign and
    // add up to the total again: -1 day, -1 hour, -1 minute, -1 second and -500 ms.
    const TimeSpan s = TimeSpan::fromSeconds(-(86400 + 3600 + 60 + 1.5));
    EXPECT_EQ(s.days(), -1);
    EXPECT_EQ(s.hours(), -1);
    EXPECT_EQ(s.minutes(), -1);
    EXPECT_EQ(s.seconds(), -1);
    EXPECT_EQ(s.milliseconds(), -500);
    EXPECT_DOUBLE_EQ(s.totalSeconds(), -90061.5);
    EXPECT_DOUBLE_EQ(TimeSpan::fromParts(10, 12, 0, 0).totalDays(), 10.5);
    EXPECT_EQ(s.duration(), -s);
    // The text has a day part only when there are whole days, and a fraction of seven digits, one
    // per tick, only when it is not zero. A negative span has one sign in front.
    EXPECT_EQ(TimeSpan::fromParts(1, 1, 1, 1, 500).toString(), "1.01:01:01.5000000");
    EXPECT_EQ(TimeSpan::fromParts(0, 0, -1, -5).toString(), "-00:01:05");
    EXPECT_EQ(TimeSpan::fromSeconds(std::nan("")), TimeSpan::zero());
}

TEST(DateTime, InvariantTextForm) {
    EXPECT_EQ(at(2026, 3, 7, 14, 5, 9).toString(), "03/07/2026 14:05:09");
    EXPECT_EQ(at(2026, 12, 17, 17, 44, 32).toString(), "12/17/2026 17:44:32");
    EXPECT_EQ(DateTime::minValue().toString(), "01/01/0001 00:00:00");
    // The largest date has a fraction of a second, which this form leaves out.
    EXPECT_EQ(DateTime::maxValue().toString(), "12/31/9999 23:59:59");
    EXPECT_EQ(at(2026, 3, 7, 9, 5, 1).format("yyyy-MM-dd HH:mm:ss"), "2026-03-07 09:05:01");
    // Hour 0 is written as 12 on the 12-hour clock. Single letters give numbers without leading
    // zeros, hence 12:5:1.
    EXPECT_EQ(at(2026, 3, 7, 0, 5, 1, 20).format("dddd d MMMM yy, h:m:s.fff tt"), "Saturday 7 March 26, 12:5:1.020 AM");
    // Quoted text and a character after a backslash are copied as they stand, so neither "at" nor
    // the y is read as a pattern.
    EXPECT_EQ(at(2026, 3, 7, 13).format("'at' h tt \\y"), "at 1 PM y");
}

// One row of a parser table, shared by both parsers.
struct ParseCase {
    const char* text;
    std::optional<std::int64_t> ticks;  // nullopt: refused
};

// GoogleTest finds this by argument type and uses it to show a failing row by its text instead of
// its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class InvariantParse : public testing::TestWithParam<ParseCase> {};

TEST_P(InvariantParse, ReadsOrRefuses) {
    const auto& c = GetParam();
    auto parsed = DateTime::parseInvariant(c.text, DateTimeKind::Local);
    // Checked first, so that inside the if below both the parsed value and the expected ticks are
    // present.
    ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << c.text;
    if (parsed) {
        EXPECT_EQ(parsed->ticks(), *c.ticks) << c.text;
        // The requested kind is a label only: the expected ticks are the same numbers as written,
        // with no zone shift.
        EXPECT_EQ(parsed->kind(), DateTimeKind::Local);
    }
}

// The first value lies 50709 seconds after the second, which is midnight of the same day.
const std::int64_t kMar7At140509 = 639084891090000000;
const std::int64_t kMar7 = 639084384000000000;

// Accepted rows vary padding, spaces, the AM or PM mark, missing seconds and the date order of the
// ISO form. 12:00:00 am is midnight, and a fraction may go down to single ticks. Refused rows
// include a two-digit year, 13:00 with PM, an hour without minutes, a point without digits and a
// number too large for a year.
INSTANTIATE_TEST_SUITE_P(
    Table, InvariantParse,
    testing::Values(ParseCase{"03/07/2026 14:05:09", kMar7At140509}, ParseCase{"3/7/2026 14:05:09", kMar7At140509},
                    ParseCase{"  3/7/2026   14:5:9  ", kMar7At140509}, ParseCase{"3/7/2026 2:05:09 PM", kMar7At140509},
                    ParseCase{"3/7/2026 12:00:00 am", kMar7}, ParseCase{"03/07/2026", kMar7},
                    ParseCase{"03/07/2026 14:05", kMar7At140509 - 9 * TimeSpan::TicksPerSecond},
                    ParseCase{"03/07/2026 14:05:09.1234567", kMar7At140509 + 1234567},
                    ParseCase{"03/07/2026 14:05:09.5", kMar7At140509 + 5000000},
                    ParseCase{"2026-03-07 14:05:09", kMar7At140509}, ParseCase{"2026-03-07T14:05:09", kMar7At140509},
                    ParseCase{"01/01/0001 00:00:00", 0}, ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                    ParseCase{"abc", std::nullopt}, ParseCase{"13/01/2026 00:00:00", std::nullopt},
                    ParseCase{"02/29/2026 00:00:00", std::nullopt}, ParseCase{"03/07/26 00:00:00", std::nullopt},
                    ParseCase{"03/07/2026 24:00:00", std::nullopt}, ParseCase{"03/07/2026 14:60:00", std::nullopt},
                    ParseCase{"03/07/2026 13:00 PM", std::nullopt}, ParseCase{"03/07/2026 14:05:09 XM", std::nullopt},
                    ParseCase{"03/07/2026 14:05:09 junk", std::nullopt},
                    ParseCase{"03/07/2026 14:05:09.", std::nullopt}, ParseCase{"003/07/2026", std::nullopt},
                    ParseCase{"03-07-2026", std::nullopt}, ParseCase{"03/07/2026 14", std::nullopt},
                    ParseCase{"99999999999/1/2026", std::nullopt}));

TEST(DateTime, TextFormRoundTrips) {
    // The text keeps whole seconds, so the last sample is built as the final day plus 86399
    // seconds. The maximum itself would come back without its fraction.
    for (const DateTime t : {DateTime::minValue(), at(2026, 3, 7, 14, 5, 9), at(1999, 12, 31, 23, 59, 59),
                             DateTime::maxValue().date().addSeconds(86399)}) {
        auto back = DateTime::parseInvariant(t.toString());
        ASSERT_TRUE(back) << t.toString();
        EXPECT_EQ(*back, t);
    }
}

class Rfc1123Parse : public testing::TestWithParam<ParseCase> {};

// The text carries its own offset, so no kind is passed in and the result is expected in UTC.
TEST_P(Rfc1123Parse, ReadsOrRefuses) {
    const auto& c = GetParam();
    auto parsed = DateTime::parseRfc1123(c.text);
    ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << c.text;
    if (parsed) {
        EXPECT_EQ(parsed->ticks(), *c.ticks) << c.text;
        EXPECT_EQ(parsed->kind(), DateTimeKind::Utc);
    }
}

// The accepted rows name this one instant in different zones: 16:12:31 at +0800 and 03:12:31 at
// -05:00 both give 08:12:31 UTC.
const std::int64_t kNov15At081231 = 629204839510000000;

// A zone is required and the weekday must match the date. An offset needs hours and minutes, so
// +08 is refused, and +2400 is out of range. The row from year 1 has the right weekday but falls
// an hour before the earliest date once its offset is taken off. It is refused, not clamped as in
// arithmetic.
INSTANTIATE_TEST_SUITE_P(Table, Rfc1123Parse,
                         testing::Values(ParseCase{"Tue, 15 Nov 1994 08:12:31 GMT", kNov15At081231},
                                         ParseCase{"tue, 15 nov 1994 08:12:31 gmt", kNov15At081231},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 UTC", kNov15At081231},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 +0000", kNov15At081231},
                                         ParseCase{"Tue, 15 Nov 1994 16:12:31 +0800", kNov15At081231},
                                         ParseCase{"Tue, 15 Nov 1994 03:12:31 -05:00", kNov15At081231},
                                         ParseCase{"Tue, 15 Nov 1994 16:12:31 GMT+0800", kNov15At081231},
                                         ParseCase{"  Tue,  15 Nov 1994 08:12:31 GMT ", kNov15At081231},
                                         ParseCase{"Mon, 15 Nov 1994 08:12:31 GMT", std::nullopt},  // wrong weekday
                                         ParseCase{"Tue, 15 Foo 1994 08:12:31 GMT", std::nullopt},
                                         ParseCase{"Tue, 31 Nov 1994 08:12:31 GMT", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 24:12:31 GMT", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:60 GMT", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 PST", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 +08", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 +2400", std::nullopt},
                                         ParseCase{"Tue 15 Nov 1994 08:12:31 GMT", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 94 08:12:31 GMT", std::nullopt},
                                         ParseCase{"Tue, 15 Nov 1994 08:12:31 GMT extra", std::nullopt},
                                         ParseCase{"Mon, 01 Jan 0001 00:00:00 +0100",
                                                   std::nullopt},  // before the earliest date
                                         ParseCase{"", std::nullopt}, ParseCase{"1994-11-15T08:12:31Z", std::nullopt}));

// The time is written as it stands with GMT after it, and the day has two digits, as in 06. The
// output must be readable by parseRfc1123, which checks the weekday as well.
TEST(DateTime, Rfc1123Format) {
    EXPECT_EQ(at(2026, 12, 27, 12).toRfc1123(), "Sun, 27 Dec 2026 12:00:00 GMT");
    EXPECT_EQ(at(1994, 11, 6, 8, 49, 37).toRfc1123(), "Sun, 06 Nov 1994 08:49:37 GMT");
    auto back = DateTime::parseRfc1123(at(2026, 12, 27, 12).toRfc1123());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, at(2026, 12, 27, 12));
}

}  // namespace
