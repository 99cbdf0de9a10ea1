#ifndef MANAGEMENT_IRRIGATIONLIMITS_H
#define MANAGEMENT_IRRIGATIONLIMITS_H

// The monthly irrigation limits: a grid of one row per calendar year (column
// 1 the year, 2 to 13 the maxima of January to December, cm), kept in the
// record's table of 100 rows and in "ITMonthly.ss2".

#include "platform/griddesign.h"

#include <string>

class GridCore;
struct CMasterm;

extern const char* const kMonthlyLimitsFile; // "ITMonthly.ss2"
constexpr int kMaxMonthlyLimitRows = 200;     // rows of the grid
constexpr int kMaxMonthlyLimitYears = 100;    // rows of the record's table

GridDesign MonthlyLimitsDesign();

// Rows 1.. from the record's table (year as a whole number, then 12 maxima
// in texts that give each float back bit for bit).
void FillMonthlyLimits(GridCore& g, const CMasterm& m);

// Writes the weather file's first year (the last four characters of its
// first date, MMDDYYYY) into an empty or zero first year cell. False when
// the year is needed but no weather file gives one.
bool FillFirstYear(GridCore& g, const std::string& gridDateMin);

// The first row r (1-based) whose next row's year is not the year after
// it; 0 when the years are consecutive.
int FirstNonConsecutiveYear(const GridCore& g);

// The grid's data rows into the record's table (at most 100; callers refuse
// more). Values that are no numbers read as 0.
void StoreMonthlyLimits(const GridCore& g, CMasterm& m);

// Whether the grid is worth a file: not when it holds no rows, or a single
// row without any limit (all twelve months 0, 0.5 cm counting as a limit).
bool MonthlyLimitsNeedFile(const GridCore& g);

// Months of the record's year rows set to 0 in the grid.
void ZeroMonthlyLimits(GridCore& g, const CMasterm& m);

#endif
