#include "runs/anafile.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/strformat.h"
#include "shared/textlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string_view>

using nivor::StrFormat;

namespace {

constexpr int kFirstDataLine = 25;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The lines of text without their line ends, as views into it.
std::vector<std::string_view> Lines(const std::string& text)
{
    return nivor::SplitLineViews(text);
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}

// The numbers from the line's start up to the first word that is none, at
// most `limit` of them (the columns past the last chosen one are not read),
// into `values` (reused from line to line). `firstBad` receives the word that
// stopped the read ("" when none did).
void LeadingNumbers(std::string_view line, std::vector<double>& values, std::string_view& firstBad,
                    std::size_t limit = std::string_view::npos)
{
    values.clear();
    firstBad = {};
    std::size_t i = 0;
    while (i < line.size() && values.size() < limit) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        // The number is read where it stands; it must fill its word.
        double v = 0;
        std::size_t used = 0;
        if (ParseLeadingDouble(line.substr(i), v, &used) != NumberStatus::Ok || used == 0 ||
            (i + used < line.size() && !IsBlank(line[i + used]))) {
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i]))
                ++i;
            firstBad = line.substr(start, i - start);
            break;
        }
        values.push_back(v);
        i += used;
    }
}

// Index of the first data line: the line after the one after the first line
// holding "="; lines.size() when there is none.
std::size_t FirstDataIndex(const std::vector<std::string_view>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find('=') != std::string_view::npos)
            return i + 2;
    return lines.size();
}

bool FirstNumber(std::string_view line, double& value)
{
    std::string_view bad;
    std::vector<double> values;
    LeadingNumbers(line, values, bad, 1);
    if (values.empty())
        return false;
    value = values.front();
    return true;
}

} // namespace

bool AnaTimeToDate(double time, int& day, int& month, int& year)
{
    int y = 0;
    if (!CheckedFloatToInt(time, y, kMinDateYear, kMaxDateYear))
        return false;
    // The thousandths are rounded, not cut: 1992.056 is stored as
    // 1992.05599999... or 1992.05600...01, and both mean day 56.
    int thousandths = 0;
    if (!CheckedRoundToInt((time - y) * 1000.0, thousandths, 0, 999))
        return false;
    const int yearLength = DayOfYear(31, 12, y);
    if (thousandths > yearLength + 1)
        return false;
    int d = 0, m = 0, yOut = 0;
    NormalizeDayOfYear(thousandths, &d, &m, &yOut, y);
    if (!IsYearInRange(yOut))
        return false;
    day = d;
    month = m;
    year = yOut;
    return true;
}

AnaReadResult ReadAnaColumns(const std::string& text, const std::string& label,
                             const std::vector<SummaryVariable>& variables, ColumnSeriesMap& columns)
{
    columns.clear();
    int maxColumn = 0;
    for (const SummaryVariable& v : variables) {
        columns[v.anaColumn];
        maxColumn = std::max(maxColumn, v.anaColumn);
    }
    // Each variable's series and column, in list order: a column chosen
    // twice takes each value twice, as the list says.
    std::vector<std::pair<std::vector<double>*, std::size_t>> targets;
    const std::vector<std::string_view> lines = Lines(text);
    const std::size_t firstData = FirstDataIndex(lines);
    const std::size_t expected = lines.size() - std::min(firstData, lines.size());
    columns.dates.reserve(expected);
    for (const SummaryVariable& v : variables) {
        ColumnSeries& series = columns[v.anaColumn];
        series.perLine = static_cast<std::size_t>(
            std::count_if(variables.begin(), variables.end(),
                          [&](const SummaryVariable& w) { return w.anaColumn == v.anaColumn; }));
        series.values.reserve(expected * series.perLine);
        targets.emplace_back(&series.values, static_cast<std::size_t>(v.anaColumn));
    }
    AnaReadResult result;
    auto skip = [&](std::size_t index, const std::string& what) {
        result.skipped.push_back(StrFormat("%s:%zu: %s", label.c_str(), index + 1, what.c_str()));
    };
    std::vector<double> values;
    for (std::size_t i = firstData; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        std::string_view bad;
        LeadingNumbers(lines[i], values, bad, static_cast<std::size_t>(maxColumn) + 1);
        if (values.empty()) {
            skip(i, DescribeNumberProblem(NumberStatus::NotANumber, bad));
            continue;
        }
        int d = 0, m = 0, y = 0;
        if (!AnaTimeToDate(values.front(), d, m, y)) {
            skip(i, StrFormat("the time %.3f names no date of the years %d-%d", values.front(), kMinDateYear,
                              kMaxDateYear));
            continue;
        }
        if (static_cast<int>(values.size()) <= maxColumn) {
            skip(i, !bad.empty() ? DescribeNumberProblem(NumberStatus::NotANumber, bad)
                                 : StrFormat("the line holds %zu numbers, too few for column %d", values.size(),
                                             maxColumn));
            continue;
        }
        columns.dates.emplace_back(y, m, d);
        for (const auto& [series, column] : targets)
            series->push_back(values[column]);
        ++result.linesRead;
    }
    return result;
}

std::string DescribeSkippedLines(const AnaReadResult& r, const std::string& label, std::size_t shown)
{
    if (r.skipped.empty())
        return {};
    std::string text = StrFormat("%s: %zu of %zu data lines could not be read and are left out:", label.c_str(),
                                 r.skipped.size(), r.skipped.size() + r.linesRead);
    for (std::size_t k = 0; k < r.skipped.size() && k < shown; ++k)
        text += "\n" + r.skipped[k];
    if (r.skipped.size() > shown)
        text += StrFormat("\n... and %zu more", r.skipped.size() - shown);
    return text;
}

bool ReadAnaPeriod(const std::string& text, double& firstTime, double& lastTime)
{
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() < kFirstDataLine)
        return false;
    std::size_t last = lines.size();
    while (last > kFirstDataLine - 1 && IsBlankLine(lines[last - 1]))
        --last;
    if (last < kFirstDataLine)
        return false;
    return FirstNumber(lines[kFirstDataLine - 1], firstTime) && FirstNumber(lines[last - 1], lastTime);
}
