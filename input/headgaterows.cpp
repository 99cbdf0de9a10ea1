/*
 * Converts head gate settings between the management record's arrays and text rows. Reading turns
 * day of year and year into a calendar date. Writing goes through a list of parsed numbers, which
 * is sorted and turned back into days of the year.
 */
#include "input/headgaterows.h"

#include "shared/griddate.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/dates.h"
#include "shared/strformat.h"

#include <algorithm>
#include <tuple>

namespace {

struct Checked {
    int day = 0, month = 0, year = 0, depth = 0;
};

} // namespace

std::vector<HeadGateRow> HeadGateRowsFrom(const CMasterm& man)
{
    std::vector<HeadGateRow> rows;
    const int n = man.HeadGateCount();
    for (int i = 0; i < n; ++i) {
        const int year = man.thgoff[i][1];
        int day = 0, month = 0;
        // A year or day out of range skips the conversion, month stays 0 and the row gets an empty
        // date but keeps its depth. Day 64 of 2001 gives " 3 52001".
        if (IsYearInRange(year) && man.thgoff[i][0] >= 1 && man.thgoff[i][0] <= 366)
            DayOfYearToMonthDay(man.thgoff[i][0], &day, &month, year);
        rows.push_back({month > 0 ? nivor::StrFormat("%2i%2i%4i", month, day, year) : std::string(),
                        nivor::StrFormat("%d", man.thgdepth[i])});
    }
    return rows;
}

bool StoreHeadGateRows(std::vector<HeadGateRow> rows, CMasterm& man, std::string& message)
{
    if (rows.size() > std::size_t(kMaxHeadGateRows)) {
        message = nivor::StrFormat("At most %d head gate settings.", kMaxHeadGateRows);
        return false;
    }
    // Parsed apart from the record, so a bad later row cannot leave it half written.
    std::vector<Checked> checked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Checked c;
        if (!ParseGridDate(rows[i].date, c.day, c.month, c.year) || ParseIntInRange(rows[i].depth, c.depth, 0, 99999999) != NumberStatus::Ok) {
            message = nivor::StrFormat("Row %d needs a date and a depth (cm).", int(i) + 1);
            return false;
        }
        checked.push_back(c);
    }
    // Sorted after parsing, so row numbers in messages match the caller's order. Equal dates keep
    // their order.
    std::stable_sort(checked.begin(), checked.end(), [](const Checked& a, const Checked& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    // An empty list stores a count of 0; entries past the count are not cleared.
    man.numthg = int(checked.size());
    for (std::size_t i = 0; i < checked.size(); ++i) {
        man.thgoff[i][0] = DayOfYear(checked[i].day, checked[i].month, checked[i].year);
        man.thgoff[i][1] = checked[i].year;
        man.thgdepth[i] = checked[i].depth;
    }
    return true;
}
