/*
 * Builds chart descriptions from plot requests and small column files, and checks the result as
 * plain data without opening a window. A builder writes each column into its own temporary folder
 * and records it in the request: the x column first, then the series, then how many series each
 * list has. Tests may change the request directly before building. Those that expect a refusal
 * call BuildChartDescription themselves, because the builder's build() counts a refusal as a test
 * failure. The last test covers the subtitle and the texts shown for a click on a chart.
 */
#include "runs/chartdescription.h"

#include "runs/plotcolumnfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A plot request over column files written into a fresh folder.
struct RequestBuilder {
    // The request refers to this folder by path and the files are read only when the chart is
    // built, so the builder must outlive every build from its request.
    TempDir dir;
    PlotRequest r;
    RequestBuilder(int type, int points)
    {
        r.info.plotType = type;
        // The number of rows to read from each column file, not the number of columns.
        r.info.dataColumn = points;
        r.dataDir = dir.path();
        r.subtitleName = "Field A";
        r.created = 0;
    }
    // Appends a column; the order of the calls is the order in which the chart reads them. Returns
    // the builder so that calls can be chained.
    RequestBuilder& floats(const std::string& label, const std::vector<float>& v)
    {
        // Named before the push below, so the first column is PlotData0.pbn and the number matches
        // its place in the request's files.
        const std::string name = "PlotData" + std::to_string(r.files.size()) + ".pbn";
        EXPECT_TRUE(WritePlotColumnFloats(dir.file(name), v).ok);
        r.files.push_back(name);
        // Every file gets a label, the x column included. The 3-D tests replace this list
        // afterwards, because their requests carry a label for the z column alone.
        r.columns.push_back(label);
        return *this;
    }
    RequestBuilder& texts(const std::string& label, const std::vector<std::string>& v)
    {
        const std::string name = "PlotData" + std::to_string(r.files.size()) + ".pbn";
        EXPECT_TRUE(WritePlotColumnTexts(dir.file(name), v).ok);
        r.files.push_back(name);
        r.columns.push_back(label);
        return *this;
    }
    // Sizes of the three series lists. With the x column they determine how many files and labels
    // a 2-D request needs: counts(2) needs three of each.
    RequestBuilder& counts(int a, int b = 0, int c = 0)
    {
        r.info.seriesCount[0] = a;
        r.info.seriesCount[1] = b;
        r.info.seriesCount[2] = c;
        return *this;
    }
    // Leaves the request as it is, so a test can change a field and build again from the same
    // files.
    ChartDescription build()
    {
        const ChartBuildResult b = BuildChartDescription(r);
        EXPECT_TRUE(b.ok) << b.error;
        return b.chart;
    }
};

// The fields run day, month, year, so {25, 2, 1992} is 25 February 1992.
struct Ymd {
    int d, m, y;
    bool operator==(const Ymd&) const = default;
};
Ymd dateOf(double x)
{
    // Begins as zeros, the value the tests expect for an x that has no date.
    Ymd v{};
    CalendarDate(x, &v.d, &v.m, &v.y);
    return v;
}
} // namespace

TEST(ChartDescription, CalendarAxisCountsDaysFromTheStartYear)
{
    RequestBuilder b(1, 3);
    b.floats("Day", {1, 56, 366}).floats("Water", {0.1f, -999999.0f, 0.3f}).counts(1);
    b.r.info.startValue = 1992;
    b.r.info.calendarAxis = 1;
    SetPlotText(b.r.info.title, "Soil water");
    const ChartDescription c = b.build();
    EXPECT_EQ(c.kind, ChartKind::XY);
    EXPECT_TRUE(c.xAxis.calendar);
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(dateOf(c.series[0].x[0]), (Ymd{1, 1, 1992}));
    // Day 1 is 1 January, so day 56 is 31 days of January and 25 of February.
    EXPECT_EQ(dateOf(c.series[0].x[1]), (Ymd{25, 2, 1992}));
    EXPECT_EQ(dateOf(c.series[0].x[2]), (Ymd{31, 12, 1992})); // 1992 is a leap year
    // Missing values are not drawn.
    EXPECT_EQ(c.series[0].drawn, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c.series[0].label, "Water");
    EXPECT_EQ(c.series[0].color, (ChartRgb{255, 0, 0}));
    EXPECT_EQ(c.title, "Soil water");
    // Only the start is compared, because the rest is a time of day that depends on the local time
    // zone.
    EXPECT_EQ(c.subtitle.rfind("Field A  (", 0), 0u);

    // Without the calendar flag the x values stay day numbers.
    b.r.info.calendarAxis = 0;
    const ChartDescription plain = b.build();
    EXPECT_FALSE(plain.xAxis.calendar);
    EXPECT_EQ(plain.series[0].x[1], 56.0);
}

