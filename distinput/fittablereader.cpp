/*
 * Turns the text of a fit table into headings and numbered rows in one pass over its lines.
 * SplitFitLine cuts each line, and ParseFitTable takes the first line with fields as headings and
 * the later ones as cases.
 */
#include "distinput/fittablereader.h"

#include "shared/checkednumbers.h"
#include "shared/strformat.h"

#include <algorithm>

namespace nivor {

size_t FitTable::FieldCount() const
{
    size_t n = headings.size();
    for (const FitTableRow& r : rows)
        n = std::max(n, r.fields.size());
    return n;
}

std::vector<std::string> SplitFitLine(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',' || c == '\r' || c == '\n') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // A last field with no comma after it still counts.
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

bool ParseFitTable(const std::string& text, const std::string& label, FitTable& table, std::string& error)
{
    table = FitTable{};
    // Rows gather in a local table that is handed over only at the end, so a refusal midway leaves
    // the caller's table empty.
    FitTable read;
    bool haveHeadings = false;
    size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineNo;
        std::vector<std::string> fields = SplitFitLine(text.substr(start, end - start));
        start = end + 1;
        if (fields.empty())
            continue;
        if (!haveHeadings) {
            read.headings = std::move(fields);
            haveHeadings = true;
            continue;
        }
        FitTableRow row;
        const NumberStatus s = ParseIntInRange(fields[0], row.caseNumber, 1, 2147483647);
        if (s != NumberStatus::Ok) {
            error = StrFormat("%s:%d: case number: %s", label.c_str(), lineNo,
                              DescribeNumberProblem(s, fields[0]).c_str());
            return false;
        }
        // The fields are moved away here, so the number check and its message must come before.
        row.fields = std::move(fields);
        read.rows.push_back(std::move(row));
    }
    table = std::move(read);
    return true;
}

} // namespace nivor
