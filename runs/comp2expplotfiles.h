#ifndef RUNS_COMP2EXPPLOTFILES_H
#define RUNS_COMP2EXPPLOTFILES_H

// The plot-definition files of the observed-versus-simulated graphs, built
// from the rows CComp2ExpGraphTools reads:
//   1:1 (plot type 12)      two columns, observed on x and simulated on y;
//                           the statistic on the start-value line
//   time series (type 11)   three columns: date ("m-d-y"), observed, simulated

#include "runs/comp2expgraphtools.h"

#include <string>

// `graphName`: the graph-list entry; `title`: its section title ("" for the
// tile-flow variables, which then show their name).
std::string OneToOnePlotText(const std::string& graphName, const std::string& title, const ComparisonRows& rows);
std::string TimeSeriesPlotText(const std::string& graphName, const std::string& title, const ComparisonRows& rows);

// Where a graph's plot file goes in `folder`: a layer graph under the name
// its rows give (SWC15.plt), any other graph as the entry followed by ".plt".
std::string GraphPlotPath(const std::string& folder, const std::string& graphName, const ComparisonRows& rows);

#endif
