/*
 * Reads the erosion text into GriselData and writes it out again in the same line order. Reading
 * has two phases: up to the block count, values are taken word by word wherever the lines break;
 * from the dates on, each line has a fixed meaning and is taken whole. Dates and factors stay text
 * and are parsed only to check them, while the other values become numbers. The writer puts
 * constants where the reader skips a value, so both must change together.
 */
#include "input/griselfile.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// No value of this file comes near; beyond it a value could not be written
// back in the file's few digits.
constexpr float kLargest = 1e9f;

bool IsHeaderLine(const std::string& line) { return !line.empty() && line.find('=') != std::string::npos; }

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Compares the text and not a number, so just these spellings mark a period as unused.
bool IsUnusedDate(const std::string& t) { return t.empty() || t == "-1" || t == "0"; }

// Whitespace-separated words over the lines from a starting line on,
// remembering the line each came from.
class WordReader {
public:
    // Holds a reference to the lines, so the caller's vector must outlive the reader.
    WordReader(const std::vector<std::string>& lines, std::size_t first) : m_lines(lines), m_line(first) {}

    bool Next(std::string& word)
    {
        // A loop because blank lines give no words and have to be passed over. At the end of the
        // text the caller's word is left as it was.
        while (m_pos >= m_words.size()) {
            if (m_line >= m_lines.size())
                return false;
            // The increment makes m_line serve two purposes: after a word from lines[4] it is 5,
            // which is that line's number counted from 1 and also the index of the line after it.
            m_words = Words(m_lines[m_line++]);
            m_pos = 0;
        }
        word = m_words[m_pos++];
        return true;
    }
    // 1-based number of the line the last word came from.
    std::size_t Line() const { return m_line; }
    // The line after the one the last word came from.
    std::size_t NextLine() const { return m_line; }

private:
    const std::vector<std::string>& m_lines;
    std::size_t m_line;
    std::vector<std::string> m_words;
    std::size_t m_pos = 0;
};

// Left-aligned and padded to its width; a value that fills the width or
// runs past it still gets one blank, so that it never runs into the next.
std::string Field(const std::string& text, int width)
{
    // "20" at width 10 gets 8 blanks; a text of 12 characters gets one.
    std::string s = text;
    s.append(std::size_t(std::max(width - int(s.size()), 1)), ' ');
    return s;
}

std::string Number(double v, int digits) { return nivor::StrFormat("%.*g", digits, v); }

} // namespace

int GriselData::Periods() const
{
    // Stops at the first unused date, so "001", "-1", "200" counts as one period.
    int n = 0;
    while (n < kErosionPeriods && !IsUnusedDate(dates[std::size_t(n)]))
        ++n;
    return n;
}

GriselData DefaultGrisel(float slopeDegrees)
{
    GriselData d;
    d.slopeDegrees = slopeDegrees;
    d.dates.fill("-1");
    d.dates[0] = "001";
    for (auto& row : d.factors)
        row[0] = "0.01";
    return d;
}

std::vector<std::string> GriselHeader(const std::string& text)
{
    std::vector<std::string> header;
    for (const std::string& line : nivor::SplitLines(text)) {
        if (!IsHeaderLine(line))
            break;
        header.push_back(line);
    }
    return header;
}

