#include "weather/metgridcheck.h"

#include "shared/convert.h"
#include "shared/dates.h"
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

// One row's cells, each read once, for the check and, when asked, for the
// file: the check takes the Julian day (0 for no date) and reals beyond
// float range as 0 (StrToFloat); the file takes the day of the year and the
// year, and the reals as read (StrToFloatNoCheck).
class RowReader {
public:
    RowReader(const MetGridCells& cells, int rowCount, MetGridRecords* written)
        : m_cells(cells), m_rowCount(rowCount), m_written(written)
    {
    }

    // Reads the date cell; the day for the check.
    int date(int row)
    {
        m_keep = m_written && row <= m_rowCount;
        int d = 0, m = 0, y = 0;
        const bool dated = ParseMetDateCell(m_cells.Value(1, row), d, m, y);
        m_dayOfYear = dated ? DayOfYear(d, m, y) : 0;
        m_year = dated ? y : 0;
        if (m_keep) {
            if (!dated && m_written->undatedRow == 0)
                m_written->undatedRow = row;
            int* ends[] = {row == 1 ? m_written->first : nullptr, row == m_rowCount ? m_written->last : nullptr};
            for (int* e : ends)
                if (e && dated)
                    e[0] = d, e[1] = m, e[2] = y;
        }
        return dated ? JulianDayNumber(d, m, y) : 0;
    }
    // A real for the check; `kept` receives the file's.
    float real(int col, int row, float& kept) const
    {
        bool outOfRange = false;
        kept = StrToFloatNoCheck(m_cells.Value(col, row), outOfRange);
        return outOfRange ? 0.0f : kept;
    }
    bool keep() const { return m_keep; }
    int dayOfYear() const { return m_dayOfYear; }
    int year() const { return m_year; }
    MetGridRecords& written() const { return *m_written; }

private:
    const MetGridCells& m_cells;
    int m_rowCount;
    MetGridRecords* m_written;
    bool m_keep = false;
    int m_dayOfYear = 0, m_year = 0;
};

DailyMetRecord DailyRow(RowReader& read, int row)
{
    DailyMetRecord r, file;
    r.day = read.date(row);
    float* reals[] = {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    float* kept[] = {&file.tempMin, &file.tempMax, &file.windRun, &file.radiation,
                     &file.panEvap, &file.humidity, &file.par,     &file.rain};
    for (int k = 0; k < kDailyRealCount; ++k)
        *reals[k] = read.real(2 + k, row, *kept[k]);
    if (read.keep()) {
        file.day = read.dayOfYear();
        file.year = read.year();
        read.written().daily.push_back(file);
    }
    return r;
}

HourlyMetRecord HourlyRow(RowReader& read, const MetGridCells& cells, int row)
{
    HourlyMetRecord r, file;
    r.day = read.date(row);
    r.hour = StrToInt(cells.Value(2, row));
    float* reals[] = {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    float* kept[] = {&file.airTemp, &file.wind, &file.radiation, &file.panEvap, &file.humidity, &file.par, &file.rain};
    for (int k = 0; k < kHourlyRealCount; ++k)
        *reals[k] = read.real(3 + k, row, *kept[k]);
    if (read.keep()) {
        file.day = read.dayOfYear();
        file.year = read.year();
        file.hour = r.hour;
        read.written().hourly.push_back(file);
    }
    return r;
}

} // namespace

MetGridCheckResult CheckDailyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                  const MetCheckProgress& progress, const MetGridCheckOptions& options,
                                  MetGridRecords* written)
{
    FirstFailure first{progress};
    if (written) {
        *written = MetGridRecords{};
        written->daily.reserve(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0));
    }
    RowReader read(cells, rowCount, written);
    int previousDay = 0;
    for (int row = 1; row <= rowCount; ++row) {
        const DailyMetRecord r = DailyRow(read, row);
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
                                   const MetCheckProgress& progress, const MetGridCheckOptions& options,
                                   MetGridRecords* written)
{
    FirstFailure first{progress};
    if (written) {
        *written = MetGridRecords{};
        written->hourly.reserve(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0));
    }
    RowReader read(cells, rowCount, written);
    int previousDay = 0;
    for (int k = 0; 24 * k < rowCount; ++k) {
        const int f = 24 * k + 1;
        HourlyMetRecord rec[24];
        for (int i = 0; i < 24; ++i)
            rec[i] = HourlyRow(read, cells, f + i);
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
