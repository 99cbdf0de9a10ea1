/*
 * Checks the irrigation grids before they are saved: required cells, sprinkler rates and the order
 * of dates. The functions only read the grid and keep nothing between calls. Most work on the rows
 * RuleRows finds, and compare dates either as day numbers or as year-first text.
 */
#include "management/irrigationchecks.h"

#include "management/irrigationgrids.h"
#include "platform/gridcore/gridcore.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/irrigationrules.h"
#include "shared/strformat.h"

#include <vector>

const char* const kSprinklerRateMessage = "Sprinkler application rate is <= 0.0\nPlease correct";

namespace {

// The result holds grid row numbers in rising order, so messages can name the row as the user sees
// it, and rows[i - 1] is the previous rule even when empty rows lie between.
std::vector<int> RuleRows(const GridCore& g)
{
    std::vector<int> rows;
    for (int r = 1; r <= g.dataRowCount(); ++r)
        for (int c = 1; c <= g.maxCols(); ++c)
            if (!g.value(c, r).empty()) {
                rows.push_back(r);
                break;
            }
    return rows;
}

// A date cell as a day number; empty or damaged cells count as the earliest
// of all dates, so a date after them passes and they never pass as later.
long DayNumber(const GridCore& g, int col, int row)
{
    const std::string v = g.value(col, row);
    if (v.size() != 8)
        return 0;
    // The cell is cut as month, day, year but passed on as day, month, year: "03152021" becomes
    // 15, 3, 2021.
    const int n = JulianDayNumber(StrToInt(v.substr(2, 2)), StrToInt(v.substr(0, 2)), StrToInt(v.substr(4, 4)));
    return n < 0 ? 0 : n;
}

std::string StartAfterPrevious(int row, int previous)
{
    return nivor::StrFormat("Error in row %i:\nStarting date occurs earlier than or on the same day as the ending "
                            "date of row %i",
                            row, previous);
}

// "YYYYMMDD" of an "MMDDYYYY" text, so that texts compare as dates.
std::string YearFirst(const std::string& v)
{
    return v.size() < 8 ? v : v.substr(4) + v.substr(0, 4);
}

} // namespace

std::string CheckIrrigationRowsComplete(const GridCore& g, int kind)
{
    const auto missing = [&](int row, int a, int b) {
        return nivor::StrFormat("%s, row %d: please enter the %s and the %s of this rule.", IrrigationKindName(kind),
                                row, g.header(a).c_str(), g.header(b).c_str());
    };
    for (int r : RuleRows(g)) {
        if (g.value(kIrrCrop, r).empty() || g.value(kIrrMethod, r).empty())
            return missing(r, kIrrCrop, kIrrMethod);
        // Specific dates carry their dates in event columns, so the start and end columns are not
        // asked for there.
        if (kind != kIrrSpecificDates && (g.value(kIrrStart, r).empty() || g.value(kIrrEnd, r).empty()))
            return missing(r, kIrrStart, kIrrEnd);
    }
    return {};
}

bool SprinklerRatesValid(const GridCore& g)
{
    // The method is compared by its shown text, not its stored index. The negated test also
    // refuses a rate that is NaN, which a plain "<= 0" would let through.
    for (int r = 1; r <= g.dataRowCount(); ++r)
        if (g.displayText(kIrrMethod, r) == "Sprinkler" && !(StrToFloat(g.value(kIrrRate, r)) > 0))
            return false;
    return true;
}

std::string CheckSpecificDatesOrder(const GridCore& g)
{
    const int cols = g.dataColCount();
    const std::vector<int> rows = RuleRows(g);
    if (rows.size() == 1 && cols == 6)
        return {};
    long last = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        if (i > 0) {
            if (DayNumber(g, kIrrFirstEvent, r) <= last)
                return StartAfterPrevious(r, rows[i - 1]);
            last = DayNumber(g, kIrrFirstEvent, r);
        }
        // Dates alternate with amounts, so the previous date is two columns back. Equal dates fail
        // as well.
        for (int c = kIrrFirstEvent + 2; c < cols; c += 2) {
            if (g.value(c, r).empty())
                return {};
            if (DayNumber(g, c, r) <= DayNumber(g, c - 2, r))
                return nivor::StrFormat("Error in row %i:\nDate specified in col %i occurs earlier than or on the "
                                        "same day as the date specified in col %i",
                                        r, c, c - 2);
        }
        // Reached only when no date cell tested in the row was empty; the next rule's first date
        // must be later than this one.
        last = DayNumber(g, cols - 1, r);
    }
    return {};
}

// An empty end date counts as day 0 and can never be later than the start, so without
// stopAtOpenEnd such a row is refused. The open-end test therefore has to come before the
// end-after-start test. The row's start is compared with the previous rule's end before either.
std::string CheckRuleDatesOrder(const GridCore& g, bool stopAtOpenEnd)
{
    const std::vector<int> rows = RuleRows(g);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        if (i > 0 && DayNumber(g, kIrrStart, r) <= DayNumber(g, kIrrEnd, rows[i - 1]))
            return StartAfterPrevious(r, rows[i - 1]);
        if (stopAtOpenEnd && g.value(kIrrEnd, r).empty())
            return {};
        if (DayNumber(g, kIrrEnd, r) <= DayNumber(g, kIrrStart, r))
            return nivor::StrFormat(
                "Error in row %i:\nEnding date occurs earlier than or on the same day as the starting date", r);
    }
    return {};
}

std::string CheckDatesInWeatherPeriod(const GridCore& g, const std::string& dateMin, const std::string& dateMax)
{
    // Year-first text sorts by time: "12312020" becomes "20201231", which sorts before "20210101",
    // while the grid's own form would put 31 December last.
    const std::string lo = YearFirst(dateMin), hi = YearFirst(dateMax);
    for (int r : RuleRows(g)) {
        const std::string start = YearFirst(g.value(kIrrStart, r)), end = YearFirst(g.value(kIrrEnd, r));
        if (start < lo)
            return " Your start date is before the .MET start date";
        if (end > hi)
            return " Your end date is after the .MET start date";
        // An empty end sorts before any text, so it passes the test above and is caught here once
        // the start is filled.
        if (end < start)
            return " Your end date is before the your start date ";
    }
    return {};
}
