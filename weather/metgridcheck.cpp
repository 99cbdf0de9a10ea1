#include "weather/metgridcheck.h"

#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"
#include "weather/metgridrows.h"

#include "shared/casepool.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <utility>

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

// The reals of a record in column order.
std::array<float*, kDailyRealCount> Reals(DailyMetRecord& r)
{
    return {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
}
std::array<float*, kHourlyRealCount> Reals(HourlyMetRecord& r)
{
    return {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
}

// What the check takes of a row beside the file's record: the Julian day
// (0 for no date) and which reals lie beyond float range (the check takes
// them as 0, as StrToFloat does; the file keeps them as read).
struct RowMarks {
    int32_t julianDay = 0;
    uint8_t dated = 0;
    uint8_t outOfRange = 0; // bit k: real k
};

// The date cell's day, month and year into the file's record and marks.
template <class Record>
void ReadDate(std::string_view cell, Record& file, RowMarks& marks)
{
    int d = 0, m = 0, y = 0;
    if (ParseMetDateCell(cell, d, m, y)) {
        marks.dated = 1;
        marks.julianDay = JulianDayNumber(d, m, y);
        file.day = DayOfYear(d, m, y);
        file.year = y;
    }
}

// One row's cells read once, for the check and for the file: the file's
// record takes the day of the year and the year, and the reals as read
// (StrToFloatNoCheck). A cell still showing the value its row was read
// with (`origin`) keeps that value.
template <class Record>
void ReadRow(const std::vector<std::string_view>& fields, const Record* origin, Record& file, RowMarks& marks)
{
    auto cell = [&fields](int col) {
        return col >= 1 && col <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(col - 1)]
                                                                   : std::string_view();
    };
    file = Record{};
    marks = RowMarks{};
    ReadDate(cell(1), file, marks);
    int col = 2;
    if constexpr (std::is_same_v<Record, HourlyMetRecord>)
        file.hour = StrToInt(cell(col++));
    Record read = origin ? *origin : Record{};
    const auto readReals = Reals(read);
    int k = 0;
    for (float* v : Reals(file)) {
        const std::string_view text = cell(col++);
        char shown[32];
        if (origin && std::isfinite(*readReals[k]) &&
            text == std::string_view(shown, FormatFloatG(shown, *readReals[k], 8, true) - shown)) {
            *v = *readReals[k];
        } else {
            bool outOfRange = false;
            *v = StrToFloatNoCheck(text, outOfRange);
            if (outOfRange)
                marks.outOfRange = static_cast<uint8_t>(marks.outOfRange | (1u << k));
        }
        ++k;
    }
}

// An unchanged row as read: the date as the grid shows it, the rest as the
// record holds it. False for a record with a value no cell can show (not
// finite), which is read from its cells instead.
template <class Record>
bool ReadUnchanged(const Record& origin, const std::string& dateCell, Record& file, RowMarks& marks)
{
    file = origin;
    for (float* v : Reals(file))
        if (!std::isfinite(*v))
            return false;
    file.day = file.year = 0;
    marks = RowMarks{};
    ReadDate(dateCell, file, marks);
    return true;
}

template <class Record>
const Record* OriginRecord(const MetRowOrigin& o)
{
    if constexpr (std::is_same_v<Record, HourlyMetRecord>)
        return o.hourly;
    else
        return o.daily;
}

// Row `row` into `file` and `marks`: as read when the grid still holds it
// so, else from its cells.
template <class Record>
void ReadGridRow(const MetGridCells& cells, int row, std::vector<std::string_view>& fields, std::string& scratch,
                 Record& file, RowMarks& marks)
{
    const MetRowOrigin origin = cells.Origin(row);
    const Record* read = OriginRecord<Record>(origin);
    if (read && origin.unchanged && ReadUnchanged(*read, origin.dateCell, file, marks))
        return;
    cells.RowFields(row, fields, scratch);
    ReadRow(fields, read, file, marks);
}

// Rows 1..rowCount read into `records` and `marks`. A grid that hands out
// its rows whole is read on several threads at once; a long grid has a
// hundred thousand rows or more (a short one, such as 50 years of days,
// stays on one thread: there its chunks cost more than they saved).
template <class Record>
void ReadRows(const MetGridCells& cells, int rowCount, std::vector<Record>& records, std::vector<RowMarks>& marks)
{
    const std::size_t n = static_cast<std::size_t>(rowCount > 0 ? rowCount : 0);
    records.assign(n, Record{});
    marks.assign(n, RowMarks{});
    std::vector<std::string_view> probe;
    std::string probeScratch;
    if (n > 0 && cells.RowFields(1, probe, probeScratch)) {
        nivor::ForEachChunk(n, 16384, [&](std::size_t b, std::size_t e) {
            std::vector<std::string_view> fields;
            std::string scratch;
            for (std::size_t i = b; i < e; ++i)
                ReadGridRow(cells, static_cast<int>(i) + 1, fields, scratch, records[i], marks[i]);
        });
        return;
    }
    std::vector<std::string> texts(kMetLineValues - 1);
    std::vector<std::string_view> fields(texts.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < texts.size(); ++c) {
            texts[c] = cells.Value(static_cast<int>(c) + 1, static_cast<int>(i) + 1);
            fields[c] = texts[c];
        }
        ReadRow(fields, OriginRecord<Record>(cells.Origin(static_cast<int>(i) + 1)), records[i], marks[i]);
    }
}

