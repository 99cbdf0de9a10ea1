#ifndef SHARED_COMP2EXPFILE_H
#define SHARED_COMP2EXPFILE_H

// The engine's comparison of observed with simulated values, "COMP2EXP.OUT" in the scenario
// folder: titled sections of rows, then a summary that begins at the first line holding
// "ROOT MEAN SQUARE ERRORS FOR" (a run that stopped early has none). The one reading of its
// lines, titles and fields; the graphs (runs/comp2expgraphtools.h) and the calibration files
// (estimation/comparisonfile.h) lay their own section rules over it.
//
//   PLANT HEIGHT (CM)                         <- a title, found anywhere in its line
//      DAY  MON  YEAR   ...                   <- header lines
//        1    5  2001  155  81.0  79.5        <- rows: fields separated by blanks or tabs

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kComp2ExpFile = "COMP2EXP.OUT";
inline constexpr const char* kComp2ExpSummaryTitle = "ROOT MEAN SQUARE ERRORS FOR";

// The lines of folder's "COMP2EXP.OUT" ("" = the current directory), found whatever the case of
// its name; nothing when it is missing or cannot be read.
std::optional<std::vector<std::string>> ReadComparisonLines(const std::string& folder);

// 0-based index of the first line in [from, to) holding text; `to` (clipped to the file) when none.
std::size_t FindComparisonLine(const std::vector<std::string>& lines, std::string_view text, std::size_t from = 0,
                               std::size_t to = std::string::npos);

// Index of the summary's first line; lines.size() when the file has no summary.
std::size_t ComparisonSummaryLine(const std::vector<std::string>& lines);

// The fields of a line, separated by blanks or tabs.
std::vector<std::string> ComparisonFields(std::string_view line);

#endif
