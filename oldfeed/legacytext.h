#ifndef OLDFEED_LEGACYTEXT_H
#define OLDFEED_LEGACYTEXT_H

// A legacy input file ("nivor.dat", "qvinit.dat") held in memory and read the
// way the legacy reader reads it. The lines are right-trimmed first (the
// legacy reader trimmed the file on disk; here only the copy in memory is).
//
// The read position moves through the text like a C stream's:
//   - NextLine reads from the read position to the end of that line, so after
//     free-format values it returns the rest of the line holding the last one;
//   - free-format values are white-space separated numbers, across line ends,
//     starting at the read position;
//   - Seek reads lines until one does not begin with "=".
// Every failure throws std::runtime_error with "file:line: part: what"; the
// entry points catch it and hand the text to the caller.

#include "shared/checkednumbers.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oldfeed {

class LegacyText {
public:
    // label: the file name used in messages ("/import/nivor.dat").
    LegacyText(std::string label, const std::string& bytes);

    // Names the part of the file being read, for messages ("soil horizon depths").
    void SetPart(std::string part) { m_part = std::move(part); }

    // --- Whole lines -------------------------------------------------------
    // Reads from the read position to the end of its line; false (Line() "")
    // at the end of the file.
    bool NextLine();
    // As NextLine; the end of the file fails.
    void RequireLine();
    // Reads lines until one does not begin with "="; the end of the file fails.
    void Seek();
    // As Seek, but starts with the current line.
    void SkipComments();
    // As SkipComments; false at the end of the file instead of failing.
    bool SkipCommentsIfAny();

    const std::string& Line() const { return m_line; }
    // 1-based number of the line Line() came from (0 before the first read).
    int LineNumber() const { return m_lineNumber; }
    bool AtEnd() const { return m_atEnd; }

    // The leading number of the current line, as atoi and atof take it;
    // a line without one fails.
    int LeadingInt();
    float LeadingFloat();
    // A count in Line(): its leading number, which must lie in 0..max.
    int LeadingCount(int max, const char* what);

    // --- Free-format values --------------------------------------------------
    int FreeInt();
    float FreeFloat();
    // A free-format count that must lie in 0..max.
    int FreeCount(int max, const char* what);
    // 1-based line of the last free-format value read.
    int FreeLine() const { return m_freeLine; }

    // --- Failures -------------------------------------------------------------
    [[noreturn]] void Fail(int line, const std::string& what) const;
    [[noreturn]] void FailHere(const std::string& what) const { Fail(m_lineNumber, what); }
    [[noreturn]] void FailAtEnd() const;
    // Fails unless 0 <= n <= max.
    void CheckCount(int line, int n, int max, const char* what) const;

private:
    // The next white-space separated word from the read position; fails at
    // the end of the file. *line receives its 1-based line number.
    std::string_view FreeWord(int* line);
    int FreeIntAt(int* line);

    std::string m_label;
    std::string m_part;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0; // line holding the read position
    std::size_t m_col = 0;  // read position inside it
    std::string m_line;
    int m_lineNumber = 0;
    bool m_atEnd = false;
    int m_freeLine = 0;
};

// The tokens of one line, split at tabs, commas, blanks and line feeds (a run
// of separators counts as one). Required values fail when missing or not a
// number; optional ones take their default once the line has run out.
class Tokens {
public:
    explicit Tokens(const LegacyText& text);
    // Splits only the given text (a rest of a line), reporting as text's line.
    Tokens(const LegacyText& text, std::string_view line);

    std::size_t Count() const { return m_words.size(); }
    bool HasMore() const { return m_pos < m_words.size(); }

    int Int();          // atoi: the token's leading integer
    float Float();      // atof: the token's leading number
    std::string_view Word(); // the token as it stands
    void Skip();        // a token that is not kept: may be missing or anything

    // Optional values: the token when present, else the default.
    int OptInt(int def) { return HasMore() ? Int() : def; }
    float OptFloat(float def) { return HasMore() ? Float() : def; }

private:
    [[noreturn]] void Missing() const;

    const LegacyText& m_text;
    std::vector<std::string_view> m_words;
    std::string m_storage;
    std::size_t m_pos = 0;
};

// --- Number conversion: the workbench's checked conversions ------------------
using ::NumberStatus;
using ::ParseLeadingInt;
using ::ParseLeadingFloat;

} // namespace oldfeed

#endif
