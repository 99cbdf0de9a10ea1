#ifndef RUNS_PLOTREQUEST_H
#define RUNS_PLOTREQUEST_H

// The process-wide plot request: whoever opens a chart window fills it (and
// writes the column files it names), then creates the window, which takes a
// copy at once; the request may be refilled right after.
//
// g_astrPlotFiles: the column files' paths, x column first, then the series
//   of list 1, 2 and 3 in order (".../PlotData0.pbn", ".../PlotData3.pbn",
//   ...), each with its folder: the writer of the request chose it.
// g_astrPlotColumns: the labels of the same columns (3-D: the z column only).
// g_pPlotPointLabels: point labels of plot types 7 and 8, allocated with new
//   by the request's writer; the chart window takes and deletes it.
// g_strPlotSubtitleName: the text that starts every chart's subtitle; the
//   scenario window sets it to the scenario name, a summary window may set
//   its caption while it opens its charts and put the old text back.

#include "runs/qvsubplotinfo.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

extern QVSubPlotInfo g_CurrentPlotInfo;
extern std::vector<std::string> g_astrPlotFiles;
extern std::vector<std::string> g_astrPlotColumns;
extern std::vector<std::string>* g_pPlotPointLabels;
extern std::string g_strPlotSubtitleName;
// g_strPlotStatistic: the error statistic a type-11 or type-12 chart shows
//   ("" or "-99": none).
extern std::string g_strPlotStatistic;

// A chart window's own copy of the request.
struct PlotRequest {
    QVSubPlotInfo info;
    std::vector<std::string> files;
    std::vector<std::string> columns;
    bool hasPointLabels = false;
    std::vector<std::string> pointLabels;
    std::string dataDir;      // where relative column file names are found ("": none are)
    std::string subtitleName;
    std::string statistic;
    std::time_t created = 0;
};

// Copies the request (taking and deleting g_pPlotPointLabels), with the
// current time.
PlotRequest TakePlotRequest();

// Clears the request: info zeroed, lists emptied, point labels deleted.
void ClearPlotRequest();

// "PlotData%d.pbn"
std::string PlotDataFileName(int column);

#endif
