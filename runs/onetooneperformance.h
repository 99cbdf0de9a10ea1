#ifndef RUNS_ONETOONEPERFORMANCE_H
#define RUNS_ONETOONEPERFORMANCE_H

// "1:1 Performance Graphs" (dialog 353): for every chosen graph of
// "COMP2EXP.OUT" a type-12 plot file (observed on x, simulated on y, the
// error statistic as its start value) and a 1:1 chart.

#include "runs/comp2expgraphdialog.h"

class COneToOnePerformance : public CComp2ExpGraphDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 353,
        IDC_CATEGORY = 1699,
        IDC_AVAILABLE = 2008,
        IDC_GRAPH_LIST = 2009,
        IDC_ADD = 2013,
        IDC_REMOVE = 2014,
    };
    COneToOnePerformance(QWidget* parent, std::string folder);

    // Writes the plot file of one graph; false when its section cannot be read.
    bool WriteOneToOnePlotFile(const std::string& graphName);

protected:
    bool WritePlotFile(const std::string& graphName) override { return WriteOneToOnePlotFile(graphName); }
};

#endif
