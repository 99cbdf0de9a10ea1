#ifndef WEATHER_EDITORGRIDS_H
#define WEATHER_EDITORGRIDS_H

// The grids of the daily and hourly weather file editors: headings, cell
// kinds and the limits of what the user types, for a grid of `rows` rows.

#include "platform/griddesign.h"

GridDesign DailyMetGridDesign(int rows);
GridDesign HourlyMetGridDesign(int rows);

#endif