TEST(ChartDescription, DaysBeyondTheCalendarAreRefusedOrNotDrawn)
{
    // A start year beyond the calendar: refused, naming the chart.
    RequestBuilder b(1, 2);
    b.floats("Day", {1, 2}).floats("Water", {1, 2}).counts(1);
    SetPlotText(b.r.info.title, "Soil water");
    b.r.info.calendarAxis = 1;
    b.r.info.startValue = 99999999;
    // Called directly, since build() would report the expected refusal as a failure.
    const ChartBuildResult refused = BuildChartDescription(b.r);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "The chart \"Soil water\" starts in the year 99999999; a calendar axis shows the years 1 "
                             "to 9999.");

    // Day numbers that leave the calendar are not drawn; type-11 years beyond it neither.
    RequestBuilder far(1, 3);
    far.floats("Day", {1, 3.0e38f, -3.0e9f}).floats("Water", {1, 2, 3}).counts(1);
    far.r.info.calendarAxis = 1;
    // 9999 is the last year a calendar axis takes. Day 1 still falls inside it, while the other
    // two day numbers lie far outside on either side.
    far.r.info.startValue = 9999;
    EXPECT_EQ(far.build().series[0].drawn, (std::vector<bool>{true, false, false}));
    RequestBuilder dates(11, 3);
    dates.texts("Date", {"5-26-99999999", "5-26-1999", "5-26-0"}).floats("Obs", {1, 2, 3}).counts(1);
    // The years 99999999 and 0 fall outside 1 to 9999, so only the middle row is drawn. The rows
    // stay in the series; just their drawn flags are cleared.
    EXPECT_EQ(dates.build().series[0].drawn, (std::vector<bool>{false, true, false}));

    // An x beyond the calendar has no date.
    EXPECT_EQ(dateOf(1.0e30), (Ymd{0, 0, 0}));
    EXPECT_EQ(dateOf(-1.0e30), (Ymd{0, 0, 0}));
}

TEST(ChartDescription, RowsComeFromWhatTheFilesHold)
{
    // A request asking for more rows than its files hold makes series as long as the files allow.
    RequestBuilder b(1, 2147483647);
    b.floats("Day", {1, 2, 3}).floats("Water", {1, 2, 3}).counts(1);
    const ChartDescription c = b.build();
    ASSERT_EQ(c.series.size(), 1u);
    // An upper bound and not an exact size: the series may be longer than the three stored values
    // but must stay near them, not near the requested count.
    EXPECT_LE(c.series[0].y.size(), 12u);
    EXPECT_EQ(c.series[0].drawn[2], true);

    // A 3-D file whose y never repeats within its x runs: the surface is sized from the rows read.
    const int n = 2000;
    std::vector<float> xs(n), ys(n), zs(n, 1.0f);
    for (int i = 0; i < n; ++i)
        xs[i] = ys[i] = static_cast<float>(i);
    // y runs 0 to 1998 and comes back to 0 at row 1999, which makes the cycle 1999 points long.
    // The 2000 rows then fill one subset and begin a second, giving 2 subsets and 2 * 1999 = 3998
    // z cells, although x has 2000 different values.
    ys[n - 1] = 0; // the cycle closes only at the last row
    RequestBuilder s(1, n);
    s.r.info.is3D = 1;
    s.floats("x", xs).floats("y", ys).floats("z", zs);
    s.r.columns = {"z"};
    const ChartDescription surface = s.build();
    EXPECT_EQ(surface.surface.points, n - 1);
    EXPECT_EQ(surface.surface.subsets, 2); // not 2000
    EXPECT_EQ(surface.surface.z.size(), static_cast<size_t>(2 * (n - 1)));
}

