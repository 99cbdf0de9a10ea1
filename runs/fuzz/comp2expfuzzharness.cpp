/*
 * Walks a comparison file the way a user would, from categories to graphs to rows, and checks each
 * step against the one before. For each listed graph it builds the 1:1 and the time-series plot
 * text from the same rows, and CheckPlotText counts their lines and passes them on to
 * CheckPlotInput. The first failure ends the walk and is returned with the graph's name where one
 * is known.
 */
#include "runs/fuzz/comp2expfuzzharness.h"

#include "runs/comp2expgraphtools.h"
#include "runs/comp2expplotfiles.h"
#include "runs/fuzz/chartfuzzharness.h"
#include "shared/fileio.h"

#include <algorithm>

namespace runs_fuzz {

namespace {

// Lines of a plot text: 22 + statistic + rows (1:1), 23 + statistic + rows (time series).
std::string CheckPlotText(const std::string& text, std::size_t header, std::size_t rows, const std::string& graph)
{
    // With 5 rows, a 1:1 text must have 22 + 1 + 5 = 28 lines; a line end slipping in through a
    // title or a row breaks the sum.
    if (nivor::SplitLines(text).size() != header + 1 + rows)
        return graph + ": the plot file does not hold one line per row after its header";
    const std::string problem =
        CheckPlotInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return problem.empty() ? std::string() : graph + ": " + problem;
}

} // namespace

std::string CheckComp2ExpInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CComp2ExpGraphTools tools = CComp2ExpGraphTools::FromText(text, "/nonexistent");
    const std::vector<std::string> categories = tools.ListCategories();
    if (categories.size() > 2 + LayerTitles().size())
        return "a category is listed twice";
    for (const std::string& category : categories) {
        // A section whose rows are missing still names its category, with no graphs.
        const std::vector<std::string> graphs = tools.FillGraphList(category);
        // Copied after FillGraphList, so it reflects the tools' state once this category has been
        // listed.
        const GraphTitleMap titles = tools.m_mapGraphTitles;
        for (const std::string& graph : graphs) {
            if (std::count(graphs.begin(), graphs.end(), graph) != 1)
                return graph + ": listed twice";
            const auto rows = IsLayerGraph(graph) ? tools.ReadLayerSection(graph, titles)
                                                  : tools.ReadScalarSection(graph, titles);
            if (!rows)
                return graph + ": a listed graph cannot be read";
            if (IsLayerGraph(graph) && rows->plotPath.find("/nonexistent/") != 0)
                return graph + ": the layer's plot file leaves its folder: " + rows->plotPath;
            const auto t = titles.find(graph);
            const std::string title = t == titles.end() ? std::string() : t->second;
            // A row with a line end inside would split in two here and exceed the count. This
            // comes before the plot texts, whose expected length is built on that count.
            if (rows->Rows().size() != rows->count)
                return graph + ": a row holds a line end";
            if (std::string p = CheckPlotText(OneToOnePlotText(graph, title, *rows), 22, rows->count, graph);
                !p.empty())
                return "1:1 " + p;
            if (std::string p = CheckPlotText(TimeSeriesPlotText(graph, title, *rows), 23, rows->count, graph);
                !p.empty())
                return "time series " + p;
        }
    }
    return {};
}

} // namespace runs_fuzz
