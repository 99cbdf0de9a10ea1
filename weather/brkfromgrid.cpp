/*
 * Rows of a rain grid are read, checked and turned into breakpoint storms here, in blocks of 24
 * rows that each stand for one day. The check walks the blocks in order, marks cells through the
 * painter and reports through the progress callback as well as in its result. The conversion
 * repeats none of those checks, so it must run on a grid that has passed. Rain is read in mm and
 * leaves in inches, with times in minutes from midnight.
 */
#include "weather/brkfromgrid.h"

#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"
#include "weather/metgridrows.h"

using nivor::StrFormat;

namespace {

constexpr float kRainyMm = 0.03f;
constexpr float kMmPerInch = 25.4f;
constexpr const char* kHead = "E R R O R  in data validation\n";

} // namespace

HourlyRainRow ReadHourlyRainRow(const MetGridCells& cells, int row)
{
    HourlyRainRow r;
    const std::string date = cells.Value(1, row);
    int d, m, y;
    // Without a readable date the row keeps its default day and year of 0, which is how later
    // steps recognise an undated row.
    if (ParseMetDateCell(date, d, m, y)) {
        r.julianDay = JulianDayNumber(d, m, y);
        r.year = y;
    }
    r.hour = StrToInt(cells.Value(2, row));
    r.rain = StrToFloat(cells.Value(3, row));
    return r;
}

bool ValidateHourlyRow(const HourlyRainRow& row, int rowIndex, std::string& message, MetCellPainter& grid)
{
    const int gridRow = rowIndex + 1;
    if (row.hour < 0 || row.hour > 24) {
        message = kHead + StrFormat("Time in Hours (%d) out of bounds (0...24)\nRow: %d", row.hour, gridRow);
        MarkInvalidCell(gridRow, 2, true, kMetBadCell, grid);
        return false;
    }
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(row.rain >= 0 && row.rain <= 5000)) {
        message = kHead + StrFormat("Hourly Rain (%f) out of bounds (0...5000 mm)\nRow: %d",
                                    static_cast<double>(row.rain), gridRow);
        MarkInvalidCell(gridRow, 3, true, kMetBadCell, grid);
        return false;
    }
    return true;
}

MetGridCheckResult CheckHourlyRainGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                       const MetCheckProgress& progress)
{
    const auto show = [&](const std::string& text) {
        if (progress)
            progress(text);
    };
    const auto fail = [&](const std::string& message) {
        show(message);
        return MetGridCheckResult{false, message};
    };
    int previousDay = 0;
    for (int b = 0; b < rowCount; b += 24) {
        HourlyRainRow r[24];
        for (int i = 0; i < 24; ++i)
            r[i] = ReadHourlyRainRow(cells, b + 1 + i);
        // The first day has no day before it, so one is supposed here and the date test further
        // down passes for it.
        if (b == 0)
            previousDay = r[0].julianDay - 1;
        show(StrFormat("Checking Row: %d", b + 1));
        std::string message;
        if (!ValidateHourlyRow(r[0], b, message, grid))
            return fail(message);
        const int h0 = r[0].hour;
        if (h0 != 0 && h0 != 1) {
            // The first day has no row before it to mark.
            if (b > 0)
                MarkInvalidCell(b, 1, true, kMetBadCell, grid);
            MarkInvalidCell(b + 1, 1, b == 0, kMetBadCell, grid);
            return fail(kHead + FirstHourProblem(b + 1, h0));
        }
        bool failed = false;
        for (int i = 1; i < 24; ++i) {
            show(StrFormat("Checking Row: %d", b + i + 1));
            // Each date is compared with the row before, each hour with the day's first: with h0 =
            // 1, i = 5 must hold hour 6. A mismatch does not end the loop, so a later one in the
            // same day replaces the message.
            if (r[i].julianDay != r[i - 1].julianDay || r[i].hour != h0 + i) {
                message = StrFormat("%sIncomplete hourly data in Row: %d\n(Dates out of order/Hours are not "
                                    "sequential)",
                                    kHead, b + i);
                MarkInvalidCell(b + i, 1, true, kMetBadCell, grid);
                MarkInvalidCell(b + i + 1, 1, false, kMetBadCell, grid);
                failed = true;
            }
            if (!ValidateHourlyRow(r[i], b + i, message, grid)) {
                failed = true;
                break;
            }
            if (!failed) {
                // Both rows of a pair are cleared because a mismatch marks both; after a failure
                // nothing more is cleared and the marks stay visible.
                ResetRowColours(b + i, true, grid);
                ResetRowColours(b + i + 1, true, grid);
            }
        }
        if (previousDay + 1 != r[0].julianDay) {
            message = StrFormat("%sDates are not sequential in Row: %d (Row Date is more than 1 day from previous)",
                                kHead, b + 1);
            MarkInvalidCell(b, 1, true, kMetBadCell, grid);
            MarkInvalidCell(b + 1, 1, false, kMetBadCell, grid);
            failed = true;
        }
        if (failed)
            return fail(message);
        ResetRowColours(b + 1, true, grid);
        previousDay = r[0].julianDay;
    }
    show("Data Successfully Validated");
    return {};
}

// A first day without any dates passes CheckHourlyRainGrid, since its rows all share day 0; this
// search finds such rows before storms are made from them.
int FirstUndatedRainRow(const MetGridCells& cells, int rowCount)
{
    for (int row = 1; row <= rowCount; ++row)
        if (MetDateCellJulianDay(cells.Value(1, row)) == 0)
            return row;
    return 0;
}

std::vector<BrkPointStorms> HourlyRainGridStorms(const MetGridCells& cells, int rowCount)
{
    std::vector<BrkPointStorms> storms;
    std::vector<HourlyRainRow> wet; // the rainy rows of the running storm
    float total = 0;
    for (int b = 0; b < rowCount; b += 24) {
        int h0 = 0;
        for (int i = 1; i <= 24; ++i) {
            HourlyRainRow r = ReadHourlyRainRow(cells, b + i);
            if (i == 1)
                h0 = r.hour;
            // Hours 1 to 24 become 0 to 23, so both ways of counting give the same minutes from
            // midnight.
            r.hour -= h0;
            const bool rainy = r.rain > kRainyMm;
            if (rainy) {
                wet.push_back(r);
                total += r.rain;
            }
            // An open storm ends at a dry row or at row 24, whose own rain has already been added
            // above.
            if ((rainy && i != 24) || wet.empty())
                continue;
            int d, m, y;
            JulianDayToDate(wet.front().julianDay, &d, &m, &y);
            // Pairs hold cumulative depth, then time. Rain of 2.54 mm in each of hours 3 and 4 of
            // a 1 to 24 day gives 0 at 120, 0.1 at 180 and 0.2 at 240: three pairs for two wet
            // rows, hence the count of size + 1.
            std::vector<float> pairs{0.0f, static_cast<float>(wet.front().hour * 60)};
            float sum = 0;
            for (const HourlyRainRow& w : wet) {
                sum += w.rain;
                pairs.push_back(sum / kMmPerInch);
                pairs.push_back(static_cast<float>((w.hour + 1) * 60));
            }
            const int midnight = wet.back().julianDay != wet.front().julianDay ? 1 : 0;
            storms.emplace_back(y, DayOfYear(d, m, y), static_cast<int>(wet.size()) + 1, midnight,
                                total / kMmPerInch, std::move(pairs));
            wet.clear();
            total = 0;
        }
    }
    return storms;
}
