#include "shared/checkednumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

TEST(CheckedNumbers, WholeTextIntegers)
{
    struct Case { const char* text; NumberStatus status; int value; };
    const Case cases[] = {
        {"42", NumberStatus::Ok, 42},        {"  -7 ", NumberStatus::Ok, -7},
        {"+3", NumberStatus::Ok, 3},         {"2147483647", NumberStatus::Ok, INT_MAX},
        {"2147483648", NumberStatus::OutOfRange, 0}, {"99999999999999999999", NumberStatus::OutOfRange, 0},
        {"", NumberStatus::NotANumber, 0},   {"12abc", NumberStatus::NotANumber, 0},
        {"+-1", NumberStatus::NotANumber, 0}, {".5", NumberStatus::NotANumber, 0},
        {"0x10", NumberStatus::NotANumber, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ParseInt(c.text, v), c.status) << c.text;
        if (c.status == NumberStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CheckedNumbers, FloatsRefuseWhatIsNoDecimalNumber)
{
    struct Case { const char* text; NumberStatus status; double value; };
    const Case cases[] = {
        {"1.5", NumberStatus::Ok, 1.5},     {" -.25", NumberStatus::Ok, -0.25},
        {"1e-60", NumberStatus::Ok, 0.0},   {"3.4e39", NumberStatus::OutOfRange, 0},
        {"nan", NumberStatus::NotANumber, 0}, {"inf", NumberStatus::NotANumber, 0},
        {"0x1p3", NumberStatus::NotANumber, 0}, {"1.5.2", NumberStatus::NotANumber, 0},
    };
    for (const Case& c : cases) {
        float f = 0;
        EXPECT_EQ(ParseFloat(c.text, f), c.status) << c.text;
        if (c.status == NumberStatus::Ok) {
            EXPECT_FLOAT_EQ(f, static_cast<float>(c.value)) << c.text;
        }
    }
    double d = 0;
    EXPECT_EQ(ParseDouble("1e400", d), NumberStatus::OutOfRange);
    EXPECT_EQ(ParseDouble("1e-400", d), NumberStatus::Ok);
    EXPECT_EQ(d, 0.0);
}

TEST(CheckedNumbers, LeadingNumbersReportWhatTheyTook)
{
    std::size_t used = 0;
    int n = 0;
    ASSERT_EQ(ParseLeadingInt("  12,5", n, &used), NumberStatus::Ok);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(used, 4u);
    float f = 0;
    ASSERT_EQ(ParseLeadingFloat("2.5kg", f, &used), NumberStatus::Ok);
    EXPECT_EQ(used, 3u);
}

TEST(CheckedNumbers, FloatToIntOnlyWithinRange)
{
    int out = -1;
    EXPECT_TRUE(CheckedFloatToInt(3.9, out));
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(CheckedFloatToInt(-3.9, out));
    EXPECT_EQ(out, -3);
    out = -1;
    for (double bad : {1e35, -1e35, 2147483648.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(CheckedFloatToInt(bad, out)) << bad;
    EXPECT_EQ(out, -1);
    EXPECT_FALSE(CheckedFloatToInt(367.0, out, 1, 366));
    EXPECT_TRUE(CheckedRoundToInt(2.5, out, 0, 10));
    EXPECT_EQ(out, 3);
    EXPECT_EQ(DescribeNumberProblem(NumberStatus::OutOfRange, "1e99"), "the number \"1e99\" is out of range");
}
