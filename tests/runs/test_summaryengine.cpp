/*
 * Covers the way from the text of an .ana file to a grid of period summaries. ReadAnaColumns turns
 * each data line into one date and the values of the chosen columns, kept in a ColumnSeriesMap; a
 * period summary groups them by date and writes a label and the aggregates into the grid;
 * ScenarioSummary runs both steps for one job. Grid rows 0 and 1 hold the headers, period rows
 * start at 2, and column 1 holds the labels. Several jobs can share a grid, so the job's index and
 * the number of jobs decide its columns.
 */
#include "runs/anafile.h"
#include "runs/scenariosummary.h"
#include "runs/summaryengine.h"

#include "shared/dates.h"
#include "shared/strformat.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using nivor::StrFormat;

#include <cmath>
#include <memory>
#include <sstream>

namespace {

// Daily lines of the columns given, each with its value of the day.
using DayValue = double (*)(int y, int m, int d);
// Adds one date a day and one value for each chosen column, in step, because the summaries match
// values to dates by position. The leap rule y % 4 is enough for the years used here, 1990 to
// 1993.
void Daily(ColumnSeriesMap& columns, int fromYear, int toYear, const std::vector<std::pair<int, DayValue>>& chosen)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = fromYear; y <= toYear; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= kDays[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0); ++d) {
                columns.dates.emplace_back(y, m, d);
                for (const auto& [column, value] : chosen)
                    columns[column].values.push_back(value(y, m, d));
            }
}

// With this as the day's value, the sum over a period equals its number of days.
double One(int, int, int) { return 1.0; }

} // namespace