TEST(ChartDescription, TypeElevenReadsMonthDayYearTexts)
{
    RequestBuilder b(11, 3);
    b.texts("Date", {"5-25-1992", "5-26-1992", "bad"}).floats("Observed", {-99, 2.5f, 3}).floats("Simulated", {1, 2, 3});
    b.counts(2);
    const ChartDescription c = b.build();
    EXPECT_TRUE(c.xAxis.calendar);
    EXPECT_EQ(dateOf(c.series[0].x[0]), (Ymd{25, 5, 1992}));
    EXPECT_EQ(c.series[0].drawn, (std::vector<bool>{false, true, false})); // -99 and a bad date
    // The second series has no missing value, so only the unreadable date in row 3 hides a point.
    // A bad x affects every series, a bad y just its own.
    EXPECT_EQ(c.series[1].drawn, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(c.series[0].color, (ChartRgb{0, 0, 0}));
    EXPECT_EQ(c.series[1].color, (ChartRgb{0, 0, 255}));
    EXPECT_EQ(c.series[1].style, SeriesStyle::Markers);
    // Type 11 shows no subtitle, even though the builder sets a subtitle name.
    EXPECT_TRUE(c.subtitle.empty());
}

TEST(ChartDescription, TypeTenDropsRepeatedCategories)
{
    RequestBuilder b(10, 6);
    b.texts("Layer", {"a", "a", "b", "b", "b", "c"}).floats("Nitrate", {1, 2, 3, 4, 5, 6}).counts(1);
    const ChartDescription c = b.build();
    EXPECT_EQ(c.kind, ChartKind::Category);
    EXPECT_EQ(c.xAxis.categories, (std::vector<std::string>{"a", "b", "c"}));
    // x holds the index of the row's category. Dropping the repeats shortens the category list to
    // three but keeps all six rows, so several points can stand over one category.
    EXPECT_EQ(c.series[0].x, (std::vector<double>{0, 0, 1, 1, 1, 2}));
    EXPECT_TRUE(c.yAxes[0].fixedMin);
    EXPECT_EQ(c.yAxes[0].min, 0.0);
}

TEST(ChartDescription, OneToOneChartHasSquareAxesAndGuideLines)
{
    RequestBuilder b(12, 3);
    // The third pair has a missing x, so its y of 50 must not stretch the axes.
    b.floats("Data: ", {2, 8, -999999.0f}).floats("Yield", {10, 4, 50}).counts(1);
    SetPlotText(b.r.info.xLabel, "OBSERVED Yield");
    SetPlotText(b.r.info.yLabel, "SIMULATED Yield");
    const ChartDescription c = b.build();
    // x maximum 8, y maximum 10 (the missing pair does not count): 11 with
    // room, rounded so that the five ticks fall on 0, 3, 6, 9, 12.
    EXPECT_TRUE(c.xAxis.fixedRange);
    EXPECT_DOUBLE_EQ(c.xAxis.max, 12.0);
    EXPECT_DOUBLE_EQ(c.yAxes[0].max, 12.0);
    EXPECT_EQ(c.xAxis.min, 0.0);
    EXPECT_EQ(c.yAxes[0].min, 0.0);
    // The first guide is the solid diagonal from corner to corner, where simulated equals
    // observed; the two dashed ones accompany it.
    ASSERT_EQ(c.guides.size(), 3u);
    EXPECT_FALSE(c.guides[0].dashed);
    EXPECT_DOUBLE_EQ(c.guides[0].x2, 12.0);
    EXPECT_DOUBLE_EQ(c.guides[0].y2, 12.0);
    EXPECT_TRUE(c.guides[1].dashed && c.guides[2].dashed);
    EXPECT_EQ(c.series[0].style, SeriesStyle::Markers);
    EXPECT_EQ(c.series[0].label, "Yield");
    EXPECT_TRUE(c.subtitle.empty());
}

TEST(ChartDescription, AxisLayoutsPerType)
{
    struct Case {
        int type;
        int c1, c2, c3;
        AxisLayout layout;
        std::vector<double> fractions;
        // The axis expected for each series in order. Its length also sets how many series the
        // loop writes, so it must equal c1 + c2 + c3, as in type 6: 1 + 1 + 2 = 4.
        std::vector<int> axisOf;
    };
    const std::vector<Case> cases = {
        {1, 2, 0, 0, AxisLayout::Single, {1.0}, {0, 0}},
        {2, 1, 2, 0, AxisLayout::LeftRight, {1.0, 1.0}, {0, 1, 1}},
        {3, 1, 1, 0, AxisLayout::Stacked, {0.5, 0.5}, {0, 1}},
        {4, 2, 1, 0, AxisLayout::Overlapping, {0.5, 0.5}, {0, 0, 1}},
        {5, 1, 1, 1, AxisLayout::Stacked, {0.33, 0.33, 0.34}, {0, 1, 2}},
        {6, 1, 1, 2, AxisLayout::Overlapping, {0.33, 0.33, 0.34}, {0, 1, 2, 2}},
    };
    for (const Case& k : cases) {
        RequestBuilder b(k.type, 2);
        // The x column has to be added before the series, because the chart takes the first file
        // as x.
        b.floats("x", {1, 2});
        for (size_t i = 0; i < k.axisOf.size(); ++i)
            b.floats("s" + std::to_string(i), {1, 2});
        b.counts(k.c1, k.c2, k.c3);
        SetPlotText(b.r.info.yLabel, "Y1");
        SetPlotText(b.r.info.y2Label, "Y2");
        SetPlotText(b.r.info.y3Label, "Y3");
        const ChartDescription c = b.build();
        EXPECT_EQ(c.layout, k.layout) << "type " << k.type;
        ASSERT_EQ(c.yAxes.size(), k.fractions.size()) << "type " << k.type;
        for (size_t a = 0; a < c.yAxes.size(); ++a) {
            EXPECT_DOUBLE_EQ(c.yAxes[a].fraction, k.fractions[a]) << "type " << k.type;
            // The axes take their labels in order, Y1 to Y3, and a type with fewer axes leaves the
            // later labels unused.
            EXPECT_EQ(c.yAxes[a].label, "Y" + std::to_string(a + 1)) << "type " << k.type;
        }
        std::vector<int> axisOf;
        for (const ChartSeries& s : c.series) {
            axisOf.push_back(s.axis);
            // Types 2 to 6 label every subset.
            EXPECT_FALSE(s.label.empty()) << "type " << k.type;
        }
        EXPECT_EQ(axisOf, k.axisOf) << "type " << k.type;
    }
}

TEST(ChartDescription, BarsOverPointLabelsAndThePalette)
{
    RequestBuilder b(7, 3);
    // These values don't appear in the chart; the categories come from the point labels set below.
    b.floats("Placeholder - Column Names", {0, 1, 2});
    for (int k = 0; k < 30; ++k)
        b.floats("c" + std::to_string(k), {1, 2, 3});
    b.counts(20, 10);
    b.r.hasPointLabels = true;
    b.r.pointLabels = {"1992", std::string(200, 'x'), "1994"};
    const ChartDescription c = b.build();
    EXPECT_EQ(c.kind, ChartKind::Category);
    ASSERT_EQ(c.xAxis.categories.size(), 3u);
    // The label of 200 characters is cut to 127.
    EXPECT_EQ(c.xAxis.categories[1].size(), 127u);
    ASSERT_EQ(c.series.size(), 30u);
    EXPECT_EQ(c.series[0].style, SeriesStyle::Bars);
    EXPECT_EQ(c.series[3].color, (ChartRgb{192, 192, 192}));
    EXPECT_EQ(c.series[27].color, (ChartRgb{255, 255, 0}));
    // The palette has 28 colours, so series 28 takes the colour of series 0.
    EXPECT_EQ(c.series[28].color, c.series[0].color); // the palette starts again
    // List 2 goes to the right axis and, as for type 1, is not labelled.
    EXPECT_EQ(c.layout, AxisLayout::LeftRight);
    // List 1 holds series 0 to 19 and list 2 holds 20 to 29, so the last series is on the second
    // axis.
    EXPECT_EQ(c.series[29].axis, 1);
    EXPECT_TRUE(c.series[29].label.empty());
    EXPECT_EQ(c.series[19].label, "c19");
    EXPECT_TRUE(c.series[20].label.empty());
}

TEST(ChartDescription, ShortRequestsAreRefused)
{
    // Each step below mends the fault just reported so that the next check is reached: too few
    // files, too few labels, a negative series count, then a file that isn't there. The order of
    // the steps follows the order of the checks.
    RequestBuilder b(1, 2);
    b.floats("x", {1, 2}).floats("a", {1, 2}).counts(2);
    ChartBuildResult r = BuildChartDescription(b.r);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("needs 3 column files"), std::string::npos) << r.error;
    // The name of an existing file is used again, since only the number of files matters at this
    // point.
    b.r.files.push_back("PlotData1.pbn");
    r = BuildChartDescription(b.r);
    EXPECT_NE(r.error.find("needs 3 column labels"), std::string::npos) << r.error;
    b.r.columns.push_back("b");
    b.r.info.seriesCount[1] = -1;
    r = BuildChartDescription(b.r);
    EXPECT_NE(r.error.find("-1 columns in series list 2"), std::string::npos) << r.error;
    b.r.info.seriesCount[1] = 0;
    b.r.files.back() = "missing.pbn";
    r = BuildChartDescription(b.r);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("missing.pbn"), std::string::npos) << r.error;
}

