#ifndef MANAGEMENT_FORGMOWFILE_H
#define MANAGEMENT_FORGMOWFILE_H

// "FORGMOW.DAT": the cuttings of forage crops, which the engine reads. The
// engine skips exactly eight lines, so the file opens with eight comment
// lines beginning with "="; then one line per cutting in date order, six
// right-aligned fields and two blanks:
//   treatment (6), date as year and day of year "%4i%03d" (8), residual
//   biomass kg/ha (6), percent of the cut left in the residue (6), reset to
//   the vegetative stage (6), residual height after cutting cm (6)
//        1 2001032  1500    50     1    10  
// Decimals are written as a stream writes them by default ("%g").

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct CMasterm;

constexpr int kForgMowCommentLines = 8;
constexpr int kMaxCuttings = 500;
// The fields after the date are six wide: a value as wide runs into the
// field before it. Biomass from this value on runs into the date.
constexpr std::size_t kForgMowFieldWidth = 6;
constexpr float kMaxWritableBiomass = 100000.0f;

struct CuttingEvent {
    int treatment = 0;
    int dayOfYear = 0, year = 0;
    float biomass = 0;    // residual biomass (kg/ha)
    float height = 0;     // residual height after cutting (cm)
    float leavePercent = 0;
    int vegetative = 0;   // reset to the vegetative stage
};

// A cutting read from the file with its data line (1 = the first line after
// the comments), which is also its row in the dialog's grid.
struct CuttingLine {
    int row = 0;
    CuttingEvent event;
};

// Reads the text after its eight comment lines. A blank line leaves its row
// empty. A line with the date of the line before is not read either: it is
// counted in `unread` (when given), with "file:line: what" in error, and
// reading goes on (true). false with "file:line: what" for a line that is
// not six numbers with a valid date; lines holds the cuttings read before
// it, and `unread` the cuttings not read: those skipped before and the lines
// from the refused one on that are not blank.
bool ReadForgMow(const std::string& text, const std::string& fileName, std::vector<CuttingLine>& lines,
                 std::string& error, int* unread = nullptr);

// The file: the template's leading "=" lines, eight of them (padded with
// "=" lines when the template has fewer), then one line per event as given.
std::string FormatForgMow(const std::string& templateText, const std::vector<CuttingEvent>& events);

// The dialog's grid row of a cutting and back. Columns: 1 date (MMDDYYYY),
// 2 treatment, 3 residual biomass, 4 residual height, 5 percent left,
// 6 reset to the vegetative stage.
using CuttingCells = std::array<std::string, 6>;
CuttingCells CuttingCellsOf(const CuttingEvent& event);

// The grid's rows as events, wholly empty rows skipped. false with a
// message naming the first row without a date or with a value that does
// not fit its field (a residual biomass of 100000 or more, a value loaded
// from a file beyond the grid's limits).
bool CuttingEventsFromCells(const std::vector<CuttingCells>& rows, std::vector<CuttingEvent>& events,
                            std::string& message);

// The record's cutting arrays.
void StoreCuttings(const std::vector<CuttingEvent>& events, CMasterm& man);

#endif
