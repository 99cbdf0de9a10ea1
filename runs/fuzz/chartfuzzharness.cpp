/*
 * Runs plot input through the readers and the chart builder and returns the first broken promise
 * as text, or an empty string. CheckPlotInput cuts the bytes into four parts: the first goes to
 * CheckPlotFile, which converts it and builds one request per sub-plot, and the other three go to
 * CheckRequest only if the first part held. Both paths end in BuildChartDescription and
 * CheckChart, which measures the chart against the request it came from. The two halves meet
 * through the column files in the folder, which the request names.
 */
#include "runs/fuzz/chartfuzzharness.h"

#include "runs/chartdescription.h"
#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "runs/plotrequest.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/paths.h"

#include <algorithm>
#include <cstring>

namespace runs_fuzz {

namespace {

// What a chart must hold whatever its request said.
std::string CheckChart(const ChartBuildResult& r, const PlotRequest& req)
{
    if (!r.ok)
        return {};
    const ChartDescription& c = r.chart;
    // Raw request bytes can make this count negative; it is then taken as 0, so a series holding
    // any value fails.
    const long long rows = std::max(req.info.dataColumn, 0);
    if (c.kind == ChartKind::Surface3D) {
        const Chart3D& s = c.surface;
        const std::size_t cells = static_cast<std::size_t>(s.subsets) * static_cast<std::size_t>(s.points);
        if (s.z.size() != cells || s.zDrawn.size() != cells)
            return "a surface whose values do not fill its cells";
        // The last subset may be partly filled, so the cells may exceed the rows by less than one
        // subset: 10 rows at 4 points give 3 subsets and 12 cells, below 10 + 4, while a fourth
        // subset's 16 would fail. Without the test for points, an empty surface made from no rows
        // would fail as 0 >= 0.
        if (s.points > 0 && static_cast<long long>(cells) >= rows + s.points)
            return "a surface larger than the rows it was made from";
        return {};
    }
    for (const ChartSeries& s : c.series) {
        if (s.x.size() != s.y.size() || s.drawn.size() != s.y.size() || static_cast<long long>(s.y.size()) > rows)
            return "a series with more values than rows";
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            if (!c.xAxis.calendar || !s.drawn[i])
                continue;
            int d = 0, m = 0, y = 0;
            CalendarDate(s.x[i], &d, &m, &y);
            if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
                return "a drawn calendar x that is no date";
        }
    }
    // Asks for hit kinds 1, 2 and 4 with indices starting at -1, so a hit outside the series is
    // met too. The text is dropped: the call only has to come back.
    for (int k = 0; k < 3; ++k)
        DrillDownText(c, ChartHit{static_cast<ChartHit::Kind>(1 << k), k - 1, k});
    return {};
}

// The request the plot window makes of a converted sub-plot.
PlotRequest RequestOf(const CPlotTableFile& file, const QVSubPlotInfo& sub, bool is3D, int startValue,
                      bool calendar, const std::string& dir)
{
    PlotRequest req;
    req.dataDir = dir;
    req.info.is3D = is3D ? 1 : 0;
    req.info.plotType = sub.plotType;
    // In a sub-plot dataColumn is a column index, but in the request the same field takes the
    // file's row count, which CheckChart uses as its limit.
    req.info.dataColumn = file.m_nRows;
    std::memcpy(req.info.title, sub.title, kPlotTextSize);
    std::memcpy(req.info.caption, is3D ? sub.caption : sub.yLabel, kPlotTextSize);
    auto add = [&](int column) {
        req.files.push_back(PlotDataFileName(column));
        // A column without a label gets an empty one, so files and columns stay the same length.
        req.columns.push_back(column >= 0 && column < static_cast<int>(file.m_astrLabels.size())
                                  ? file.m_astrLabels[column]
                                  : std::string());
    };
    if (is3D) {
        add(0);
        add(1);
        add(sub.dataColumn);
        // A surface keeps three files but one label, that of the value column added last.
        req.columns = {req.columns.back()};
        return req;
    }
    req.info.startValue = startValue;
    req.info.calendarAxis = calendar ? 1 : 0;
    add(sub.dataColumn);
    for (int l = 0; l < kSeriesLists; ++l) {
        req.info.seriesCount[l] = sub.seriesCount[l];
        for (int k = 0; k < sub.seriesCount[l]; ++k)
            add(sub.seriesColumns[l][k]);
    }
    return req;
}

// The parity of the text's last byte picks the axis: a file ending in a line feed (10) gets a
// plain one, a file ending in "1" (49) a calendar.
std::string CheckPlotFile(const std::string& text, const std::string& dir)
{
    const std::string path = nivor::JoinPath(dir, "fuzz.plt");
    if (!nivor::WriteFileAtomic(path, text).ok)
        return {};
    // Without the marker, find gives npos, which is below nothing, so the text is read as 2-D; a
    // marker in a single line without a line end still counts as 3-D.
    const bool is3D = text.find("NIVOR2-3D") < text.find('\n');
    CPlotBinFile file2D;
    CPlot3DBinFile file3D;
    CPlotTableFile& file = is3D ? static_cast<CPlotTableFile&>(file3D) : file2D;
    if (!file.Convert(path, dir)) {
        if (file.m_bNotPlotFile)
            return {};
        return nivor::fuzz::CheckFileLineMessage(file.m_strError, path);
    }
    // A calendar axis for files whose first data byte is odd, so both kinds are met.
    const bool calendar = !text.empty() && (text.back() & 1) != 0;
    for (const QVSubPlotInfo& sub : file.m_subPlots) {
        // For a 3-D text file2D was never converted, but RequestOf returns before it reads the
        // start value.
        const PlotRequest req = RequestOf(file, sub, is3D, file2D.m_nStartValue, calendar, dir);
        const std::string problem = CheckChart(BuildChartDescription(req), req);
        if (!problem.empty())
            return problem;
    }
    return {};
}

std::string CheckRequest(const std::string& info, const std::string& xs, const std::string& ys,
                         const std::string& dir)
{
    PlotRequest req;
    // Copies at most the size of the struct: bytes beyond it are ignored, and a short part leaves
    // the remaining fields as the request was created.
    std::memcpy(static_cast<void*>(&req.info), info.data(), std::min(info.size(), sizeof req.info));
    req.dataDir = dir;
    // Two files serve four entries, so the x column also comes back as a series.
    req.files = {"PlotData0.pbn", "PlotData1.pbn", "PlotData1.pbn", "PlotData0.pbn"};
    req.columns = {"x", "y", "z", "w"};
    if (req.info.plotType == 7 || req.info.plotType == 8)
        req.pointLabels = {"a", "b", "c"};
    if (!nivor::WriteFileAtomic(nivor::JoinPath(dir, "PlotData0.pbn"), xs).ok ||
        !nivor::WriteFileAtomic(nivor::JoinPath(dir, "PlotData1.pbn"), ys).ok)
        return {};
    return CheckChart(BuildChartDescription(req), req);
}

} // namespace

std::string CheckPlotInput(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = nivor::fuzz::SplitInput(data, size, 4);
    const std::string& dir = nivor::fuzz::FreshFolder();
    std::string problem = CheckPlotFile(parts[0], dir);
    if (problem.empty())
        problem = CheckRequest(parts[1], parts[2], parts[3], nivor::fuzz::FreshFolder());
    return problem;
}

} // namespace runs_fuzz
