#ifndef MANAGEMENT_YEARCO2FILE_H
#define MANAGEMENT_YEARCO2FILE_H

// "yearco2.dat": the atmospheric CO2 concentration year by year, which the
// engine reads. No header; one line per year in ascending order, two blanks,
// the year, two blanks, the concentration (ppm), both integers:
//   "  1999  368"
// Readers take the text as whitespace-separated integer pairs.

#include <array>
#include <string>
#include <vector>

struct CMasterm;

constexpr int kMaxCo2Years = 500;

struct Co2Year {
    int year = 0;
    int ppm = 0;
};

// A pair read from the file with its place in the sequence (1 = the first
// pair), which is also its row in the dialog's grid.
struct Co2Line {
    int row = 0;
    int line = 0; // 1-based line of its CO2 value
    Co2Year value;
};

// Reads pairs up to the end of the text. A pair with the year of the pair
// before is not read: it is counted in `unread` (when given), with
// "file:line: what" in error, and reading goes on (true). Reading stops at
// the first word that is not an integer and at a year without a
// concentration: false with "file:line: what", lines then holds the pairs
// before it and `unread` the years not read: those skipped before and the
// words from the refused pair on, two to a year.
bool ReadYearCo2(const std::string& text, const std::string& fileName, std::vector<Co2Line>& lines,
                 std::string& error, int* unread = nullptr);

std::string FormatYearCo2(const std::vector<Co2Year>& years);

// The dialog's grid rows (column 1 the year, 2 the concentration) as
// years, wholly empty rows skipped; false with a message naming the first
// row that has only one of the two.
using Co2Cells = std::array<std::string, 2>;
bool Co2YearsFromCells(const std::vector<Co2Cells>& rows, std::vector<Co2Year>& years, std::string& message);

// The record's CO2 series.
void StoreCo2Years(const std::vector<Co2Year>& years, CMasterm& man);

#endif
