#ifndef DISTINPUT_FITTABLEREADER_H
#define DISTINPUT_FITTABLEREADER_H

// The goodness-of-fit tables a distributed-input run leaves in the
// scenario's "DistInput" folder ("rmse.unc", "r2.unc"): comma-separated,
// every line ended by a comma, a heading line first, then one line per
// successful case whose first field is the case number:
//
//   Set-ID,LAI,ET,Yield,
//   7,0.41,1.9,812.5,
//   3,0.38,2.2,790.1,
//
// Empty fields are skipped (consecutive commas separate nothing), blank
// lines are skipped, values are kept as the text they were written in.

#include <string>
#include <vector>

namespace nivor {

struct FitTableRow {
    int caseNumber = 0;
    std::vector<std::string> fields; // the case number's text first
};

struct FitTable {
    std::vector<std::string> headings; // empty for an empty file
    std::vector<FitTableRow> rows;
    // The widest line's field count (headings included).
    size_t FieldCount() const;
};

// The non-empty comma-separated fields of one line (a trailing CR dropped).
std::vector<std::string> SplitFitLine(const std::string& line);

// Reads a whole table. False with "label:line: what" for a data line whose
// first field is not a case number (a positive integer); the table is then
// left empty.
bool ParseFitTable(const std::string& text, const std::string& label, FitTable& table, std::string& error);

} // namespace nivor

#endif
