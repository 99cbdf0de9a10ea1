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

#include "shared/textlines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kComp2ExpFile = "COMP2EXP.OUT";
inline constexpr const char* kComp2ExpSummaryTitle = "ROOT MEAN SQUARE ERRORS FOR";

// The file's lines, read once, with the lines that hold a letter other than "e" and "E":
// titles, headers and the summary. The numbers of the rows never do, so a search for a text
// holding such a letter looks at those lines only.
class ComparisonLines {
public:
    ComparisonLines() = default;
    explicit ComparisonLines(nivor::TextLines lines);

    std::size_t size() const { return m_lines.size(); }
    std::string_view operator[](std::size_t i) const { return m_lines[i]; }

    // 0-based index of the first line in [from, to) holding text; `to` (clipped to the file) when none.
    std::size_t Find(std::string_view text, std::size_t from = 0, std::size_t to = std::string::npos) const;
    // Whether a line begins with the text.
    bool BeginsAnyLine(std::string_view text) const;
    // 0-based index of the first line from `from` on that begins with the text; size() when none.
    std::size_t FindAtStart(std::string_view text, std::size_t from = 0) const;
    // Index of the summary's first line; size() when the file has no summary.
    std::size_t SummaryLine() const { return Find(kComp2ExpSummaryTitle); }

private:
    nivor::TextLines m_lines;
    std::vector<std::size_t> m_wordLines;
};

// Folder's "COMP2EXP.OUT" ("" = the current directory), found whatever the case of its name;
// nothing when it is missing or cannot be read.
std::optional<ComparisonLines> ReadComparisonLines(const std::string& folder);

// The fields of a line, separated by blanks or tabs.
std::vector<std::string_view> ComparisonFields(std::string_view line);

#endif
