/*
 * Checks measurement dates in two ways: whether one row's day, month and year can form a date, and
 * whether a grid's rows run forward in time. The order checks walk the data rows once, turn the
 * cells into integers with LeadingIntOfCell and carry the last accepted values along; a later year
 * or month lets the finer parts start over. The first offending row ends the walk with a text from
 * the small message helpers. Nothing is kept between calls.
 */
#include "observed/expdataordercheck.h"

#include "observed/expdatagrid.h"
#include "shared/checkednumbers.h"
#include "shared/dates.h"

namespace observed {

int LeadingIntOfCell(const std::string& text)
{
    // Any status but Ok counts as 0, so a cell without a readable number still takes part in the
    // order checks instead of being skipped.
    int v = 0;
    return ParseLeadingInt(text, v) == NumberStatus::Ok ? v : 0;
}

std::string DateProblem(const std::string& day, const std::string& month, const std::string& year)
{
    // A part is known when it is a whole number other than the missing marker.
    const auto known = [](const std::string& text, int& v) {
        return ParseInt(text, v) == NumberStatus::Ok && v != -99;
    };
    int d = 0, m = 0, y = 0;
    const bool hasDay = known(day, d), hasMonth = known(month, m), hasYear = known(year, y);
    if (hasYear && !IsYearInRange(y))
        return "years run from " + std::to_string(kMinDateYear) + " to " + std::to_string(kMaxDateYear);
    if (hasMonth && (m < 1 || m > 12))
        return "months run from 1 to 12";
    if (hasDay && (d < 1 || d > 31))
        return "days run from 1 to 31";
    // DaysInMonth is reached only with a month from 1 to 12, as the tests above have returned for
    // other months.
    if (hasDay && hasMonth) {
        // Without a year February may have 29 days.
        const int days = DaysInMonth(m, hasYear ? y : 4);
        // Day 29 of month 2 passes without a year, since year 4 gives 29 days; with the year 2001
        // the limit is 28 and the day is reported.
        if (d > days)
            return "month " + std::to_string(m) + (hasYear ? " of " + std::to_string(y) : std::string()) + " has " +
                   std::to_string(days) + " days";
    }
    return {};
}

namespace {

std::string Head(const std::string& title, int row)
{
    return "Error in " + title + " order. \nData error on row " + std::to_string(row) + ".\n";
}

std::string YearBack(const std::string& title, int row, int prevYear, int year)
{
    return Head(title, row) + "Year is: " + std::to_string(prevYear) + ", next year (" + std::to_string(year) +
           ") is earlier than this date.";
}

std::string MonthBack(const std::string& title, int row, int prevMonth, int month, int year)
{
    return Head(title, row) + "Date is: " + std::to_string(prevMonth) + "-" + std::to_string(year) + ", next date (" +
           std::to_string(month) + "-" + std::to_string(year) + ") is earlier than this date.";
}

} // namespace

bool CExpDataOrderCheck::CheckDailyDateOrder(const ExpDataGrid& grid, const std::string& title,
                                             std::string& message) const
{
    message.clear();
    int prevYear = 0, prevMonth = 0, prevRow = 0;
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        const int year = LeadingIntOfCell(grid.Value(3, r));
        if (year < prevYear) {
            // While no year is held yet, a negative one such as -99 passes without a message. Once
            // a year is held, an empty cell counts as 0 and so as going back.
            if (prevYear != 0)
                message = YearBack(title, prevRow, prevYear, year);
        } else {
            // Months are compared within one year: 12-2000 followed by 1-2001 is in order because
            // the held month returns to 0.
            if (year > prevYear)
                prevMonth = 0;
            prevYear = year;
            const int month = LeadingIntOfCell(grid.Value(2, r));
            if (month < prevMonth) {
                if (prevMonth != 0)
                    message = MonthBack(title, prevRow, prevMonth, month, year);
            } else {
                prevMonth = month;
            }
        }
        // The message doubles as the sign that a row was out of order. prevRow is moved on only
        // after this test, so it still names the row before.
        if (!message.empty())
            return true;
        prevRow = r;
    }
    return false;
}

bool CExpDataOrderCheck::CheckLayerDateOrder(const ExpDataGrid& grid, const std::string& title,
                                             std::string& message) const
{
    message.clear();
    int prevYear = 0, prevMonth = 0, prevDay = 0, prevDepth = 0, prevRow = 0;
    auto date = [](int d, int m, int y) {
        return std::to_string(d) + "-" + std::to_string(m) + "-" + std::to_string(y);
    };
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        const int year = LeadingIntOfCell(grid.Value(3, r));
        const int month = LeadingIntOfCell(grid.Value(2, r));
        const int day = LeadingIntOfCell(grid.Value(1, r));
        const int depth = LeadingIntOfCell(grid.Value(4, r));
        // Unlike the daily check, this one has no exemption while nothing is held: a negative year
        // in row 1 is reported at once.
        if (year < prevYear) {
            message = YearBack(title, prevRow, prevYear, year);
        } else {
            if (year > prevYear)
                prevMonth = 0;
            prevYear = year;
            if (month < prevMonth) {
                message = MonthBack(title, prevRow, prevMonth, month, year);
            } else {
                // A later month lets the days start over. A new year gets here too, as its month
                // is compared with 0: 31-12-2000 may be followed by 1-1-2001.
                if (month > prevMonth)
                    prevDay = 0;
                prevMonth = month;
                if (day < prevDay) {
                    message = Head(title, prevRow) + "Date is: " + date(prevDay, month, year) + ", next date (" +
                              date(day, month, year) + ") is earlier than this date.";
                } else {
                    if (day > prevDay)
                        prevDepth = 0;
                    prevDay = day;
                    // Within one date 15 and then 30 passes, while a second 30 or a step back to
                    // 15 ends in the message. Depths are compared as leading integers, so 12.2 and
                    // 12.8 both count as 12.
                    if (depth > prevDepth)
                        prevDepth = depth;
                    else
                        message = Head(title, prevRow) + "Date is: " + date(day, month, year) + " for depth " +
                                  std::to_string(prevDepth) + ", next date (" + date(day, month, year) +
                                  " for depth " + std::to_string(depth) + ") is the same.";
                }
            }
        }
        if (!message.empty())
            return true;
        prevRow = r;
    }
    return false;
}

} // namespace observed
