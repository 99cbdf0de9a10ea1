#ifndef RUNS_TIMESERIES_H
#define RUNS_TIMESERIES_H

// "Time Series Graphs" (dialog 352): for every chosen graph of
// "COMP2EXP.OUT" that has data a type-11 plot file (date, observed,
// simulated) and a chart of both over time.

#include "runs/comp2expgraphdialog.h"

class CTimeSeries : public CComp2ExpGraphDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 352,
        IDC_GRAPH_LIST = 1981,
        IDC_AVAILABLE = 2007,
        IDC_CATEGORY = 2011,
        IDC_ADD = 2012,
        IDC_REMOVE = 2015,
    };
    CTimeSeries(QWidget* parent, std::string folder);

    // Writes the plot file of one graph; false when it has too few rows to
    // draw a line (one row of a scalar graph, two of a layer graph).
    bool WriteTimeSeriesPlotFile(const std::string& graphName);

protected:
    bool WritePlotFile(const std::string& graphName) override { return WriteTimeSeriesPlotFile(graphName); }
};

#endif
