/*
 * Turns the text lines of a measurement section into cell texts and grid rows back into lines,
 * taking widths, defaults, choices and missing markers from the page's table. ReadMeasurementRows
 * parses the count line first, because its reset choice decides how ReadRow treats each row's Use
 * fields; MeasurementSectionBody is its counterpart for writing. Pages with sections side by side
 * take a second path: MergeSectionRows is called once per section on one shared row list, and
 * MergedSectionBody picks a section's rows out again by its value column. No state is kept between
 * calls.
 */
#include "observed/measurementsection.h"

#include "observed/expdataframe.h"
#include "observed/expdataordercheck.h"
#include "observed/expdatasections.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

#include <cmath>
#include <ostream>

namespace observed {

namespace {

// A field the count line does not hold reads as 0, so a line with only the count gives both
// choices as 0.
int TokenInt(const std::vector<std::string>& tokens, std::size_t i)
{
    return i < tokens.size() ? LeadingIntOfCell(tokens[i]) : 0;
}

// A decimal as the pages put it in a cell: up to 10 significant digits, a
// whole number keeping its point ("2.").
std::string DecimalText(double v)
{
    std::string t = nivor::StrFormat("%.10g", v);
    // The point marks a whole number as a decimal: 2 becomes "2.", while 0.25 and 1e+12 stay as
    // printed. Readings are tested for being finite before they come here, since "inf" would get a
    // point too.
    if (t.find_first_of(".eE") == std::string::npos)
        t += '.';
    return t;
}

// A field read as the number v: as written when the whole field is a plain
// decimal number (so that an unedited file is written back byte for byte),
// else v's text.
std::string FieldText(const std::string& field, std::size_t used, double v)
{
    // `used` is how many characters the parse took. "1200." is kept, "12abc" becomes "12." and
    // "1e3" becomes "1000.".
    const bool plain = used == field.size() && field.find_first_of("eE") == std::string::npos;
    return plain ? field : DecimalText(v);
}

std::string DefaultText(const ExpDataColumnSpec& c)
{
    return c.readAs == 'i' ? std::to_string(int(c.readDefault)) : DecimalText(c.readDefault);
}

// One data row: fields in column order, separated by white space. The Use
// field and the fields read with it (leaf/stem) are read only when `withUse`;
// without it the Use field is 0 whatever the line holds, and leaf/stem keeps
// the line's field as written when it is a plain number (the engine does not
// read it then, and an unedited file must come back byte for byte), else
// its default. The first field that is missing ends the row; one that is no
// number reads as 0 and ends it too.
std::vector<std::string> ReadRow(const ExpDataPageSpec& spec, const std::string& line, bool withUse)
{
    const std::vector<std::string> words = SplitExpDataLine(line, " \t\r\n");
    std::vector<std::string> cells;
    std::size_t next = 0;
    bool stopped = false;
    // Each path through the loop adds exactly one cell, so a row read has as many cells as the
    // page has columns, however short its line is.
    for (const ExpDataColumnSpec& c : spec.columns) {
        if (c.use && !withUse) {
            cells.push_back(DefaultText(c));
            continue;
        }
        if (c.readWithReset && !withUse) {
            // Not read: the field as written, or the page's own value in the
            // column's places as the section has always written it ("1.00").
            std::string kept = nivor::StrFormat("%.*f", c.decimals, c.readDefault);
            double v = 0;
            std::size_t used = 0;
            // The last test lets through only a word that FieldText would leave unchanged; "1e0"
            // gives the default instead. A word refused here does not end the row, unlike in the
            // branches below, because the field is not being read.
            if (!stopped && next < words.size() && ParseLeadingDouble(words[next], v, &used) == NumberStatus::Ok &&
                std::isfinite(v) && FieldText(words[next], used, v) == words[next])
                kept = words[next];
            ++next;
            cells.push_back(kept);
            continue;
        }
        // Once stopped, the words left over are ignored rather than read, so a value cannot land
        // in a column it was not written for.
        if (stopped || next >= words.size()) {
            stopped = true;
            cells.push_back(DefaultText(c));
            continue;
        }
        const std::string& w = words[next++];
        // A field that is a number as a whole is kept as written ("1200.",
        // "88.125", "-0"), so that a file read and written unedited comes
        // back byte for byte; what only begins with a number, or has an
        // exponent, gives the number.
        std::size_t used = 0;
        if (c.readAs == 'i') {
            int v = 0;
            // "12x" gives "12" and the row goes on; "x" gives "0" and the columns after it take
            // their defaults.
            if (ParseLeadingInt(w, v, &used) != NumberStatus::Ok) {
                v = 0;
                stopped = true;
            }
            cells.push_back(!stopped && used == w.size() ? w : std::to_string(v));
        } else {
            double v = 0;
            if (ParseLeadingDouble(w, v, &used) != NumberStatus::Ok || !std::isfinite(v)) {
                v = 0;
                stopped = true;
            }
            cells.push_back(stopped ? DecimalText(v) : FieldText(w, used, v));
        }
    }
    return cells;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// The three cases differ in where the cell gap goes. With width 6, gap 1 and an integer column,
// Marker gives "   -99 " (7 characters), MarkerAndGap gives "  -99 " (6, the gap counted in the
// width) and MarkerOnly gives "   -99" (6, no gap).
std::string MissingText(const ExpDataPageSpec& spec, const ExpDataColumnSpec& c)
{
    const std::string marker = c.readAs == 'i' ? "-99" : "-99.0";
    const std::string gap(std::size_t(spec.cellGap), ' ');
    switch (c.empty) {
    case ExpDataEmpty::Marker:
        return RightAligned(marker, c.fileWidth) + gap;
    case ExpDataEmpty::MarkerAndGap:
        return RightAligned(marker + gap, c.fileWidth);
    case ExpDataEmpty::MarkerOnly:
        return RightAligned(marker, c.fileWidth);
    }
    return {};
}

std::string DataRow(const ExpDataPageSpec& spec, const ExpDataGrid& grid, int row)
{
    const std::string gap(std::size_t(spec.cellGap), ' ');
    std::string line;
    for (std::size_t i = 0; i < spec.columns.size(); ++i) {
        const ExpDataColumnSpec& c = spec.columns[i];
        std::string text = spec.writesDisplayText ? grid.DisplayText(int(i) + 1, row) : grid.Value(int(i) + 1, row);
        // The Use cell becomes "1" or "0" before the test for an empty text, so an empty one is
        // written as 0 and not as the missing marker.
        if (c.use)
            text = LeadingIntOfCell(text) == 1 ? "1" : "0";
        line += text.empty() ? MissingText(spec, c) : RightAligned(text, c.fileWidth) + gap;
    }
    return line;
}

} // namespace

// The date cells count as values too: a row holding only a day is reported, while a wholly empty
// row is passed over. On a page without date columns the result is 0.
int FirstRowWithoutFullDate(const ExpDataPageSpec& spec, const ExpDataGrid& grid)
{
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        bool any = false, whole = true;
        for (std::size_t i = 0; i < spec.columns.size(); ++i) {
            const std::string text = nivor::Trim(grid.Value(int(i) + 1, r));
            any = any || !text.empty();
            if (spec.columns[i].datePart != 0) {
                int v = 0;
                whole = whole && ParseInt(text, v) == NumberStatus::Ok && v != -99;
            }
        }
        if (any && !whole)
            return r;
    }
    return 0;
}

int UseColumnOf(const ExpDataPageSpec& spec)
{
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
        if (spec.columns[i].use)
            return int(i) + 1;
    return 0;
}

std::string RightAligned(const std::string& text, int width)
{
    // The size is compared as an int, so a zero or negative width returns the text as it is; in
    // size_t the subtraction would wrap to a huge padding.
    return int(text.size()) >= width ? text : std::string(std::size_t(width) - text.size(), ' ') + text;
}

MeasurementRows ReadMeasurementRows(const ExpDataPageSpec& spec, const std::vector<std::string>& body,
                                    MeasurementChoices shown)
{
    MeasurementRows out;
    out.choices = shown;
    // Without a count line the page keeps the choices it already shows.
    if (body.empty())
        return out;
    const std::vector<std::string> tokens = SplitExpDataLine(body[0], " \t,\r\n");
    int unitField = 0, resetField = 0;
    // Token 0 is the count, which is not used. For a line "12 1 0" on a page with two choices, the
    // unit field is 1 and the reset field 0; on a Reset page the reset field would be 1.
    switch (spec.choice) {
    case ExpDataChoice::None:
        break;
    case ExpDataChoice::Reset:
        resetField = TokenInt(tokens, 1);
        break;
    case ExpDataChoice::UnitsAndReset:
    case ExpDataChoice::InputTypeAndReset:
        unitField = TokenInt(tokens, 1);
        resetField = TokenInt(tokens, 2);
        break;
    }

    const int useCol = UseColumnOf(spec);
    // Kept as long long so that adding up many int cells cannot overflow.
    long long useSum = 0;
    for (std::size_t i = 1; i < body.size(); ++i) {
        if (IsBlank(body[i]))
            continue;
        out.rows.push_back(ReadRow(spec, body[i], resetField == 1));
        if (useCol > 0)
            useSum += LeadingIntOfCell(out.rows.back()[std::size_t(useCol - 1)]);
    }

    // Except on InputTypeAndReset pages, a reset of 1 in the file is shown only if rows were read
    // and their Use cells do not add up to 0. A count line "3 1 1" over rows whose Use is all 0
    // gives unit 1 and reset 0. InputTypeAndReset takes both fields as the file has them.
    switch (spec.choice) {
    case ExpDataChoice::None:
        break;
    case ExpDataChoice::UnitsAndReset:
        if (unitField == 1)
            out.choices.unit = 1;
        [[fallthrough]];
    case ExpDataChoice::Reset:
        out.choices.reset = resetField == 1 && !out.rows.empty() && useSum != 0 ? 1 : 0;
        break;
    case ExpDataChoice::InputTypeAndReset:
        out.choices.unit = unitField == 1 ? 1 : 0;
        out.choices.reset = resetField == 1 ? 1 : 0;
        break;
    }
    return out;
}

// Counts runs, not distinct dates: the days 5, 5, 7, 5 of one month give 3. Rows whose date reads
// as 0, 0, 0 at the top add nothing, as that is the starting value. Columns 1 to 3 have to be day,
// month and year.
int CountDateRuns(const ExpDataGrid& grid, int valueColumn)
{
    int count = 0;
    int prev[3] = {0, 0, 0};
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        // A row passed over leaves `prev` alone, so two rows of one date with such a row between
        // them still count once.
        if (valueColumn > 0 && grid.Value(valueColumn, r).empty())
            continue;
        const int date[3] = {LeadingIntOfCell(grid.Value(1, r)), LeadingIntOfCell(grid.Value(2, r)),
                             LeadingIntOfCell(grid.Value(3, r))};
        if (date[0] != prev[0] || date[1] != prev[1] || date[2] != prev[2])
            ++count;
        prev[0] = date[0];
        prev[1] = date[1];
        prev[2] = date[2];
    }
    return count;
}

