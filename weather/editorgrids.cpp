/*
 * Builds the column layouts that the two editors lay over their grids. Both start from the same
 * date column and pass their value columns as a table to one helper, which appends them in the
 * order listed, so that order fixes the column numbers.
 */
#include "weather/editorgrids.h"

#include "weather/metchecks.h"

#include <algorithm>
#include <initializer_list>

namespace {

GridColumnDesign DateColumn()
{
    return {"Date (DD/MM/YYYY)", CellFormat::Date("01011800", "12313000", DateForm::DayMonthYear), 14,
            CellAlign::Center, false, kMetDateColumn};
}

struct RealColumn {
    const char* heading;
    int decimals;
    double lo, hi;
};

// The value columns after the date (and hour); rain last, grey until checked.
void AddRealColumns(GridDesign& d, std::initializer_list<RealColumn> columns)
{
    // A value's limits belong to its decimals: both go into one cell format.
    for (const RealColumn& c : columns)
        d.columns.push_back({c.heading, CellFormat::Float(c.decimals, c.lo, c.hi), 11, CellAlign::Right});
    // The colour goes to whatever column was appended last, so a new value column must be listed
    // before the rain.
    d.columns.back().color = kMetUncheckedRain;
}

} // namespace

GridDesign DailyMetGridDesign(int rows)
{
    // A count of 0 or less still gives a grid of one row.
    GridDesign d{std::max(rows, 1), {DateColumn()}};
    AddRealColumns(d, {{"Minimum Air Temp (C)", 2, -100, 100},
                       {"Maximum Air Temp (C)", 2, -100, 100},
                       {"Wind Run (km/day)", 1, 0, 9999.9},
                       {"Shortwave Radiation (MJ/m2/d)", 2, 0, 45},
                       {"User Pan Evap (cm/day)", 2, 0, 99},
                       {"Relative Humidity (%)", 2, 0, 100},
                       {"PAR    (mole/m2/d)", 2, 0, 100},
                       {"Optional Daily Rain (mm)", 2, 0, 5000}});
    return d;
}

GridDesign HourlyMetGridDesign(int rows)
{
    // The hour takes column 2, so the seven values fill columns 3 to 9, counted from 1.
    GridDesign d{std::max(rows, 1), {DateColumn(), {"Hour (0-23)", CellFormat::Integer(0, 24), 7, CellAlign::Right}}};
    AddRealColumns(d, {{"Air Temp (C)", 2, -100, 100},
                       {"Wind Run (m/sec)", 2, 0, 46.5},
                       {"Shortwave Radiation (W/m2)", 2, 0, 1250},
                       {"User Pan Evap (cm/hr)", 3, 0, 99},
                       {"Relative Humidity (%)", 2, 0, 100},
                       {"PAR    (umole/m2/s)", 2, 0, 2500},
                       {"Optional Rain (mm/hr)", 2, 0, 5000}});
    return d;
}
