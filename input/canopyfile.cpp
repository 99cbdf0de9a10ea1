/*
 * Reads and writes the canopy file as a stream of words: leading comment lines, a header with row
 * count and flag, then 13 words per row. ReadCanopy validates each word and stops at the first bad
 * one, keeping the rows already complete and estimating how many were lost. FormatCanopy writes
 * the same layout back, with the comment lines that CommentLinesOf collects. CanopyDatesInPeriod
 * is a separate check on rows already read.
 */
#include "input/canopyfile.h"

#include "shared/griddate.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "shared/unreadrecords.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace {

bool IsComment(const std::string& line) { return !line.empty() && line[0] == '='; }

// Hands out words across line ends, so a row may be split over several lines or share one. `line`
// is the index of the next line to load, which makes it also the 1-based number of the line the
// current word came from.
struct Words {
    const std::vector<std::string>& lines;
    std::size_t line;
    std::vector<std::string> words{};
    std::size_t pos = 0;

    bool Next(std::string& w)
    {
        // A loop rather than a test, because a blank line yields no words and the next one must be
        // tried.
        while (pos >= words.size()) {
            if (line >= lines.size())
                return false;
            words.clear();
            std::istringstream in(lines[line++]);
            for (std::string s; in >> s;)
                words.push_back(s);
            pos = 0;
        }
        w = words[pos++];
        return true;
    }
};

} // namespace

std::vector<std::string> CommentLinesOf(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& l : nivor::SplitLines(text))
        if (IsComment(l))
            out.push_back(l);
    return out;
}

