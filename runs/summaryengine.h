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

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// A calendar date shared by every value of one analysis-file line (the
// series point at it; the series map it came with keeps it). Ordered by
// year, then month, then day. Year -1 (month 0, day 0) is an unset date.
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

// One value of one output column on one date.
struct DatedValue {
    const DateData* date = nullptr;
    double value = 0;
};

// Analysis column number (1-138) -> its values in file order, with the dates
// they point at. A summary of 50 daily years holds millions of values: one
// date per line, held here, costs neither an allocation nor a reference
// count per value. Copies of the map share the dates, so their values stay
// valid as long as any copy lives.
class ColumnSeriesMap : public std::map<int, std::vector<DatedValue>> {
public:
    // A new date, kept as long as this map or a copy of it.
    const DateData* AddDate(int year, int month, int day);
    void clear();

private:
    std::shared_ptr<std::deque<DateData>> m_dates;
};

class AggregateFunction {
public:
    virtual ~AggregateFunction() = default;
    virtual double Apply(const std::vector<double>& values) const = 0;
    virtual std::string Name() const = 0;
};
std::ostream& operator<<(std::ostream& out, const AggregateFunction& a);

// "(Minimum)": the first smallest value. NaN for no values.
class AggMin : public AggregateFunction {
public:
    double Apply(const std::vector<double>& values) const override;
    std::string Name() const override { return "(Minimum)"; }
};
// "(Maximum)": the first largest value. NaN for no values.
class AggMax : public AggregateFunction {
public:
    double Apply(const std::vector<double>& values) const override;
    std::string Name() const override { return "(Maximum)"; }
};
// "(Mean)": the sum of all values over the number of non-zero values (NaN
// when none is non-zero).
class AggMean : public AggregateFunction {
public:
    double Apply(const std::vector<double>& values) const override;
    std::string Name() const override { return "(Mean)"; }
};
// "(Standard Deviation)": population deviation of the non-zero values
// around the mean above (NaN when none is non-zero).
class AggStDev : public AggregateFunction {
public:
    double Apply(const std::vector<double>& values) const override;
    std::string Name() const override { return "(Standard Deviation)"; }
};
// "(Sum)": the sum of all values (0 for none).
class AggSum : public AggregateFunction {
public:
    double Apply(const std::vector<double>& values) const override;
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
    // The records on or after `from` and on or before `until` (records in
    // date order); all of them when either date is unset. One run of the
    // records, seen where they are: a summary of every column copies none.
    std::span<const DatedValue> DateRange(const std::vector<DatedValue>& records) const;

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

// One row per period (runs of consecutive records of one year or month).
// A variable with no record in the date range writes no row.
class DateChunkSummary : public SummaryType {
public:
    DateChunkSummary(const DateData& from_, const DateData& until_, int monthLabels_)
        : SummaryType(from_, until_), monthLabels(monthLabels_)
    {
    }
    ~DateChunkSummary() override = default;
    void Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                   SummaryGrid& grid) override;

    using Chunks = std::vector<std::vector<double>>;
    using Keys = std::vector<const DateData*>;
    virtual void SummarizeRange(const std::vector<DatedValue>& records, std::vector<DatedValue>& filtered,
                                Chunks& chunks, Keys& keys);
    virtual void WriteChunkRows(SummaryGrid& grid, const std::vector<std::vector<double>>& results,
                                const Chunks& chunks, int K, const Keys& keys, int c, int S, int s);
    virtual void ApplyAggregates(const AggregateList& aggregates, std::vector<std::vector<double>>& results,
                                 const Chunks& chunks);
    virtual void MakeChunks(std::span<const DatedValue> filtered, Chunks& chunks, Keys& keys) = 0;
    void SummarizeColumn(const std::vector<DatedValue>& records, const AggregateList& aggregates, int s, int S,
                         int c, SummaryGrid& grid);

    int monthLabels; // 0: "1992(366)"; 1: "2-1992(29)"
};

class YearSummary : public DateChunkSummary {
public:
    YearSummary(const DateData& from_, const DateData& until_) : DateChunkSummary(from_, until_, 0) {}
    void MakeChunks(std::span<const DatedValue> filtered, Chunks& chunks, Keys& keys) override;
};

class MonthByMonthSummary : public DateChunkSummary {
public:
    MonthByMonthSummary(const DateData& from_, const DateData& until_) : DateChunkSummary(from_, until_, 1) {}
    void MakeChunks(std::span<const DatedValue> filtered, Chunks& chunks, Keys& keys) override;
};

// Month by month, but January of every year first, then February ...
class MonthByYearSummary : public MonthByMonthSummary {
public:
    using MonthByMonthSummary::MonthByMonthSummary;
    void SummarizeRange(const std::vector<DatedValue>& records, std::vector<DatedValue>& filtered,
                        Chunks& chunks, Keys& keys) override;
};

#endif
