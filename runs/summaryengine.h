#ifndef RUNS_SUMMARYENGINE_H
#define RUNS_SUMMARYENGINE_H

// The statistics of project summaries: minimum, maximum, mean and standard
// deviation of the non-zero values, and sum of engine output series, over
// the whole period, per year, month by month or month by year, written into
// a result grid.
//
// Grid layout, shared with the header cells of ScenarioSummary: with S jobs
// (analysis files), K aggregates and variable position c (ascending column
// number), the value of job s and aggregate k goes to column
// 2 + s + S * (K * c + k); rows 0 and 1 hold the headers, column 1 the
// period labels ("Whole Summary", "1992(366)", "2-1992(29)"), summary rows
// start at row 2. Numbers are written rounded to 4 decimals ("12.3457",
// "0.0000"); a NaN as "nan".

#include <cstddef>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// The calendar date of one analysis-file line. Ordered by year, then month,
// then day. Year -1 (month 0, day 0) is an unset date.
struct DateData {
    DateData(int y, int m, int d) : year(y), month(m), day(d), key{d, m, y} {}
    static DateData Unset() { return DateData(-1, 0, 0); }
    bool IsUnset() const { return year == -1; }

    int year;
    int month; // 1-12
    int day;   // day of the month
    int key[3]; // day, month, year

    bool operator==(const DateData& o) const { return year == o.year && month == o.month && day == o.day; }
    bool operator<(const DateData& o) const;
    bool operator<=(const DateData& o) const { return !(o < *this); }
    bool operator>(const DateData& o) const { return o < *this; }
    bool operator>=(const DateData& o) const { return !(*this < o); }
};

// One chosen column's values in file order. A column chosen n times takes
// each line's value n times in a row, as the list says (perLine = n): value
// i was read from line i / perLine.
struct ColumnSeries {
    std::vector<double> values;
    std::size_t perLine = 1;
    std::size_t size() const { return values.size(); }
    bool empty() const { return values.empty(); }
};

// The chosen columns of the lines read: analysis column number (1-138) ->
// its values, and one date per line. A summary of 50 daily years holds
// millions of values and only 18,262 dates: the values are kept apart from
// the dates, so storing one costs its eight bytes and the statistics see
// each period's values where they are.
class ColumnSeriesMap : public std::map<int, ColumnSeries> {
public:
    void clear()
    {
        std::map<int, ColumnSeries>::clear();
        dates.clear();
    }

    std::vector<DateData> dates; // of each line read, in file order
};

class AggregateFunction {
public:
    virtual ~AggregateFunction() = default;
    virtual double Apply(std::span<const double> values) const = 0;
    virtual std::string Name() const = 0;
};
std::ostream& operator<<(std::ostream& out, const AggregateFunction& a);

// "(Minimum)": the first smallest value. NaN for no values.
class AggMin : public AggregateFunction {
public:
    double Apply(std::span<const double> values) const override;
    std::string Name() const override { return "(Minimum)"; }
};
// "(Maximum)": the first largest value. NaN for no values.
class AggMax : public AggregateFunction {
public:
    double Apply(std::span<const double> values) const override;
    std::string Name() const override { return "(Maximum)"; }
};
// "(Mean)": the sum of all values over the number of non-zero values (NaN
// when none is non-zero).
class AggMean : public AggregateFunction {
public:
    double Apply(std::span<const double> values) const override;
    std::string Name() const override { return "(Mean)"; }
};
// "(Standard Deviation)": population deviation of the non-zero values
// around the mean above (NaN when none is non-zero).
class AggStDev : public AggregateFunction {
public:
    double Apply(std::span<const double> values) const override;
    std::string Name() const override { return "(Standard Deviation)"; }
};
// "(Sum)": the sum of all values (0 for none).
class AggSum : public AggregateFunction {
public:
    double Apply(std::span<const double> values) const override;
    std::string Name() const override { return "(Sum)"; }
};

using AggregateList = std::vector<const AggregateFunction*>;

