/*
 * Sets up the graph dialog for 1:1 charts and turns a graph's name into its plot file. The same
 * kIds go to the dialog template and to the base class, so that the controls made and the controls
 * looked up agree. Writing reads the graph's rows, builds the plot text from them and returns what
 * the save reports.
 */
#include "runs/onetooneperformance.h"

#include "runs/comp2expdialogtemplate.h"
#include "runs/comp2expplotfiles.h"

namespace {

constexpr Comp2ExpDialogIds kIds{COneToOnePerformance::IDC_CATEGORY, COneToOnePerformance::IDC_AVAILABLE,
                                 COneToOnePerformance::IDC_ADD, COneToOnePerformance::IDC_REMOVE,
                                 COneToOnePerformance::IDC_GRAPH_LIST};

} // namespace

COneToOnePerformance::COneToOnePerformance(QWidget* parent, std::string folder)
    : CComp2ExpGraphDialog(IDD,
                           Comp2ExpDialogTemplate("1:1 Performance Graphs",
                                                  "1:1 Performance Graphs\nChoose one or more of the listed variables "
                                                  "to see a 1:1 graph of the Observed and Simulated data.",
                                                  kIds, 2020, 2021, 0),
                           kIds, parent, std::move(folder))
{
}

bool COneToOnePerformance::WriteOneToOnePlotFile(const std::string& graphName)
{
    const std::optional<ComparisonRows> rows = ReadGraph(graphName);
    if (!rows)
        return false;
    // A graph that is not among the chosen ones is still written, with an empty title.
    const auto title = m_mapChosenGraphs.find(graphName);
    return SavePlotFile(
        OneToOnePlotText(graphName, title == m_mapChosenGraphs.end() ? std::string() : title->second, *rows));
}
