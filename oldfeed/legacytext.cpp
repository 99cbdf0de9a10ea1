/*
 * Walks a text file held in memory and turns its words into checked numbers. The reader keeps one
 * read position, a line index and a column, which whole-line reads and free-format reads both
 * move, so the order in which a caller mixes them decides what comes next. Line reads put their
 * text in a current line, and a token list can then split that line into separate values.
 * Conversion and range failures all end in one function that throws with the label, line and part.
 */
#include "oldfeed/legacytext.h"

#include "shared/fileio.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace oldfeed {
namespace {

// White space as the C library's isspace has it in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsTokenSeparator(char c)
{
    // Unlike IsSpace this takes a comma but not a carriage return, so one left at a line's end
    // would stick to the last token; the trimming in the LegacyText constructor removes it first.
    return c == ' ' || c == '\t' || c == ',' || c == '\n';
}

std::string RightTrimmed(const std::string& s)
{
    std::size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1]))
        --n;
    return s.substr(0, n);
}

// A token quoted for a message, shortened when long.
std::string Quoted(std::string_view word)
{
    std::string w(word.substr(0, 40));
    if (word.size() > 40)
        w += "...";
    return "\"" + w + "\"";
}

std::string NumberProblem(NumberStatus status, std::string_view word)
{
    return DescribeNumberProblem(status, word);
}

} // namespace


// --- LegacyText ------------------------------------------------------------------

LegacyText::LegacyText(std::string label, const std::string& bytes) : m_label(std::move(label))
{
    m_lines = nivor::SplitLines(bytes);
    for (std::string& line : m_lines)
        line = RightTrimmed(line);
}

bool LegacyText::NextLine()
{
    if (m_next >= m_lines.size()) {
        m_line.clear();
        m_atEnd = true;
        m_lineNumber = static_cast<int>(m_lines.size());
        return false;
    }
    const std::string& l = m_lines[m_next];
    // After a free-format read m_col stands just past the word. With "3 4.5" and 3 already read,
    // this yields " 4.5"; if the word closed its line, the result is an empty string, not the
    // following line.
    m_line = m_col < l.size() ? l.substr(m_col) : std::string();
    m_lineNumber = static_cast<int>(m_next) + 1;
    ++m_next;
    m_col = 0;
    return true;
}

void LegacyText::RequireLine()
{
    if (!NextLine())
        FailAtEnd();
}

void LegacyText::Seek()
{
    RequireLine();
    SkipComments();
}

void LegacyText::SkipComments()
{
    if (!SkipCommentsIfAny())
        FailAtEnd();
}

bool LegacyText::SkipCommentsIfAny()
{
    if (m_atEnd)
        return false;
    // Only "=" in the first column of the current text marks a comment, so an empty or indented
    // line stops the skipping.
    while (!m_line.empty() && m_line[0] == '=') {
        if (!NextLine())
            return false;
    }
    return true;
}

int LegacyText::LeadingInt()
{
    int v = 0;
    const NumberStatus s = ParseLeadingInt(m_line, v);
    if (s != NumberStatus::Ok)
        FailHere(NumberProblem(s, m_line));
    return v;
}

float LegacyText::LeadingFloat()
{
    float v = 0;
    const NumberStatus s = ParseLeadingFloat(m_line, v);
    if (s != NumberStatus::Ok)
        FailHere(NumberProblem(s, m_line));
    return v;
}

int LegacyText::LeadingCount(int max, const char* what)
{
    const int n = LeadingInt();
    CheckCount(m_lineNumber, n, max, what);
    return n;
}

std::string_view LegacyText::FreeWord(int* line)
{
    // On success the position stays on the word's own line, just behind it, which lets NextLine
    // return the rest. Commas do not split words here.
    while (m_next < m_lines.size()) {
        const std::string& l = m_lines[m_next];
        while (m_col < l.size() && IsSpace(l[m_col]))
            ++m_col;
        if (m_col < l.size()) {
            const std::size_t start = m_col;
            while (m_col < l.size() && !IsSpace(l[m_col]))
                ++m_col;
            *line = static_cast<int>(m_next) + 1;
            // m_lineNumber still belongs to the last NextLine, so the word's line is kept apart
            // and also handed out for messages.
            m_freeLine = *line;
            // The view points into m_lines, which does not change after construction, so it
            // outlives later reads.
            return std::string_view(l).substr(start, m_col - start);
        }
        ++m_next;
        m_col = 0;
    }
    m_lineNumber = static_cast<int>(m_lines.size());
    FailAtEnd();
}