MeasurementChoices ChoicesForWriting(const ExpDataPageSpec& spec, const ExpDataGrid& grid, MeasurementChoices shown)
{
    const int useCol = UseColumnOf(spec);
    if (useCol == 0 || spec.choice == ExpDataChoice::None)
        return shown;
    bool anyYes = false;
    for (int r = 1; r <= grid.DataRowCount() && !anyYes; ++r)
        anyYes = LeadingIntOfCell(grid.Value(useCol, r)) == 1;
    // A grid without rows says nothing about the Use column, so the shown choice stays. The unit
    // choice is passed through unchanged in each case.
    if (anyYes)
        shown.reset = 1;
    else if (spec.choice != ExpDataChoice::InputTypeAndReset && grid.DataRowCount() > 0)
        shown.reset = 0;
    return shown;
}

std::vector<std::string> MeasurementHeaderLines(const ExpDataPageSpec& spec, std::size_t section)
{
    // A section number past the table's end gives just the two rule lines.
    std::vector<std::string> lines{RuleLine(spec.headerWidth)};
    if (section < spec.sections.size())
        lines.insert(lines.end(), spec.sections[section].headerLines.begin(),
                     spec.sections[section].headerLines.end());
    lines.push_back(RuleLine(spec.headerWidth));
    return lines;
}

