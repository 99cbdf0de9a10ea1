/*
 * Turns breakpoint file text into storm records and records back into text. Reading skips the
 * leading lines, then takes the rest as a stream of words, five for a storm's header and two for
 * each breakpoint, and stops at the first fault with the complete storms kept. Writing picks
 * number forms by layout, formats each value through a Field and joins the fields so that white
 * space always parts them, which is all the reader needs. Reading position and formatting buffers
 * live in objects local to a call, so calls share nothing.
 */
#include "weather/brkfile.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

using nivor::StrFormat;

// The count is copied even when the new pairs differ in number. AppendBrkStorm counts the pairs
// itself but writes totalDepth as stored, so a caller that changes the last depth has to set the
// total too.
BrkPointStorms::BrkPointStorms(const BrkPointStorms& header, std::vector<float> newPairs)
    : year(header.year), day(header.day), breakpointCount(header.breakpointCount),
      midnightFlag(header.midnightFlag), totalDepth(header.totalDepth), pairs(std::move(newPairs))
{
}

BrkPointStorms::BrkPointStorms(int32_t y, int32_t d, int32_t count, int32_t flag, float total,
                               std::vector<float> p)
    : year(y), day(d), breakpointCount(count), midnightFlag(flag), totalDepth(total), pairs(std::move(p))
{
}

// Floats are compared exactly, without tolerance: a depth of 0.5004 in memory differs from the
// 0.500 read back from a file. A record holding NaN is not even equal to itself.
bool BrkPointStorms::operator==(const BrkPointStorms& o) const
{
    return year == o.year && day == o.day && breakpointCount == o.breakpointCount &&
           midnightFlag == o.midnightFlag && totalDepth == o.totalDepth && pairs == o.pairs;
}

namespace {

// Takes plain chars of any value, where std::isspace would need them converted to unsigned char
// first, and does not depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The numbers after the calendar-code line, word by word with their lines.
struct WordStream {
    std::string_view text;
    std::size_t pos = 0;
    int line = 1;

    // Line ends are counted while skipping to a word, so wordLine is the line the word stands on.
    // At the end of the text it returns false and leaves both outputs as they were.
    bool next(std::string_view& word, int& wordLine)
    {
        while (pos < text.size() && IsSpace(text[pos])) {
            if (text[pos] == '\n')
                ++line;
            ++pos;
        }
        if (pos >= text.size())
            return false;
        const std::size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos]))
            ++pos;
        word = text.substr(start, pos - start);
        wordLine = line;
        return true;
    }
};

// Where the storms begin: after the "=" lines and the one line that ends
// them. `lines` receives those lines without their line ends.
std::size_t SkipLeadingLines(const std::string& text, std::vector<std::string>* lines, int& linesTaken)
{
    std::size_t pos = 0;
    linesTaken = 0;
    while (pos < text.size()) {
        // A last line without a line end still counts: its end and the next position both become
        // the end of the text.
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++linesTaken;
        pos = next;
        const bool comment = !line.empty() && line.find('=') != std::string::npos;
        if (lines)
            lines->push_back(line);
        if (!comment)
            break;
    }
    return pos;
}

std::string Shorten(std::string_view word)
{
    return word.size() > 24 ? std::string(word.substr(0, 24)) + "..." : std::string(word);
}

} // namespace

std::vector<std::string> BrkLeadingLines(const std::string& text)
{
    std::vector<std::string> lines;
    int taken = 0;
    SkipLeadingLines(text, &lines, taken);
    return lines;
}

