#ifndef WEATHER_BRKFILE_H
#define WEATHER_BRKFILE_H

// Breakpoint rainfall files ("*.brk"): the storm record, the reader every
// part of the workbench uses, and the writers' layouts.
//
// Layout (lines end in CR LF; LF alone is read too):
//   1. a comment block, lines holding "=";
//   2. the calendar-code line "1" (day = day of the year), not examined;
//   3. per storm a control line "year day count midnight total" followed by
//      its count pairs of cumulative depth [in] and clock time [min], the
//      numbers separated by any white space (line breaks do not matter).
//
//   std::vector<BrkPointStorms> storms;
//   BrkReadResult r = ReadBrkFile(path, storms);
//   if (!r.ok) show(r.message);          // storms before the fault remain
//   WriteFileAtomic(path, BuildBrkText(BrkHeaderLines(BrkLayout::Editor),
//                                      BrkLayout::Editor, storms));

#include <cstdint>
#include <string>
#include <vector>

// One storm. Depths are cumulative inches from the first breakpoint; times
// are minutes from the midnight that starts `day` (above 1440 for a storm
// that runs past midnight). The fields are set by whoever builds the record:
// nothing here keeps breakpointCount or totalDepth in step with the pairs.
struct BrkPointStorms {
    int32_t year = 0;
    int32_t day = 0;
    int32_t breakpointCount = 0;
    int32_t midnightFlag = 0;
    float totalDepth = 0.0f;
    std::vector<float> pairs; // depth 1, time 1, depth 2, time 2, ...

    BrkPointStorms() = default;
    BrkPointStorms(const BrkPointStorms&) = default;
    BrkPointStorms(BrkPointStorms&&) = default;
    BrkPointStorms& operator=(const BrkPointStorms&) = default;
    BrkPointStorms& operator=(BrkPointStorms&&) = default;
    // The five header values of `header`, with other pairs.
    BrkPointStorms(const BrkPointStorms& header, std::vector<float> newPairs);
    BrkPointStorms(int32_t year, int32_t day, int32_t breakpointCount, int32_t midnightFlag, float totalDepth,
                   std::vector<float> pairs);
    virtual ~BrkPointStorms() = default;

    bool operator==(const BrkPointStorms& other) const;
};

struct BrkReadResult {
    bool opened = false; // false: no such file or unreadable (no message)
    bool ok = false;     // every storm read up to the end of the file
    int storms = 0;      // storms read (kept even when !ok)
    std::string where;   // "name:line: what" when !ok
    std::string message; // what the user is shown when !ok
    // When !ok: where the storm that could not be read begins (its control
    // line, or its first number when other numbers precede it on the line),
    // as a byte offset into the text and a 1-based line. Everything from
    // there on was not read.
    std::size_t unreadFrom = 0;
    int unreadLine = 0;
};

// Reads the storms of a breakpoint file's text into `out` (emptied first).
// Reading stops, keeping the storms before, at a control line that is no
// storm header (a field that is no integer or number, a count below 1, a
// year outside 1-9999 or a day outside 1..366): the message is
//   "ERROR reading <name>\n\nExpecting to read storm header, but instead
//   found: \n<year>  <day> ..."
// followed by the place; and at a breakpoint that is no number or missing.
BrkReadResult ReadBrkText(const std::string& text, const std::string& name, std::vector<BrkPointStorms>& out);
// As ReadBrkText; the file's name (without folder) names it in messages.
BrkReadResult ReadBrkFile(const std::string& path, std::vector<BrkPointStorms>& out);

// The lines of a file before its storms: the comment block and the
// calendar-code line ("" when there is none). Empty for a file without
// lines.
std::vector<std::string> BrkLeadingLines(const std::string& text);

// Who writes the file: each writes its own title and pair layout.
enum class BrkLayout { Normalizer, Editor, FromDaily, FromHourly, FromGrid };

// The 19-line comment block of the writer and the calendar-code line "1".
std::vector<std::string> BrkHeaderLines(BrkLayout layout);

// One storm's control line and pair lines, CR LF after each line. The
// count written is the number of pairs held, so the file always reads back.
std::string FormatBrkStorm(BrkLayout layout, const BrkPointStorms& storm);
// The same, appended to `text` (writers of many storms).
void AppendBrkStorm(std::string& text, BrkLayout layout, const BrkPointStorms& storm);

// A whole file: the header lines, then every storm.
std::string BuildBrkText(const std::vector<std::string>& header, BrkLayout layout,
                         const std::vector<BrkPointStorms>& storms);

// A time as whole minutes, truncated toward zero (0 when it is no finite
// number, clamped to the int range).
int BrkMinutes(float time);

#endif
