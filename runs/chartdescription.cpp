#include "runs/chartdescription.h"

#include "runs/plotcolumnfile.h"
#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

using nivor::StrFormat;

namespace {

// The 1:1 chart's axes run from 0 to a top that its ticks divide into round
// steps (0, 0.5, 1, ... rather than 0, 0.58, 1.15, ...).
constexpr int kOneToOneIntervals = 4; // a value axis shows five ticks

double RoundAxisTop(double top, int intervals)
{
    if (!(top > 0) || !std::isfinite(top))
        return 1.0;
    const double raw = top / intervals;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // Steps whose multiples read easily, close enough together that the top
    // stays near the data (11 gives 0, 3, 6, 9, 12).
    for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.5, 8.0, 10.0})
        if (m * decade >= raw * (1 - 1e-12))
            return m * decade * intervals;
    return 10.0 * decade * intervals;
}

} // namespace

namespace {
constexpr ChartRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kGrey{192, 192, 192},
    kMagenta{255, 0, 255}, kCyan{0, 255, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr float kMissing = -999999.0f;
constexpr float kMissingType11 = -99.0f;
constexpr size_t kMaxBoxText = 127;
// The most cells a 3-D surface is drawn with.
constexpr size_t kMaxSurfaceCells = 1000000;

std::string text(const char (&field)[kPlotTextSize])
{
    return std::string(field, strnlen(field, kPlotTextSize));
}

std::string cut(std::string s, size_t n)
{
    if (s.size() > n)
        s.resize(n);
    return s;
}

std::string pathOf(const PlotRequest& r, const std::string& name)
{
    if (r.dataDir.empty() || (!name.empty() && name[0] == '/'))
        return name;
    return nivor::JoinPath(r.dataDir, name);
}

// The request's row count, cut to what its column files can hold: a row
// beyond the end of every file has no value to draw, and a request may
// not make the chart allocate more than its files hold. A file of b bytes
// holds at most b values (texts take a tab each, floats four bytes);
// point labels count as rows too.
int RowsToRead(const PlotRequest& r)
{
    const long long asked = std::max(r.info.dataColumn, 0);
    long long most = static_cast<long long>(r.pointLabels.size());
    for (const std::string& name : r.files) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(pathOf(r, name), ec);
        if (!ec)
            most = std::max(most, static_cast<long long>(std::min<std::uintmax_t>(bytes, INT32_MAX)));
    }
    return static_cast<int>(std::min(asked, most));
}

// Month, day and year of a type-11 date "m-d-y"; false when it is no date.
bool ReadDashDate(const std::string& text, int& m, int& d, int& y)
{
    std::vector<std::string> parts;
    size_t p = 0;
    while (true) {
        const size_t e = text.find('-', p);
        parts.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return parts.size() == 3 && ParseLeadingInt(parts[0], m) == NumberStatus::Ok &&
           ParseLeadingInt(parts[1], d) == NumberStatus::Ok && ParseLeadingInt(parts[2], y) == NumberStatus::Ok &&
           m >= 1 && m <= 12 && d >= 1 && d <= 31 && IsYearInRange(y);
}

// A calendar x value a date axis can show.
bool OnCalendar(double x)
{
    return IsFiniteInRange(x, kMinJulianDay, kMaxJulianDay + 1.0);
}

struct Reader {
    const PlotRequest& request;
    std::string error;
    bool floats(size_t file, int count, std::vector<float>& out)
    {
        const nivor::FileResult r = ReadPlotColumnFloats(pathOf(request, request.files[file]), count, kMissing, out);
        if (!r.ok)
            error = "Error Reading from binary file\n" + r.error;
        return r.ok;
    }
    bool texts(size_t file, int count, std::vector<std::string>& out)
    {
        const nivor::FileResult r = ReadPlotColumnTexts(pathOf(request, request.files[file]), count, out);
        if (!r.ok)
            error = "Error Reading from binary file\n" + r.error;
        out.resize(std::max(count, 0));
        return r.ok;
    }
};

// Texts with consecutive repeats dropped; `runOf` gets each text's run index.
std::vector<std::string> dropRepeats(const std::vector<std::string>& texts, std::vector<int>* runOf = nullptr)
{
    std::vector<std::string> out;
    for (const std::string& t : texts) {
        if (out.empty() || out.back() != t)
            out.push_back(t);
        if (runOf)
            runOf->push_back(static_cast<int>(out.size()) - 1);
    }
    return out;
}

ChartBuildResult fail(const std::string& why)
{
    ChartBuildResult r;
    r.error = why;
    return r;
}

ChartBuildResult built(ChartDescription chart)
{
    ChartBuildResult r;
    r.ok = true;
    r.chart = std::move(chart);
    return r;
}

// Subsets of `points` rows each that n rows fill, the last one partly:
// further subsets would have no row to draw.
size_t SubsetsOfRows(int n, int points)
{
    return (static_cast<size_t>(n) + static_cast<size_t>(points) - 1) / static_cast<size_t>(points);
}

ChartBuildResult build3D(const PlotRequest& req)
{
    const QVSubPlotInfo& info = req.info;
    if (req.columns.empty())
        return {}; // nothing to show, as an empty request always was
    if (req.files.size() < 3)
        return fail(StrFormat("A 3-D chart needs three column files; the request names %d.",
                              static_cast<int>(req.files.size())));
    const int n = RowsToRead(req);
    ChartDescription c;
    c.kind = ChartKind::Surface3D;
    c.plotType = info.plotType;
    c.title = info.plotType == 1 ? text(info.caption) : text(info.title);
    c.subtitle = ChartSubtitle(req.subtitleName, req.created);
    Chart3D& s = c.surface;
    s.type = info.plotType == 2 ? 2 : 1;
    s.pointAxisLabel = text(info.yLabel);
    s.valueAxisLabel = text(info.caption);
    s.subsetAxisLabel = text(info.xLabel);
    Reader rd{req, {}};
    const std::string noCycle =
        "The 3-D chart \"" + text(info.caption) + "\" cannot be drawn: the values of \"" + text(info.yLabel) +
        "\" never return to their first value, so the points of each subset are not known.";
    if (s.type == 1) {
        std::vector<float> xs, ys;
        if (!rd.floats(0, n, xs) || !rd.floats(1, n, ys))
            return fail(rd.error);
        for (int i = 0; i < n; ++i)
            if (i == 0 || std::trunc(xs[i]) != std::trunc(xs[i - 1]))
                s.subsetValues.push_back(xs[i]);
        int cycle = 0;
        for (int i = 1; i < n && cycle == 0; ++i)
            if (std::trunc(ys[i]) == std::trunc(ys[0]))
                cycle = i;
        if (cycle == 0)
            return fail(noCycle);
        s.pointValues.assign(ys.begin(), ys.begin() + cycle);
        s.subsetValues.resize(std::min(s.subsetValues.size(), SubsetsOfRows(n, cycle)));
        s.subsets = static_cast<int>(s.subsetValues.size());
        s.points = cycle;
        s.subsetColors = {kRed, kWhite};
    } else {
        std::vector<std::string> xs, ys;
        if (!rd.texts(0, n, xs) || !rd.texts(1, n, ys))
            return fail(rd.error);
        s.subsetLabels = dropRepeats(xs);
        int cycle = 0;
        for (int i = 1; i < n && cycle == 0; ++i)
            if (ys[i] == ys[0])
                cycle = i;
        if (cycle == 0)
            return fail(noCycle);
        s.pointLabels.assign(ys.begin(), ys.begin() + cycle);
        s.subsetLabels.resize(std::min(s.subsetLabels.size(), SubsetsOfRows(n, cycle)));
        s.subsets = static_cast<int>(s.subsetLabels.size());
        s.points = cycle;
        for (int k = 0; k < s.subsets; ++k)
            s.subsetColors.push_back(k % 2 == 0 ? ChartRgb{11, 75, 214} : ChartRgb{24, 169, 217});
    }
    std::vector<float> zs;
    if (!rd.floats(2, n, zs))
        return fail(rd.error);
    const size_t cells = static_cast<size_t>(s.subsets) * s.points;
    if (cells > kMaxSurfaceCells)
        return fail(StrFormat("The 3-D chart \"%s\" has %d subsets of %d points; at most %zu cells can be drawn.",
                              text(info.caption).c_str(), s.subsets, s.points, kMaxSurfaceCells));
    s.z.assign(cells, 0.0);
    s.zDrawn.assign(cells, false);
    // A short file reads as missing values: those cells are not drawn.
    for (size_t i = 0; i < cells && i < zs.size(); ++i) {
        s.z[i] = zs[i];
        s.zDrawn[i] = zs[i] != kMissing;
    }
    return built(std::move(c));
}

// Subsets a 2-D chart draws: the 1:1 chart draws its first only.
int SubsetCount(const QVSubPlotInfo& info)
{
    return info.plotType == 12 ? 1 : info.totalSeries();
}

// Why a 2-D request cannot be charted: a series list out of range, or fewer
// column files or labels than the x column and the subsets need; "" when it can.
std::string RequestProblem2D(const PlotRequest& req)
{
    const QVSubPlotInfo& info = req.info;
    for (int l = 0; l < kSeriesLists; ++l)
        if (info.seriesCount[l] < 0 || info.seriesCount[l] > kMaxSeriesColumns)
            return StrFormat("The chart \"%s\" has %d columns in series list %d; a list holds 0 to %d.",
                             text(info.title).c_str(), info.seriesCount[l], l + 1, kMaxSeriesColumns);
    const int subsets = SubsetCount(info);
    if (static_cast<int>(req.files.size()) < subsets + 1)
        return StrFormat("The chart \"%s\" needs %d column files; the request names %d.", text(info.title).c_str(),
                         subsets + 1, static_cast<int>(req.files.size()));
    if (static_cast<int>(req.columns.size()) < subsets + 1)
        return StrFormat("The chart \"%s\" needs %d column labels; the request names %d.", text(info.title).c_str(),
                         subsets + 1, static_cast<int>(req.columns.size()));
    return {};
}

// The kind, titles and x axis label of a 2-D chart.
ChartDescription DescribeChart2D(const PlotRequest& req)
{
    const QVSubPlotInfo& info = req.info;
    const int type = info.plotType;
    ChartDescription c;
    c.kind = (type == 7 || type == 8 || type == 10) ? ChartKind::Category : ChartKind::XY;
    c.plotType = type;
    c.title = text(info.title);
    c.subtitle = (type == 11 || type == 12) ? std::string() : ChartSubtitle(req.subtitleName, req.created);
    // Observed against simulated: the comparison's error statistic, when it has one.
    if ((type == 11 || type == 12) && !req.statistic.empty() && req.statistic != "-99")
        c.subtitle = "RMSE = " + req.statistic;
    c.xAxis.label = text(info.xLabel);
    return c;
}

// Each row's x value and whether that x can be drawn.
struct XValues {
    std::vector<double> x;
    std::vector<bool> ok;
};

// Type 11: "m-d-y" dates on a calendar axis.
std::string ReadDateX(Reader& rd, int n, XValues& xv, ChartXAxis& axis)
{
    std::vector<std::string> dates;
    if (!rd.texts(0, n, dates))
        return rd.error;
    for (int i = 0; i < n; ++i) {
        int m = 0, d = 0, y = 0;
        xv.ok[i] = ReadDashDate(dates[i], m, d, y);
        xv.x[i] = xv.ok[i] ? CalendarX(d, m, y) : 0.0;
    }
    axis.calendar = true;
    return {};
}

// Type 10: the texts of the x column as categories, consecutive repeats as one.
std::string ReadCategoryX(Reader& rd, int n, XValues& xv, ChartXAxis& axis)
{
    std::vector<std::string> texts;
    if (!rd.texts(0, n, texts))
        return rd.error;
    std::vector<int> runOf;
    axis.categories = dropRepeats(texts, &runOf);
    for (int i = 0; i < n; ++i)
        xv.x[i] = runOf[i];
    return {};
}

// Types 7 and 8: one category per row, named by the request's point labels.
void PointLabelX(const PlotRequest& req, int n, XValues& xv, ChartXAxis& axis)
{
    for (int i = 0; i < n; ++i) {
        xv.x[i] = i;
        axis.categories.push_back(i < static_cast<int>(req.pointLabels.size()) ? cut(req.pointLabels[i], kMaxBoxText)
                                                                              : std::string());
    }
}

// The other types: numbers, days of a calendar axis when the request asks
// for one over the first plot data file.
std::string ReadNumericX(Reader& rd, const PlotRequest& req, int n, float missing, XValues& xv, ChartXAxis& axis)
{
    const QVSubPlotInfo& info = req.info;
    std::vector<float> fx;
    if (!rd.floats(0, n, fx))
        return rd.error;
    const bool calendar = info.plotType != 12 && info.calendarAxis == 1 &&
                          nivor::EqualsNoCase(nivor::PathName(req.files[0]), "PlotData0.pbn");
    if (calendar && !IsYearInRange(info.startValue))
        return StrFormat("The chart \"%s\" starts in the year %d; a calendar axis shows the years %d to %d.",
                         text(info.title).c_str(), info.startValue, kMinDateYear, kMaxDateYear);
    const double base = calendar ? CalendarX(1, 1, info.startValue) - 1.0 : 0.0;
    for (int i = 0; i < n; ++i) {
        xv.x[i] = fx[i] + base;
        // A day beyond the calendar cannot be placed on a date axis.
        xv.ok[i] = fx[i] != missing && (!calendar || OnCalendar(xv.x[i]));
    }
    axis.calendar = calendar;
    return {};
}

std::string ReadXValues(Reader& rd, const PlotRequest& req, int n, float missing, XValues& xv, ChartXAxis& axis)
{
    xv.x.assign(n, 0.0);
    xv.ok.assign(n, true);
    switch (req.info.plotType) {
    case 11:
        return ReadDateX(rd, n, xv, axis);
    case 10:
        return ReadCategoryX(rd, n, xv, axis);
    case 7: case 8:
        PointLabelX(req, n, xv, axis);
        return {};
    default:
        return ReadNumericX(rd, req, n, missing, xv, axis);
    }
}

// The y axes of the plot type, and the axis each subset is drawn against
// (subsets are series list 1, then list 2, then list 3).
std::vector<int> DescribeYAxes(ChartDescription& c, const QVSubPlotInfo& info, int subsets)
{
    const int type = info.plotType;
    const int count1 = info.seriesCount[0], count2 = info.seriesCount[1];
    auto listOf = [&](int k) { return k < count1 ? 0 : (k < count1 + count2 ? 1 : 2); };
    const std::string yl = text(info.yLabel), y2 = text(info.y2Label), y3 = text(info.y3Label);
    std::vector<int> axisOf(subsets, 0);
    switch (type) {
    case 2: case 7: case 8:
        c.layout = (type == 2 || count2 > 0) ? AxisLayout::LeftRight : AxisLayout::Single;
        c.yAxes = {{yl}};
        if (c.layout == AxisLayout::LeftRight)
            c.yAxes.push_back({y2});
        for (int k = 0; k < subsets; ++k)
            axisOf[k] = c.layout == AxisLayout::LeftRight && listOf(k) >= 1 ? 1 : 0;
        break;
    case 3: case 4:
        c.layout = type == 3 ? AxisLayout::Stacked : AxisLayout::Overlapping;
        c.yAxes = {{yl}, {y2}};
        c.yAxes[0].fraction = c.yAxes[1].fraction = 0.5;
        for (int k = 0; k < subsets; ++k)
            axisOf[k] = std::min(listOf(k), 1);
        break;
    case 5: case 6:
        c.layout = type == 5 ? AxisLayout::Stacked : AxisLayout::Overlapping;
        c.yAxes = {{yl}, {y2}, {y3}};
        c.yAxes[0].fraction = c.yAxes[1].fraction = 0.33;
        c.yAxes[2].fraction = 0.34;
        for (int k = 0; k < subsets; ++k)
            axisOf[k] = listOf(k);
        break;
    default:
        c.yAxes = {{yl}};
        break;
    }
    if (type == 10) {
        c.yAxes[0].fixedMin = true;
        c.yAxes[0].min = 0.0;
    }
    return axisOf;
}

// Subset k's label, colour and style (its values come from its column file).
ChartSeries SeriesLook(const PlotRequest& req, int k, int axis)
{
    const int type = req.info.plotType;
    ChartSeries s;
    // Types 2 to 6 label every subset, the others list 1 only (the 1:1 chart its one subset).
    const bool labelAll = type >= 2 && type <= 6;
    if (labelAll || k < req.info.seriesCount[0] || type == 12)
        s.label = req.columns[k + 1];
    s.color = kChartPalette[k % 28];
    s.style = type == 7 ? SeriesStyle::Bars
              : type == 8 ? SeriesStyle::LineMarkers
              : (type == 9 || type == 10 || type == 12) ? SeriesStyle::Markers
                                                        : SeriesStyle::Line;
    s.axis = axis;
    if (type == 11) {
        s.color = k == 0 ? kBlack : (k == 1 ? kBlue : s.color);
        s.style = k == 1 ? SeriesStyle::Markers : SeriesStyle::Line;
    }
    return s;
}

// Each subset's values from column file k + 1; a value is drawn where it
// and its x are not missing.
std::string ReadSeries(Reader& rd, const PlotRequest& req, int n, float missing, const XValues& xv,
                       const std::vector<int>& axisOf, ChartDescription& c)
{
    for (int k = 0; k < static_cast<int>(axisOf.size()); ++k) {
        ChartSeries s = SeriesLook(req, k, axisOf[k]);
        std::vector<float> fy;
        if (!rd.floats(k + 1, n, fy))
            return rd.error;
        s.x = xv.x;
        s.y.assign(fy.begin(), fy.end());
        s.drawn.resize(n);
        for (int i = 0; i < n; ++i)
            s.drawn[i] = xv.ok[i] && fy[i] != missing;
        c.series.push_back(std::move(s));
    }
    return {};
}

// The 1:1 chart: both axes from 0 to a round top above the largest value,
// the 1:1 line and dashed lines 10 % above and below it.
void FitOneToOneAxes(ChartDescription& c)
{
    double top = 0.0;
    const ChartSeries& s = c.series[0];
    for (size_t i = 0; i < s.drawn.size(); ++i)
        if (s.drawn[i])
            top = std::max({top, s.x[i], s.y[i]});
    top = RoundAxisTop(top * 1.1, kOneToOneIntervals);
    c.xAxis.fixedRange = true;
    c.xAxis.min = 0.0;
    c.xAxis.max = top;
    c.yAxes[0].fixedMin = c.yAxes[0].fixedMax = true;
    c.yAxes[0].min = 0.0;
    c.yAxes[0].max = top;
    c.guides.push_back({0.0, 0.0, top, top, false, kBlack});
    c.guides.push_back({0.0, 0.0, top / 1.1, top, true, kBlack});
    c.guides.push_back({0.0, 0.0, top, top * 0.9, true, kBlack});
}

ChartBuildResult build2D(const PlotRequest& req)
{
    if (const std::string why = RequestProblem2D(req); !why.empty())
        return fail(why);
    const int n = RowsToRead(req);
    const float missing = req.info.plotType == 11 ? kMissingType11 : kMissing;
    ChartDescription c = DescribeChart2D(req);
    Reader rd{req, {}};
    XValues xv;
    if (const std::string why = ReadXValues(rd, req, n, missing, xv, c.xAxis); !why.empty())
        return fail(why);
    const std::vector<int> axisOf = DescribeYAxes(c, req.info, SubsetCount(req.info));
    if (const std::string why = ReadSeries(rd, req, n, missing, xv, axisOf, c); !why.empty())
        return fail(why);
    if (req.info.plotType == 12)
        FitOneToOneAxes(c);
    return built(std::move(c));
}
} // namespace

const ChartRgb kChartPalette[28] = {
    kRed, kBlue, kGreen, kGrey, kMagenta, kCyan, kGrey, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kGrey,
    kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kGrey, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kYellow};

ChartBuildResult BuildChartDescription(const PlotRequest& request)
{
    return request.info.is3D == 1 ? build3D(request) : build2D(request);
}

std::string ChartSubtitle(const std::string& name, std::time_t created)
{
    std::tm t{};
    localtime_r(&created, &t);
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    return name + StrFormat("  (%02d/%02d/%04d  %d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour12, t.tm_min) +
           (t.tm_hour < 12 ? " AM)" : " PM)");
}

double CalendarX(int day, int month, int year)
{
    return JulianDayNumber(day, month, year);
}

void CalendarDate(double x, int* day, int* month, int* year)
{
    int j = 0;
    if (!CheckedFloatToInt(std::floor(x + 1e-9), j, kMinJulianDay, kMaxJulianDay)) {
        *day = *month = *year = 0;
        return;
    }
    JulianDayToDate(j, day, month, year);
}

DrillDownBox DrillDownText(const ChartDescription& c, const ChartHit& hit)
{
    DrillDownBox box;
    const bool is3D = c.kind == ChartKind::Surface3D;
    const int subsets = is3D ? c.surface.subsets : static_cast<int>(c.series.size());
    const int points = is3D ? c.surface.points : (c.series.empty() ? 0 : static_cast<int>(c.series[0].y.size()));
    auto subsetLabel = [&](int s) -> std::string {
        if (s < 0 || s >= subsets)
            return {};
        if (is3D)
            return s < static_cast<int>(c.surface.subsetLabels.size()) ? c.surface.subsetLabels[s] : std::string();
        return c.series[s].label;
    };
    auto pointLabel = [&](int p) -> std::string {
        const auto& labels = is3D ? c.surface.pointLabels : c.xAxis.categories;
        return p >= 0 && p < static_cast<int>(labels.size()) ? labels[p] : std::string();
    };
    switch (hit.kind) {
    case ChartHit::Subset:
        box.text = StrFormat("You clicked subset %i.  Subset label is %s.", hit.subset, subsetLabel(hit.subset).c_str());
        box.caption = "Subset Drill Down";
        break;
    case ChartHit::Point:
        box.text = StrFormat("You clicked point %i.  Point label is %s.", hit.point, pointLabel(hit.point).c_str());
        box.caption = "Point Drill Down";
        break;
    case ChartHit::Value: {
        if (hit.subset < 0 || hit.subset >= subsets || hit.point < 0 || hit.point >= points)
            return box;
        const double v = is3D ? c.surface.zAt(hit.subset, hit.point) : c.series[hit.subset].y[hit.point];
        box.text = StrFormat("You clicked subset %i, point %i.  The data value is equal to %.2f", hit.subset, hit.point,
                             static_cast<double>(static_cast<float>(v)));
        box.caption = "Table Drill Down";
        break;
    }
    case ChartHit::None:
        break;
    }
    box.text = cut(box.text, kMaxBoxText);
    return box;
}
