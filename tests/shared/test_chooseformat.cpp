/*
 * Pins the text FormatReal writes for a float, including its two trailing blanks, and the printf
 * format ChooseFloatFormat picks for some of the same kind of values. The texts are compared
 * whole, so a changed digit count or exponent form fails.
 */
#include "shared/chooseformat.h"

#include <gtest/gtest.h>

TEST(ChooseFloatFormat, EachBranchWritesTheEnginesText)
{
    struct Case {
        float x;
        const char* text;
    } cases[] = {
        {0.0f, "0.0  "},           {5.0f, "5.0  "},           {100.0f, "100.0  "},        {-2.5f, "-2.5  "},
        {0.25f, "0.25  "},         {0.001f, "0.001  "},       {3.14159265f, "3.14159  "}, {1234.5678f, "1234.57  "},
        {0.00005f, "5.000E-05  "}, {1.5e-7f, "1.500E-07  "},  {2e7f, "2.000E+07  "},      {123456789.0f, "1.235E+08  "},
        // Just below 1e-4 in single precision: the point of "0.0001" gives E notation.
        {0.0001f, "1.0000E-04  "}, {0.000123f, "0.000123  "}, {-0.5f, "-0.5  "},        {123456.7f, "123456.7  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReal(c.x), c.text) << c.x;
}

TEST(ChooseFloatFormat, LargeValuesWithAFractionKeepTheirDigits)
{
    // The fraction decides at this size: 10000.0 has none and stays fixed with one decimal, while
    // 10000.5 goes to E form, whose five decimals give 1.00005E+04 and keep the half.
    struct Case {
        float x;
        const char* format;
        const char* text;
    } cases[] = {
        {12345.6f, "%#.5E  ", "1.23456E+04  "},
        {-12345.6f, "%#.5E  ", "-1.23456E+04  "},
        {10000.5f, "%#.5E  ", "1.00005E+04  "},
        {99999.5f, "%#.5E  ", "9.99995E+04  "},
        {10000.0f, "%#.1f  ", "10000.0  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseFloatFormat(c.x), c.format) << c.x;
        EXPECT_EQ(FormatReal(c.x), c.text) << c.x;
    }
}
