#include "runs/summaryengine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sum of all values and count of those below or above 0 (a NaN counts in
// neither but makes the sum NaN).
void SumAndNonZero(const std::vector<double>& values, double& total, int& n)
{
    total = 0.0;
    n = 0;
    for (double x : values) {
        total += x;
        if (x < 0 || x > 0)
            ++n;
    }
}

} // namespace

bool DateData::operator<(const DateData& o) const
{
    if (year != o.year)
        return year < o.year;
    if (month != o.month)
        return month < o.month;
    return day < o.day;
}

std::ostream& operator<<(std::ostream& out, const AggregateFunction& a) { return out << a.Name(); }

double AggMin::Apply(const std::vector<double>& values) const
{
    if (values.empty())
        return kNaN;
    double m = values.front();
    for (double x : values)
        if (x < m)
            m = x;
    return m;
}

double AggMax::Apply(const std::vector<double>& values) const
{
    if (values.empty())
        return kNaN;
    double m = values.front();
    for (double x : values)
        if (x > m)
            m = x;
    return m;
}

double AggMean::Apply(const std::vector<double>& values) const
{
    double total = 0;
    int n = 0;
    SumAndNonZero(values, total, n);
    return n == 0 ? kNaN : total / n;
}

double AggStDev::Apply(const std::vector<double>& values) const
{
    double total = 0;
    int n = 0;
    SumAndNonZero(values, total, n);
    if (n == 0)
        return kNaN;
    const double mean = total / n;
    double squares = 0;
    for (double x : values)
        if (x < 0 || x > 0)
            squares += (x - mean) * (x - mean);
    return std::sqrt(squares / n);
}

double AggSum::Apply(const std::vector<double>& values) const
{
    double total = 0.0;
    for (double x : values)
        total += x;
    return total;
}

const DateData* ColumnSeriesMap::AddDate(int year, int month, int day)
{
    if (!m_dates)
        m_dates = std::make_shared<std::deque<DateData>>();
    return &m_dates->emplace_back(year, month, day);
}

void ColumnSeriesMap::clear()
{
    std::map<int, std::vector<DatedValue>>::clear();
    m_dates.reset();
}

void MemorySummaryGrid::SetText(const std::string& text)
{
    if (m_row < 0 || m_col < 0)
        return;
    const auto r = static_cast<std::size_t>(m_row), c = static_cast<std::size_t>(m_col);
    if (m_rows.size() <= r)
        m_rows.resize(r + 1);
    if (m_rows[r].size() <= c)
        m_rows[r].resize(c + 1);
    m_rows[r][c] = text;
    m_lastRow = std::max(m_lastRow, m_row);
    m_lastCol = std::max(m_lastCol, m_col);
}

std::string MemorySummaryGrid::Text(int row, int col) const
{
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_rows.size() ||
        static_cast<std::size_t>(col) >= m_rows[static_cast<std::size_t>(row)].size())
        return {};
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

double RoundToDecimals(double value, double decimals)
{
    // 10^4 exactly, without a pow per cell: the summaries always round to 4.
    const double scale = decimals == 4 ? 10000.0 : std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

std::string SummaryNumberText(double value)
{
    if (std::isnan(value))
        return "nan";
    // to_chars with a precision prints what printf's "%.4f" prints, in the
    // "C" locale whatever the user's; 330 characters hold any double.
    char buf[330];
    const auto r = std::to_chars(buf, buf + sizeof buf, RoundToDecimals(value, 4), std::chars_format::fixed, 4);
    std::string text(buf, r.ptr);
    // A value rounded up to zero from below prints as "-0.0000".
    if (text == "-0.0000")
        text = "0.0000";
    return text;
}

SummaryType::~SummaryType() = default;

std::span<const DatedValue> SummaryType::DateRange(const std::vector<DatedValue>& records) const
{
    if (from.IsUnset() || until.IsUnset())
        return records;
    std::size_t i = 0;
    while (i < records.size() && *records[i].date < from)
        ++i;
    std::size_t j = i;
    while (j < records.size() && *records[j].date <= until)
        ++j;
    return std::span<const DatedValue>(records).subspan(i, j - i);
}

void WholeSummary::Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                             SummaryGrid& grid)
{
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetText("Whole Summary");
    const int K = static_cast<int>(aggregates.size());
    int c = 0;
    std::vector<double> values;
    for (const auto& [column, records] : columns) {
        values.clear();
        for (const DatedValue& v : DateRange(records))
            values.push_back(v.value);
        grid.SetCol(K * c * S + s + 2);
        for (const AggregateFunction* a : aggregates) {
            grid.SetText(SummaryNumberText(a->Apply(values)));
            grid.SetCol(grid.GetCol() + S);
        }
        ++c;
    }
}

