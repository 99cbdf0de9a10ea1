#ifndef RUNS_PLOTREQUEST_H
#define RUNS_PLOTREQUEST_H

// What one chart window shows: whoever opens the window fills a request
// (and writes the column files it names) and hands it over; the window
// keeps it as long as it is open, so charts open at once never share one.

#include "runs/qvsubplotinfo.h"

#include <ctime>
#include <string>
#include <vector>

struct PlotRequest {
    QVSubPlotInfo info;
    // The column files' paths, x column first, then the series of list 1, 2
    // and 3 in order (".../PlotData0.pbn", ".../PlotData3.pbn", ...), each
    // with its folder: the writer of the request chose it.
    std::vector<std::string> files;
    // The labels of the same columns (3-D: the z column only).
    std::vector<std::string> columns;
    // Point labels of plot types 7 and 8.
    bool hasPointLabels = false;
    std::vector<std::string> pointLabels;
    std::string dataDir; // where relative column file names are found ("": none are)
    // The text that starts the chart's subtitle: the scenario's name, or
    // what the window that opens the chart names it by.
    std::string subtitleName;
    // The error statistic a type-11 or type-12 chart shows ("" or "-99": none).
    std::string statistic;
    std::time_t created = 0;
};

// "PlotData%d.pbn"
std::string PlotDataFileName(int column);

#endif