bool ReadGrisel(const std::string& text, const std::string& fileName, GriselData& d, std::string& error)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    // Takes a line number counted from 1 and returns false, so that a caller can report and leave
    // in one statement.
    const auto fail = [&](std::size_t line, const std::string& what) {
        error = fileName + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    std::size_t i = 0;
    while (i < lines.size() && IsHeaderLine(lines[i]))
        ++i;
    if (i >= lines.size())
        return fail(i + 1, "the enrichment flag is missing");
    std::string flag = lines[i];
    // Blanks and case do not matter: " T " turns the flag on. Any other text, even "true", turns
    // it off without an error.
    flag.erase(std::remove_if(flag.begin(), flag.end(), [](unsigned char c) { return std::isspace(c); }),
               flag.end());
    std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    d.enrichment = flag == "t";
    // The area line only has to exist; its content is never parsed.
    if (i + 1 >= lines.size())
        return fail(i + 2, "the area line is missing");

    // The field values: word by word from the line after the area line.
    WordReader words(lines, i + 2);
    std::string w;
    const auto next = [&](const char* what) {
        if (!words.Next(w)) {
            // The words have run out here, so Line() is the number of the last line and the
            // message names the one after it.
            error = fileName + ":" + std::to_string(words.Line() + 1) + ": " + what + " is missing";
            return false;
        }
        return true;
    };
    const auto number = [&](const char* what, float& out) {
        if (!next(what))
            return false;
        const NumberStatus st = ParseFloatInRange(w, out, -kLargest, kLargest);
        if (st != NumberStatus::Ok)
            return fail(words.Line(), std::string(what) + ": " + DescribeNumberProblem(st, w));
        return true;
    };
    // The flags and the unit are dropped but must still parse as numbers, or the file is refused.
    // The order of the calls below is the order of the values in the file, and the first failure
    // stops the chain with its error already set.
    float skipped = 0, tangent = 0;
    if (!number("the clay surface area", d.clayArea) || !number("the drainage area flag", skipped) ||
        !number("the drainage area", d.drainageArea) || !number("the slope length", d.slopeLength) ||
        !number("the slope", tangent) || !number("the erodibility flag", skipped) ||
        !number("the erodibility unit", skipped) || !number("the erodibility", d.erodibility))
        return false;
    // The file holds the tangent: 0.1 becomes about 5.71 degrees.
    d.slopeDegrees = float(std::atan(double(tangent)) / kRadiansPerDegree);
    if (!next("the number of factor blocks"))
        return false;
    // Only zero or not zero matters later; with a count above 1 just the first block is read.
    int blocks = 0;
    if (const NumberStatus st = ParseIntInRange(w, blocks, 0, 1000); st != NumberStatus::Ok)
        return fail(words.Line(), "the number of factor blocks: " + DescribeNumberProblem(st, w));

    // Dates: the line after the block count.
    std::size_t line = words.NextLine();
    // Clears what the caller's struct held, so that periods and factors the file does not give
    // read as unused and empty.
    d.dates.fill("-1");
    for (auto& row : d.factors)
        row.fill("");
    if (line >= lines.size())
        return fail(line + 1, "the period dates are missing");
    const std::vector<std::string> dates = Words(lines[line]);
    if (dates.size() > std::size_t(kErosionPeriods))
        return fail(line + 1, "more than 10 period dates");
    for (std::size_t c = 0; c < dates.size(); ++c) {
        int day = 0;
        // The number is only checked; the text is kept, so "001" does not turn into "1". An empty
        // date line passes and means no periods.
        if (const NumberStatus st = ParseIntInRange(dates[c], day, -1, 366); st != NumberStatus::Ok)
            return fail(line + 1, "period date: " + DescribeNumberProblem(st, dates[c]));
        d.dates[c] = dates[c];
    }
    if (blocks == 0)
        return true;
    // With the dates at index 7, the block's line is 8 and the factor rows are 9 to 11.
    line += 2; // the block's own line
    for (int r = 0; r < kErosionFactors; ++r, ++line) {
        if (line >= lines.size())
            return fail(line + 1, "a factor line is missing");
        const std::vector<std::string> values = Words(lines[line]);
        if (values.size() > std::size_t(kErosionPeriods))
            return fail(line + 1, "more than 10 factors");
        // A row may be shorter than the dates; its remaining factors stay "".
        for (std::size_t c = 0; c < values.size(); ++c) {
            float v = 0;
            if (const NumberStatus st = ParseFloatInRange(values[c], v, -kLargest, kLargest); st != NumberStatus::Ok)
                return fail(line + 1, "factor: " + DescribeNumberProblem(st, values[c]));
            d.factors[std::size_t(r)][c] = values[c];
        }
    }
    return true;
}

int WrittenPeriods(int datedPeriods, int factorDataColumns, int factorDataRows, bool& chopped)
{
    // Four dates with three factor columns give 3 and set chopped. Four dates with four columns
    // but only two rows also set chopped, yet the result stays 4.
    chopped = factorDataColumns < datedPeriods || factorDataRows < kErosionFactors;
    return chopped ? std::min(datedPeriods, factorDataColumns) : datedPeriods;
}

std::string FormatGrisel(const GriselData& d, float fieldArea, int periods, const std::vector<std::string>& header)
{
    // Keeps the indexes into dates and factors valid for any count passed in.
    periods = std::clamp(periods, 0, kErosionPeriods);
    std::string out;
    for (const std::string& h : header)
        out += h + "\n";
    out += std::string(d.enrichment ? "T" : "F") + "\n";
    out += Field(Number(fieldArea, 5), 10) + Field("1", 10) + Field("1", 4) + "\n";
    out += Field(Number(d.clayArea, 5), 10) + "\n";
    // The leading "1" is the drainage area flag, which the reader drops.
    out += Field("1", 10) + Field(Number(d.drainageArea, 5), 10) + "\n";
    // The slope goes out as a tangent with 8 digits, more than the other values get, as the
    // degrees are worked out from it again on reading.
    out += Field(Number(d.slopeLength, 5), 10) +
           Field(Number(std::tan(double(d.slopeDegrees) * kRadiansPerDegree), 8), 10) + "\n";
    out += Field("1", 10) + Field("1.0", 10) + Field(Number(d.erodibility, 4), 10) + "\n";
    // One block is announced even with no periods, so the reader goes on to expect the three
    // factor lines.
    out += "1\n";
    // No period in use gives an empty date line, as it reads: a lone "001"
    // would come back as a period of empty factors.
    if (periods > 0)
        out += Field("001", 10);
    // Starts at 1 because the first period is written as "001" whatever dates[0] holds.
    for (int c = 1; c < periods; ++c)
        out += Field(d.dates[std::size_t(c)], 10);
    out += "\n";
    // This is the block's own line, which the reader jumps over.
    out += Field("1", 10) + Field("1.0", 10) + "\n";
    for (const auto& row : d.factors) {
        for (int c = 0; c < periods; ++c)
            out += Field(row[std::size_t(c)], 8);
        // Ends the row even when no period is written: the reader accepts an empty factor line but
        // refuses a missing one.
        out += "\n";
    }
    return out;
}