void DateChunkSummary::Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                                 SummaryGrid& grid)
{
    int c = 0;
    for (const auto& [column, records] : columns)
        SummarizeColumn(records, aggregates, s, S, c++, grid);
}

void DateChunkSummary::SummarizeColumn(const std::vector<DatedValue>& records, const AggregateList& aggregates,
                                       int s, int S, int c, SummaryGrid& grid)
{
    std::vector<DatedValue> filtered;
    Chunks chunks;
    Keys keys;
    SummarizeRange(records, filtered, chunks, keys);
    std::vector<std::vector<double>> results(chunks.size());
    ApplyAggregates(aggregates, results, chunks);
    WriteChunkRows(grid, results, chunks, static_cast<int>(aggregates.size()), keys, c, S, s);
}

void DateChunkSummary::SummarizeRange(const std::vector<DatedValue>& records, std::vector<DatedValue>& /*sorted*/,
                                      Chunks& chunks, Keys& keys)
{
    MakeChunks(DateRange(records), chunks, keys);
}

void DateChunkSummary::ApplyAggregates(const AggregateList& aggregates, std::vector<std::vector<double>>& results,
                                       const Chunks& chunks)
{
    for (const AggregateFunction* a : aggregates)
        for (std::size_t i = 0; i < chunks.size(); ++i)
            results[i].push_back(a->Apply(chunks[i]));
}

void DateChunkSummary::WriteChunkRows(SummaryGrid& grid, const std::vector<std::vector<double>>& results,
                                      const Chunks& chunks, int K, const Keys& keys, int c, int S, int s)
{
    grid.SetRow(2);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        grid.SetCol(1);
        const DateData& key = *keys[i];
        const int n = static_cast<int>(chunks[i].size());
        grid.SetText(monthLabels == 0 ? std::to_string(key.year) + "(" + std::to_string(n) + ")"
                                      : std::to_string(key.month) + "-" + std::to_string(key.year) + "(" +
                                            std::to_string(n) + ")");
        grid.SetCol(K * c * S + s + 2);
        for (double v : results[i]) {
            grid.SetText(SummaryNumberText(v));
            grid.SetCol(grid.GetCol() + S);
        }
        grid.SetRow(grid.GetRow() + 1);
    }
}

namespace {

// Runs of consecutive records that share the period `samePeriod` compares.
template <class Same>
void ChunkBy(std::span<const DatedValue> filtered, DateChunkSummary::Chunks& chunks,
             DateChunkSummary::Keys& keys, Same samePeriod)
{
    chunks.clear();
    keys.clear();
    if (filtered.empty())
        return;
    keys.push_back(filtered.front().date);
    std::vector<double> current;
    const DateData* period = filtered.front().date;
    for (const DatedValue& v : filtered) {
        if (!samePeriod(*v.date, *period)) {
            chunks.push_back(std::move(current));
            current = {};
            // The next period is about as long as this one.
            current.reserve(chunks.back().size() + 1);
            keys.push_back(v.date);
            period = v.date;
        }
        current.push_back(v.value);
    }
    chunks.push_back(std::move(current));
}

} // namespace

void YearSummary::MakeChunks(std::span<const DatedValue> filtered, Chunks& chunks, Keys& keys)
{
    ChunkBy(filtered, chunks, keys, [](const DateData& a, const DateData& b) { return a.year == b.year; });
}

void MonthByMonthSummary::MakeChunks(std::span<const DatedValue> filtered, Chunks& chunks, Keys& keys)
{
    ChunkBy(filtered, chunks, keys,
            [](const DateData& a, const DateData& b) { return a.year == b.year && a.month == b.month; });
}

void MonthByYearSummary::SummarizeRange(const std::vector<DatedValue>& records, std::vector<DatedValue>& filtered,
                                        Chunks& chunks, Keys& keys)
{
    const std::span<const DatedValue> range = DateRange(records);
    filtered.assign(range.begin(), range.end());
    std::stable_sort(filtered.begin(), filtered.end(), [](const DatedValue& a, const DatedValue& b) {
        if (a.date->month != b.date->month)
            return a.date->month < b.date->month;
        return a.date->year < b.date->year;
    });
    MakeChunks(filtered, chunks, keys);
}
