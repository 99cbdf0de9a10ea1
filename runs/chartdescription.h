#ifndef RUNS_CHARTDESCRIPTION_H
#define RUNS_CHARTDESCRIPTION_H

// Turns a plot request and its column files into a ChartDescription.
// Drawing style per plot type (x = first column file, subsets = the series):
//   1      lines, one y axis
//   2      lines, list 1 on the left axis, list 2 on the right axis
//   3, 5   lines, one stacked graph per list (heights 0.5/0.5, 0.33/0.33/0.34)
//   4, 6   lines, one overlapping y axis per list
//   7      bars over the point labels (list 2 on a right axis)
//   8      lines with markers over the point labels (list 2 on a right axis)
//   9      markers over numeric x
//   10     markers over the categories of a text column (repeats dropped), y from 0
//   11     dates "m-d-y" on x; subset 0 a black line, subset 1 blue markers
//   12     1:1 chart: markers, both axes 0..1.1 x the larger maximum, the
//          1:1 line and dashed lines 10 % above and below it
//   11, 12 the subtitle shows the request's statistic ("RMSE = ...") unless
//          it is empty or -99
//   3-D 1  a surface over numeric subsets (runs of equal whole x) and points
//          (the cycle of y), red; 3-D 2 bars over labelled subsets and points
// Values equal to -999999.0 (type 11: -99.0) are missing and not drawn.

#include "platform/chartdata.h"
#include "runs/plotrequest.h"

#include <ctime>
#include <string>

struct ChartBuildResult {
    bool ok = false;
    std::string error; // for the user; empty when the request shows no chart silently
    ChartDescription chart;
};

ChartBuildResult BuildChartDescription(const PlotRequest& request);

// The subtitle: name + "  (%m/%d/%Y  %#I:%M AM)" (hour without a leading zero).
std::string ChartSubtitle(const std::string& name, std::time_t created);

// The 28 subset colours, in order.
extern const ChartRgb kChartPalette[28];

// The x value of a day on a calendar axis: its Julian day number.
double CalendarX(int day, int month, int year);
// The day a calendar x value falls on; zeros for an x outside the years
// kMinDateYear..kMaxDateYear.
void CalendarDate(double x, int* day, int* month, int* year);

// The box a click on the chart shows; empty text for a click on nothing.
struct DrillDownBox {
    std::string text;    // at most 127 characters
    std::string caption; // "Subset Drill Down", "Point Drill Down", "Table Drill Down"
};
DrillDownBox DrillDownText(const ChartDescription& chart, const ChartHit& hit);

#endif
