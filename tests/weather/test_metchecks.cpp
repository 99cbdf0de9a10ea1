// The row checks and the whole-grid checks of weather rows: inclusive
// bounds, the first failure wins, the cells marked, and the date and hour
// rules between rows.

#include "weather/metchecks.h"
#include "weather/metgridcheck.h"
#include "weather/metgridrows.h"

#include "metgridfakes.h"

#include "shared/dates.h"
#include "shared/strformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Runs the row validators on single records and the grid checks on whole grids of text cells,
// comparing each result with the message and the marks left behind. Row cases start from a record
// that lies within the bounds and then edit one or two fields, so the edit alone decides the
// outcome. Grid cases build consecutive days of cells, damage some of them and run the check. A
// PaintLog stands in for the grid on screen and records colours and scrolls. Each run that is
// judged by its marks gets a new log, since colours from an earlier run would otherwise remain.
DailyMetRecord GoodDay()
{
    DailyMetRecord r;
    // Rain and pan evaporation keep the record's own defaults. The pan evaporation case passes
    // with rain checked, so the default rain has to lie within 0 to 5000.
    r.tempMin = 1;
    r.tempMax = 10;
    r.windRun = 100;
    r.radiation = 10;
    r.humidity = 50;
    r.par = 5;
    return r;
}

// Hourly rows need their own good record because the limits differ: radiation of 300 is fine for
// an hour (0 to 1250) but would fail the daily limit of 45.
HourlyMetRecord GoodHour()
{
    HourlyMetRecord r;
    r.hour = 3;
    r.airTemp = 5;
    r.wind = 2;
    r.radiation = 300;
    r.humidity = 60;
    r.par = 100;
    return r;
}

// Values on a bound pass and values just past it fail. Where two fields are bad, the order of the
// checks decides: with min -150 and max -200 the comparison of the two is reported, not the range
// of either, and both columns turn red.
TEST(MetRowChecks, DailyBoundsAreInclusiveAndTheFirstFailureWins)
{
    const struct {
        const char* name;
        std::function<void(DailyMetRecord&)> edit;
        bool checkRain;
        const char* message; // "" = passes
        // Grid columns expected in red, counted from 1 with the date in column 1: 2 and 3 are the
        // temperatures, 4 wind, 5 radiation, 7 humidity, 8 PAR and 9 rain.
        std::set<int> marked;
    } cases[] = {
        {"equal temperatures", [](auto& r) { r.tempMin = r.tempMax = 5; }, false, "", {}},
        {"max below min, min out too", [](auto& r) { r.tempMin = -150; r.tempMax = -200; }, false,
         "Max temperature (-200.000000) < Min temperature (-150.000000)\nRow: 4", {2, 3}},
        {"min -100 passes", [](auto& r) { r.tempMin = -100; }, false, "", {}},
        {"min below -100", [](auto& r) { r.tempMin = -100.5f; }, false,
         "Min temperature (-100.500000) out of bounds (-100...100)\nRow: 4", {2}},
        {"max above 100", [](auto& r) { r.tempMax = 101; }, false,
         "Max temperature (101.000000) out of bounds (-100...100)\nRow: 4", {3}},
        {"wind 4000 passes", [](auto& r) { r.windRun = 4000; }, false, "", {}},
        {"wind above 4000", [](auto& r) { r.windRun = 4000.5f; }, false,
         "Wind (4000.500000) out of bounds (0...4000)\nRow: 4", {4}},
        {"negative wind", [](auto& r) { r.windRun = -1; }, false, "Wind (-1.000000) out of bounds", {4}},
        {"radiation 45 passes", [](auto& r) { r.radiation = 45; }, false, "", {}},
        {"radiation above 45", [](auto& r) { r.radiation = 46; }, false,
         "Incoming Shortwave Radiation (46.000000) out of bounds (0...45)\nRow: 4", {5}},
        {"any pan evaporation", [](auto& r) { r.panEvap = -7; }, true, "", {}},
        {"humidity above 100", [](auto& r) { r.humidity = 100.5f; }, false,
         "Relative Humidity (100.500000) out of bounds (0...100)\nRow: 4", {7}},
        {"PAR above 100", [](auto& r) { r.par = 101; }, false, "Incoming PAR (101.000000) out of bounds (0...100)",
         {8}},
        {"rain unchecked", [](auto& r) { r.rain = 6000; }, false, "", {}},
        {"rain checked", [](auto& r) { r.rain = 6000; }, true,
         "Daily Rain (6000.000000) out of bounds (0...5000 mm)\nRow: 4", {9}},
        {"humidity before PAR", [](auto& r) { r.humidity = -1; r.par = -1; }, false, "Relative Humidity", {7}},
    };
    for (const auto& c : cases) {
        DailyMetRecord r = GoodDay();
        c.edit(r);
        PaintLog grid;
        std::string message;
        // Row index 3 counts from 0, while messages and marks count from 1, hence Row: 4. The last
        // argument says that no error has been shown yet, so a failure may scroll the grid.
        const bool ok = ValidateDailyMetRecord(r, 3, message, grid, c.checkRain, false);
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.name;
        if (!ok) {
            // rfind with position 0 can match only at the start, so this tests that the heading is
            // a prefix.
            EXPECT_EQ(message.rfind("E R R O R  in data validation\n", 0), 0u) << c.name;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
            EXPECT_EQ(grid.topRows, std::vector<int>{4}) << c.name;
        }
        // Compared for passing cases too, where the set is empty: a good row must leave nothing
        // red.
        EXPECT_EQ(grid.RedColumns(4), c.marked) << c.name;
    }
}

