/*
 * Checks the clock and its time zones with fixed times, so results do not depend on when the tests
 * run. Clock keeps its fixed time and zone as shared state: setFixed and advance move UTC, and
 * setTimeZone changes only how that instant reads as local time. The last tests work on TimeZone
 * directly, at the limits of DateTime and across a daylight saving change.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using eng::Clock;
using eng::DateTime;
using eng::DateTimeKind;
using eng::TimeZone;

// Takes the value without checking, so the parts must form a possible date.
DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::fromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc).value();
}

TEST(Clock, FixedTimeAdvancesOnlyWhenTold) {
    Clock::setFixed(utc(2026, 3, 7, 12));
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::now(), utc(2026, 3, 7, 12));
    EXPECT_EQ(Clock::now().kind(), DateTimeKind::Utc);
    const double m0 = Clock::monotonicSeconds();
    Clock::advance(90.5);
    // 90.5 seconds after 12:00:00 is 12:01:30 and 500 ms.
    EXPECT_EQ(Clock::now(), utc(2026, 3, 7, 12, 1, 30).addMilliseconds(500));
    EXPECT_DOUBLE_EQ(Clock::monotonicSeconds() - m0, 90.5);
    // Setting the wall clock back does not move monotonic time back.
    Clock::advance(-3600);
    EXPECT_EQ(Clock::now(), utc(2026, 3, 7, 11, 1, 30).addMilliseconds(500));
    EXPECT_DOUBLE_EQ(Clock::monotonicSeconds() - m0, 90.5);
    Clock::useSystemTime();
    // Going back to system time must not let the monotonic count fall below what it reached while
    // the clock was fixed.
    EXPECT_GE(Clock::monotonicSeconds(), m0 + 90.5);
}

TEST(Clock, LocalTimeAcrossMidnightAndAZoneChange) {
    Clock::setTimeZone(TimeZone::fixed(8 * 60));
    Clock::setFixed(utc(2026, 3, 7, 15, 59, 50));  // 23:59:50 at UTC+8
    DateTime before = Clock::localNow();
    EXPECT_EQ(before.kind(), DateTimeKind::Local);
    EXPECT_EQ(before.toString(), "03/07/2026 23:59:50");

    Clock::advance(15);
    DateTime after = Clock::localNow();
    EXPECT_EQ(after.toString(), "03/08/2026 00:00:05");
    EXPECT_EQ(after.date(), before.date().addDays(1));

    // Flying to UTC-5: the same instant is the previous evening; local midnight lies ahead again.
    Clock::setTimeZone(TimeZone::fixed(-5 * 60));
    EXPECT_EQ(Clock::now(), utc(2026, 3, 7, 16, 0, 5));
    EXPECT_EQ(Clock::localNow().toString(), "03/07/2026 11:00:05");
    // The instant is unchanged, yet local time now reads earlier than before the zone change, so
    // local times taken in different zones cannot be used to order events.
    EXPECT_LT(Clock::localNow(), after);

    // Conversions follow the current zone and respect the kind.
    const DateTime local = DateTime::fromParts(2026, 3, 7, 11, 0, 5, 0, DateTimeKind::Local).value();
    // 11:00:05 at UTC-5 is 16:00:05 UTC. A value already of the target kind comes back unchanged,
    // so converting twice does no harm.
    EXPECT_EQ(Clock::toUtc(local), utc(2026, 3, 7, 16, 0, 5));
    EXPECT_EQ(Clock::toUtc(local).kind(), DateTimeKind::Utc);
    EXPECT_EQ(Clock::toLocal(utc(2026, 3, 7, 16, 0, 5)), local);
    EXPECT_EQ(Clock::toLocal(local), local);
    EXPECT_EQ(Clock::toUtc(Clock::now()), Clock::now());
}

TEST(Clock, SetFixedTakesLocalTimeThroughTheZone) {
    // The zone must be set before the local time is given: 00:30 at UTC+1 is 23:30 UTC on the last
    // day of the previous year.
    Clock::setTimeZone(TimeZone::fixed(60));
    Clock::setFixed(DateTime::fromParts(2026, 1, 1, 0, 30, 0, 0, DateTimeKind::Local).value());
    EXPECT_EQ(Clock::now(), utc(2025, 12, 31, 23, 30));
}

// An offset that would leave the range of DateTime stops at its end instead of wrapping. Offsets
// are limited as well: 100000 minutes, over 1666 hours, becomes 18.
TEST(Clock, ZonesSaturateAtTheEdgesOfTime) {
    const TimeZone east = TimeZone::fixed(14 * 60), west = TimeZone::fixed(-12 * 60);
    EXPECT_EQ(east.toLocal(DateTime::maxValue()), DateTime::maxValue());
    EXPECT_EQ(west.toLocal(DateTime::minValue()), DateTime::minValue());
    EXPECT_EQ(TimeZone::fixed(100000).utcOffset(DateTime()).totalHours(), 18);
}

TEST(Clock, SystemZoneFollowsDaylightSaving) {
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library take up the changed TZ, so it must run before the system zone is
    // read.
    tzset();
    const TimeZone zone = TimeZone::system();
    // Winter UTC+1, summer UTC+2; 2026-03-29 02:00 local does not exist.
    EXPECT_EQ(zone.toLocal(utc(2026, 1, 15, 12)).hour(), 13);
    EXPECT_EQ(zone.toLocal(utc(2026, 7, 15, 12)).hour(), 14);
    const DateTime summerLocal = DateTime::fromParts(2026, 7, 15, 14, 0, 0, 0, DateTimeKind::Local).value();
    EXPECT_EQ(zone.toUtc(summerLocal), utc(2026, 7, 15, 12));
    const DateTime beforeChange = DateTime::fromParts(2026, 3, 29, 1, 30, 0, 0, DateTimeKind::Local).value();
    // 01:30 still counts as UTC+1 and 03:30 as UTC+2. The two local times are two hours apart on
    // the dial but one hour apart in UTC.
    EXPECT_EQ(zone.toUtc(beforeChange), utc(2026, 3, 29, 0, 30));
    const DateTime afterChange = DateTime::fromParts(2026, 3, 29, 3, 30, 0, 0, DateTimeKind::Local).value();
    EXPECT_EQ(zone.toUtc(afterChange), utc(2026, 3, 29, 1, 30));
}

}  // namespace