std::vector<std::string> MeasurementSectionBody(const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                                                MeasurementChoices choices)
{
    const int rows = grid.DataRowCount();
    // Six layered rows on two dates, with a count gap of 2 and reset 1, give "2  1" on a Reset
    // page; a daily page would start with 6.
    std::string count = std::to_string(spec.rows == ExpDataRowKind::Layered ? CountDateRuns(grid) : rows);
    const std::string gap(std::size_t(spec.countGap), ' ');
    switch (spec.choice) {
    case ExpDataChoice::None:
        break;
    case ExpDataChoice::Reset:
        count += gap + std::to_string(choices.reset);
        break;
    case ExpDataChoice::UnitsAndReset:
        // This layout has one space more before the unit than the others: with a gap of 2, count
        // 6, unit 1 and reset 0 give "6   1  0".
        count += gap + " " + std::to_string(choices.unit) + gap + std::to_string(choices.reset);
        break;
    case ExpDataChoice::InputTypeAndReset:
        count += gap + std::to_string(choices.unit) + gap + std::to_string(choices.reset);
        break;
    }
    std::vector<std::string> body;
    body.reserve(std::size_t(rows) + 1);
    body.push_back(count);
    for (int r = 1; r <= rows; ++r)
        body.push_back(DataRow(spec, grid, r));
    return body;
}

