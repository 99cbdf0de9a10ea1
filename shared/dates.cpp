/*
 * Converts between calendar dates, days of the year and Julian day numbers. The forward formulas
 * check a date with dateInRange, shift it with yearAndMonthTerms and turn years and months into
 * whole days with truncMul. The way back from a day of the year steps through month lengths, and
 * DaysBetweenDates sums DayOfYear results.
 */
#include "shared/dates.h"

#include "shared/notify.h"

namespace {

// int -> float, times a float constant, truncated toward zero.
int truncMul(int v, float k) { return static_cast<int>(static_cast<float>(v) * k); }

bool leapEveryFourth(int year) { return year % 4 == 0; }
int yearLength(int year) { return leapEveryFourth(year) ? 366 : 365; }

void reportNegativeYear()
{
    nivor::Notify("Invalid year in Julian Date.", nivor::NotifyIcon::Error);
}

// January and February count as months of the year before, which puts the leap day at a year's
// end. January 2000 gives y = 1999 and m = 14.
void yearAndMonthTerms(int month, int year, int* y, int* m)
{
    if (month > 2) {
        *y = year;
        *m = month + 1;
    } else {
        *y = year == 0 ? 0 : year - 1;
        *m = month + 13;
    }
}

// A day and month the arithmetic below takes; a negative year is reported.
bool dateInRange(int day, int month, int year)
{
    if (year < 0)
        reportNegativeYear();
    return IsYearInRange(year) && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

int DayOfYear(int day, int month, int year)
{
    if (!dateInRange(day, month, year))
        return -1;
    int y, m;
    yearAndMonthTerms(month, year, &y, &m);
    // The negative factors make the subtractions add. For 1 March 2000: 1 - 428 + 122 + 730500 -
    // 730134 = 61.
    return day - 428 - truncMul(m, -30.6001f) - truncMul(y, -365.25f) + truncMul(year - 1, -365.25f);
}

int DaysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && leapEveryFourth(year) ? 1 : 0);
}

int JulianDayNumber(int day, int month, int year)
{
    if (!dateInRange(day, month, year))
        return -1;
    int y, m;
    yearAndMonthTerms(month, year, &y, &m);
    const int c = truncMul(y, 0.01f);
    return day + 1720997 + truncMul(c, 0.25f) - c - truncMul(m, -30.6001f) - truncMul(y, -365.25f);
}

bool JulianDayToDate(int j, int* day, int* month, int* year)
{
    if (j < kMinJulianDay || j > kMaxJulianDay) {
        *day = *month = *year = 0;
        return false;
    }
    int a = j;
    // 2299161 is what JulianDayNumber gives for 15 October 1582. From there on the skipped century
    // leap days are put back: 2451545 gives g = 15, a = 2451558.
    if (j >= 2299161) {
        const int g = static_cast<int>((static_cast<float>(j - 1867216) - 0.25f) / 36524.25f);
        a = j + 1 + g - truncMul(g, 0.25f);
    }
    const int b = a + 1524;
    // Taking off 2439870 (6680 * 365.25) as an integer keeps the float small enough to hold the
    // fraction.
    const int c = static_cast<int>((static_cast<float>(b - 2439870) - 122.1f) / 365.25f + 6680.0f);
    const int d = 365 * c - truncMul(c, -0.25f);
    const int e = static_cast<int>(static_cast<float>(b - d) / 30.6001f);
    *day = b - d - truncMul(e, 30.6001f);
    int mo = e - 1;
    if (mo > 12)
        mo -= 12;
    *month = mo;
    int yr = c - 4715;
    if (mo > 2)
        yr -= 1;
    if (yr <= 0)
        yr -= 1;
    *year = yr;
    return true;
}

void DayOfYearToMonthDay(int n, int* day, int* month, int year)
{
    int m = 1;
    int rest = n;
    while (m < 12 && rest > DaysInMonth(m, year)) {
        rest -= DaysInMonth(m, year);
        ++m;
    }
    *day = rest;
    *month = m;
}

bool NormalizeDayOfYear(int n, int* day, int* month, int* yearOut, int year)
{
    if (!IsYearInRange(year))
        return false;
    // Day 0 of 2001 becomes day 366 of 2000: the year steps back first because the length added is
    // that of the year entered.
    if (n <= 0) {
        year -= 1;
        n += yearLength(year);
    } else if (n > yearLength(year)) {
        n -= yearLength(year);
        year += 1;
    }
    if (!IsYearInRange(year) || n < 1 || n > yearLength(year))
        return false;
    *yearOut = year;
    DayOfYearToMonthDay(n, day, month, year);
    return true;
}

bool SameDate(int d1, int m1, int y1, int d2, int m2, int y2)
{
    return y1 == y2 && d1 == d2 && m1 == m2;
}

int DaysBetweenDates(int d1, int m1, int y1, int d2, int m2, int y2)
{
    if (!IsYearInRange(y1) || !IsYearInRange(y2))
        return 0;
    if (y1 == y2)
        return DayOfYear(d2, m2, y2) - DayOfYear(d1, m1, y1) + 1;
    const bool gregorianLeap = (y1 % 4 == 0) && (y1 % 100 != 0 || y1 % 400 == 0);
    // Days left in the first year, the start included: 30 December 2001 gives 366 - 364 = 2, and
    // ending on 2 January 2002 makes 4.
    int count = (gregorianLeap ? 367 : 366) - DayOfYear(d1, m1, y1);
    for (int y = y1 + 1; y < y2; ++y)
        count += DayOfYear(31, 12, y);
    return count + DayOfYear(d2, m2, y2);
}
