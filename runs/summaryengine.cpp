/*
 * Turns series of dated values into a grid of statistics texts. Summarize narrows the dates to a
 * range of lines, cuts each series to the values of those lines, hands spans of them to the
 * aggregates and writes the rounded results through the grid's cursor. The period summaries also
 * split the range into runs of one year or month, after an optional reordering of the lines.
 */
#include "runs/summaryengine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sum of all values and count of those below or above 0 (a NaN counts in
// neither but makes the sum NaN).
void SumAndNonZero(std::span<const double> values, double& total, int& n)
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

// The first differing field decides, so 31-1-1992 is before 1-2-1992 although its day is larger.
bool DateData::operator<(const DateData& o) const
{
    if (year != o.year)
        return year < o.year;
    if (month != o.month)
        return month < o.month;
    return day < o.day;
}

std::ostream& operator<<(std::ostream& out, const AggregateFunction& a) { return out << a.Name(); }

double AggMin::Apply(std::span<const double> values) const
{
    if (values.empty())
        return kNaN;
    // Starting from a value of the span, not from 0, keeps an all-positive series from yielding 0.
    // Zeros count here, unlike in the mean. A NaN in front stays, since no comparison with it is
    // true, while a later one is passed over.
    double m = values.front();
    for (double x : values)
        if (x < m)
            m = x;
    return m;
}

double AggMax::Apply(std::span<const double> values) const
{
    if (values.empty())
        return kNaN;
    double m = values.front();
    for (double x : values)
        if (x > m)
            m = x;
    return m;
}

double AggMean::Apply(std::span<const double> values) const
{
    double total = 0;
    int n = 0;
    SumAndNonZero(values, total, n);
    // For 0, 2, 4 the total is 6 and n is 2, giving 3, not 2.
    return n == 0 ? kNaN : total / n;
}

double AggStDev::Apply(std::span<const double> values) const
{
    double total = 0;
    int n = 0;
    SumAndNonZero(values, total, n);
    if (n == 0)
        return kNaN;
    const double mean = total / n;
    // The zeros left out of n are left out here too: 0, 2, 4 has mean 3, squares 1 + 1 and
    // deviation sqrt(2 / 2) = 1.
    double squares = 0;
    for (double x : values)
        if (x < 0 || x > 0)
            squares += (x - mean) * (x - mean);
    return std::sqrt(squares / n);
}

double AggSum::Apply(std::span<const double> values) const
{
    double total = 0.0;
    for (double x : values)
        total += x;
    return total;
}

void MemorySummaryGrid::SetText(const std::string& text)
{
    if (m_row < 0 || m_col < 0)
        return;
    const auto r = static_cast<std::size_t>(m_row), c = static_cast<std::size_t>(m_col);
    if (m_rows.size() <= r)
        m_rows.resize(r + 1);
    // Only the written row is widened, so rows can differ in length and Text must check the column
    // against its own row.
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
    // Halves go up, also below zero: with 0 decimals 2.5 gives 3 and -2.5 gives -2.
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

// Pure virtual in the class, yet derived destructors call it, so it needs a body.
SummaryType::~SummaryType() = default;

SummaryType::LineRange SummaryType::DateRange(const std::vector<DateData>& dates) const
{
    if (from.IsUnset() || until.IsUnset())
        return {0, dates.size()};
    std::size_t i = 0;
    while (i < dates.size() && dates[i] < from)
        ++i;
    // Both ends are included: for days 1 to 4 of a month, from day 2 until day 3 gives {1, 3}.
    // With until before from, j stays at i and the range is empty.
    std::size_t j = i;
    while (j < dates.size() && dates[j] <= until)
        ++j;
    return {i, j};
}

namespace {

// The values of the lines [first, last) of a series; none when the series
// does not hold a value for each line read.
std::span<const double> LineValues(const ColumnSeries& series, std::size_t lines, std::size_t first,
                                   std::size_t last)
{
    if (series.values.size() != lines * series.perLine)
        return {};
    // Line bounds become value bounds: with perLine 2, lines [3, 5) are the 4 values from index 6.
    return std::span<const double>(series.values).subspan(first * series.perLine, (last - first) * series.perLine);
}

} // namespace

void WholeSummary::Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                             SummaryGrid& grid)
{
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetText("Whole Summary");
    const int K = static_cast<int>(aggregates.size());
    const LineRange range = DateRange(columns.dates);
    int c = 0;
    for (const auto& [column, series] : columns) {
        const std::span<const double> values = LineValues(series, columns.dates.size(), range.first, range.last);
        // With K = 2, S = 3, s = 1 and c = 1 the first aggregate goes to column 9 and the next, S
        // further on, to 12; the columns between belong to the other jobs.
        grid.SetCol(K * c * S + s + 2);
        for (const AggregateFunction* a : aggregates) {
            grid.SetText(SummaryNumberText(a->Apply(values)));
            grid.SetCol(grid.GetCol() + S);
        }
        ++c;
    }
}

