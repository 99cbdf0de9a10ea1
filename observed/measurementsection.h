#ifndef OBSERVED_MEASUREMENTSECTION_H
#define OBSERVED_MEASUREMENTSECTION_H

// Reading and writing the section of a daily or layered measurement page,
// driven by the page's table (expdatapagespec.h). Plain C++.
//
// Reading is forgiving, as the pages have always been: the count line's
// number is not used (every row up to the next "=" line is read), a field
// that is not a number reads as 0 and ends its row, and the fields a row
// does not hold take their defaults. Every cell of a row read is filled.
//
// Writing: the page's header lines between two rule lines, the count line
// (rows on daily pages, dates on layered pages, then the choices), and one
// line per grid row with each cell right-aligned in its width. An empty
// cell is written as the missing-value marker of its field ("-99" or
// "-99.0"), so that reading the row again never moves the values after it.

#include "observed/expdatagrid.h"
#include "observed/expdatapagespec.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace observed {

// The radio choices a count line carries, 0 or 1 each.
struct MeasurementChoices {
    int unit = 0;  // "ug/mL" or "Gravimetric (g/g)" when 1
    int reset = 0; // "Yes" when 1
    bool operator==(const MeasurementChoices&) const = default;
};

struct MeasurementRows {
    std::vector<std::vector<std::string>> rows; // cell texts, column 1 first
    MeasurementChoices choices;
};

// Reads the count line (body[0]) and the data rows after it. `shown` are
// the choices the page shows before loading (a unit choice of 0 in the
// file keeps the shown one on the nitrogen pages).
MeasurementRows ReadMeasurementRows(const ExpDataPageSpec& spec, const std::vector<std::string>& body,
                                    MeasurementChoices shown);

// The number of dates of rows 1 to the row count: a row counts when its
// date (day, month, year as leading integers; empty reads 0) differs from
// the previous counted row's, starting from (0, 0, 0). With valueColumn
// set, only rows with a value in that column take part.
int CountDateRuns(const ExpDataGrid& grid, int valueColumn = 0);

// The choices as they are written: the reset choice follows the Use column
// (any row holding 1 gives Yes; on the water-content page a Use column
// without 1 keeps the shown choice).
MeasurementChoices ChoicesForWriting(const ExpDataPageSpec& spec, const ExpDataGrid& grid, MeasurementChoices shown);

// Header lines of the page's n-th section, rule lines included.
std::vector<std::string> MeasurementHeaderLines(const ExpDataPageSpec& spec, std::size_t section = 0);
// Count line and data rows as written.
std::vector<std::string> MeasurementSectionBody(const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                                                MeasurementChoices choices);
// Header lines, count line and rows, each followed by CR LF.
void WriteMeasurementSection(std::ostream& out, const ExpDataPageSpec& spec, const ExpDataGrid& grid,
                             MeasurementChoices choices);

// Pages of several sections side by side (ExpDataRowKind::Merged).
//
// Merges the n-th section's data rows (body[0], the count line, is passed
// over) into `rows`: each reading goes to the first row, from the row after
// the previous reading of this section on, that has no depth or has the
// reading's date and depth (depths compared to the column's places); a
// reading with no such row starts a new one. The first section read thus
// fills rows 1, 2, 3 ...; rows are as wide as the page's columns.
void MergeSectionRows(const ExpDataPageSpec& spec, std::size_t section, const std::vector<std::string>& body,
                      std::vector<std::vector<std::string>>& rows);
// The n-th section's count line (the dates among the rows with a value in
// its column) and one data row for each such grid row.
std::vector<std::string> MergedSectionBody(const ExpDataPageSpec& spec, std::size_t section, const ExpDataGrid& grid);
// Whether any row has a value in the n-th section's column.
bool HasMergedValues(const ExpDataGrid& grid, std::size_t section);

// The first row (1-based) that holds a value but not a whole date: a day,
// month or year of one of its dates is empty or the missing marker -99,
// which the row would be written with and the engine cannot place; 0 when
// every row with values has its dates.
int FirstRowWithoutFullDate(const ExpDataPageSpec& spec, const ExpDataGrid& grid);

// The 1-based column of the page's Use column, 0 when it has none.
int UseColumnOf(const ExpDataPageSpec& spec);

// A cell's text right-aligned in `width` (a longer text whole).
std::string RightAligned(const std::string& text, int width);

} // namespace observed

#endif