// The cells the summary writes: a cursor (current row and column, 0-based
// as the result grid counts them, row 0 and column 0 its headers) and the
// text of the current cell.
class SummaryGrid {
public:
    virtual ~SummaryGrid() = default;
    virtual void SetRow(int row) = 0;
    virtual void SetCol(int col) = 0;
    virtual int GetRow() const = 0;
    virtual int GetCol() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A grid in memory, for tests and benchmarks. Cells at a negative row or
// column are not kept.
class MemorySummaryGrid : public SummaryGrid {
public:
    void SetRow(int row) override { m_row = row; }
    void SetCol(int col) override { m_col = col; }
    int GetRow() const override { return m_row; }
    int GetCol() const override { return m_col; }
    void SetText(const std::string& text) override;
    // "" for a cell never written.
    std::string Text(int row, int col) const;
    int LastRow() const { return m_lastRow; } // -1 when empty
    int LastCol() const { return m_lastCol; }

private:
    int m_row = 0, m_col = 0;
    int m_lastRow = -1, m_lastCol = -1;
    std::vector<std::vector<std::string>> m_rows;
};

// floor(value * 10^decimals + 0.5) / 10^decimals
double RoundToDecimals(double value, double decimals);
// RoundToDecimals(v, 4) in fixed notation with 4 decimals; "nan" for NaN.
std::string SummaryNumberText(double value);

class SummaryType {
public:
    SummaryType(const DateData& from_, const DateData& until_) : from(from_), until(until_) {}
    virtual ~SummaryType() = 0;
    // Writes one job's statistics (job s of S) into the grid.
    virtual void Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                           SummaryGrid& grid) = 0;

    // The lines [first, last) on or after `from` and on or before `until`
    // (lines in date order); all of them when either date is unset.
    struct LineRange {
        std::size_t first = 0, last = 0;
    };
    LineRange DateRange(const std::vector<DateData>& dates) const;

    DateData from;
    DateData until;
};

// One row, "Whole Summary", over the filtered period.
class WholeSummary : public SummaryType {
public:
    using SummaryType::SummaryType;
    ~WholeSummary() override = default;
    void Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                   SummaryGrid& grid) override;
};

// One row per period (runs of consecutive lines of one year or month). The
// periods are found once, from the lines' dates, and hold the same lines in
// every column. A variable with no line in the date range writes no row.
class DateChunkSummary : public SummaryType {
public:
    DateChunkSummary(const DateData& from_, const DateData& until_, int monthLabels_)
        : SummaryType(from_, until_), monthLabels(monthLabels_)
    {
    }
    ~DateChunkSummary() override = default;
    void Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                   SummaryGrid& grid) override;

    // Positions [begin, end) in the order of the lines summarised, and the
    // date of the first.
    struct Period {
        std::size_t begin = 0, end = 0;
        DateData key = DateData::Unset();
    };
    // The lines of the range in the order they are summarised; empty when
    // that is file order.
    virtual std::vector<std::size_t> LineOrder(const std::vector<DateData>& dates, LineRange range) const;
    // Whether two dates are of one period.
    virtual bool SamePeriod(const DateData& a, const DateData& b) const = 0;

    int monthLabels; // 0: "1992(366)"; 1: "2-1992(29)"
};

class YearSummary : public DateChunkSummary {
public:
    YearSummary(const DateData& from_, const DateData& until_) : DateChunkSummary(from_, until_, 0) {}
    bool SamePeriod(const DateData& a, const DateData& b) const override { return a.year == b.year; }
};

class MonthByMonthSummary : public DateChunkSummary {
public:
    MonthByMonthSummary(const DateData& from_, const DateData& until_) : DateChunkSummary(from_, until_, 1) {}
    bool SamePeriod(const DateData& a, const DateData& b) const override
    {
        return a.year == b.year && a.month == b.month;
    }
};

// Month by month, but January of every year first, then February ...
class MonthByYearSummary : public MonthByMonthSummary {
public:
    using MonthByMonthSummary::MonthByMonthSummary;
    std::vector<std::size_t> LineOrder(const std::vector<DateData>& dates, LineRange range) const override;
};

#endif
