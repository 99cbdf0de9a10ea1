#ifndef RUNS_ANATOOLS_H
#define RUNS_ANATOOLS_H

// The analysis-file tools of the project summaries: the ".csv" table of an
// analysis file, the time-series plot file of chosen variables, and the
// mass-balance program's file list. Plain text in, plain text out.

#include <string>
#include <vector>

// "Field1.ana" -> "Field1.csv", "Run.2.ana" -> "Run.2.csv": everything
// from the last "." replaced.
std::string CsvNameFor(const std::string& anaName);
// "Field1.ana" -> "Field1.plt": cut before the first ".ana" (any case).
std::string PlotNameFor(const std::string& anaName);

// The ".csv" text of an analysis file, as the summaries grid saves it (one
// line per row, cells separated by tabs, LF): row 1 the 139 column titles
// each followed by ","; row 2 the title line after the "====" line; then one
// row per line: first token + ",", then "," + each further token; a blank
// line gives ",". False with "file:line: what" when the file has no "===="
// line.
bool AnaToCsvText(const std::string& anaText, const std::string& label, std::string& csv, std::string& error);

// One row per data line: the time then each chosen column's value (columns
// 1-138, ascending); an empty row for a blank line. False with
// "file:line: what" for a line that is not blank and does not hold every
// chosen column.
bool ReadAnaRows(const std::string& anaText, const std::string& label, const std::vector<int>& columns,
                 std::vector<std::vector<float>>& rows, std::string& error);

// The 2-D plot-definition file of the rows ("NIVOR2-2D", one sub-plot of the
// chosen columns over day numbers, their titles, the first row's year as the
// start value, then "\t<row>\t<v>\t..." lines).
std::string AnaPlotFileText(const std::vector<std::vector<float>>& rows, const std::vector<int>& columns);

// "ANAFILES.TXT": one name per line, CR LF.
std::string AnaFileListText(const std::vector<std::string>& names);

#endif
