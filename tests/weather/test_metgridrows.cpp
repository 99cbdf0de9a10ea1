// Records to grid rows and back, date cells, and the column statistics of
// the weather editors' popup menu.

#include "weather/metgridrows.h"

#include "shared/convert.h"
#include "shared/dates.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MetGridRows, DateCells)
{
    // Arguments go day, month, year, but the text is month first: day 5, month 1, 1990 gives
    // "01051990".
    EXPECT_EQ(MetDateCell(5, 1, 1990), "01051990");
    EXPECT_EQ(MetDateCell(31, 12, 7), "12310007");
    // The widths are minimums, not limits: year 10000 yields nine characters and day -1 fills its
    // two places as "-1", so out-of-range numbers are formatted rather than refused.
    EXPECT_EQ(MetDateCell(1, 1, 10000), "010110000");
    EXPECT_EQ(MetDateCell(-1, 1, 2000), "01-12000");
    int d, m, y;
    ASSERT_TRUE(ParseMetDateCell("12312000", d, m, y));
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2000);
    // In turn: empty, seven characters, month 13, month 0, year 0 and a letter among the digits.
    for (const char* bad : {"", "1231200", "13012000", "00012000", "01010000", "0101x000"})
        EXPECT_FALSE(ParseMetDateCell(bad, d, m, y)) << bad;
    EXPECT_EQ(MetDateCellJulianDay(""), 0);
    EXPECT_EQ(MetDateCellFromJulianDay(MetDateCellJulianDay("02292000") + 1), "03012000");
}

TEST(MetGridRows, RowsAndRecords)
{
    DailyMetRecord d;
    // Day counts from 1 January, so in leap year 2000 day 60 is 31 + 29, the 29th of February.
    d.day = 60;
    d.year = 2000;
    d.tempMin = -3.5f;
    d.rain = 0.1f;
    const std::vector<std::string> row = DailyRowTexts(d);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0], "02292000");
    EXPECT_EQ(row[1], "-3.5");
    EXPECT_EQ(row[8], "0.1");

    DailyMetRecord back;
    // The callback is asked for 1-based columns while the row vector starts at 0, hence col - 1.
    ASSERT_TRUE(DailyRecordFromRow([&](int col) { return col == 5 ? std::string("n/a") : row[col - 1]; }, back));
    EXPECT_EQ(back.day, 60);
    EXPECT_EQ(back.year, 2000);
    EXPECT_FLOAT_EQ(back.tempMin, -3.5f);
    EXPECT_EQ(back.radiation, 0); // a cell holding no number
    // An empty date cell refuses the whole record, unlike the unreadable number above, which
    // merely becomes 0.
    EXPECT_FALSE(DailyRecordFromRow([](int) { return std::string(); }, back));

    HourlyMetRecord h;
    h.day = 1;
    h.year = 2001;
    h.hour = 23;
    h.rain = 2;
    const std::vector<std::string> hrow = HourlyRowTexts(h);
    EXPECT_EQ(hrow[0], "01012001");
    EXPECT_EQ(hrow[1], "23");
    HourlyMetRecord hback;
    ASSERT_TRUE(HourlyRecordFromRow([&](int col) { return hrow[col - 1]; }, hback));
    EXPECT_EQ(hback.hour, 23);
    EXPECT_FLOAT_EQ(hback.rain, 2);
}

TEST(MetGridRows, ColumnStatistics)
{
    const std::vector<double> v{1, 2, 3};
    EXPECT_EQ(MetColumnStatisticText(MetStatistic::Minimum, 3, v), "Minimum value in Col 3 Is equal to 1.000000");
    EXPECT_EQ(MetColumnStatisticText(MetStatistic::Maximum, 3, v), "Maximum value in Col 3 Is equal to 3.000000");
    EXPECT_EQ(MetColumnStatisticText(MetStatistic::Average, 3, v), "Average value in Col 3 Is equal to 2.000000");
    // Divided by n, not n - 1.
    EXPECT_EQ(MetColumnStatisticText(MetStatistic::StdDev, 3, v),
              "Standard Deviaion of the values in Col 3 Is equal to 0.816497");
    EXPECT_EQ(MetColumnStatisticText(MetStatistic::Minimum, 4, {-2e9}), "Minimum value in Col 4 Is equal to "
                                                                        "-2000000000.000000");
    // An empty column must give the same sentence for all four statistics, before any division by
    // a count of zero.
    for (MetStatistic s : {MetStatistic::Minimum, MetStatistic::Maximum, MetStatistic::Average, MetStatistic::StdDev})
        EXPECT_EQ(MetColumnStatisticText(s, 6, {}), "Col 6 holds no values to compute from.");
}

} // namespace
