#ifndef WEATHER_MEASUREDGRIDS_H
#define WEATHER_MEASUREDGRIDS_H

// The grids that take measured weather typed or pasted by the user: days
// and hours for a new weather file, hourly rain for a breakpoint file. Date
// cells take DD/MM/YYYY from 01/01/1900 to 31/12/2200; number cells take up
// to eight integer digits, sign allowed, so that the checks, not the cells,
// judge the values.

#include "platform/griddesign.h"

constexpr int kMeasuredGridRows = 2000000;

GridDesign CreatedDailyMetGridDesign();
GridDesign CreatedHourlyMetGridDesign();
GridDesign HourlyRainGridDesign();

#endif