bool ReadCanopy(const std::string& text, const std::string& fileName, CanopyFile& data, std::string& error,
                int* unread)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    data = CanopyFile{};
    int count = -1; // until the header is read
    if (unread)
        *unread = 0;
    std::size_t i = 0;
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    const std::size_t perRow = 3 + kCanopyValues;
    std::size_t rowStartLine = 0, rowStartWord = 0; // where the row being read begins
    // Reports the error and works out the rows lost. If the header announces 5 rows, 2 were read
    // and 20 words remain from the failed row on, the words fill 2 rows when rounded up (32 / 13),
    // but 3 announced rows are missing, so unread is 3.
    const auto fail = [&](std::size_t line, const std::string& what) {
        error = fileName + ":" + std::to_string(line) + ": " + what;
        if (!unread)
            return false;
        // The count is still -1 while the header is being read, so there is no row number to work
        // from.
        if (count < 0) {
            *unread = nivor::kWholeFileUnread;
            return false;
        }
        // The rows the header announces that were not read, or as many as
        // the words from the failed row on fill, rows past the count included.
        std::size_t left = 0;
        for (std::size_t l = rowStartLine; l < lines.size(); ++l) {
            if (IsComment(lines[l]))
                continue;
            std::istringstream in(lines[l]);
            std::size_t k = 0;
            // On the line where the failed row begins, words before rowStartWord belong to an
            // earlier row and are not counted.
            for (std::string s; in >> s; ++k)
                if (l > rowStartLine || k >= rowStartWord)
                    ++left;
        }
        *unread = std::max(count - int(data.rows.size()), int((left + perRow - 1) / perRow));
        return false;
    };
    if (i >= lines.size())
        return fail(i + 1, "the number of rows is missing");
    std::istringstream head(lines[i]);
    std::string countWord, flagWord;
    head >> countWord >> flagWord;
    int rows = 0;
    if (const NumberStatus st = ParseIntInRange(countWord, rows, 0, kMaxCanopyRows); st != NumberStatus::Ok)
        return fail(i + 1, "the number of rows: " + DescribeNumberProblem(st, countWord));
    // The flag may be left out; useFlag then keeps its default of 1.
    if (!flagWord.empty()) {
        if (const NumberStatus st = ParseIntInRange(flagWord, data.useFlag, 0, 1); st != NumberStatus::Ok)
            return fail(i + 1, "the use flag: " + DescribeNumberProblem(st, flagWord));
    }
    count = rows;
    Words words{lines, i + 1};
    std::string w;
    for (int r = 0; r < count; ++r) {
        CanopyRow row;
        // The row begins at the next word: on this line, or on a later one.
        rowStartLine = words.pos < words.words.size() ? words.line - 1 : words.line;
        rowStartWord = words.pos < words.words.size() ? words.pos : 0;
        // Reads one whole number within lo..hi. A missing word is reported one line past the end
        // of the text, a bad one at its own line.
        const auto integer = [&](const char* what, int& out, int lo, int hi) {
            if (!words.Next(w))
                return fail(words.line + 1, std::string("row ") + std::to_string(r + 1) + ": " + what + " is missing");
            if (const NumberStatus st = ParseIntInRange(w, out, lo, hi); st != NumberStatus::Ok)
                return fail(words.line, std::string(what) + ": " + DescribeNumberProblem(st, w));
            return true;
        };
        // A leading 0 is accepted and skipped: after it the day is read again, this time from 1.
        // Thus "0 15 6" gives day 15, month 6.
        if (!integer("the day", row.day, 0, 31))
            return false;
        if (row.day == 0 && !integer("the day", row.day, 1, 31))
            return false;
        if (!integer("the month", row.month, 1, 12) || !integer("the year", row.year, kMinDateYear, kMaxDateYear))
            return false;
        // The day can be checked against the month's length only now, once month and year are
        // known.
        if (row.day > DaysInMonth(row.month, row.year))
            return fail(words.line, nivor::StrFormat("no such date: %d/%d/%d", row.day, row.month, row.year));
        for (float& v : row.values) {
            if (!words.Next(w))
                return fail(words.line + 1, "row " + std::to_string(r + 1) + ": a value is missing");
            if (const NumberStatus st = ParseFloatInRange(w, v, -1e9f, 1e9f); st != NumberStatus::Ok)
                return fail(words.line, "value: " + DescribeNumberProblem(st, w));
        }
        // Added only when all its values have converted, so data.rows never holds a partial row.
        data.rows.push_back(row);
    }
    // Rows after the count the file gives are not read: counted, so that a
    // save asks before it drops them.
    std::size_t left = words.words.size() - words.pos, firstLine = words.line;
    // The count starts with the words left on the current line. firstLine moves to a later line
    // only if that line holds the first surplus word.
    for (std::size_t l = words.line; l < lines.size(); ++l) {
        if (IsComment(lines[l]))
            continue;
        std::istringstream in(lines[l]);
        for (std::string s; in >> s; ++left)
            if (left == 0)
                firstLine = l + 1;
    }
    if (left == 0)
        return true;
    // Rounded up, so an incomplete row counts as one: 14 surplus words make 2 rows.
    const int more = int((left + perRow - 1) / perRow);
    error = fileName + ":" + std::to_string(firstLine) + ": " + std::to_string(more) + " more " +
            (more == 1 ? "row" : "rows") + " than the " + std::to_string(count) + " the file announces";
    if (unread)
        *unread = more;
    return false;
}

std::string FormatCanopy(const CanopyFile& data, const std::vector<std::string>& comments)
{
    std::string out;
    for (const std::string& c : comments)
        out += c + "\n";
    // The count comes from the rows themselves, so the header always agrees with what follows it.
    out += nivor::StrFormat("%d %d\n", int(data.rows.size()), data.useFlag);
    for (const CanopyRow& r : data.rows) {
        out += nivor::StrFormat("  %d  %d  %d", r.day, r.month, r.year);
        // Written with enough digits to read back as the same float, so loading and saving do not
        // drift.
        for (float v : r.values)
            out += "  " + FloatToRoundTripStr(v);
        out += "  \n";
    }
    return out;
}

bool CanopyDatesInPeriod(const std::vector<CanopyRow>& rows, const std::string& first, const std::string& last)
{
    if (rows.empty())
        return true;
    // Year, month, day order makes the tuples compare by date. Only the first and last rows are
    // compared, so the rows must be in date order. The limits are inclusive: a row dated on the
    // first or last day passes.
    const auto key = [](const CanopyRow& r) { return std::make_tuple(r.year, r.month, r.day); };
    int y = 0, m = 0, d = 0;
    if (ParseGridDate(first, d, m, y) && key(rows.front()) < std::make_tuple(y, m, d))
        return false;
    if (ParseGridDate(last, d, m, y) && key(rows.back()) > std::make_tuple(y, m, d))
        return false;
    return true;
}
