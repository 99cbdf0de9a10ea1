/*
 * Supplies the time series variant of the graph dialog. The constructor hands the base its
 * template and control ids; the plot step reads a graph's rows, refuses too few, builds the plot
 * text and saves it.
 */
#include "runs/timeseries.h"

#include "runs/comp2expdialogtemplate.h"
#include "runs/comp2expplotfiles.h"

namespace {

// The template and the base dialog both get this one set, so they agree on the control ids.
constexpr Comp2ExpDialogIds kIds{CTimeSeries::IDC_CATEGORY, CTimeSeries::IDC_AVAILABLE, CTimeSeries::IDC_ADD,
                                 CTimeSeries::IDC_REMOVE, CTimeSeries::IDC_GRAPH_LIST};

} // namespace

CTimeSeries::CTimeSeries(QWidget* parent, std::string folder)
    : CComp2ExpGraphDialog(IDD,
                           Comp2ExpDialogTemplate("Time Series Graphs",
                                                  "Time Series Graphs\nChoose one or more of the listed variables to "
                                                  "see a time series graph of the observed and simulated data",
                                                  kIds, 2018, 2019, Sty::DropDownList),
                           kIds, parent, std::move(folder))
{
}

bool CTimeSeries::WriteTimeSeriesPlotFile(const std::string& graphName)
{
    const std::optional<ComparisonRows> rows = ReadGraph(graphName);
    // A scalar graph's count included its statistic: one row draws a point,
    // while a layer graph needs two rows.
    const int needed = IsLayerGraph(graphName) ? 2 : 1;
    if (!rows || m_nRows < needed)
        return false;
    // find adds no entry for a graph that is not among the chosen ones; its title is then empty.
    const auto title = m_mapChosenGraphs.find(graphName);
    return SavePlotFile(
        TimeSeriesPlotText(graphName, title == m_mapChosenGraphs.end() ? std::string() : title->second, *rows));
}
