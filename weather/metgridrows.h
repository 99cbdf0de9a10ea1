#ifndef WEATHER_METGRIDROWS_H
#define WEATHER_METGRIDROWS_H

// How the weather editors turn records into grid rows and back, and the
// column statistics of their popup menu. Grid rows are value texts, column
// 1 first; date cells hold "MMDDYYYY".
//
//   daily row:  date, Tmin, Tmax, wind run, radiation, pan evap, humidity, PAR, rain
//   hourly row: date, hour, air temp, wind, radiation, pan evap, humidity, PAR, rain

#include "weather/metrecords.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// "%02i%02i%04i": month, day, year.
std::string MetDateCell(int day, int month, int year);
std::string MetDateCellFromJulianDay(int julianDay);
// The date cell of a record's day of the year and year.
std::string MetDateCellOfDay(int dayOfYear, int year);
// False for a text that is no date of years 1-9999 (empty cells included).
bool ParseMetDateCell(std::string_view text, int& day, int& month, int& year);
// The Julian day number of a date cell; 0 for a cell holding no date.
int MetDateCellJulianDay(const std::string& text);

// Row texts of a record read from a file (the day is the day of the year);
// reals as "%.8G".
std::vector<std::string> DailyRowTexts(const DailyMetRecord& r);
std::vector<std::string> HourlyRowTexts(const HourlyMetRecord& r);
// The same into `out`, reusing its strings: a long file fills the grid row
// by row.
void DailyRowTexts(const DailyMetRecord& r, std::vector<std::string>& out);
void HourlyRowTexts(const HourlyMetRecord& r, std::vector<std::string>& out);

// A record to write from a grid row, given the row's cells by column (the
// texts the grid shows): day of the year and year from the date, the hour
// as an integer, reals read leniently (a cell that holds no number gives
// 0). False when the date cell holds no date.
using MetRowCell = std::function<std::string(int col)>;
bool DailyRecordFromRow(const MetRowCell& cell, DailyMetRecord& out);
bool HourlyRecordFromRow(const MetRowCell& cell, HourlyMetRecord& out);
// The same from a row's cells in column order (cells[0] is column 1; missing
// columns read as empty), e.g. as GridCore::rowFields gives them.
bool DailyRecordFromCells(const std::vector<std::string_view>& cells, DailyMetRecord& out);
bool HourlyRecordFromCells(const std::vector<std::string_view>& cells, HourlyMetRecord& out);


enum class MetStatistic { Minimum, Maximum, Average, StdDev };

// The popup menu's result text for the values of column `col` ("Average
// value in Col 3 Is equal to 2.000000"); a column without values says so
// instead. The standard deviation divides by n.
std::string MetColumnStatisticText(MetStatistic which, int col, const std::vector<double>& values);

#endif
