/*
 * Parses the input as a fit table and checks the outcome on either path: a refusal must name its
 * file and leave nothing behind, an accepted table must be consistent in itself.
 */
#include "distinput/fuzz/fittablefuzzharness.h"

#include "distinput/fittablereader.h"
#include "shared/checkednumbers.h"

namespace nivor::fuzz {

std::string CheckFitTableInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FitTable table;
    std::string error;
    if (!ParseFitTable(text, "rmse.unc", table, error)) {
        if (error.rfind("rmse.unc:", 0) != 0)
            return "a refusal without file and line: " + error;
        if (!table.headings.empty() || !table.rows.empty())
            return "a refused table kept lines";
        return {};
    }
    // These are the characters SplitFitLine cuts at, so none may survive inside a field.
    auto badField = [](const std::string& f) {
        return f.empty() || f.find_first_of(",\r\n") != std::string::npos;
    };
    for (const std::string& h : table.headings)
        if (badField(h))
            return "a heading that is empty or holds a separator";
    if (!table.rows.empty() && table.headings.empty())
        return "rows without headings";
    for (const FitTableRow& r : table.rows) {
        if (r.fields.empty())
            return "a row without fields";
        for (const std::string& f : r.fields)
            if (badField(f))
                return "a field that is empty or holds a separator";
        int n = 0;
        // The number is parsed again from the kept text, which shows that the text and caseNumber
        // still belong together.
        if (ParseInt(r.fields[0], n) != NumberStatus::Ok || n != r.caseNumber || n < 1)
            return "a case number that is not its first field";
        // FieldCount is the maximum over headings and rows, so no row can exceed it.
        if (r.fields.size() > table.FieldCount())
            return "a row wider than the table";
    }
    return {};
}

} // namespace nivor::fuzz