namespace {

// Columns 1 to 4 hold day, month, year and depth, shared by all sections; section 0 has its values
// in column 5, section 2 in column 7.
constexpr int kFirstMergedColumn = 5;

// Compares at the column's places, since sections may write one depth differently. With 1 place,
// 30.04 and 30 both scale to 300 and match, while 30.06 gives 301 and does not. A cell that is no
// number matches nothing.
bool SameDepth(const std::string& cell, double depth, int places)
{
    double v = 0;
    if (ParseLeadingDouble(cell, v) != NumberStatus::Ok)
        return false;
    const double scale = std::pow(10.0, places);
    return std::llround(v * scale) == std::llround(depth * scale);
}

bool SameDate(const std::vector<std::string>& row, const int date[3])
{
    return LeadingIntOfCell(row[0]) == date[0] && LeadingIntOfCell(row[1]) == date[1] &&
           LeadingIntOfCell(row[2]) == date[2];
}

} // namespace

// Rows already in `rows` must be as wide as the page's columns, since their cells are indexed
// without a test. Sections are merged one call at a time, and the order of calls decides which one
// sets the rows' order and depth texts.
void MergeSectionRows(const ExpDataPageSpec& spec, std::size_t section, const std::vector<std::string>& body,
                      std::vector<std::vector<std::string>>& rows)
{
    const std::size_t width = spec.columns.size();
    const std::size_t valueCol = kFirstMergedColumn - 1 + section;
    if (valueCol >= width)
        return;
    const int places = spec.columns[3].decimals;
    std::size_t next = 0; // 0-based row after the previous reading
    for (std::size_t i = 1; i < body.size(); ++i) {
        if (IsBlank(body[i]))
            continue;
        // Day, month, year, depth and value; what cannot be read stays 0.
        const std::vector<std::string> words = SplitExpDataLine(body[i], " \t\r\n");
        int date[3] = {0, 0, 0};
        double depth = 0, value = 0;
        std::string depthText, valueText;
        std::size_t w = 0;
        // A bad date word stops the whole reading: "5 x 2003 30 1.2" leaves w at 1, so the row
        // becomes 5, 0, 0 with depth "0." and value "0.".
        for (; w < 3 && w < words.size(); ++w)
            if (ParseLeadingInt(words[w], date[w]) != NumberStatus::Ok) {
                date[w] = 0;
                break;
            }
        std::size_t used = 0;
        if (w == 3 && w < words.size()) {
            // An unreadable depth also keeps the value from being read, and both go in as 0.
            if (ParseLeadingDouble(words[3], depth, &used) != NumberStatus::Ok || !std::isfinite(depth)) {
                depth = 0;
            } else {
                depthText = FieldText(words[3], used, depth);
                if (words.size() > 4) {
                    if (ParseLeadingDouble(words[4], value, &used) != NumberStatus::Ok || !std::isfinite(value))
                        value = 0;
                    else
                        valueText = FieldText(words[4], used, value);
                }
            }
        }
        // Starting after the previous reading keeps a section's order and stops a repeated date
        // and depth from overwriting its first value. With rows at 30, 60 and 90 on one date, a
        // reading at 60 joins row 2; a following one at 30 is looked for from row 3 on and starts
        // row 4.
        std::size_t r = next;
        for (; r < rows.size(); ++r)
            if (rows[r][3].empty() || (SameDate(rows[r], date) && SameDepth(rows[r][3], depth, places)))
                break;
        if (r == rows.size())
            rows.emplace_back(width);
        // Taken only after emplace_back, which may move the rows and would leave an earlier
        // reference dangling.
        std::vector<std::string>& row = rows[r];
        for (int k = 0; k < 3; ++k)
            row[std::size_t(k)] = std::to_string(date[k]);
        if (row[3].empty()) // a joined row keeps the depth as its first section wrote it
            row[3] = depthText.empty() ? DecimalText(depth) : depthText;
        row[valueCol] = valueText.empty() ? DecimalText(value) : valueText;
        next = r + 1;
    }
}