TEST(ChartDescription, ThreeDNumericSubsetsAndCycle)
{
    RequestBuilder b(1, 6);
    b.r.info.is3D = 1;
    SetPlotText(b.r.info.title, "NIVOR2 PLOT");
    SetPlotText(b.r.info.xLabel, "Year");
    SetPlotText(b.r.info.yLabel, "Depth");
    SetPlotText(b.r.info.caption, "Water");
    // Values are compared by their whole part. x gives 1992 three times, then 1993 three times. y
    // starts at 1 and returns to it with 1.4 in the fourth row, so a cycle has 3 points and the 6
    // rows make 2 subsets.
    b.floats("x", {1992.2f, 1992.7f, 1992, 1993, 1993, 1993}).floats("y", {1, 2.5f, 3, 1.4f, 2, 3}).floats("Water", {1, 2, 3, 4, 5});
    b.r.columns = {"Water"};
    const ChartDescription c = b.build();
    EXPECT_EQ(c.kind, ChartKind::Surface3D);
    EXPECT_EQ(c.title, "Water"); // type 1: the caption
    EXPECT_EQ(c.surface.subsets, 2);
    EXPECT_EQ(c.surface.points, 3); // y cycles 1, 2, 3 by whole numbers
    // Whole numbers serve only to find the cycle; the values kept are those of the first cycle
    // with their fractions.
    EXPECT_EQ(c.surface.pointValues, (std::vector<double>{1, 2.5, 3}));
    // Subset 1, point 1 is row 1 * 3 + 1 = 4 counted from 0, whose z is 5. Row 5 has no z value
    // and is therefore not drawn.
    EXPECT_EQ(c.surface.zAt(1, 1), 5.0);
    EXPECT_FALSE(c.surface.zDrawn[5]); // the z file is one value short
    EXPECT_EQ(c.surface.subsetColors, (std::vector<ChartRgb>{{255, 0, 0}, {255, 255, 255}}));
    EXPECT_EQ(c.surface.pointAxisLabel, "Depth");
    EXPECT_EQ(c.surface.valueAxisLabel, "Water");
    EXPECT_EQ(c.surface.subsetAxisLabel, "Year");
}