// Each turn of the main loop reads one storm, header first and then its pairs. Only the end of the
// text exactly between two storms counts as success.
BrkReadResult ReadBrkText(const std::string& text, const std::string& name, std::vector<BrkPointStorms>& out)
{
    out.clear();
    BrkReadResult result;
    result.opened = true;
    int taken = 0;
    WordStream in;
    // The position is set within the whole text instead of cutting the text, so that offsets taken
    // from words are valid for the caller's text as well.
    in.pos = SkipLeadingLines(text, nullptr, taken);
    in.text = text;
    in.line = taken + 1;

    std::size_t stormFrom = 0;
    int stormLine = 0;
    // Two places are reported: `line` is where the fault was met, while stormFrom and stormLine
    // give the start of the storm it belongs to. They are set at each header, so a bad breakpoint
    // makes its whole storm count as unread.
    auto fail = [&](int line, const std::string& what, const std::string& shown) {
        result.where = StrFormat("%s:%d: %s", name.c_str(), line, what.c_str());
        result.message = shown + "\n\n" + result.where;
        result.storms = static_cast<int>(out.size());
        result.unreadFrom = stormFrom;
        result.unreadLine = stormLine;
        return result;
    };

    for (;;) {
        std::string_view words[5];
        int lines[5] = {};
        int got = 0;
        // No word at all means a proper end; one to four words mean a header cut short.
        while (got < 5 && in.next(words[got], lines[got]))
            ++got;
        if (got == 0)
            break; // the file ends after a storm
        // A storm that starts its line is kept from the line's start, with
        // its indentation.
        stormFrom = static_cast<std::size_t>(words[0].data() - text.data());
        // Steps back over blanks and tabs. If that does not reach a line start, because numbers of
        // the previous storm share the line, the offset returns to the first word itself, so none
        // of that storm's text is included.
        while (stormFrom > 0 && (text[stormFrom - 1] == ' ' || text[stormFrom - 1] == '\t'))
            --stormFrom;
        if (stormFrom > 0 && text[stormFrom - 1] != '\n')
            stormFrom = static_cast<std::size_t>(words[0].data() - text.data());
        stormLine = lines[0];
        if (got < 5)
            return fail(lines[got - 1], "the file ends inside a storm header",
                        StrFormat("ERROR reading %s\n\nThe file ends inside a storm header.", name.c_str()));

        int year = 0, day = 0, count = 0, flag = 0;
        float total = 0.0f;
        const bool numbers = ParseInt(words[0], year) == NumberStatus::Ok &&
                             ParseInt(words[1], day) == NumberStatus::Ok &&
                             ParseInt(words[2], count) == NumberStatus::Ok &&
                             ParseInt(words[3], flag) == NumberStatus::Ok &&
                             ParseFloat(words[4], total) == NumberStatus::Ok;
        // Day 366 is accepted for every year. The midnight flag and the total only have to be
        // numbers; they are not compared with the pairs.
        if (!numbers || count < 1 || !IsYearInRange(year) || day < 1 || day > 366) {
            int shownYear = 0, shownDay = 0;
            (void)ParseLeadingInt(words[0], shownYear);
            (void)ParseLeadingInt(words[1], shownDay);
            std::string what = "expecting a storm header, found \"";
            for (int k = 0; k < 5; ++k)
                what += (k ? " " : "") + Shorten(words[k]);
            what += "\"";
            return fail(lines[0], what,
                        StrFormat("ERROR reading %s\n\nExpecting to read storm header, but instead found: \n%d  %d ...",
                                  name.c_str(), shownYear, shownDay));
        }

        BrkPointStorms storm(year, day, count, flag, total, {});
        // Computed in long long because twice a large count would overflow an int. Nothing is
        // reserved for it, so an absurd count merely runs into the end of the text and is reported
        // there.
        const long long values = 2LL * count;
        for (long long k = 0; k < values; ++k) {
            std::string_view word;
            // Preset because next leaves it alone at the end of the text; the message then names
            // the line of the last word read.
            int line = in.line;
            if (!in.next(word, line))
                return fail(line,
                            StrFormat("the storm of day %d, year %d ends after %lld of its %d breakpoints", day, year,
                                      k / 2, count),
                            StrFormat("ERROR reading %s\n\nThe storm of day %d, year %d ends after %lld of its %d "
                                      "breakpoints.",
                                      name.c_str(), day, year, k / 2, count));
            float value = 0.0f;
            const NumberStatus s = ParseFloat(word, value);
            if (s != NumberStatus::Ok) {
                // Even k is a depth, odd k a time: k = 7 is the time of breakpoint 4. In the
                // message above, the same k gives 3 complete breakpoints.
                const std::string what = StrFormat("breakpoint %lld %s of the storm of day %d, year %d: ", k / 2 + 1,
                                                   k % 2 ? "time" : "depth", day, year) +
                                         DescribeNumberProblem(s, word);
                return fail(line, what, StrFormat("ERROR reading %s\n\n", name.c_str()) + what);
            }
            storm.pairs.push_back(value);
        }
        // Reached only with all pairs read, so `out` never holds part of a storm.
        out.push_back(std::move(storm));
    }
    result.ok = true;
    result.storms = static_cast<int>(out.size());
    return result;
}

BrkReadResult ReadBrkFile(const std::string& path, std::vector<BrkPointStorms>& out)
{
    // Emptied before the file is opened, so a failed open leaves no storms of an earlier call.
    // That result has neither `opened` nor a message, and callers must test for it separately.
    out.clear();
    std::string bytes;
    if (!nivor::ReadFileBytes(path, bytes).ok)
        return {};
    return ReadBrkText(bytes, nivor::PathName(path), out);
}

// ---- writing -------------------------------------------------------------

int BrkMinutes(float time)
{
    int minutes = 0;
    if (CheckedFloatToInt(time, minutes))
        return minutes;
    if (std::isnan(time))
        return 0;
    return time > 0 ? INT_MAX : INT_MIN;
}

