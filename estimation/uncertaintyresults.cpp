/*
 * Builds the lines of the result tables from PEST's run record, the comparison table and the case
 * control file, reads such tables back, and counts histograms. The texts are split into lines and
 * searched for marker lines; what stands a fixed distance below a marker becomes one comma-ended
 * line. A header and its rows come from separate calls that walk their sources in order, and
 * position alone ties a value to its name. No state is kept between calls.
 */
#include "estimation/uncertaintyresults.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/pestparameters.h"
#include "shared/strformat.h"
#include "shared/words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <utility>

namespace nivor {
namespace {

// Index of the first line from `from` on that contains `what`, or lines.size().
size_t findLine(const std::vector<std::string>& lines, const std::string& what, size_t from = 0)
{
    // A start at or past the end skips the loop and gives lines.size() too, so a search may begin
    // where a failed one stopped and fails in turn.
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(what) != std::string::npos)
            return i;
    return lines.size();
}

// The rows of a run-record table: from `skip` lines after the line holding
// `title` (searched after "OPTIMISATION RESULTS") up to the first blank line.
std::vector<std::vector<std::string>> recordTable(const std::string& recText, const char* title, size_t skip)
{
    const std::vector<std::string> lines = SplitLines(recText);
    const size_t results = findLine(lines, "OPTIMISATION RESULTS");
    // Starting at the results heading keeps a line with the same title higher up in the record
    // from being taken.
    const size_t head = findLine(lines, title, results);
    std::vector<std::vector<std::string>> rows;
    if (results == lines.size() || head == lines.size())
        return rows;
    // With the title at index 40 and skip 3 the rows start at index 43. A blank line right there
    // gives no rows, which tableLine reports as a missing table.
    for (size_t i = head + skip; i < lines.size(); ++i) {
        std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            break;
        rows.push_back(std::move(w));
    }
    return rows;
}

// A ".unc" line from one column of a run-record table; false without the table.
bool tableLine(const std::string& recText, const char* title, size_t skip, size_t column, const std::string& first,
               std::string& line)
{
    const auto rows = recordTable(recText, title, skip);
    if (rows.empty())
        return false;
    line = first;
    // A row too short for the column still adds its comma: 1.4, nothing and 2.5 for set 7 give
    // "7,1.4,,2.5,".
    for (const auto& r : rows)
        line += (r.size() > column ? r[column] : std::string()) + ",";
    return true;
}

std::string setRow(int setNumber)
{
    return std::to_string(setNumber) + ",";
}

} // namespace

std::string ReadCasePhi(const std::string& recText)
{
    const std::vector<std::string> lines = SplitLines(recText);
    const size_t results = findLine(lines, "OPTIMISATION RESULTS");
    const size_t phi = findLine(lines, "(ie phi)", results);
    if (results == lines.size() || phi == lines.size())
        return "-1";
    const std::string& line = lines[phi];
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return "-1";
    // The stretch between the two signs is next - eq - 1 characters long: in "phi) = 12.5 = x" it
    // is " 12.5 ", trimmed to "12.5".
    const size_t next = line.find('=', eq + 1);
    return Trim(line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1));
}

std::string CasePhiRow(int setNumber, const std::string& phi)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d    ", setNumber);
    // A run that ended without a phi, or with one that is no number ("NaN",
    // nothing after "="), is a failed set, not a row the table cannot read.
    const std::string t = Trim(phi);
    double value = 0;
    // The number is parsed just to judge the text. The text itself is written, so no digit of phi
    // is lost to rounding.
    const bool number = ParseDouble(t, value) == NumberStatus::Ok && std::isfinite(value);
    return buf + (t == "-1" || !number ? std::string("Error") : t);
}

bool SortCasePhiText(const std::string& text, const std::string& label, std::string& sorted, std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    // Equal rows once, as they are written; but each row written as "Error"
    // stays: failed runs of one set may have left different words, and a
    // second sort must keep what the first one wrote.
    std::set<std::tuple<int, std::string, size_t>> rows;
    // Starts at 1 to pass the header. Rows are built anew by CasePhiRow, so "7 1.50 x" becomes "
    // 07    1.50" and words after the second are dropped.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        int n = 0;
        const NumberStatus s = ParseIntInRange(w[0], n, 0, 99999999);
        if (s != NumberStatus::Ok) {
            error = label + ":" + std::to_string(i + 1) + ": set number: " + DescribeNumberProblem(s, w[0]);
            return false;
        }
        std::string row = CasePhiRow(n, w.size() > 1 ? w[1] : std::string());
        // The number part alone has at least seven characters, so size() - 5 cannot wrap below
        // zero.
        const bool failed = row.compare(row.size() - 5, 5, "Error") == 0;
        // Phi is ordered as characters, so within one set "1.2E+02" comes before "9.0E+01". As i
        // is at least 1 here, 0 is free to mark rows with a phi, and two equal ones collapse into
        // one.
        rows.emplace(n, std::move(row), failed ? i : 0);
    }
    sorted = lines.empty() ? std::string("case   phi\n") : lines[0] + LfLineEndFor(lines[0]);
    for (const auto& [n, row, failed] : rows)
        sorted += row + "\n";
    return true;
}