TEST(ChartDescription, ThreeDLabelledAndRefusalWithoutACycle)
{
    RequestBuilder b(2, 6);
    b.r.info.is3D = 1;
    SetPlotText(b.r.info.caption, "Yield");
    // Type 2 takes texts for both x and y. The subsets are named after the different crops and the
    // points after the months of one cycle.
    b.texts("crop", {"maize", "maize", "maize", "wheat", "wheat", "wheat"})
        .texts("month", {"Jan", "Feb", "Mar", "Jan", "Feb", "Mar"})
        .floats("Yield", {1, 2, 3, 4, 5, 6});
    b.r.columns = {"Yield"};
    const ChartDescription c = b.build();
    EXPECT_EQ(c.surface.type, 2);
    EXPECT_EQ(c.surface.subsetLabels, (std::vector<std::string>{"maize", "wheat"}));
    EXPECT_EQ(c.surface.pointLabels, (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    EXPECT_EQ(c.surface.subsetColors[0], (ChartRgb{11, 75, 214}));
    EXPECT_EQ(c.surface.subsetColors[1], (ChartRgb{24, 169, 217}));

    RequestBuilder n(1, 3);
    n.r.info.is3D = 1;
    SetPlotText(n.r.info.yLabel, "Depth");
    // y never comes back to 1, so the number of points in a subset can't be found and the chart is
    // refused, naming the y label.
    n.floats("x", {1, 1, 1}).floats("y", {1, 2, 3}).floats("z", {1, 2, 3});
    n.r.columns = {"z"};
    const ChartBuildResult r = BuildChartDescription(n.r);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("\"Depth\" never return to their first value"), std::string::npos) << r.error;

    // No column label: no chart and nothing to say.
    n.r.columns.clear();
    // A refusal with an empty error text: callers have to test ok, since the text alone would not
    // show that there is no chart.
    const ChartBuildResult silent = BuildChartDescription(n.r);
    EXPECT_FALSE(silent.ok);
    EXPECT_TRUE(silent.error.empty());
}

TEST(ChartDescription, SubtitleAndDrillDownTexts)
{
    std::tm t{};
    t.tm_year = 92;
    t.tm_mon = 4;
    t.tm_mday = 25;
    t.tm_hour = 13;
    t.tm_min = 5;
    // Leaves it to mktime to decide on daylight saving time, so the local hour set here is the
    // hour printed. tm_year counts from 1900 and tm_mon from 0, so 92 and 4 mean May 1992.
    t.tm_isdst = -1;
    EXPECT_EQ(ChartSubtitle("Field A", std::mktime(&t)), "Field A  (05/25/1992  1:05 PM)");
    // Hour 0 is printed as 12 AM, just as 13 became 1 PM above. An empty name still leaves the two
    // blanks before the bracket.
    t.tm_hour = 0;
    EXPECT_EQ(ChartSubtitle("", std::mktime(&t)), "  (05/25/1992  12:05 AM)");

    ChartDescription c;
    c.series.push_back({"Water", {}, SeriesStyle::Line, 0, {1, 2}, {0.125, 3.14159}, {true, true}});
    c.xAxis.categories = {"Jan", "Feb"};
    // A hit gives its kind, the subset and the point; -1 stands for the one that does not apply.
    EXPECT_EQ(DrillDownText(c, {ChartHit::Subset, 0, -1}).text, "You clicked subset 0.  Subset label is Water.");
    EXPECT_EQ(DrillDownText(c, {ChartHit::Subset, 0, -1}).caption, "Subset Drill Down");
    // The point's name comes from the x axis categories, not from the series.
    EXPECT_EQ(DrillDownText(c, {ChartHit::Point, -1, 1}).text, "You clicked point 1.  Point label is Feb.");
    EXPECT_EQ(DrillDownText(c, {ChartHit::Point, -1, 1}).caption, "Point Drill Down");
    EXPECT_EQ(DrillDownText(c, {ChartHit::Value, 0, 1}).text,
              "You clicked subset 0, point 1.  The data value is equal to 3.14");
    EXPECT_EQ(DrillDownText(c, {ChartHit::Value, 0, 1}).caption, "Table Drill Down");
    // The series has points 0 and 1, so point 2 is out of range and gives an empty text.
    EXPECT_TRUE(DrillDownText(c, {ChartHit::Value, 0, 2}).text.empty());
    c.series[0].label = std::string(300, 'L');
    // The limit of 127 holds for the whole sentence, not for the label alone.
    EXPECT_EQ(DrillDownText(c, {ChartHit::Subset, 0, -1}).text.size(), 127u);
}