// Both 0 and 24 pass as hours, which lets a day run from 0 to 23 or from 1 to 24. Hour 25 with a
// temperature of 500 reports the hour only. The wind limit 46.5 is exact in binary, while 46.6 as
// a float prints as 46.599998.
TEST(MetRowChecks, HourlyBoundsAreInclusive)
{
    const struct {
        std::function<void(HourlyMetRecord&)> edit;
        bool checkRain;
        const char* message;
        // The one column expected in red; 0 means the row passes, and the loop takes the expected
        // result from it.
        int marked;
    } cases[] = {
        {[](auto& r) { r.hour = 24; }, false, "", 0},
        {[](auto& r) { r.hour = 0; }, false, "", 0},
        {[](auto& r) { r.hour = -1; }, false, "Time in Hours (-1) out of bounds (0...24)\nRow: 1", 2},
        {[](auto& r) { r.hour = 25; r.airTemp = 500; }, false, "Time in Hours (25)", 2},
        {[](auto& r) { r.airTemp = -101; }, false, "Air temperature (-101.000000) out of bounds (-100...100)", 3},
        {[](auto& r) { r.wind = 46.5f; }, false, "", 0},
        {[](auto& r) { r.wind = 46.6f; }, false, "Wind (46.599998) out of bounds (0..46.5)\nRow: 1", 4},
        {[](auto& r) { r.radiation = 1250; }, false, "", 0},
        {[](auto& r) { r.radiation = 1251; }, false, "Incoming Shortwave Radiation (1251.000000) out of bounds (0...1250)", 5},
        {[](auto& r) { r.humidity = -0.5f; }, false, "Relative Humidity (-0.500000)", 7},
        {[](auto& r) { r.par = 2500; }, false, "", 0},
        {[](auto& r) { r.par = 2501; }, false, "Incoming PAR (2501.000000) out of bounds (0...2500)", 8},
        {[](auto& r) { r.rain = -1; }, true, "Hourly Rain (-1.000000) out of bounds (0...5000 mm)", 9},
        {[](auto& r) { r.rain = -1; r.panEvap = -1; }, false, "", 0},
    };
    for (const auto& c : cases) {
        HourlyMetRecord r = GoodHour();
        c.edit(r);
        PaintLog grid;
        std::string message;
        // An error shown earlier in the pass: no scrolling.
        const bool ok = ValidateHourlyMetRecord(r, 0, message, grid, c.checkRain, true);
        EXPECT_EQ(ok, c.marked == 0) << c.message;
        if (!ok) {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        // Holds for failing rows as well, because the call says an error was already shown.
        EXPECT_TRUE(grid.topRows.empty());
        EXPECT_EQ(grid.RedColumns(1), c.marked ? std::set<int>{c.marked} : std::set<int>{}) << c.message;
    }
}

// Colour keys are column first, then row. The rain column is greyed only when rain is not checked.
TEST(MetRowChecks, RestoredRowsGetTheirColours)
{
    PaintLog grid;
    ResetRowColours(7, false, grid);
    EXPECT_EQ(grid.colours.at({-1, 7}), kMetWhite);
    EXPECT_EQ(grid.colours.at({1, 7}), 0xFFFF80u);
    EXPECT_EQ(grid.colours.at({9, 7}), 0x808080u);
    PaintLog checked;
    ResetRowColours(7, true, checked);
    // With rain checked, column 9 gets no colour entry at all, so the test counts the key; at()
    // would throw on a missing one.
    EXPECT_EQ(checked.colours.count({9, 7}), 0u);
}

// Builds one row of text per day, with the same values as GoodDay. The cells sit in column order
// from index 0, so rows[4][2] is row 5, column 3, the maximum temperature.
Cells DailyDays(int count, int firstJulian)
{
    Cells c;
    for (int i = 0; i < count; ++i)
        c.rows.push_back({MetDateCellFromJulianDay(firstJulian + i), "1", "10", "100", "10", "0", "50", "5", "0"});
    return c;
}

// Row index is d * 24 + h, so rows[24] opens the second day and rows[30] is its hour 6 when
// firstHour is 0.
Cells HourlyDays(int days, int firstJulian, int firstHour)
{
    Cells c;
    for (int d = 0; d < days; ++d)
        for (int h = 0; h < 24; ++h)
            c.rows.push_back({MetDateCellFromJulianDay(firstJulian + d), std::to_string(firstHour + h), "5", "2",
                              "300", "0", "60", "100", "0"});
    return c;
}

// A running day count, so adding i gives the date i days later across month and year ends.
const int kJan1st2000 = JulianDayNumber(1, 1, 2000);

// A clean grid comes first, then one with a date gap at row 3 and a bad temperature at row 5. The
// second run shows that checking continues past a failure while the first failure stays the
// reported one.
TEST(MetGridChecks, DailyRowsFollowDayByDayAndTheCheckGoesOn)
{
    Cells cells = DailyDays(6, kJan1st2000);
    std::vector<std::string> shown;
    PaintLog grid;
    MetGridCheckResult r = CheckDailyGrid(cells, 6, grid, [&](const std::string& t) { shown.push_back(t); });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(shown.back(), "Data Successfully Validated");
    EXPECT_EQ(grid.colours.at({1, 6}), kMetDateColumn);

    for (int i = 2; i < 6; ++i) // row 3 two days after row 2, the rest day by day after it
        cells.rows[i][0] = MetDateCellFromJulianDay(kJan1st2000 + i + 1);
    // This is the maximum temperature of row 5. It falls below that row's minimum of 1, so the
    // comparison fails and both columns 2 and 3 turn red.
    cells.rows[4][2] = "-150";                                    // a later bad value
    shown.clear();
    PaintLog marks;
    r = CheckDailyGrid(cells, 6, marks, [&](const std::string& t) { shown.push_back(t); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.firstMessage, "E R R O R  in data validation\nDates are not sequential in Row: 3 (Row Date is more "
                              "than 1 day from previous)");
    // The first error is shown again at the end, so the user is not left looking at the last row's
    // progress text or a later error.
    EXPECT_EQ(shown.back(), r.firstMessage);
    // A gap marks the date on both sides, since either of the two could be the wrong one.
    EXPECT_EQ(marks.RedColumns(2), std::set<int>{1});
    EXPECT_EQ(marks.RedColumns(3), std::set<int>{1});
    EXPECT_EQ(marks.RedColumns(5), (std::set<int>{2, 3}));
    EXPECT_EQ(marks.topRows, std::vector<int>{2}); // only the first error scrolls
    // Progress reaching the last row proves that the errors in rows 3 and 5 did not end the pass.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Checking Row: 6"), 1);
}

// Each case damages a grid of two days. Errors inside a day name the last row that still fitted:
// rows[30] is row 31 and should hold hour 6, so a 7 there is reported as Row: 30. Errors at the
// start of a day name that first row, 25.
TEST(MetGridChecks, HourlyDaysOf24Rows)
{
    const struct {
        const char* name;
        std::function<void(Cells&)> edit;
        const char* message; // "" = passes
    } cases[] = {
        {"0 to 23", [](Cells&) {}, ""},
        {"1 to 24",
         [](Cells& c) {
             // Gives hours 1 to 24 for each day: i = 23 becomes 24 and i = 24 starts again at 1.
             for (int i = 0; i < 48; ++i)
                 c.rows[i][1] = std::to_string(i % 24 + 1);
         },
         ""},
        {"first hour 2", [](Cells& c) { c.rows[24][1] = "2"; },
         "Row 25: hour 2 does not begin a day.\nThe rows go in whole days of 24"},
        {"hour missing", [](Cells& c) { c.rows[30][1] = "7"; },
         "Incomplete hourly data in Row: 30\n(Dates out of order/Hours are not sequential)"},
        {"date changes within a day", [](Cells& c) { c.rows[40][0] = MetDateCellFromJulianDay(kJan1st2000 + 2); },
         "Incomplete hourly data in Row: 40"},
        {"bad value", [](Cells& c) { c.rows[26][3] = "50"; }, "Wind (50.000000) out of bounds (0..46.5)\nRow: 27"},
        // The largest hour a file can hold is refused by the hour's bound,
        // not by arithmetic that runs past the int range.
        {"first hour at the int limit", [](Cells& c) { c.rows[24][1] = "2147483647"; },
         "Time in Hours (2147483647) out of bounds (0...24)\nRow: 25"},
        {"second day skips a day",
         [](Cells& c) {
             // All 24 rows move to 3 January together, so the day is whole in itself and only the
             // step from 1 January fails.
             for (int i = 24; i < 48; ++i)
                 c.rows[i][0] = MetDateCellFromJulianDay(kJan1st2000 + 2);
         },
         "Dates are not sequential in Row: 25"},
    };
    for (const auto& c : cases) {
        Cells cells = HourlyDays(2, kJan1st2000, 0);
        c.edit(cells);
        PaintLog grid;
        // A null progress callback is allowed; the outcome is read from the result alone.
        const MetGridCheckResult r = CheckHourlyGrid(cells, 48, grid, nullptr);
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.name;
        EXPECT_NE(r.firstMessage.find(c.message), std::string::npos) << c.name << ": " << r.firstMessage;
    }

    // A last day of fewer than 24 rows reads the rows after it as empty.
    Cells part = HourlyDays(1, kJan1st2000, 0);
    // Rows 1 to 12 hold hours 0 to 11. Hour 12 is then missing, so the last row present is the one
    // named.
    part.rows.resize(12);
    PaintLog grid;
    EXPECT_NE(CheckHourlyGrid(part, 12, grid, nullptr).firstMessage.find("Incomplete hourly data in Row: 12"),
              std::string::npos);
}

// A long grid handed out row by row is read on several threads: the check
// must come to what reading it cell by cell comes to, marks, records for
// the file and first failure alike.
TEST(MetGridChecks, LongGridsReadWholeRowsAsCellByCell)
{
    // Runs the same check twice on the same cells, first cell by cell and then by whole rows, and
    // compares everything the check gives out. The second result is returned so callers can also
    // test the outcome itself.
    auto same = [](Cells& cells, int rowCount, bool hourly) {
        MetGridRecords written[2];
        PaintLog marks[2];
        MetGridCheckResult results[2];
        std::vector<std::string> shown[2];
        for (int k = 0; k < 2; ++k) {
            // Stays true after the call, but the next call sets it back to false on its first
            // pass.
            cells.wholeRows = k == 1;
            // Captures k by value so that each run adds to its own list. The lists are compared in
            // order, so reading on several threads must not reorder the progress texts.
            const MetCheckProgress progress = [&shown, k](const std::string& t) { shown[k].push_back(t); };
            results[k] = hourly ? CheckHourlyGrid(cells, rowCount, marks[k], progress, {}, &written[k])
                                : CheckDailyGrid(cells, rowCount, marks[k], progress, {}, &written[k]);
        }
        EXPECT_EQ(results[0].ok, results[1].ok);
        EXPECT_EQ(results[0].firstMessage, results[1].firstMessage);
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_EQ(marks[0].colours, marks[1].colours);
        EXPECT_EQ(marks[0].topRows, marks[1].topRows);
        EXPECT_EQ(written[0].undatedRow, written[1].undatedRow);
        // These are plain arrays, so they are compared element by element; comparing them directly
        // would compare addresses.
        EXPECT_TRUE(std::equal(std::begin(written[0].first), std::end(written[0].first), written[1].first));
        EXPECT_TRUE(std::equal(std::begin(written[0].last), std::end(written[0].last), written[1].last));
        // Compares raw bytes rather than values, which tells -0 from 0 and also takes in any
        // padding in the records. An empty vector is fine because sizeof does not evaluate v[0].
        const auto bytes = [](const auto& v) {
            return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
        };
        EXPECT_EQ(bytes(written[0].daily), bytes(written[1].daily));
        EXPECT_EQ(bytes(written[0].hourly), bytes(written[1].hourly));
        // A failed row still yields a record, so the count must match the rows even in the damaged
        // grids.
        EXPECT_EQ((hourly ? written[1].hourly.size() : written[1].daily.size()), static_cast<std::size_t>(rowCount));
        return results[1];
    };
    Cells daily = DailyDays(20000, kJan1st2000);
    EXPECT_TRUE(same(daily, 20000, false).ok);
    daily.rows[15000][3] = "1e39"; // beyond float range: 0 for the check, kept for the file
    daily.rows[12000][2] = "abc";
    daily.rows[9000][0] = "";      // no date
    daily.rows[19999][8] = "-1";
    // Four rows are damaged and the lowest, index 9000, must be reported as row 9001, even if a
    // later part of the grid is read sooner.
    EXPECT_NE(same(daily, 20000, false).firstMessage.find("Row: 9001"), std::string::npos);

    Cells hourly = HourlyDays(700, kJan1st2000, 0);
    EXPECT_TRUE(same(hourly, 700 * 24, true).ok);
    // 16000 is 666 days of 24 plus 16, so this row should hold hour 16 and the 5 breaks the
    // sequence.
    hourly.rows[16000][1] = "5";
    hourly.rows[5000][4] = "1e39";
    // A last day of fewer than 24 rows reads the rows after it as empty.
    EXPECT_FALSE(same(hourly, 700 * 24 - 5, true).ok);
}

// Zero and negative row counts both count as nothing to check and pass, for either kind of grid.
TEST(MetGridChecks, NoRowsPassAtOnce)
{
    Cells none;
    PaintLog grid;
    EXPECT_TRUE(CheckDailyGrid(none, 0, grid, nullptr).ok);
    EXPECT_TRUE(CheckHourlyGrid(none, -1, grid, nullptr).ok);
}

} // namespace