// The record the check looks at: the file's, with the Julian day and the
// reals beyond float range as 0.
template <class Record>
Record CheckedRecord(const Record& file, const RowMarks& marks)
{
    Record r = file;
    r.day = marks.julianDay;
    r.year = 0;
    int k = 0;
    for (float* v : Reals(r)) {
        if (marks.outOfRange & (1u << k))
            *v = 0.0f;
        ++k;
    }
    return r;
}

// The rows read for the check, and what of them is kept for the file.
template <class Record>
struct ReadGrid {
    std::vector<Record> records;
    std::vector<RowMarks> marks;

    ReadGrid(const MetGridCells& cells, int rowCount) { ReadRows(cells, rowCount, records, marks); }
    Record checked(int row) const
    {
        const std::size_t i = static_cast<std::size_t>(row - 1);
        return CheckedRecord(records[i], marks[i]);
    }
    // Hands the records to `written` with the first undated row and the
    // dates of the first and last row.
    void keep(const MetGridCells& cells, int rowCount, MetGridRecords& written, std::vector<Record>& into)
    {
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (!marks[i].dated) {
                written.undatedRow = static_cast<int>(i) + 1;
                break;
            }
        for (const auto& [row, end] : {std::pair{1, written.first}, std::pair{rowCount, written.last}}) {
            int d, m, y;
            if (rowCount > 0 && ParseMetDateCell(cells.Value(1, row), d, m, y))
                end[0] = d, end[1] = m, end[2] = y;
        }
        into = std::move(records);
    }
};

} // namespace

MetGridCheckResult CheckDailyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                  const MetCheckProgress& progress, const MetGridCheckOptions& options,
                                  MetGridRecords* written)
{
    FirstFailure first{progress};
    if (written)
        *written = MetGridRecords{};
    ReadGrid<DailyMetRecord> read(cells, rowCount);
    int previousDay = 0;
    for (int row = 1; row <= rowCount; ++row) {
        const DailyMetRecord r = read.checked(row);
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
    if (written)
        read.keep(cells, rowCount, *written, written->daily);
    return first.finish();
}

MetGridCheckResult CheckHourlyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                   const MetCheckProgress& progress, const MetGridCheckOptions& options,
                                   MetGridRecords* written)
{
    FirstFailure first{progress};
    if (written)
        *written = MetGridRecords{};
    // A last day of fewer than 24 rows is checked against empty rows.
    const int padded = (rowCount + 23) / 24 * 24;
    ReadGrid<HourlyMetRecord> read(cells, padded);
    int previousDay = 0;
    for (int k = 0; 24 * k < rowCount; ++k) {
        const int f = 24 * k + 1;
        HourlyMetRecord rec[24];
        for (int i = 0; i < 24; ++i)
            rec[i] = read.checked(f + i);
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
            message = "E R R O R  in data validation\n" + FirstHourProblem(f, h0);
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
    if (written) {
        read.records.resize(static_cast<std::size_t>(std::max(rowCount, 0)));
        read.marks.resize(read.records.size());
        read.keep(cells, rowCount, *written, written->hourly);
    }
    return first.finish();
}