TEST(SummaryEngine, AggregatesCountZerosOnlyWhereTheyShould)
{
    AggMin mn;
    AggMax mx;
    AggMean mean;
    AggStDev sd;
    AggSum sum;
    struct Case { std::vector<double> v; const char* min; const char* max; const char* mean; const char* sd; const char* sum; };
    // Mean and standard deviation leave zeros out: {0, 2, 4} gives (2 + 4) / 2 = 3 and a deviation
    // of 1, dividing by the 2 values counted. With nothing but zeros no value is left and both are
    // nan. The minimum does count zeros, and the sum of an empty list is 0. Comparing texts also
    // makes nan comparable, which it is not as a number.
    const Case cases[] = {
        {{0, 2, 4}, "0.0000", "4.0000", "3.0000", "1.0000", "6.0000"},
        {{0, 0}, "0.0000", "0.0000", "nan", "nan", "0.0000"},
        {{-2, 2}, "-2.0000", "2.0000", "0.0000", "2.0000", "0.0000"},
        {{12.34567}, "12.3457", "12.3457", "12.3457", "0.0000", "12.3457"},
        {{}, "nan", "nan", "nan", "nan", "0.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryNumberText(mn.Apply(c.v)), c.min);
        EXPECT_EQ(SummaryNumberText(mx.Apply(c.v)), c.max);
        EXPECT_EQ(SummaryNumberText(mean.Apply(c.v)), c.mean);
        EXPECT_EQ(SummaryNumberText(sd.Apply(c.v)), c.sd);
        EXPECT_EQ(SummaryNumberText(sum.Apply(c.v)), c.sum);
    }
    EXPECT_EQ(SummaryNumberText(-3.5), "-3.5000");
    // A small negative number that rounds to zero is shown without its minus sign.
    EXPECT_EQ(SummaryNumberText(-0.00001), "0.0000");
    std::ostringstream name;
    name << sd;
    EXPECT_EQ(name.str(), "(Standard Deviation)");
}

TEST(SummaryEngine, PeriodsAndTheirLabels)
{
    ColumnSeriesMap columns;
    Daily(columns, 1992, 1993, {{2, One}});
    AggSum sum;
    const AggregateList aggs{&sum};

    MemorySummaryGrid monthly;
    MonthByMonthSummary(DateData::Unset(), DateData::Unset()).Summarize(aggs, columns, 0, 1, monthly);
    // The number in brackets is the count of days in the period. Two years give 24 months in rows
    // 2 to 25, and 29 days in the second row show that 1992 is taken as a leap year.
    EXPECT_EQ(monthly.Text(2, 1), "1-1992(31)");
    EXPECT_EQ(monthly.Text(3, 1), "2-1992(29)");
    EXPECT_EQ(monthly.Text(25, 1), "12-1993(31)");
    EXPECT_EQ(monthly.LastRow(), 25);
    EXPECT_EQ(monthly.Text(3, 2), "29.0000");

    MemorySummaryGrid byYear;
    MonthByYearSummary(DateData::Unset(), DateData::Unset()).Summarize(aggs, columns, 0, 1, byYear);
    // This kind orders by month first and then by year, so the two Januaries stand next to each
    // other.
    const char* expected[] = {"1-1992(31)", "1-1993(31)", "2-1992(29)", "2-1993(28)", "3-1992(31)"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(byYear.Text(2 + i, 1), expected[i]);

    MemorySummaryGrid march;
    YearSummary(DateData(1992, 3, 1), DateData(1992, 3, 31)).Summarize(aggs, columns, 0, 1, march);
    EXPECT_EQ(march.Text(2, 1), "1992(31)");
    EXPECT_EQ(march.LastRow(), 2);

    MemorySummaryGrid whole;
    WholeSummary(DateData::Unset(), DateData::Unset()).Summarize(aggs, columns, 0, 1, whole);
    EXPECT_EQ(whole.Text(2, 1), "Whole Summary");
    // 366 days of 1992 and 365 of 1993.
    EXPECT_EQ(whole.Text(2, 2), "731.0000");

    // A range outside the records: no period rows, and an empty whole period.
    MemorySummaryGrid none;
    YearSummary(DateData(2000, 1, 1), DateData(2000, 12, 31)).Summarize(aggs, columns, 0, 1, none);
    EXPECT_EQ(none.LastRow(), -1);
}

TEST(SummaryEngine, JobsStandSideBySide)
{
    // Three jobs, two aggregates: the third job's values of the second
    // variable go to columns 10 and 13.
    AggMin mn;
    AggMax mx;
    const AggregateList aggs{&mn, &mx};
    const std::vector<SummaryVariable> vars{{1, "\tStored Soil Water (cm)"}, {11, "\tRunoff (cm/day)"}};
    WholeSummary kind(DateData::Unset(), DateData::Unset());
    ColumnSeriesMap columns;
    Daily(columns, 1990, 1990, {{1, One}, {11, [](int, int m, int) { return double(m); }}});
    MemorySummaryGrid grid;
    kind.Summarize(aggs, columns, 2, 3, grid);
    // The column is 2 + (variable * aggregates + aggregate) * jobs + job, all counted from 0. For
    // the second variable and the third of three jobs that is 2 + 2 * 3 + 2 = 10 for the minimum
    // and 2 + 3 * 3 + 2 = 13 for the maximum. The values are month numbers, hence 1 and 12.
    EXPECT_EQ(grid.Text(2, 10), "1.0000");
    EXPECT_EQ(grid.Text(2, 13), "12.0000");

    ScenarioSummary first("a.ana", &vars, &aggs, &kind, 0);
    ScenarioSummary second("b.ana", &vars, &aggs, &kind, 1);
    MemorySummaryGrid headers;
    // The headers must follow the same column rule as the values. With two jobs, the second job's
    // maximum of the first variable is at 2 + 1 * 2 + 1 = 5 and its minimum of the second variable
    // at 2 + 2 * 2 + 1 = 7.
    first.WriteSummaryHeaders(headers, 2);
    second.WriteSummaryHeaders(headers, 2);
    EXPECT_EQ(headers.Text(0, 2), "a.ana");
    EXPECT_EQ(headers.Text(0, 4), "a.ana");
    EXPECT_EQ(headers.Text(0, 3), "b.ana");
    EXPECT_EQ(headers.Text(1, 2), "\tStored Soil Water (cm) (Minimum)");
    EXPECT_EQ(headers.Text(1, 5), "\tStored Soil Water (cm) (Maximum)");
    EXPECT_EQ(headers.Text(1, 7), "\tRunoff (cm/day) (Minimum)");
}

TEST(AnaFile, TimesBecomeDates)
{
    struct Case { double time; int d, m, y; };
    // The thousandths are the day of the year: .056 is day 56, or 31 + 25, the 25th of February.
    // Day 0 falls back to the last day of the year before, and day 366 of a year with 365 days
    // runs on to the 1st of January.
    const Case cases[] = {{1992.056, 25, 2, 1992}, {1992.366, 31, 12, 1992}, {1993.001, 1, 1, 1993},
                          {1993.0, 31, 12, 1992}, {1993.366, 1, 1, 1994}};
    for (const Case& c : cases) {
        int d = 0, m = 0, y = 0;
        ASSERT_TRUE(AnaTimeToDate(c.time, d, m, y)) << c.time;
        EXPECT_EQ(d, c.d) << c.time;
        EXPECT_EQ(m, c.m) << c.time;
        EXPECT_EQ(y, c.y) << c.time;
    }
    // Every day of two centuries, whichever way its thousandths round in binary.
    for (int y = 1900; y <= 2100; ++y) {
        for (int doy = 1; doy <= 365; ++doy) {
            // The padding to three digits matters: day 5 must be written .005, as .5 would mean
            // day 500. Most such decimals have no exact binary form, so a conversion that cut off
            // instead of rounding could land a day early.
            const double t = std::stod(StrFormat("%d.%03d", y, doy));
            int d = 0, m = 0, yy = 0;
            ASSERT_TRUE(AnaTimeToDate(t, d, m, yy));
            ASSERT_EQ(DayOfYear(d, m, yy), doy) << t;
        }
    }
    int d = 0, m = 0, y = 0;
    // 1.0 would be day 0 of year 1, which falls in year 0 and so outside the years allowed; day
    // 999 is beyond the end of a year.
    for (double bad : {99999999.0, -5.0, 0.5, 1.0, 1992.999, std::nan("")})
        EXPECT_FALSE(AnaTimeToDate(bad, d, m, y)) << bad;
}

TEST(AnaFile, ReaderTakesChosenColumnsAndLeavesOutLinesItCannotRead)
{
    std::string header;
    for (int i = 1; i <= 22; ++i)
        header += "header line " + std::to_string(i) + "\r\n";
    header += "=======\r\nTIME  STORED SOIL WATER ...\r\n";
    const std::string good = header + "1992.001 10.5 0.2\r\n1992.002\t11 0.3\r\n\r\n  \r\n";
    const std::vector<SummaryVariable> vars{{1, "\tA"}, {2, "\tB"}};
    ColumnSeriesMap columns;
    AnaReadResult r = ReadAnaColumns(good, "x.ana", vars, columns);
    EXPECT_TRUE(r.AllRead());
    // The empty line and the one with just blanks are neither read nor reported as skipped.
    EXPECT_EQ(r.linesRead, 2u);
    ASSERT_EQ(columns[1].size(), 2u);
    EXPECT_EQ(columns[2].values[1], 0.3);
    EXPECT_EQ(columns.dates, (std::vector<DateData>{DateData(1992, 1, 1), DateData(1992, 1, 2)}));
    EXPECT_EQ(DescribeSkippedLines(r, "x.ana"), "");

    // A column chosen twice takes each line's value twice, and its periods
    // count and sum them twice; the dates stay one per line.
    r = ReadAnaColumns(good, "x.ana", {{2, "\tB"}, {1, "\tA"}, {2, "\tB again"}}, columns);
    // The values start afresh with each read; nothing of the first call is left in them.
    EXPECT_EQ(columns[2].values, (std::vector<double>{0.2, 0.2, 0.3, 0.3}));
    EXPECT_EQ(columns[1].values, (std::vector<double>{10.5, 11}));
    EXPECT_EQ(columns.dates.size(), 2u);
    AggSum sum;
    MemorySummaryGrid twice;
    MonthByYearSummary(DateData::Unset(), DateData::Unset()).Summarize({&sum}, columns, 0, 1, twice);
    // Two lines with two values each make the count 4. The sums stand in order of column number,
    // not in the order chosen: column 1 comes first with 10.5 + 11, then column 2 with 0.2 + 0.2 +
    // 0.3 + 0.3.
    EXPECT_EQ(twice.Text(2, 1), "1-1992(4)");
    EXPECT_EQ(twice.Text(2, 2), "21.5000");
    EXPECT_EQ(twice.Text(2, 3), "1.0000");

    // A line the reader cannot take is left out and named; the lines around it count.
    struct Bad { std::string line; std::string message; };
    // The time counts as a number of the line and is column 0, so a line with 2 numbers reaches
    // column 1 and no further.
    const Bad bad[] = {
        {"1992.003 12\r\n", "x.ana:26: the line holds 2 numbers, too few for column 2"},
        {"oops 1 2\r\n", "x.ana:26: expected a number, found \"oops\""},
        {"1992.003 1 x\r\n", "x.ana:26: expected a number, found \"x\""},
        {"99999999 1 2\r\n", "x.ana:26: the time 99999999.000 names no date of the years 1-9999"},
    };
    for (const Bad& b : bad) {
        r = ReadAnaColumns(header + "1992.001 10.5 0.2\r\n" + b.line + "1992.004 7 8\r\n", "x.ana", vars, columns);
        ASSERT_EQ(r.skipped, std::vector<std::string>{b.message});
        EXPECT_EQ(r.linesRead, 2u);
        ASSERT_EQ(columns[2].size(), 2u);
        EXPECT_EQ(columns[2].values[1], 8.0);
        EXPECT_EQ(DescribeSkippedLines(r, "x.ana"),
                  "x.ana: 1 of 3 data lines could not be read and are left out:\n" + b.message);
    }
    // Many left out: the first few are named, the rest counted.
    std::string many = header;
    for (int i = 0; i < 8; ++i)
        many += "short\r\n";
    r = ReadAnaColumns(many, "x.ana", vars, columns);
    const std::string text = DescribeSkippedLines(r, "x.ana", 2);
    EXPECT_EQ(text, "x.ana: 8 of 8 data lines could not be read and are left out:\n"
                    "x.ana:25: expected a number, found \"short\"\n"
                    "x.ana:26: expected a number, found \"short\"\n... and 6 more");
    EXPECT_TRUE(columns[1].empty());

    double first = 0, last = 0;
    ASSERT_TRUE(ReadAnaPeriod(good, first, last));
    EXPECT_EQ(first, 1992.001);
    EXPECT_EQ(last, 1992.002);
    // A file with a header and no data lines has no period, which the return value reports.
    EXPECT_FALSE(ReadAnaPeriod(header, first, last));
}

TEST(AnaFile, JobSummarisesTheReadableLinesAndNamesTheOthers)
{
    TempDir dir;
    const std::string path =
        dir.write("bad.ana", std::string(22, '\n') + "====\ntitles\n1990.001 1\n1990.002\n1990.003 2.5\n");
    AggSum sum;
    const AggregateList aggs{&sum};
    const std::vector<SummaryVariable> vars{{1, "\tA"}};
    YearSummary kind(DateData::Unset(), DateData::Unset());
    ScenarioSummary job(path, &vars, &aggs, &kind, 0);
    MemorySummaryGrid grid;
    job.RunScenarioSummary(grid, 1);
    EXPECT_EQ(job.LastError(), path + ": 1 of 3 data lines could not be read and are left out:\n" + path +
                                   ":26: the line holds 1 numbers, too few for column 1");
    // The line left out adds neither to the count nor to the sum: two days, 1 + 2.5 = 3.5.
    EXPECT_EQ(grid.Text(2, 1), "1990(2)");
    EXPECT_EQ(grid.Text(2, 2), "3.5000");
    ScenarioSummary missing(dir.file("none.ana"), &vars, &aggs, &kind, 0);
    missing.RunScenarioSummary(grid, 1);
    EXPECT_EQ(missing.LastError(), "");
}
