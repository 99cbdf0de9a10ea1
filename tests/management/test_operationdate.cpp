// The offset cell of the practice grids: dates in both forms the grids
// give, and the stored (offset | day of year, year) pair.

#include "management/operationdate.h"

#include <gtest/gtest.h>

#include <string>

TEST(OperationDate, ReadsBothFormsAndRefusesWhatIsNoDate)
{
    struct Case {
        const char* text;
        bool ok;
        int dayOfYear, year;
    } cases[] = {
        {"15/MAR/2001", true, 74, 2001},
        {"03152001", true, 74, 2001},
        {" 3152001", true, 74, 2001},      // "%2i%2i%4i" as the pages write it
        {"15/MAR/2001  ", true, 74, 2001}, // trailing blanks go
        {"01/FEB/2001", true, 32, 2001},
        {"29/FEB/2004", true, 60, 2004},
        {"31/DEC/2004", true, 366, 2004},
        {"29/FEB/2001", false, 0, 0},
        {"31/APR/2001", false, 0, 0},
        {"15/Mar/2001", false, 0, 0}, // the month names are capitals
        {"15/XYZ/2001", false, 0, 0},
        {"13012001", false, 0, 0},
        {"01010000", false, 0, 0}, // years 1-9999 only
        {"", false, 0, 0},
        {"//", false, 0, 0},
    };
    for (const Case& c : cases) {
        int doy = -7, year = -7;
        EXPECT_EQ(ReadOperationDate(c.text, doy, year), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(doy, c.dayOfYear) << c.text;
            EXPECT_EQ(year, c.year) << c.text;
        } else {
            EXPECT_EQ(doy, -7) << c.text; // nothing set
        }
    }
}

TEST(OperationDate, CellValueAndStoreAreInverse)
{
    const int32_t date[2] = {74, 2001};
    EXPECT_EQ(OffsetCellValue(date, true), " 3152001");
    EXPECT_EQ(OffsetCellValue(date, false), "74");
    const int32_t noDate[2] = {0, 0};
    EXPECT_EQ(OffsetCellValue(noDate, true), "");
    const int32_t dayPastYearEnd[2] = {366, 2001};
    EXPECT_EQ(OffsetCellValue(dayPastYearEnd, true), "");

    int32_t pair[2] = {9, 1999};
    ASSERT_TRUE(StoreOffsetCell("12", false, pair));
    EXPECT_EQ(pair[0], 12);
    EXPECT_EQ(pair[1], 1999); // the year half stays for a day offset
    ASSERT_TRUE(StoreOffsetCell("", false, pair));
    EXPECT_EQ(pair[0], 0);
    ASSERT_TRUE(StoreOffsetCell(OffsetCellValue(date, true), true, pair));
    EXPECT_EQ(pair[0], 74);
    EXPECT_EQ(pair[1], 2001);
    EXPECT_FALSE(StoreOffsetCell("", true, pair));
    EXPECT_EQ(pair[0], 74); // untouched
}
