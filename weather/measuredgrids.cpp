/*
 * Builds the layouts of the measured-data grids from shared makers for the date, hour and number
 * columns. Column order is a contract with the row checks, which mark cells by fixed number: a
 * column added or moved here must be moved there too.
 */
#include "weather/measuredgrids.h"

#include "weather/metchecks.h"

namespace {

GridColumnDesign DateColumn()
{
    return {"Date (DD/MM/YYYY)", CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), 14,
            CellAlign::Center, false, kMetDateColumn};
}

GridColumnDesign HourColumn() { return {"Hour (0-23)", CellFormat::Integer(-99999999, 99999999), 7, CellAlign::Right}; }

GridColumnDesign NumberColumn(const char* heading, double width = 11)
{
    return {heading, CellFormat::Float(2, -99999999.99, 99999999.99), width, CellAlign::Right};
}

} // namespace

GridDesign CreatedDailyMetGridDesign()
{
    GridDesign d{kMeasuredGridRows, {DateColumn()}};
    for (const char* h : {"Minimum Air Temp (C)", "Maximum Air Temp (C)", "Wind Run (km/day)",
                          "Shortwave Radiation (MJ/m2/d)", "User Pan Evap (cm/day)", "Relative Humidity (%)",
                          "PAR    (mole/m2/d)", "Optional Daily Rain (mm)"})
        d.columns.push_back(NumberColumn(h));
    return d;
}

// The hour takes column 2 and the single air temperature column 3, so wind, radiation, pan
// evaporation, humidity, PAR and rain keep columns 4 to 9 as in the daily grid.
GridDesign CreatedHourlyMetGridDesign()
{
    GridDesign d{kMeasuredGridRows, {DateColumn(), HourColumn()}};
    for (const char* h : {"Air Temp (C)", "Wind Run (m/sec)", "Shortwave Radiation (W/m2)", "User Pan Evap (cm/hr)",
                          "Relative Humidity (%)", "PAR    (umole/m2/s)", "Optional Rain (mm/hr)"})
        d.columns.push_back(NumberColumn(h));
    return d;
}

GridDesign HourlyRainGridDesign()
{
    return {kMeasuredGridRows, {DateColumn(), HourColumn(), NumberColumn("Rainfall Amount (mm)", 14)}};
}