int LegacyText::FreeIntAt(int* line)
{
    const std::string_view word = FreeWord(line);
    int v = 0;
    std::size_t used = 0;
    NumberStatus s = ParseLeadingInt(word, v, &used);
    // A free-format value is a whole word: "12.5" where an integer belongs
    // would put every later value out of step.
    if (s == NumberStatus::Ok && used != word.size())
        s = NumberStatus::NotANumber;
    if (s != NumberStatus::Ok)
        Fail(*line, s == NumberStatus::NotANumber ? "expected an integer, found " + Quoted(word)
                                                   : NumberProblem(s, word));
    return v;
}

int LegacyText::FreeInt()
{
    int line = 0;
    return FreeIntAt(&line);
}

float LegacyText::FreeFloat()
{
    int line = 0;
    const std::string_view word = FreeWord(&line);
    float v = 0;
    std::size_t used = 0;
    NumberStatus s = ParseLeadingFloat(word, v, &used);
    // As for integers, the number must fill the whole word: "1.5x" fails instead of giving 1.5.
    if (s == NumberStatus::Ok && used != word.size())
        s = NumberStatus::NotANumber;
    if (s != NumberStatus::Ok)
        Fail(line, NumberProblem(s, word));
    return v;
}

int LegacyText::FreeCount(int max, const char* what)
{
    int line = 0;
    const int n = FreeIntAt(&line);
    CheckCount(line, n, max, what);
    return n;
}

void LegacyText::Fail(int line, const std::string& what) const
{
    std::string msg = m_label + ":" + std::to_string(line) + ": ";
    if (!m_part.empty())
        msg += m_part + ": ";
    throw std::runtime_error(msg + what);
}

void LegacyText::FailAtEnd() const
{
    Fail(static_cast<int>(m_lines.size()), "the file ends early");
}

void LegacyText::CheckCount(int line, int n, int max, const char* what) const
{
    // Both limits are allowed: with a max of 10, 0 and 10 pass while -1 and 11 fail.
    if (n < 0 || n > max)
        Fail(line, std::string(what) + " " + std::to_string(n) + " is out of range (0 to " +
                       std::to_string(max) + ")");
}

// --- Tokens ----------------------------------------------------------------------

Tokens::Tokens(const LegacyText& text) : Tokens(text, text.Line()) {}

// The words are views into m_storage, a private copy, so they survive the text moving on. The line
// number in messages is read from the text only on failure, so take the values before reading
// another line.
Tokens::Tokens(const LegacyText& text, std::string_view line) : m_text(text), m_storage(line)
{
    const std::string_view s(m_storage);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsTokenSeparator(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsTokenSeparator(s[i]))
            ++i;
        // Empty fields hold no place: "1.0,,2" gives two tokens, and 2 is the second value.
        if (i > start)
            m_words.push_back(s.substr(start, i - start));
    }
}

void Tokens::Missing() const
{
    // m_pos counts the values already taken, so asking for a third value on a line of two reports
    // "expected at least 3".
    m_text.FailHere("the line has " + std::to_string(m_words.size()) + " values, expected at least " +
                    std::to_string(m_pos + 1));
}

std::string_view Tokens::Word()
{
    if (!HasMore())
        Missing();
    return m_words[m_pos++];
}

int Tokens::Int()
{
    const std::string_view w = Word();
    int v = 0;
    // The length used is not checked, unlike in FreeIntAt, so "12.5" is accepted here as 12.
    const NumberStatus s = ParseLeadingInt(w, v);
    // Word has already advanced m_pos, which makes it the 1-based number of the failing value.
    if (s != NumberStatus::Ok)
        m_text.FailHere("value " + std::to_string(m_pos) + ": " + NumberProblem(s, w));
    return v;
}

float Tokens::Float()
{
    const std::string_view w = Word();
    float v = 0;
    const NumberStatus s = ParseLeadingFloat(w, v);
    if (s != NumberStatus::Ok)
        m_text.FailHere("value " + std::to_string(m_pos) + ": " + NumberProblem(s, w));
    return v;
}

void Tokens::Skip()
{
    if (HasMore())
        ++m_pos;
}

} // namespace oldfeed
