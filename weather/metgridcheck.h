#ifndef WEATHER_METGRIDCHECK_H
#define WEATHER_METGRIDCHECK_H

// The whole-grid checks of the weather editors ("Verify Data" and Save):
// every row through its row check, and the dates between rows. Daily rows
// must follow each other day by day; hourly rows come in days of 24 rows
// that share one date and run 0 to 23 (or 1 to 24), each day the day after
// the one before. Bad cells are marked red, good rows get their colours
// back, and the first failure is kept and shown.

#include "weather/metchecks.h"

#include <functional>
#include <string>

// The grid's cells as the checks read them (value texts; dates MMDDYYYY).
class MetGridCells {
public:
    virtual ~MetGridCells() = default;
    virtual std::string Value(int col, int row) const = 0;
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
    // Told of each row's record as the check read it (the date as its
    // Julian day number, 0 or less for none; reals as StrToFloat reads
    // them), so that a caller can keep what was read instead of reading the
    // grid again.
    std::function<void(int row, const DailyMetRecord& r)> dailyRowRead{};
    std::function<void(int row, const HourlyMetRecord& r)> hourlyRowRead{};
};

MetGridCheckResult CheckDailyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                  const MetCheckProgress& progress, const MetGridCheckOptions& options = {});
MetGridCheckResult CheckHourlyGrid(const MetGridCells& cells, int rowCount, MetCellPainter& grid,
                                   const MetCheckProgress& progress, const MetGridCheckOptions& options = {});

#endif
