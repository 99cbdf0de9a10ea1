/*
 * Turns analysis text already in memory into other text: a tab-separated table, or a plot file by
 * way of rows of floats. ReadAnaRows makes those rows, and AnaPlotFileText must get the same
 * column list with them, since it takes the titles from the list and the values from the rows. The
 * two readers each find the end of the header themselves, by different marks. A failed read
 * returns false with a message that starts with the caller's label and a line number.
 */
#include "runs/anatools.h"

#include "platform/gridcore/gridcore.h"
#include "shared/anacolumns.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <sstream>

using nivor::StrFormat;

namespace {

// Tabs and carriage returns count as blank here, whereas Tokens splits at spaces alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Tokens split at blanks (runs count as one, leading blanks skipped).
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool IsBlankLine(const std::string& line)
{
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}

} // namespace

std::string CsvNameFor(const std::string& anaName)
{
    const std::size_t dot = anaName.find_last_of('.');
    return (dot == std::string::npos ? anaName : anaName.substr(0, dot)) + ".csv";
}

std::string PlotNameFor(const std::string& anaName)
{
    // The position is found in a lower-case copy but cuts the original, so lower-casing must not
    // change the length.
    const std::size_t at = nivor::ToLowerAscii(anaName).find(".ana");
    return (at == std::string::npos ? anaName : anaName.substr(0, at)) + ".plt";
}

bool AnaToCsvText(const std::string& anaText, const std::string& label, std::string& csv, std::string& error)
{
    const std::vector<std::string> lines = nivor::SplitLines(anaText);
    std::size_t sep = 0;
    while (sep < lines.size() && !(lines[sep].size() >= 4 && lines[sep].find("====") != std::string::npos))
        ++sep;
    if (sep >= lines.size()) {
        error = label + ":" + std::to_string(lines.size()) + ": no \"====\" line before the data";
        return false;
    }
    GridCore grid;
    grid.setMaxCols(kAnaColumnCount);
    // One row more than gets filled: with 10 lines and the separator at index 3, the titles take
    // row 1, the six lines after the separator take rows 2 to 7, and the grid is sized to 8.
    grid.setMaxRows(static_cast<int>(lines.size() - sep) + 1);
    const auto& titles = AnaColumnTitles();
    for (int c = 1; c <= kAnaColumnCount; ++c)
        grid.setValue(c, 1, std::string(titles[static_cast<std::size_t>(c - 1)]) + ",");
    int row = 2;
    for (std::size_t i = sep + 1; i < lines.size(); ++i, ++row) {
        const std::vector<std::string> tokens = Tokens(lines[i]);
        if (tokens.empty()) {
            grid.setValue(1, row, ",");
            continue;
        }
        if (static_cast<int>(tokens.size()) > grid.maxCols())
            grid.setMaxCols(static_cast<int>(tokens.size()));
        grid.setValue(1, row, tokens[0] + ",");
        for (std::size_t t = 1; t < tokens.size(); ++t)
            grid.setValue(static_cast<int>(t) + 1, row, "," + tokens[t]);
    }
    csv = grid.tabText();
    return true;
}

bool ReadAnaRows(const std::string& anaText, const std::string& label, const std::vector<int>& columns,
                 std::vector<std::vector<float>>& rows, std::string& error)
{
    rows.clear();
    const std::vector<std::string> lines = nivor::SplitLines(anaText);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find('=') == std::string::npos)
        ++i;
    // Steps over the separator and the title line below it. When no line holds "=", i ends up past
    // the last line, the loop below does not run and the result is true with no rows.
    i += 2;
    int maxColumn = 0;
    for (int c : columns)
        maxColumn = std::max(maxColumn, c);
    for (; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) {
            rows.emplace_back();
            continue;
        }
        std::vector<float> values;
        std::string_view rest(lines[i]);
        // Column 0 is the time, so a highest chosen column of 7 needs 8 numbers; whatever follows
        // them on the line is not read.
        while (static_cast<int>(values.size()) <= maxColumn) {
            float v = 0;
            std::size_t used = 0;
            if (ParseLeadingFloat(rest, v, &used) != NumberStatus::Ok)
                break;
            values.push_back(v);
            rest.remove_prefix(used);
        }
        if (static_cast<int>(values.size()) <= maxColumn) {
            error = StrFormat("%s:%zu: the line holds %zu numbers, too few for column %d", label.c_str(), i + 1,
                              values.size(), maxColumn);
            rows.clear();
            return false;
        }
        std::vector<float> row{values[0]};
        for (int c : columns)
            row.push_back(values[static_cast<std::size_t>(c)]);
        rows.push_back(std::move(row));
    }
    return true;
}

std::string AnaPlotFileText(const std::vector<std::vector<float>>& rows, const std::vector<int>& columns)
{
    const int n = static_cast<int>(columns.size());
    std::ostringstream out;
    // n + 1 counts the day number as a column: three chosen columns give "  4 1", then "0  3" and
    // "1 2 3 ", and four labels further down.
    out << "NIVOR2-2D\n"
        << "*****************************\n"
        << "* Plot Definitions     *\n"
        << "*  - Number of Columns *\n"
        << "*  - Number of Subplots *\n"
        << "*****************************\n"
        << "  " << n + 1 << " 1\n"
        << "*****************************\n"
        << "* Subplot Definitions     *\n"
        << "*****************************\n"
        << "1\n"
        << "0  " << n << "\n";
    for (int k = 1; k <= n; ++k)
        out << k << ' ';
    out << "\n"
        << "Ana File TimeSeries Graph\n"
        << "Date\n"
        << "Range\n"
        << "*****************************\n"
        << "*   COLUMN LABELS     *\n"
        << "*****************************\n"
        << "Dates\n";
    const auto& titles = AnaColumnTitles();
    // Column numbers index the titles directly because the time is title 0; AnaToCsvText subtracts
    // 1 since grid columns start at 1.
    for (int c : columns)
        out << titles[static_cast<std::size_t>(c)] << "\n";
    out << "****************** DATA STARTS HERE *****************\n";
    int year = 0;
    // With no rows, or a blank line first, the year is written as 0.
    if (!rows.empty() && !rows.front().empty())
        CheckedFloatToInt(rows.front()[0], year);
    out << year << "\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The day number is the row's position, not its time, so an empty row still uses up a
        // number. A row {1992.5, 4.5} at index 2 is written as 3 and 4.5.
        out << '\t' << r + 1 << '\t';
        for (std::size_t k = 1; k < rows[r].size(); ++k)
            out << rows[r][k] << '\t';
        out << "\n";
    }
    return out.str();
}

std::string AnaFileListText(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\r\n";
    return text;
}
