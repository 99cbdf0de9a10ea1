#ifndef WEATHER_METGRIDCHECK_H
#define WEATHER_METGRIDCHECK_H

// The whole-grid checks of the weather editors ("Verify Data" and Save):
// every row through its row check, and the dates between rows. Daily rows
// must follow each other day by day; hourly rows come in days of 24 rows
// that share one date and run 0 to 23 (or 1 to 24), each day the day after
// the one before. Bad cells are marked red, good rows get their colours
// back, and the first failure is kept and shown.

#include "weather/metchecks.h"
#include "weather/metrecords.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A row a grid still keeps as it was read from a file: its record, the
// date cell the grid shows for it, and whether any of its cells changed
// since. No record for any other row.
struct MetRowOrigin {
    const DailyMetRecord* daily = nullptr;   // daily grids
    const HourlyMetRecord* hourly = nullptr; // hourly grids
    std::string dateCell;                    // as the grid keeps it
    bool unchanged = false;
};

// The grid's cells as the checks read them (value texts; dates MMDDYYYY).
class MetGridCells {
public:
    virtual ~MetGridCells() = default;
    virtual std::string Value(int col, int row) const = 0;
    // A row's cells at once (out[0] is column 1), as views valid until the
    // grid changes or `scratch` is reused, for grids that can hand them out
    // from several threads at once; false (the default) when the cells are
    // read one by one.
    virtual bool RowFields(int row, std::vector<std::string_view>& out, std::string& scratch) const
    {
        (void)row;
        (void)out;
        (void)scratch;
        return false;
    }
    // Where a grid shows a file's records (see MetRowOrigin): the check takes
    // an unchanged row's values as read, and a changed row's cell that still
    // shows the value read keeps that value, so what was never edited is
    // written back exactly as read. Called from several threads at once.
    virtual MetRowOrigin Origin(int row) const
    {
        (void)row;
        return {};
    }
};

struct MetGridCheckResult {
    bool ok = true;
    std::string firstMessage; // the first failure, "" when ok
};

// Progress and result texts for the editor's instruction line: "Checking
// Row: %d" as it goes, the first failure when it is found and again at the
// end, or "Data Successfully Validated".
using MetCheckProgress = std::function<void(const std::string& text)>;

// How a dialog's check differs from the editors': the creation dialog
// checks the rain as well, marks a wrong first hour on the date cells, and
// scrolls to a date break only while no error has been shown.
struct MetGridCheckOptions {
    bool checkRain = false;
    int firstHourMarkColumn = 2;
    bool scrollToEveryDateBreak = true;
};

// Rows 1..rowCount as a file is written from them (DailyRecordFromRow and
// HourlyRecordFromRow of metgridrows.h), read by the check's own pass, so
// that writing what was just checked reads no cell again.
struct MetGridRecords {
    std::vector<DailyMetRecord> daily;   // filled by CheckDailyGrid
    std::vector<HourlyMetRecord> hourly; // filled by CheckHourlyGrid
    int undatedRow = 0;                  // first row without a date (1-based), 0 = none
    int first[3] = {};                   // day, month, year of row 1 as its date cell says
    int last[3] = {};                    // and of row rowCount
};

MetGridCheckResult CheckDailyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                  const MetCheckProgress& progress, const MetGridCheckOptions& options = {},
                                  MetGridRecords* written = nullptr);
MetGridCheckResult CheckHourlyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                   const MetCheckProgress& progress, const MetGridCheckOptions& options = {},
                                   MetGridRecords* written = nullptr);

#endif