std::vector<std::string> BrkHeaderLines(BrkLayout layout)
{
    const std::string rule(79, '=');
    const char* title = "=               User edited/created breakpoint rainfall file";
    switch (layout) {
    case BrkLayout::Normalizer: title = "=                Normalized storm breakpoint file"; break;
    case BrkLayout::Editor: break;
    case BrkLayout::FromDaily: title = "=           User created breakpoint rainfall file from daily met file"; break;
    case BrkLayout::FromHourly: title = "=            User created breakpoint file from an hourly met file"; break;
    case BrkLayout::FromGrid: title = "=            User created breakpoint file from an hourly measured data"; break;
    }
    const bool creator =
        layout == BrkLayout::FromDaily || layout == BrkLayout::FromHourly || layout == BrkLayout::FromGrid;
    // Each line before the "1" must hold a "=", and the "1" must not: SkipLeadingLines ends the
    // block at the first line without one. A comment line lacking it would make the reader look
    // for storms too early.
    return {
        rule,
        "=",
        "=                         N I V O R 2",
        title,
        "=",
        "=",
        "==       B R E A K P O I N T  R A I N F A L L   D A T A",
        "==",
        creator ? "== Rec 1: calendar code: =1 - date counted as Julian days within year"
                : "== Rec 1: calendar code: =1 - date counted as Julian days",
        "== Rec 2: control info for a breakpoint event:",
        "==        year, date, no. breakpoints, midnight (day spanning, 1=yes)",
        "==        code, total storm depth [in]",
        layout == BrkLayout::Normalizer ? "== Rec 3: pairs of cum. storm dep [in] & clock time [min],"
                                        : "== Rec 3: pairs of cum storm dep [in] & clock time [min],",
        "==        5 pairs per rec",
        "== REPEAT Rec 3 to complete data for an event",
        "==",
        "== REPEAT Rec's 2 & 3 for subsequent events",
        "=",
        rule,
        "1",
    };
}

namespace {

// One field of a printf-style form as the writers use them: blanks, then
// "%<width>d", "%<width>.<p>f" or "%<width>.<p>g", then blanks. The text is
// printf's (std::to_chars gives it for every finite value) without a
// printf call per number: a 50-year file holds a million of them.
class Field {
public:
    // Reads the form once so that many values can reuse it: "   %9.3g" gives 3 leading blanks,
    // width 9, precision 3 and conversion g. The form is not checked, and flags such as "-" or "0"
    // are not understood.
    explicit Field(const char* form)
    {
        while (*form == ' ') {
            ++m_lead;
            ++form;
        }
        ++form; // '%'
        while (*form >= '0' && *form <= '9')
            m_width = m_width * 10 + (*form++ - '0');
        if (*form == '.') {
            ++form;
            m_precision = 0;
            while (*form >= '0' && *form <= '9')
                m_precision = m_precision * 10 + (*form++ - '0');
        }
        m_conversion = *form++;
        while (*form == ' ') {
            ++m_trail;
            ++form;
        }
    }
    // The returned view points into this Field's own buffer and holds only until its next call, so
    // the text has to be copied at once, as Append does.
    std::string_view operator()(int v) { return pad(std::to_chars(m_number, m_number + sizeof m_number, v).ptr); }
    std::string_view operator()(float v)
    {
        char* end = nullptr;
        // Infinity and NaN go through snprintf itself, so their text is printf's too. Finite
        // values take the quick way, which writes a decimal point in any locale.
        if (!std::isfinite(v))
            end = m_number + std::snprintf(m_number, sizeof m_number, m_conversion == 'f' ? "%.*f" : "%.*g",
                                           m_precision, static_cast<double>(v));
        else
            end = std::to_chars(m_number, m_number + sizeof m_number, v,
                                m_conversion == 'f' ? std::chars_format::fixed : std::chars_format::general,
                                m_precision)
                      .ptr;
        return pad(end);
    }

private:
    // Aligns to the right and never cuts: with " %9d", 125 gets 1 + 6 blanks before it, while a
    // number wider than the column simply makes the field longer.
    std::string_view pad(const char* end)
    {
        const int digits = static_cast<int>(end - m_number);
        const int blanks = m_lead + std::max(0, m_width - digits);
        std::memset(m_text, ' ', static_cast<std::size_t>(blanks));
        std::memcpy(m_text + blanks, m_number, static_cast<std::size_t>(digits));
        std::memset(m_text + blanks + digits, ' ', static_cast<std::size_t>(m_trail));
        return std::string_view(m_text, static_cast<std::size_t>(blanks + digits + m_trail));
    }