// An empty order lets Summarize read the values in place instead of copying them.
std::vector<std::size_t> DateChunkSummary::LineOrder(const std::vector<DateData>&, LineRange) const { return {}; }

void DateChunkSummary::Summarize(const AggregateList& aggregates, const ColumnSeriesMap& columns, int s, int S,
                                 SummaryGrid& grid)
{
    const LineRange range = DateRange(columns.dates);
    const std::vector<std::size_t> order = LineOrder(columns.dates, range);
    // The periods, alike in every column: runs of lines whose dates are of
    // the period of the run's first line.
    std::vector<Period> periods;
    const std::size_t lines = range.last - range.first;
    for (std::size_t k = 0; k < lines; ++k) {
        // order holds line numbers of the whole series, range.first included, while k and the
        // periods count from the start of the range.
        const DateData& date = columns.dates[order.empty() ? range.first + k : order[k]];
        if (periods.empty() || !SamePeriod(date, periods.back().key))
            periods.push_back({k, k, date});
        // Dates 30-12-1992, 31-12-1992, 1-1-1993 give the year periods [0, 2) and [2, 3).
        periods.back().end = k + 1;
    }
    const int K = static_cast<int>(aggregates.size());
    std::vector<double> gathered;
    int c = 0;
    for (const auto& [column, series] : columns) {
        const std::size_t per = series.perLine;
        std::span<const double> values = LineValues(series, columns.dates.size(), range.first, range.last);
        if (!values.empty() && !order.empty()) {
            // The lines in the order summarised, each with its values.
            gathered.clear();
            for (const std::size_t line : order)
                gathered.insert(gathered.end(), series.values.begin() + static_cast<std::ptrdiff_t>(line * per),
                                series.values.begin() + static_cast<std::ptrdiff_t>((line + 1) * per));
            // The span now points into gathered and is used up before the next column refills it.
            values = gathered;
        }
        grid.SetRow(2);
        for (const Period& p : periods) {
            if (values.empty())
                break;
            const std::span<const double> chunk = values.subspan(p.begin * per, (p.end - p.begin) * per);
            grid.SetCol(1);
            // Counts values, not lines: a year of 366 lines with perLine 2 is labelled
            // "1992(732)".
            const std::string n = std::to_string(chunk.size());
            grid.SetText(monthLabels == 0 ? std::to_string(p.key.year) + "(" + n + ")"
                                          : std::to_string(p.key.month) + "-" + std::to_string(p.key.year) + "(" +
                                                n + ")");
            grid.SetCol(K * c * S + s + 2);
            for (const AggregateFunction* a : aggregates) {
                grid.SetText(SummaryNumberText(a->Apply(chunk)));
                grid.SetCol(grid.GetCol() + S);
            }
            grid.SetRow(grid.GetRow() + 1);
        }
        ++c;
    }
}

std::vector<std::size_t> MonthByYearSummary::LineOrder(const std::vector<DateData>& dates, LineRange range) const
{
    std::vector<std::size_t> order(range.last - range.first);
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = range.first + k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (dates[a].month != dates[b].month)
            return dates[a].month < dates[b].month;
        return dates[a].year < dates[b].year;
    });
    return order;
}
