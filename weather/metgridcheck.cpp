#include "weather/metgridcheck.h"

#include "shared/convert.h"
#include "shared/strformat.h"
#include "weather/metgridrows.h"

#include <charconv>

using nivor::StrFormat;

namespace {

constexpr const char* kNotSequential =
    "E R R O R  in data validation\nDates are not sequential in Row: %d (Row Date is more than 1 day from previous)";

// "Checking Row: 12", for every row of a grid of up to two million: one
// buffer is rewritten rather than a text made per row.
const std::string& CheckingRow(int row)
{
    static thread_local std::string text;
    text.assign("Checking Row: ");
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
    return text;
}

// Keeps the first failure of a pass and shows it; the check's end.
struct FirstFailure {
    const MetCheckProgress& progress;
    bool shown = false;
    std::string message{};

    void report(const std::string& text)
    {
        if (shown)
            return;
        shown = true;
        message = text;
        show(text);
    }
    void show(const std::string& text) const
    {
        if (progress)
            progress(text);
    }
    MetGridCheckResult finish() const
    {
        show(shown ? message : std::string("Data Successfully Validated"));
        return {!shown, message};
    }
};

DailyMetRecord DailyRow(const MetGridCells& cells, int row)
{
    DailyMetRecord r;
    r.day = MetDateCellJulianDay(cells.Value(1, row));
    float* reals[] = {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation, &r.panEvap, &r.humidity, &r.par};
    for (int k = 0; k < 7; ++k)
        *reals[k] = StrToFloat(cells.Value(2 + k, row));
    r.rain = StrToFloat(cells.Value(9, row));
    return r;
}

HourlyMetRecord HourlyRow(const MetGridCells& cells, int row)
{
    HourlyMetRecord r;
    r.day = MetDateCellJulianDay(cells.Value(1, row));
    r.hour = StrToInt(cells.Value(2, row));
    float* reals[] = {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par};
    for (int k = 0; k < 6; ++k)
        *reals[k] = StrToFloat(cells.Value(3 + k, row));
    r.rain = StrToFloat(cells.Value(9, row));
    return r;
}

} // namespace

MetGridCheckResult CheckDailyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                  const MetCheckProgress& progress, const MetGridCheckOptions& options)
{
    FirstFailure first{progress};
    int previousDay = 0;
    for (int row = 1; row <= rowCount; ++row) {
        const DailyMetRecord r = DailyRow(cells, row);
        if (options.dailyRowRead)
            options.dailyRowRead(row, r);
        if (row == 1)
            previousDay = r.day - 1;
        first.show(CheckingRow(row));
        std::string message;
        bool bad = !ValidateDailyMetRecord(r, row - 1, message, grid, options.checkRain, first.shown);
        if (previousDay + 1 != r.day) {
            message = StrFormat(kNotSequential, row);
            MarkInvalidCell(row - 1, 1, options.scrollToEveryDateBreak || !first.shown, kMetBadCell, grid);
            MarkInvalidCell(row, 1, false, kMetBadCell, grid);
            bad = true;
        } else if (!bad) {
            ResetRowColours(row, options.checkRain, grid);
        }
        if (bad)
            first.report(message);
        previousDay = r.day;
    }
    return first.finish();
}

MetGridCheckResult CheckHourlyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                   const MetCheckProgress& progress, const MetGridCheckOptions& options)
{
    FirstFailure first{progress};
    int previousDay = 0;
    for (int k = 0; 24 * k < rowCount; ++k) {
        const int f = 24 * k + 1;
        HourlyMetRecord rec[24];
        for (int i = 0; i < 24; ++i) {
            rec[i] = HourlyRow(cells, f + i);
            if (options.hourlyRowRead && f + i <= rowCount)
                options.hourlyRowRead(f + i, rec[i]);
        }
        if (k == 0)
            previousDay = rec[0].day - 1;
        first.show(CheckingRow(f));

        bool dayBad = false;
        std::string message;
        const int h0 = rec[0].hour;
        if (!ValidateHourlyMetRecord(rec[0], f - 1, message, grid, options.checkRain, first.shown)) {
            dayBad = true;
            first.report(message);
        } else if (h0 != 0 && h0 != 1) {
            message = StrFormat("E R R O R  in data validation\nFirst Hour is inconsistent with previous date\nRow: %d",
                                f);
            if (f > 1)
                MarkInvalidCell(f - 1, options.firstHourMarkColumn, true, kMetBadCell, grid);
            MarkInvalidCell(f, options.firstHourMarkColumn, false, kMetBadCell, grid);
            dayBad = true;
            first.report(message);
        }
        for (int i = 1; i < 24; ++i) {
            const int p = f + i - 1, q = f + i;
            first.show(CheckingRow(q));
            if (rec[i].day != rec[i - 1].day || rec[i].hour != static_cast<long long>(h0) + i) {
                message = StrFormat("E R R O R  in data validation\nIncomplete hourly data in Row: %d\n"
                                    "(Dates out of order/Hours are not sequential)",
                                    p);
                MarkInvalidCell(p, 1, false, kMetBadCell, grid);
                MarkInvalidCell(q, 1, false, kMetBadCell, grid);
                dayBad = true;
                first.report(message);
            }
            if (!ValidateHourlyMetRecord(rec[i], p, message, grid, options.checkRain, first.shown)) {
                dayBad = true;
                first.report(message);
            } else if (!dayBad) {
                ResetRowColours(p, options.checkRain, grid);
                ResetRowColours(q, options.checkRain, grid);
            }
        }
        if (previousDay + 1 != rec[0].day) {
            message = StrFormat(kNotSequential, f);
            MarkInvalidCell(f - 1, 1, !first.shown, kMetBadCell, grid);
            MarkInvalidCell(f, 1, false, kMetBadCell, grid);
            first.report(message);
        } else if (!dayBad) {
            ResetRowColours(f, options.checkRain, grid);
        }
        previousDay = rec[0].day;
    }
    return first.finish();
}
