/*
 * Checks the calendar helpers with fixed dates and round trips; arguments run day, month, year.
 * Day numbers within a year count from 1 and follow the four-year leap rule. Refused input gives
 * -1, 0 or false, and only a negative year also sends a notification, which the tests catch by
 * swapping the notify sink and putting the old one back.
 */
#include "shared/dates.h"
#include "shared/notify.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Dates, DayOfYearUsesEveryFourthYearRule)
{
    EXPECT_EQ(DayOfYear(1, 3, 2000), 61);
    EXPECT_EQ(DayOfYear(1, 3, 2001), 60);
    // 1900 has 366 days here because it divides by four; the Gregorian calendar gives it 365.
    EXPECT_EQ(DayOfYear(31, 12, 1900), 366);
    EXPECT_EQ(DayOfYear(1, 1, 2001), 1);
    EXPECT_EQ(DayOfYear(31, 12, 2001), 365);
}

TEST(Dates, JulianDayRoundTrip)
{
    EXPECT_EQ(JulianDayNumber(1, 1, 2000), 2451545);
    EXPECT_EQ(JulianDayNumber(1, 3, 2000), 2451605);
    int d = 0, m = 0, y = 0;
    JulianDayToDate(2451545, &d, &m, &y);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(y, 2000);
    // A step of 17 is shorter than the shortest month, so each month of the 40 years is sampled at
    // least once.
    for (int j = JulianDayNumber(1, 1, 1990); j < JulianDayNumber(1, 1, 2030); j += 17) {
        JulianDayToDate(j, &d, &m, &y);
        EXPECT_EQ(JulianDayNumber(d, m, y), j) << d << "/" << m << "/" << y;
    }
}

TEST(Dates, NegativeYearReportsAndGivesMinusOne)
{
    std::vector<nivor::Notification> seen;
    // The sink holds a reference to the local vector, so the previous sink must be back before the
    // test returns.
    auto previous = nivor::SetNotifySink([&](const nivor::Notification& n) { seen.push_back(n); });
    EXPECT_EQ(DayOfYear(1, 1, -1), -1);
    EXPECT_EQ(JulianDayNumber(1, 1, -5), -1);
    nivor::SetNotifySink(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Invalid year in Julian Date.");
    EXPECT_EQ(seen[0].caption, "NIVOR2");
    EXPECT_EQ(seen[0].icon, nivor::NotifyIcon::Error);
}

TEST(Dates, NormalizeDayOfYearMovesOneYear)
{
    struct Case { int n, year, day, month, yearOut; };
    // Day 0 is 31 December of the year before, so -2 in 2001 is 29 December 2000. Past the end the
    // year's own length is taken off: 367 - 365 = 2 January, but 367 - 366 = 1 January after a
    // leap year.
    const Case cases[] = {
        {-2, 2001, 29, 12, 2000},
        {367, 2001, 2, 1, 2002},
        {367, 2000, 1, 1, 2001},
        {60, 2000, 29, 2, 2000},
        {0, 2001, 31, 12, 2000},
    };
    for (const Case& c : cases) {
        int d = 0, m = 0, y = 0;
        EXPECT_TRUE(NormalizeDayOfYear(c.n, &d, &m, &y, c.year));
        EXPECT_EQ(d, c.day) << c.n << " " << c.year;
        EXPECT_EQ(m, c.month) << c.n << " " << c.year;
        EXPECT_EQ(y, c.yearOut) << c.n << " " << c.year;
    }
}

TEST(Dates, ValuesOutsideTheCalendarAreRefused)
{
    // Years beyond 1-9999, months beyond 1-12 and days beyond 1-31, silently.
    std::vector<nivor::Notification> seen;
    auto previous = nivor::SetNotifySink([&](const nivor::Notification& n) { seen.push_back(n); });
    const int bad[][3] = {{1, 1, 0},     {1, 1, 10000}, {1, 1, 99999999}, {1, 1, 2147483647},
                          {1, 0, 2000},  {1, 13, 2000}, {1, 2147483647, 2000}, {0, 1, 2000},
                          {32, 1, 2000}, {-2147483647, 1, 2000}, {2147483647, 1, 2000}};
    for (const auto& b : bad) {
        EXPECT_EQ(DayOfYear(b[0], b[1], b[2]), -1) << b[0] << " " << b[1] << " " << b[2];
        EXPECT_EQ(JulianDayNumber(b[0], b[1], b[2]), -1) << b[0] << " " << b[1] << " " << b[2];
    }
    nivor::SetNotifySink(previous);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(JulianDayNumber(1, 1, 1), kMinJulianDay);
    EXPECT_EQ(JulianDayNumber(31, 12, 9999), kMaxJulianDay);

    int d = 7, m = 7, y = 7;
    // A refused Julian day sets all three outputs to 0, overwriting the 7s.
    for (int j : {kMinJulianDay - 1, kMaxJulianDay + 1, 2147483647, -2147483647 - 1}) {
        EXPECT_FALSE(JulianDayToDate(j, &d, &m, &y)) << j;
        EXPECT_EQ(d + m + y, 0);
    }
    ASSERT_TRUE(JulianDayToDate(kMaxJulianDay, &d, &m, &y));
    EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);

    // More than a year away, or into a year beyond the calendar.
    const int far[][2] = {{-366, 2001}, {-2147483647, 2001}, {732, 2001}, {2147483647, 2001},
                          {0, 1},       {367, 9999},         {1, 0},      {1, 2147483647}};
    // Unlike JulianDayToDate, a refusal here leaves the outputs alone, so three 7s still add up to
    // 21.
    for (const auto& f : far) {
        d = m = y = 7;
        EXPECT_FALSE(NormalizeDayOfYear(f[0], &d, &m, &y, f[1])) << f[0] << " " << f[1];
        EXPECT_EQ(d + m + y, 21);
    }
    // An end date outside the calendar gives 0, not a count based on the -1 of the failed
    // conversion.
    EXPECT_EQ(DaysBetweenDates(1, 1, 2000, 1, 1, 2147483647), 0);
}

TEST(Dates, DayOfYearToMonthDayCoversTheYear)
{
    int d = 0, m = 0;
    DayOfYearToMonthDay(1, &d, &m, 2001);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 1);
    DayOfYearToMonthDay(366, &d, &m, 2004);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 12);
    for (int n = 1; n <= 365; ++n) {
        DayOfYearToMonthDay(n, &d, &m, 2001);
        EXPECT_EQ(DayOfYear(d, m, 2001), n);
    }
}

TEST(Dates, DaysBetweenDatesCountsBothEnds)
{
    // 30 and 31 December plus 1 and 2 January make 4.
    EXPECT_EQ(DaysBetweenDates(30, 12, 1999, 2, 1, 2000), 4);
    EXPECT_EQ(DaysBetweenDates(1, 1, 2001, 1, 1, 2001), 1);
    EXPECT_EQ(DaysBetweenDates(1, 1, 2001, 31, 12, 2001), 365);
    EXPECT_EQ(DaysBetweenDates(1, 1, 2000, 31, 12, 2002), 366 + 365 + 365);
    EXPECT_TRUE(SameDate(1, 2, 2003, 1, 2, 2003));
    EXPECT_FALSE(SameDate(1, 2, 2003, 2, 1, 2003));
}