// The section must have a column in the page's table, as the value's width is looked up there
// unchecked. The count uses the same column filter as the loop, so rows without a value in this
// section appear in neither.
std::vector<std::string> MergedSectionBody(const ExpDataPageSpec& spec, std::size_t section, const ExpDataGrid& grid)
{
    const int col = kFirstMergedColumn + int(section);
    const std::string gap(std::size_t(spec.cellGap), ' ');
    std::vector<std::string> body{std::to_string(CountDateRuns(grid, col))};
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        const std::string value = grid.Value(col, r);
        if (value.empty())
            continue;
        std::string line;
        for (int c = 1; c <= 4; ++c) {
            const ExpDataColumnSpec& spec4 = spec.columns[std::size_t(c - 1)];
            const std::string text = grid.Value(c, r);
            line += text.empty() ? MissingText(spec, spec4) : RightAligned(text, spec4.fileWidth) + gap;
        }
        // The value ends the line, so it gets no gap after it, unlike the cells DataRow writes.
        body.push_back(line + RightAligned(value, spec.columns[std::size_t(col - 1)].fileWidth));
    }
    return body;
}

bool HasMergedValues(const ExpDataGrid& grid, std::size_t section)
{
    const int col = kFirstMergedColumn + int(section);
    for (int r = 1; r <= grid.DataRowCount(); ++r)
        if (!grid.Value(col, r).empty())
            return true;
    return false;
}

// Writes the choices exactly as given. A caller that wants the reset choice to follow the Use
// column has to pass them through ChoicesForWriting first. The header is that of the page's first
// section.
void WriteMeasurementSection(std::ostream& out, const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                             MeasurementChoices choices)
{
    for (const std::string& l : MeasurementHeaderLines(spec))
        out << l << kLineEnd;
    for (const std::string& l : MeasurementSectionBody(spec, grid, choices))
        out << l << kLineEnd;
}

} // namespace observed
