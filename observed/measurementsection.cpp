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

int TokenInt(const std::vector<std::string>& tokens, std::size_t i)
{
    return i < tokens.size() ? LeadingIntOfCell(tokens[i]) : 0;
}

// A decimal as the pages put it in a cell: up to 10 significant digits, a
// whole number keeping its point ("2.").
std::string DecimalText(double v)
{
    std::string t = nivor::StrFormat("%.10g", v);
    if (t.find_first_of(".eE") == std::string::npos)
        t += '.';
    return t;
}

std::string DefaultText(const ExpDataColumnSpec& c)
{
    return c.readAs == 'i' ? std::to_string(int(c.readDefault)) : DecimalText(c.readDefault);
}

// One data row: fields in column order, separated by white space. The Use
// field is read only when `withUse`. The first field that is missing ends
// the row; one that is no number reads as 0 and ends it too.
std::vector<std::string> ReadRow(const ExpDataPageSpec& spec, const std::string& line, bool withUse)
{
    const std::vector<std::string> words = SplitExpDataLine(line, " \t\r\n");
    std::vector<std::string> cells;
    std::size_t next = 0;
    bool stopped = false;
    for (const ExpDataColumnSpec& c : spec.columns) {
        if (c.use && !withUse) {
            cells.push_back(DefaultText(c));
            continue;
        }
        if (stopped || next >= words.size()) {
            stopped = true;
            cells.push_back(DefaultText(c));
            continue;
        }
        const std::string& w = words[next++];
        if (c.readAs == 'i') {
            int v = 0;
            if (ParseLeadingInt(w, v) != NumberStatus::Ok) {
                v = 0;
                stopped = true;
            }
            cells.push_back(std::to_string(v));
        } else {
            double v = 0;
            if (ParseLeadingDouble(w, v) != NumberStatus::Ok || !std::isfinite(v)) {
                v = 0;
                stopped = true;
            }
            cells.push_back(DecimalText(v));
        }
    }
    return cells;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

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
        std::string text = grid.Value(int(i) + 1, row);
        if (c.use)
            text = LeadingIntOfCell(text) == 1 ? "1" : "0";
        line += text.empty() ? MissingText(spec, c) : RightAligned(text, c.fileWidth) + gap;
    }
    return line;
}

} // namespace

int UseColumnOf(const ExpDataPageSpec& spec)
{
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
        if (spec.columns[i].use)
            return int(i) + 1;
    return 0;
}

std::string RightAligned(const std::string& text, int width)
{
    return int(text.size()) >= width ? text : std::string(std::size_t(width) - text.size(), ' ') + text;
}

MeasurementRows ReadMeasurementRows(const ExpDataPageSpec& spec, const std::vector<std::string>& body,
                                    MeasurementChoices shown)
{
    MeasurementRows out;
    out.choices = shown;
    if (body.empty())
        return out;
    const std::vector<std::string> tokens = SplitExpDataLine(body[0], " \t,\r\n");
    int unitField = 0, resetField = 0;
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
    long long useSum = 0;
    for (std::size_t i = 1; i < body.size(); ++i) {
        if (IsBlank(body[i]))
            continue;
        out.rows.push_back(ReadRow(spec, body[i], resetField == 1));
        if (useCol > 0)
            useSum += LeadingIntOfCell(out.rows.back()[std::size_t(useCol - 1)]);
    }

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

int CountDateRuns(const ExpDataGrid& grid, int valueColumn)
{
    int count = 0;
    int prev[3] = {0, 0, 0};
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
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
    if (anyYes)
        shown.reset = 1;
    else if (spec.choice != ExpDataChoice::InputTypeAndReset && grid.DataRowCount() > 0)
        shown.reset = 0;
    return shown;
}

std::vector<std::string> MeasurementHeaderLines(const ExpDataPageSpec& spec)
{
    std::vector<std::string> lines{RuleLine(spec.headerWidth)};
    if (!spec.sections.empty())
        lines.insert(lines.end(), spec.sections[0].headerLines.begin(), spec.sections[0].headerLines.end());
    lines.push_back(RuleLine(spec.headerWidth));
    return lines;
}

std::vector<std::string> MeasurementSectionBody(const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                                                MeasurementChoices choices)
{
    const int rows = grid.DataRowCount();
    std::string count = std::to_string(spec.rows == ExpDataRowKind::Layered ? CountDateRuns(grid) : rows);
    const std::string gap(std::size_t(spec.countGap), ' ');
    switch (spec.choice) {
    case ExpDataChoice::None:
        break;
    case ExpDataChoice::Reset:
        count += gap + std::to_string(choices.reset);
        break;
    case ExpDataChoice::UnitsAndReset:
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

void WriteMeasurementSection(std::ostream& out, const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                             MeasurementChoices choices)
{
    for (const std::string& l : MeasurementHeaderLines(spec))
        out << l << kLineEnd;
    for (const std::string& l : MeasurementSectionBody(spec, grid, choices))
        out << l << kLineEnd;
}

} // namespace observed
