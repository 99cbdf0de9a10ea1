/*
 * Puts together the text of a plot-definition file from a fixed header block, a label block and
 * the comparison rows, and works out the path it belongs at. Both text builders start with Header
 * and go on with Lines, so the order of the list entries is the line order of the result. Nothing
 * is written to disk here: the functions only return strings.
 */
#include "runs/comp2expplotfiles.h"

#include "shared/paths.h"

namespace {

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    // The last entry gets its newline too, so blocks can be appended to each other without a
    // separator.
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

std::string Header(const char* columns, const char* type, const char* xy, const char* ys)
{
    return Lines({"NIVOR2-2D", "*****************************", "* Plot Definitions     *", "*  - Number of Columns *",
                  "*  - Number of Subplots *", "*****************************", columns,
                  "*****************************", "* Subplot Definitions     *", "*****************************",
                  type, xy, ys});
}

} // namespace

std::string OneToOnePlotText(const std::string& graphName, const std::string& title, const ComparisonRows& rows)
{
    // With an empty title the graph's name is shown instead, while the "OBSERVED " and "SIMULATED
    // " lines end after their space.
    const std::string shown = title.empty() ? graphName : title;
    std::string text = Header("  2 1", "12", "0  1", "1");
    text += Lines({IsLayerGraph(graphName) ? graphName : shown, "OBSERVED " + title, "SIMULATED " + title,
                   "*****************************", "*   COLUMN LABELS     *", "*****************************", "Data: ",
                   shown, "****************** DATA STARTS HERE *****************", rows.statistic});
    // The 1:1 chart has no time axis: each row keeps only its two values.
    for (std::string_view row : rows.Rows())
        text.append(nivor::FieldAt(row, 1)).append("    ").append(nivor::FieldAt(row, 2)).append("\n");
    return text;
}

std::string TimeSeriesPlotText(const std::string& graphName, const std::string& title, const ComparisonRows& rows)
{
    std::string text = Header("  3 1", "11", "0  2", "1  2");
    text += Lines({graphName, "Time Span", title.empty() ? graphName : title, "*****************************",
                   "*   COLUMN LABELS     *", "*****************************", "Date", "Observed " + graphName,
                   "Simulated " + graphName, "****************** DATA STARTS HERE *****************", rows.statistic});
    // The rows go in unchanged, with whatever line ends they carry.
    text += rows.text;
    return text;
}

std::string GraphPlotPath(const std::string& folder, const std::string& graphName, const ComparisonRows& rows)
{
    const std::string in = folder.empty() ? "." : folder;
    // The layer's own file name, in the folder the plot files go to.
    if (IsLayerGraph(graphName) && !rows.plotPath.empty())
        return nivor::JoinPath(in, nivor::PathName(rows.plotPath));
    // A layer graph whose rows give no plot path also ends up here.
    return nivor::JoinPath(in, graphName + ".plt");
}
