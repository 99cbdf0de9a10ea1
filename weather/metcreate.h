#ifndef WEATHER_METCREATE_H
#define WEATHER_METCREATE_H

// A new daily (".MET") or hourly (".HMT") weather file made from measured
// rows typed or pasted into a grid (date cells "MMDDYYYY", then the values
// of the file's data line in grid column order). The file opens with the
// comment block of a created file, which may carry the user's note, then
// record 1 (the first and last row's dates), the kind's data-line block and
// one data line per grid row; the rain gets four blanks before it in both
// kinds. Lines end in CR LF.
//
//   std::string text;
//   int undated = 0;
//   if (!BuildCreatedMetText(MetKind::Daily, cells, rows, note, text, undated))
//       show(StrFormat("Row %d has no date.", undated));
//   WriteFileAtomic(path, text);

#include "weather/metgridcheck.h"
#include "weather/metrecords.h"

#include <string>
#include <vector>

// The note's comment lines: none for an empty note, else "= USER DEFINED
// NOTE:", each line of the note after "= " (so a note of several lines
// stays inside the comment block), and "= ".
std::vector<std::string> MetNoteLines(const std::string& note);

// The lines before the data lines, record 1 included.
std::vector<std::string> CreatedMetHeaderLines(MetKind kind, const std::string& note, const MetRecord1& r1);

// The whole file of grid rows 1..rows. False, with the row in `undatedRow`,
// when a row's date cell holds no date (nothing is built then).
bool BuildCreatedMetText(MetKind kind, const MetGridCells& cells, int rows, const std::string& note,
                         std::string& text, int& undatedRow);

// The same file from the rows a check read (CheckDailyGrid or
// CheckHourlyGrid with `written`): what the user verified is written
// without reading the grid again.
bool BuildCreatedMetText(MetKind kind, const MetGridRecords& rows, const std::string& note, std::string& text,
                         int& undatedRow);
// The same file in pieces to be written one after another (the header,
// then the data lines in runs made on several threads): two million rows
// are not joined into one text first.
bool BuildCreatedMetLines(MetKind kind, const MetGridRecords& rows, const std::string& note,
                          std::vector<std::string>& pieces, int& undatedRow);

// The checks the creation dialog runs over its grids: the editors' checks
// with the rain checked.
MetGridCheckOptions CreatedMetCheckOptions();

// "Farm.2001" of "C:\\met\\Farm.2001.MET" or "/met/Farm.2001.MET": the name
// after the last folder separator, cut before its last dot.
std::string MetBaseName(const std::string& path);

#endif
