/*
 * Checks one weather record at a time and shows the first problem both as a message and as a
 * coloured cell. Each validator first makes the test that does not fit the common table, then
 * hands a table of ranges to one shared routine that stops at the first failure. The validators
 * keep no state: the caller says through errorShown whether an earlier problem has already placed
 * the view, and a record that passes leaves the message untouched. Colours from an earlier check
 * go away only when the row colours are reset, which the validators do not do themselves.
 */
#include "weather/metchecks.h"

#include "shared/strformat.h"

using nivor::StrFormat;

namespace {

constexpr const char* kHead = "E R R O R  in data validation\n";

struct RangeTest {
    bool enabled;
    float value;
    float lo, hi;
    const char* what; // printf text with %f for the value
    int column;
};

// Runs the tests in order; the first one failing sets the message and marks its cell.
template <std::size_t N>
bool RunTests(const RangeTest (&tests)[N], int row, std::string& message, MetCellPainter& grid, bool errorShown)
{
    for (const RangeTest& t : tests) {
        // The test is written as "inside the range", so a NaN, for which both comparisons are
        // false, counts as out of bounds.
        if (!t.enabled || (t.value >= t.lo && t.value <= t.hi))
            continue;
        message = kHead + StrFormat(t.what, static_cast<double>(t.value)) + StrFormat("\nRow: %d", row);
        MarkInvalidCell(row, t.column, !errorShown, kMetBadCell, grid);
        return false;
    }
    return true;
}

} // namespace

std::string FirstHourProblem(int row, int hour)
{
    return "Row " + std::to_string(row) + ": hour " + std::to_string(hour) +
           " does not begin a day.\nThe rows go in whole days of 24, each day's hours running from 0 to 23 or from 1 "
           "to 24.";
}

void MarkInvalidCell(int row, int col, bool scroll, uint32_t colour, MetCellPainter& grid)
{
    if (scroll)
        grid.SetTopRow(row);
    grid.SetBackColour(col, row, colour);
}

void ResetRowColours(int row, bool rainChecked, MetCellPainter& grid)
{
    // A row already in these colours is left alone: a check over a grid of
    // good rows then paints nothing.
    if (grid.HasRowColours(row, rainChecked))
        return;
    // The whole row has to be painted first: this call also covers columns 1 and 9 and would wipe
    // their own colours if it came later.
    grid.SetBackColour(-1, row, kMetWhite);
    grid.SetBackColour(1, row, kMetDateColumn);
    if (!rainChecked)
        grid.SetBackColour(9, row, kMetUncheckedRain);
}

bool ValidateDailyMetRecord(const DailyMetRecord& r, int rowIndex, std::string& message, MetCellPainter& grid,
                            bool checkRain, bool errorShown)
{
    const int row = rowIndex + 1;
    // Tested before the ranges because it concerns two cells. Equal temperatures pass. With a
    // minimum of 12, a maximum of 8 and rowIndex 4, the message names row 5 and columns 2 and 3 of
    // that row are marked; only the first mark may scroll, since both are in the same row.
    if (r.tempMax < r.tempMin) {
        message = kHead + StrFormat("Max temperature (%f) < Min temperature (%f)\nRow: %d",
                                    static_cast<double>(r.tempMax), static_cast<double>(r.tempMin), row);
        MarkInvalidCell(row, 2, !errorShown, kMetBadCell, grid);
        MarkInvalidCell(row, 3, false, kMetBadCell, grid);
        return false;
    }
    const RangeTest tests[] = {
        {true, r.tempMin, -100, 100, "Min temperature (%f) out of bounds (-100...100)", 2},
        {true, r.tempMax, -100, 100, "Max temperature (%f) out of bounds (-100...100)", 3},
        {true, r.windRun, 0, 4000, "Wind (%f) out of bounds (0...4000)", 4},
        {true, r.radiation, 0, 45, "Incoming Shortwave Radiation (%f) out of bounds (0...45)", 5},
        {true, r.humidity, 0, 100, "Relative Humidity (%f) out of bounds (0...100)", 7},
        {true, r.par, 0, 100, "Incoming PAR (%f) out of bounds (0...100)", 8},
        {checkRain, r.rain, 0, 5000, "Daily Rain (%f) out of bounds (0...5000 mm)", 9},
    };
    return RunTests(tests, row, message, grid, errorShown);
}

bool ValidateHourlyMetRecord(const HourlyMetRecord& r, int rowIndex, std::string& message, MetCellPainter& grid,
                             bool checkRain, bool errorShown)
{
    const int row = rowIndex + 1;
    // Both 0 and 24 are let through because a day may run from 0 to 23 or from 1 to 24. One row
    // cannot show which form is used, so the sequence of hours is not judged here.
    if (r.hour < 0 || r.hour > 24) {
        message = kHead + StrFormat("Time in Hours (%d) out of bounds (0...24)\nRow: %d", r.hour, row);
        MarkInvalidCell(row, 2, !errorShown, kMetBadCell, grid);
        return false;
    }
    const RangeTest tests[] = {
        {true, r.airTemp, -100, 100, "Air temperature (%f) out of bounds (-100...100)", 3},
        {true, r.wind, 0, 46.5f, "Wind (%f) out of bounds (0..46.5)", 4},
        {true, r.radiation, 0, 1250, "Incoming Shortwave Radiation (%f) out of bounds (0...1250)", 5},
        {true, r.humidity, 0, 100, "Relative Humidity (%f) out of bounds (0...100)", 7},
        {true, r.par, 0, 2500, "Incoming PAR (%f) out of bounds (0...2500)", 8},
        {checkRain, r.rain, 0, 5000, "Hourly Rain (%f) out of bounds (0...5000 mm)", 9},
    };
    return RunTests(tests, row, message, grid, errorShown);
}
