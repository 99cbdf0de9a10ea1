#ifndef SHARED_DATES_H
#define SHARED_DATES_H

// Calendar arithmetic used by every dated file of the workbench.
// Days 1-31, months 1-12, four-digit years. The arithmetic is done in single
// precision with truncation toward zero, exactly as the stored files and the
// engine expect; the day-of-year functions take every year divisible by 4 as
// a leap year (1900 included).

// The years every reader and calendar function accepts. A year from a
// file outside this range is refused by its reader before it reaches the
// arithmetic below, which would overflow far beyond it.
constexpr int kMinDateYear = 1;
constexpr int kMaxDateYear = 9999;
inline bool IsYearInRange(int year) { return year >= kMinDateYear && year <= kMaxDateYear; }

// The Julian day numbers of January 1 of kMinDateYear and December 31 of
// kMaxDateYear, as JulianDayNumber gives them.
constexpr int kMinJulianDay = 1721426;
constexpr int kMaxJulianDay = 5373484;

// Day of the year (1 = January 1); -1 with an error message for a negative
// year, -1 without one for another year outside kMinDateYear..kMaxDateYear,
// a month outside 1-12 or a day outside 1-31.
int DayOfYear(int day, int month, int year);

// Julian day number (January 1, 2000 gives 2451545); -1 as DayOfYear.
int JulianDayNumber(int day, int month, int year);

// False (and zeros) for a day number outside kMinJulianDay..kMaxJulianDay.
bool JulianDayToDate(int julianDay, int* day, int* month, int* year);

// Day of month and month of a day of the year (1 <= dayOfYear <= year length).
void DayOfYearToMonthDay(int dayOfYear, int* day, int* month, int year);

// As DayOfYearToMonthDay, but a day of year up to one year outside moves
// into the neighbouring year, which yearOut receives. False, and nothing
// set, when the year is out of range, the day of year more than one year
// outside, or the neighbouring year out of range.
bool NormalizeDayOfYear(int dayOfYear, int* day, int* month, int* yearOut, int year);

// Days of a month (1-12; 0 for another month), every fourth year a leap
// year as above.
int DaysInMonth(int month, int year);

bool SameDate(int d1, int m1, int y1, int d2, int m2, int y2);

// Days from the first date to the second, both included; 0 when a year is
// out of range.
int DaysBetweenDates(int d1, int m1, int y1, int d2, int m2, int y2);

#endif
