#ifndef WEATHER_BRKFROMGRID_H
#define WEATHER_BRKFROMGRID_H

// Storms from a grid of measured hourly rainfall: column 1 the date (value
// "MMDDYYYY"), 2 the hour, 3 the rain in mm. The grid is read in days of 24
// rows (the last day's rows past the data read as empty); a day shares one
// date, runs its hours 0 to 23 or 1 to 24, and follows the day before.
// Every run of consecutive hours of more than 0.03 mm within a day is one
// storm; a storm still running at the day's last row ends there.
//
//   MetGridCheckResult ok = CheckHourlyRainGrid(cells, n, painter, progress);
//   if (ok.ok) text = BuildBrkText(BrkHeaderLines(BrkLayout::FromGrid),
//                                  BrkLayout::FromGrid, HourlyRainGridStorms(cells, n));

#include "weather/brkfile.h"
#include "weather/metgridcheck.h"

#include <string>
#include <vector>

struct HourlyRainRow {
    int julianDay = 0; // 0 when the date cell holds no date
    int year = 0;
    int hour = 0;
    float rain = 0; // mm
};

HourlyRainRow ReadHourlyRainRow(const MetGridCells& cells, int row);

// The hour within 0..24 and the rain within 0..5000 mm; a failure sets the
// message, marks the cell red and scrolls to it. rowIndex counts from 0.
bool ValidateHourlyRow(const HourlyRainRow& row, int rowIndex, std::string& message, MetCellPainter& grid);

// Stops at the first day that fails, with its message shown; on success
// shows "Data Successfully Validated".
MetGridCheckResult CheckHourlyRainGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                       const MetCheckProgress& progress);

// The first row of rows 1..rowCount whose date cell holds no date; 0 when
// every row is dated.
int FirstUndatedRainRow(const MetGridCells& cells, int rowCount);

// The storms of a grid that passed the check.
std::vector<BrkPointStorms> HourlyRainGridStorms(const MetGridCells& cells, int rowCount);

#endif