    int m_lead = 0, m_width = 0, m_precision = 6, m_trail = 0;
    char m_conversion = 'd';
    char m_number[352]; // "%.3f" of the largest float
    // pad does not check the size, so a wider form must still fit here: blanks, number and
    // trailing blanks together.
    char m_text[400];
};

// Fields are written side by side without a separator; one wider than its
// column (a value no storm should hold) gets a blank so it still reads back.
void Append(std::string& text, std::string_view field)
{
    if (!text.empty() && !field.empty() && text.back() != ' ' && text.back() != '\n' && field.front() != ' ')
        text += ' ';
    text += field;
}

} // namespace

void AppendBrkStorm(std::string& text, BrkLayout layout, const BrkPointStorms& s)
{
    // The count comes from the pairs because the reader takes exactly that many; a wrong one would
    // shift every storm after it.
    const int count = static_cast<int>(s.pairs.size() / 2);
    const int header[4] = {s.year, s.day, count, s.midnightFlag};
    const char* intField = "%9d";
    const char* depthField = "%9.3f";
    int perLine = 5;
    // The f forms keep three decimals, the g forms three significant digits: a total of 12.345 is
    // written as 12.345 by the editor and as 12.3 by the two g layouts.
    switch (layout) {
    case BrkLayout::Normalizer: intField = "%8d "; depthField = "%10.3f"; break;
    case BrkLayout::Editor: break;
    case BrkLayout::FromDaily: depthField = " %9.3f"; perLine = 2; break;
    // INT_MAX pairs per line keeps a whole storm on one line.
    case BrkLayout::FromHourly: depthField = "   %9.3g"; perLine = INT_MAX; break;
    case BrkLayout::FromGrid: intField = "%10d"; depthField = "%10.3g"; break;
    }
    Field headerInt(intField), headerDepth(depthField);
    for (int v : header)
        Append(text, headerInt(v));
    Append(text, headerDepth(s.totalDepth));
    text += "\r\n";
    // The pairs' forms: the first pair of a line and the others.
    const char *firstDepth = "%9.3f", *depth = "%9.3f", *firstTime = " %9d", *time = " %9d";
    switch (layout) {
    case BrkLayout::Normalizer: firstDepth = depth = "%8.3f"; firstTime = time = " %8d"; break;
    case BrkLayout::Editor: break;
    case BrkLayout::FromDaily: depth = " %9.3f"; firstTime = "%9d"; break;
    case BrkLayout::FromHourly: firstDepth = "%9.2g"; depth = "   %9.3g"; firstTime = time = "%9d"; break;
    case BrkLayout::FromGrid: firstDepth = depth = "%8.3g"; firstTime = time = "%8d"; break;
    }
    Field fDepth1(firstDepth), fDepth(depth), fTime1(firstTime), fTime(time);
    // At a line's start a field goes in as it is, whatever ended the line
    // before.
    std::size_t lineStart = text.size();
    for (int j = 0; j < count; ++j) {
        const float d = s.pairs[2 * j];
        // Whole minutes only, so breakpoints at 90.2 and 90.7 are both written at 90.
        const int t = BrkMinutes(s.pairs[2 * j + 1]);
        const int onLine = j % perLine;
        // The break comes before a pair, not after one, so a full last line is not followed by a
        // blank one: 12 pairs at 5 per line give lines of 5, 5 and 2.
        if (j > 0 && onLine == 0) {
            text += "\r\n";
            lineStart = text.size();
        }
        // The daily creator's forms change with the place on the line, the
        // hourly creator's with the first pair of the storm.
        const bool first = layout == BrkLayout::FromHourly ? j == 0 : onLine == 0;
        if (text.size() == lineStart) {
            text += first ? fDepth1(d) : fDepth(d);
        } else {
            Append(text, first ? fDepth1(d) : fDepth(d));
        }
        Append(text, first ? fTime1(t) : fTime(t));
    }
    // Ends the last pair line. Without pairs the control line has already been ended, and a second
    // CR LF would add a blank line.
    if (count > 0)
        text += "\r\n";
}

std::string FormatBrkStorm(BrkLayout layout, const BrkPointStorms& s)
{
    std::string text;
    AppendBrkStorm(text, layout, s);
    return text;
}

std::string BuildBrkText(const std::vector<std::string>& header, BrkLayout layout,
                         const std::vector<BrkPointStorms>& storms)
{
    std::string text;
    std::size_t size = 0;
    // An estimate to avoid repeated growth: an editor control line takes 47 characters, and five
    // pairs with their line end 97 against the 100 counted. Longer text still fits, as the string
    // grows.
    for (const BrkPointStorms& s : storms)
        size += 48 + s.pairs.size() * 10;
    text.reserve(size + header.size() * 80);
    for (const std::string& line : header)
        text += line + "\r\n";
    for (const BrkPointStorms& s : storms)
        AppendBrkStorm(text, layout, s);
    return text;
}
