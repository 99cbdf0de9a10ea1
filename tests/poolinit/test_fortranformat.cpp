/*
 * Checks number fields of fixed width, and two output lines made of such fields, by exact text and
 * by column position. A field is rounded to its decimals, padded on the left and filled with
 * asterisks when the number cannot fit. The line tests give the array elements different values,
 * so a skipped or swapped column shows.
 */
#include "poolinit/fortranformat.h"
#include "poolinit/poolinitoutput.h"

#include <gtest/gtest.h>

#include <limits>

using poolinit::FormatFixed;
using poolinit::FormatWhole;

TEST(FortranFormat, FixedFieldsRoundPadAndOverflow)
{
    struct Case {
        double value;
        int w, d;
        const char* text;
    };
    // Width decides how infinity is spelled: 11 columns hold the long form, but with a minus sign
    // that needs 9, so a field of 8 gets the short one.
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12.34, 8, 1, "    12.3"},
        {0.0, 5, 1, "  0.0"},
        {-3.25, 9, 3, "   -3.250"},
        {0.0005, 9, 3, "    0.001"},      // 0.0005 is a little above the tie
        {-0.00001, 9, 3, "   -0.000"},
        {999999.94, 8, 1, "999999.9"},    // exactly fills the field
        {1000000.0, 8, 1, "********"},   // one million does not fit 8 with one decimal
        {-99999.96, 8, 1, "********"},
        {0.5, 3, 2, ".50"},               // leading zero given up first
        {-0.5, 4, 2, "-.50"},
        {12345.678, 12, 5, " 12345.67800"},
        {std::numeric_limits<double>::quiet_NaN(), 8, 1, "     NaN"},
        {inf, 11, 1, "   Infinity"},
        {-inf, 8, 1, "    -Inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.w, c.d), c.text) << c.value;
    EXPECT_EQ(FormatWhole(42, 5), "   42");
    EXPECT_EQ(FormatWhole(100000, 5), "*****");
}

TEST(FortranFormat, NewIniAndOmniLinesHaveFixedColumns)
{
    poolinit::LayerState Y{};
    for (int k = 1; k <= 20; ++k)
        Y[k] = k + 0.26;
    Y[6] = -77.0;  // never written
    const std::string line = poolinit::FormatNewIniLine(Y);
    EXPECT_EQ(line,
              "     1.3     2.3     3.3     4.3     5.3  0.0        7.3        8.3        9.3   10.260   11.260"
              "   12.260   13.260   14.260\n");
    // Five fields of 8, one of 5, three of 11 and five of 9 make 123 characters; the newline is
    // the last.
    EXPECT_EQ(line.size(), 124u);

    poolinit::DayTotals T{};
    for (int k = 1; k <= 11; ++k)
        T[k] = k * 1.5;
    const std::string omni = poolinit::FormatOmniLine(730, T);
    EXPECT_EQ(omni.size(), 126u);
    EXPECT_EQ(omni.substr(0, 29), "  730     1.50000     3.00000");
    // Column 53 is 5 + 4 x 12, where the fifth total starts: 5 x 1.5, then 7 x 1.5.
    EXPECT_EQ(omni.substr(53, 24), "     7.50000    10.50000");  // total 6 is skipped
}
