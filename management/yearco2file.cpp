/*
 * Reads a text of year and CO2 pairs, writes such a text, and moves the pairs from grid cells to
 * the record. Reading goes word by word, so a pair may be split over two lines, and what is left
 * out is counted in `unread` so that a later save can ask before dropping it. FormatYearCo2 writes
 * pairs in a form that ReadYearCo2 takes back. Co2YearsFromCells checks that rows are complete
 * before StoreCo2Years puts years into the record.
 */
#include "management/yearco2file.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <sstream>

namespace {

// Words from line `line`, word `word` (0-based) on.
int WordsFrom(const std::vector<std::string>& all, std::size_t line, std::size_t word)
{
    // The starting word only matters on the starting line; on later lines each word counts.
    int n = 0;
    for (std::size_t i = line; i < all.size(); ++i) {
        std::istringstream in(all[i]);
        std::size_t k = 0;
        for (std::string w; in >> w; ++k)
            if (i > line || k >= word)
                ++n;
    }
    return n;
}

} // namespace

bool ReadYearCo2(const std::string& text, const std::string& fileName, std::vector<Co2Line>& lines,
                 std::string& error, int* unread)
{
    lines.clear();
    error.clear();
    if (unread)
        *unread = 0;
    const std::vector<std::string> all = nivor::SplitLines(text);
    // `row` counts complete pairs, the skipped ones included, so a line keeps its place in the
    // file.
    int previousYear = 0, row = 0, skipped = 0;
    bool haveYear = false;
    Co2Year pair;
    std::size_t yearLine = 0, yearWord = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::istringstream in(all[i]);
        std::size_t k = 0;
        for (std::string w; in >> w; ++k) {
            int v = 0;
            if (const NumberStatus st = ParseInt(w, v); st != NumberStatus::Ok) {
                // Replaces any earlier message about a repeated year, because this one ends the
                // reading; the pairs already in `lines` stay.
                error = fileName + ":" + std::to_string(i + 1) + ": " + DescribeNumberProblem(st, w) +
                        "; the years from here on are not read";
                // In "2000 370 2001 x 2002 372" the word x fails with a year pending, so counting
                // starts at 2001: four words, two years. An odd number rounds up, so three words
                // also make two.
                if (unread) {
                    // The pair this word belongs to and every word after it, two to a year.
                    const int left = haveYear ? WordsFrom(all, yearLine, yearWord) : WordsFrom(all, i, k);
                    *unread = skipped + (left + 1) / 2;
                }
                return false;
            }
            if (!haveYear) {
                pair.year = v;
                // The year's position is kept for the count above and for the message about a year
                // without a value.
                yearLine = i;
                yearWord = k;
                haveYear = true;
                continue;
            }
            pair.ppm = v;
            haveYear = false;
            ++row;
            // Only the pair just before is compared: 2000, 2001, 2000 keeps all three, while 2000,
            // 2000 drops the second. The message names the first repeat only, but each one is
            // counted.
            if (pair.year != previousYear) {
                lines.push_back({row, int(i) + 1, pair});
            } else {
                // Not shown, so counted: a save after an edit asks before it drops the pair.
                if (error.empty())
                    error = fileName + ":" + std::to_string(i + 1) + ": a second value for " +
                            std::to_string(pair.year) + " (the year before it) is not read";
                ++skipped;
                if (unread)
                    *unread = skipped;
            }
            previousYear = pair.year;
        }
    }
    // The text ended after a year, so that half pair counts as one more unread.
    if (haveYear) {
        error = fileName + ":" + std::to_string(yearLine + 1) + ": the year " + std::to_string(pair.year) +
                " has no CO2 value";
        if (unread)
            *unread = skipped + 1;
        return false;
    }
    // True can still come with a message in `error`, when repeated years were skipped.
    return true;
}

std::string FormatYearCo2(const std::vector<Co2Year>& years)
{
    std::string out;
    // Year 2000 with 370 ppm gives the line "  2000  370".
    for (const Co2Year& y : years)
        out += nivor::StrFormat("  %d  %d\n", y.year, y.ppm);
    return out;
}

bool Co2YearsFromCells(const std::vector<Co2Cells>& rows, std::vector<Co2Year>& years, std::string& message)
{
    years.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Co2Cells& c = rows[r];
        // Blank rows are passed over but still counted in the message: with row 1 blank, a
        // half-filled second row is reported as row 2.
        if (c[0].empty() && c[1].empty())
            continue;
        if (c[0].empty() || c[1].empty()) {
            message = nivor::StrFormat("Row %d needs a year and a CO2 value.", int(r) + 1);
            // `years` still holds the rows before this one, so the caller must not store it after
            // false.
            return false;
        }
        years.push_back({StrToInt(c[0]), StrToInt(c[1])});
    }
    return true;
}

void StoreCo2Years(const std::vector<Co2Year>& years, CMasterm& m)
{
    // Years beyond kMaxCo2Years are left out, and the count is capped the same way so that it
    // matches the entries written.
    m.co2SeriesCount = int(std::min(years.size(), std::size_t(kMaxCo2Years)));
    for (std::size_t i = 0; i < years.size() && i < std::size_t(kMaxCo2Years); ++i) {
        m.co2SeriesYear[i] = years[i].year;
        m.co2SeriesValue[i] = years[i].ppm;
    }
}
