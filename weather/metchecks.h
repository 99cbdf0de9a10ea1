#ifndef WEATHER_METCHECKS_H
#define WEATHER_METCHECKS_H

// The row checks of every grid of weather rows (the editors, the creation
// dialog) and the two routines that colour the grid's cells for them. The
// grid is reached through MetCellPainter, so the checks stay plain C++; the
// dialogs pass an adapter over their spreadsheet.
//
// Rows and columns are the grid's, 1-based. Grid columns of the values:
//   daily:  2 Tmin, 3 Tmax, 4 wind run, 5 radiation, 6 pan evaporation,
//           7 humidity, 8 PAR, 9 rain
//   hourly: 2 hour, 3 air temperature, 4 wind, 5 radiation, 6 pan
//           evaporation, 7 humidity, 8 PAR, 9 rain
// Every bound is inclusive; the first failing test wins; pan evaporation is
// never tested.

#include "weather/metrecords.h"

#include <cstdint>
#include <string>

// Windows colours 0x00BBGGRR.
constexpr uint32_t kMetBadCell = 255;          // red
constexpr uint32_t kMetWhite = 0xFFFFFF;
constexpr uint32_t kMetDateColumn = 0xFFFF80;  // light cyan
constexpr uint32_t kMetUncheckedRain = 0x808080; // grey

class MetCellPainter {
public:
    virtual ~MetCellPainter() = default;
    // Makes `row` the top row of the grid's view.
    virtual void SetTopRow(int row) = 0;
    // Background of one cell; col -1 = every cell of the row.
    virtual void SetBackColour(int col, int row, uint32_t colour) = 0;
    // Whether the row already has the colours ResetRowColours gives it
    // (false when the painter cannot tell).
    virtual bool HasRowColours(int row, bool rainChecked) const
    {
        (void)row;
        (void)rainChecked;
        return false;
    }
};

// Why an hourly row that should begin a day does not: the rule the hourly
// grids keep, e.g. "Row 25: hour 2 does not begin a day.\nThe rows go in
// whole days of 24, each day's hours running from 0 to 23 or from 1 to 24."
std::string FirstHourProblem(int row, int hour);

// When scroll is true, makes row the top row; then colours the cell.
void MarkInvalidCell(int row, int col, bool scroll, uint32_t colour, MetCellPainter& grid);

// Every cell of the row white, column 1 light cyan, and column 9 grey when
// the rain is not checked.
void ResetRowColours(int row, bool rainChecked, MetCellPainter& grid);

// True when the record passes. rowIndex is the 0-based grid row: messages
// name row rowIndex + 1 and marks go there, scrolling to it only while
// errorShown is false. On a failure `message` is set ("E R R O R  in data
// validation\n...").
bool ValidateDailyMetRecord(const DailyMetRecord& record, int rowIndex, std::string& message, MetCellPainter& grid,
                            bool checkRain, bool errorShown);
bool ValidateHourlyMetRecord(const HourlyMetRecord& record, int rowIndex, std::string& message,
                             MetCellPainter& grid, bool checkRain, bool errorShown);

#endif
