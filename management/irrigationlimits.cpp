/*
 * Moves the monthly irrigation limits between the record's table and a grid, and tests the grid's
 * years and values. In the table, index 0 is the year and k the month, which is grid column k + 1;
 * table row r is grid row r + 1. The values travel as text in both directions, so the fill writes
 * full precision and the store parses it back.
 */
#include "management/irrigationlimits.h"

#include "platform/gridcore/gridcore.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <algorithm>

const char* const kMonthlyLimitsFile = "ITMonthly.ss2";

namespace {

constexpr int kMonths = 12;

int YearOf(const GridCore& g, int row)
{
    return StrToInt(g.value(1, row));
}

} // namespace

GridDesign MonthlyLimitsDesign()
{
    static const char* const kMonthNames[kMonths] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul ", "Aug", "Sep", "Oct", "Nov", "Dec"};
    GridDesign d{kMaxMonthlyLimitRows,
                 {{"Year         (YYYY)", CellFormat::Integer(0, 3000), 8, CellAlign::Center}}};
    for (const char* name : kMonthNames)
        d.columns.push_back({name, CellFormat::Float(2, 0, 99), 6, CellAlign::Center});
    return d;
}

void FillMonthlyLimits(GridCore& g, const CMasterm& m)
{
    for (int r = 0; r < m.IrrMaxRows(); ++r) {
        int year = 0;
        // The table keeps years as floats; one that does not convert to an int is shown as 0.
        if (!CheckedFloatToInt(double(m.irrMaxTable[r][0]), year))
            year = 0;
        g.setValue(1, r + 1, IntToStr(year));
        // Every digit the float needs: the months are read back from these
        // texts and from the file they are saved in.
        for (int k = 1; k <= kMonths; ++k)
            g.setValue(k + 1, r + 1, FloatToRoundTripStr(m.irrMaxTable[r][k]));
    }
}

bool FillFirstYear(GridCore& g, const std::string& gridDateMin)
{
    if (YearOf(g, 1) != 0)
        return true;
    // For "03152001" the last four characters give 2001; a shorter text has no year to offer.
    if (gridDateMin.size() < 4)
        return false;
    g.setValue(1, 1, IntToStr(StrToInt(gridDateMin.substr(gridDateMin.size() - 4))));
    return true;
}

int FirstNonConsecutiveYear(const GridCore& g)
{
    // Stops one short of the last row because each row is compared with the next: 2001, 2002, 2004
    // returns 2. The subtraction is done in long long so that extreme years cannot overflow an
    // int.
    for (int r = 1; r < g.dataRowCount(); ++r)
        if (static_cast<long long>(YearOf(g, r + 1)) - YearOf(g, r) != 1)
            return r;
    return 0;
}

void StoreMonthlyLimits(const GridCore& g, CMasterm& m)
{
    const int n = std::min(g.dataRowCount(), kMaxMonthlyLimitYears);
    for (int r = 1; r <= n; ++r) {
        m.irrMaxTable[r - 1][0] = float(YearOf(g, r));
        for (int k = 1; k <= kMonths; ++k)
            m.irrMaxTable[r - 1][k] = StrToFloat(g.value(k + 1, r));
    }
    // Table rows past n keep their old values, so this count is what marks the valid ones.
    m.irrMaxCount = n;
}

bool MonthlyLimitsNeedFile(const GridCore& g)
{
    const int n = g.dataRowCount();
    if (n != 1)
        return n > 1;
    for (int k = 2; k <= kMonths + 1; ++k)
        if (StrToFloat(g.value(k, 1)) != 0)
            return true;
    return false;
}

void ZeroMonthlyLimits(GridCore& g, const CMasterm& m)
{
    for (int r = 1; r <= m.IrrMaxRows(); ++r)
        for (int k = 2; k <= kMonths + 1; ++k)
            g.setValue(k, r, FloatToStr(0));
}
