#ifndef RUNS_QVSUBPLOTINFO_H
#define RUNS_QVSUBPLOTINFO_H

// One sub-plot of a plot-definition file; the same layout is the info of
// the plot request a chart window is made from.

#include <string>

constexpr int kPlotTextSize = 100;     // bytes of each text field, NUL included
constexpr int kMaxSeriesColumns = 20;  // column indices per series list
constexpr int kSeriesLists = 3;

struct QVSubPlotInfo {
    int is3D = 0;      // 1 for a chart of a 3-D file (request only)
    int plotType = 0;  // 1..12
    int dataColumn = 0; // 2-D sub-plot: x column; 3-D sub-plot: z column; request: number of rows
    int seriesCount[kSeriesLists] = {0, 0, 0};
    int seriesColumns[kSeriesLists][kMaxSeriesColumns] = {};
    int startValue = 0;   // 2-D file's start value (request only), the calendar axis's base year
    int calendarAxis = 0; // 1: x values are day numbers shown as dates
    char title[kPlotTextSize] = {};
    char xLabel[kPlotTextSize] = {};
    char yLabel[kPlotTextSize] = {};
    char y2Label[kPlotTextSize] = {};
    char y3Label[kPlotTextSize] = {};
    char caption[kPlotTextSize] = {};

    int totalSeries() const { return seriesCount[0] + seriesCount[1] + seriesCount[2]; }
};

// Copies text into a field, cut to `keep` characters and to what the field holds.
void SetPlotText(char (&field)[kPlotTextSize], const std::string& text, int keep = kPlotTextSize - 1);

#endif
