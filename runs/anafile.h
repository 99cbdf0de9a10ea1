#ifndef RUNS_ANAFILE_H
#define RUNS_ANAFILE_H

// A scenario's analysis file (".ana", written by the engine into the
// project's Analysis folder) as the summaries read it:
//   lines 1-22   free header text without "="
//   line 23      the separator, the first line holding "=" ("====...")
//   line 24      column titles
//   line 25 on   one line per output time: 139 numbers separated by blanks
//                or tabs, column 0 the time as year.ddd
//   1992.056  0.2811  0.000 ...        (day 56 of 1992, then columns 1-138)
// Lines end with CR LF or LF; blank lines are skipped.

#include "runs/summaryengine.h"

#include <cstddef>
#include <string>
#include <vector>

// One chosen variable: its analysis column (1-138) and its display name as
// the catalogue holds it (with its leading tab).
struct SummaryVariable {
    int anaColumn = 0;
    std::string name;
    bool operator<(const SummaryVariable& o) const
    {
        return anaColumn != o.anaColumn ? anaColumn < o.anaColumn : name < o.name;
    }
};

// The date of a time value year.ddd: the year is its whole part, the day of
// year its thousandths (day 0 is the last day of the previous year, one past
// the year's end the first of the next). False for a time that names no
// date within years 1-9999.
bool AnaTimeToDate(double time, int& day, int& month, int& year);

struct AnaReadResult {
    std::size_t linesRead = 0;         // data lines whose values were taken
    std::vector<std::string> skipped;  // "file:line: what" of each data line left out, in file order
    bool AllRead() const { return skipped.empty(); }
};

// Fills `columns` with one series per variable (in file order) from the
// file's text; `label` names the file in messages. A data line that is not
// blank must begin with a time naming a date and hold every chosen column;
// a line that does not is left out of every series (one engine line cut
// short costs that line, not the file) and named in `skipped`.
AnaReadResult ReadAnaColumns(const std::string& text, const std::string& label,
                             const std::vector<SummaryVariable>& variables, ColumnSeriesMap& columns);

// What a read left out, for the user: "" when every line was read, else
// "Field1.ana: 2 of 18262 data lines could not be read and are left out:"
// followed by the first `shown` of them, one per line, and "... and 3 more".
std::string DescribeSkippedLines(const AnaReadResult& r, const std::string& label, std::size_t shown = 5);

// The first time (line 25's first number) and the last (the first number of
// the last non-blank line). False when the file has no data line or either
// line does not begin with a number.
bool ReadAnaPeriod(const std::string& text, double& firstTime, double& lastTime);

#endif