bool ReadCasePhiTable(const std::string& text, const std::string& label, CasePhiTable& table, std::string& error)
{
    table = {};
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        // A lone "\r" is an empty line of a CRLF text. A line of blanks does not end the table; it
        // is passed over below.
        if (lines[i].empty() || lines[i] == "\r")
            break;
        // Tested before the words are parsed, since "Error" in place of phi would otherwise fail
        // the whole read.
        if (lines[i].find("Error") != std::string::npos) {
            table.hadErrors = true;
            continue;
        }
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        CasePhiEntry e;
        if (ParseInt(w[0], e.id) != NumberStatus::Ok) {
            error = label + ":" + std::to_string(i + 1) + ": the set number is no integer: " + w[0];
            return false;
        }
        if (w.size() < 2 || ParseDouble(w[1], e.phi) != NumberStatus::Ok) {
            error = label + ":" + std::to_string(i + 1) + ": the phi of set " + w[0] + " is no number";
            return false;
        }
        e.phiText = w[1];
        table.rows.push_back(e);
    }
    return true;
}

bool RmseHeader(const std::string& comp2expText, std::string& line)
{
    const std::vector<std::string> lines = SplitLines(comp2expText);
    const size_t block = findLine(lines, "ROOT MEAN SQUARE ERRORS FOR");
    // Without the block, block equals lines.size(), so this one test covers a missing block and
    // one cut off before its names.
    if (block + 2 >= lines.size())
        return false;
    line = "Set-ID,Phi,";
    for (const std::string& name : SplitBlankWords(lines[block + 2]))
        line += name + ",";
    return true;
}

bool RmseRow(const std::string& comp2expText, int setNumber, const std::string& phi, std::string& line)
{
    const std::vector<std::string> lines = SplitLines(comp2expText);
    const size_t block = findLine(lines, "ROOT MEAN SQUARE ERRORS FOR");
    if (block + 3 >= lines.size())
        return false;
    line = setRow(setNumber) + Trim(phi) + ",";
    for (const std::string& value : SplitBlankWords(lines[block + 3]))
        line += value + ",";
    return true;
}

bool ParamsHeader(const std::string& recText, std::string& line)
{
    // Column 0 here and column 1 in ParamsRow come from the same table rows: "bd_1 1.4" adds
    // "bd_1," to the header and "1.4," to the set's row.
    return tableLine(recText, "Parameters ----->", 3, 0, "Set-ID,", line);
}

bool ParamsRow(const std::string& recText, int setNumber, std::string& line)
{
    return tableLine(recText, "Parameters ----->", 3, 1, setRow(setNumber), line);
}

bool OutputHeader(const std::string& casePstText, std::string& line)
{
    const std::vector<std::string> lines = SplitLines(casePstText);
    const size_t start = findLine(lines, "* observation data");
    if (start == lines.size())
        return false;
    // Without this section findLine gives lines.size(), and the names are read to the end of the
    // text.
    const size_t end = findLine(lines, "* model command line", start);
    line = "Set-ID,";
    for (size_t i = start + 1; i < end; ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (!w.empty())
            line += w[0] + ",";
    }
    return true;
}

bool OutputRow(const std::string& recText, int setNumber, std::string& line)
{
    return tableLine(recText, "Observations ----->", 4, 2, setRow(setNumber), line);
}

std::vector<std::vector<std::string>> RmseTable(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : SplitLines(text)) {
        std::vector<std::string> f = SplitWords(line, ",\r");
        if (!f.empty())
            rows.push_back(std::move(f));
    }
    // A table written without its header (by a run whose first set to end
    // had failed) gets the two titles every table has, so that no set's row
    // stands in for the titles.
    if (!rows.empty() && rows.front().front() != "Set-ID")
        rows.insert(rows.begin(), std::vector<std::string>{"Set-ID", "Phi"});
    return rows;
}

double RoundToFourDigits(double x)
{
    char buf[64];
    // The format counts significant digits, not decimals: 12345.6 is printed as "1.235e+04" and
    // read back as 12350.
    std::snprintf(buf, sizeof buf, "%.4g", x);
    double v = x;
    return ParseDouble(buf, v) == NumberStatus::Ok ? v : x;
}

Histogram ComputeHistogram(const std::vector<std::vector<double>>& columns)
{
    Histogram h;
    bool any = false;
    // The range spans all columns together, so their counts share one set of edges and can be set
    // side by side.
    double lo = 0, hi = 0;
    for (const auto& c : columns)
        for (double v : c) {
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    if (!any)
        return h;
    const int buckets = hi == lo ? 1 : 10;
    const double width = (hi - lo) / buckets;
    h.edges.push_back(lo);
    // Each inner edge starts from the rounded one before it. For values from 1 to 2.2345 the width
    // is 0.12345: 1.12345 becomes 1.123, then 1.123 + 0.12345 = 1.24645 becomes 1.246.
    for (int i = 1; i < buckets; ++i)
        h.edges.push_back(RoundToFourDigits(h.edges.back() + width));
    // The last edge is the unrounded maximum, so rounding cannot leave the largest value above the
    // last edge and uncounted.
    h.edges.push_back(hi);
    for (const auto& c : columns) {
        std::vector<int> counts(static_cast<size_t>(buckets), 0);
        // The first upper edge that reaches v takes it. With edges 0, 1, 2 up to 10, a 3 falls in
        // bucket 2, a 3.5 in bucket 3 and the minimum 0 in bucket 0.
        for (double v : c)
            for (int b = 0; b < buckets; ++b)
                if (v <= h.edges[static_cast<size_t>(b) + 1]) {
                    ++counts[static_cast<size_t>(b)];
                    break;
                }
        h.counts.push_back(counts);
    }
    return h;
}

} // namespace nivor
