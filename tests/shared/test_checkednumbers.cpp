/*
 * Checks the number readers on text and on values that a plain conversion would misread or
 * overflow. The Parse functions report a status and hand the value back through a reference, the
 * Leading ones also tell how many characters they took, and the Checked ones guard a double on its
 * way to int. ShortDecimalToFloat is a quick path that may decline a text; the last two tests hold
 * it to strtof's bits where it answers and to an untouched result where it does not.
 */
#include "shared/checkednumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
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
        // The value is compared only for Ok, so the 0 in the refused rows is just a filler.
        if (c.status == NumberStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CheckedNumbers, FloatsRefuseWhatIsNoDecimalNumber)
{
    struct Case { const char* text; NumberStatus status; double value; };
    // Too small and too large differ: 1e-60 underflows to 0 and is still Ok, while 3.4e39 lies
    // above the largest float, about 3.4028e38, and is OutOfRange.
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
    // The count includes the leading blanks: two blanks and the digits 12 make 4, and reading
    // stops at the comma.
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
    // Reset to a marker so that the check after the loop shows that a refused value leaves the
    // output alone. Of the values tried, 2147483648.0 is the nearest miss, one above INT_MAX.
    out = -1;
    for (double bad : {1e35, -1e35, 2147483648.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(CheckedFloatToInt(bad, out)) << bad;
    EXPECT_EQ(out, -1);
    EXPECT_FALSE(CheckedFloatToInt(367.0, out, 1, 366));
    // A half goes away from zero here; rounding to even would give 2.
    EXPECT_TRUE(CheckedRoundToInt(2.5, out, 0, 10));
    EXPECT_EQ(out, 3);
    EXPECT_EQ(DescribeNumberProblem(NumberStatus::OutOfRange, "1e99"), "the number \"1e99\" is out of range");
}

// The short-decimal path must give exactly the float the general parser
// gives (strtof, correctly rounded) wherever it answers, and leave the rest
// to it: files read and written through it keep their bytes.
TEST(CheckedNumbers, ShortDecimalsReadAsTheGeneralParserReadsThem)
{
    auto same = [](const std::string& text) {
        float fast = 0;
        std::size_t used = 0;
        if (!ShortDecimalToFloat(text, fast, used))
            return ::testing::AssertionFailure() << text << " was not taken";
        const float general = std::strtof(text.c_str(), nullptr);
        // The bytes are compared because -0 and 0 are equal as floats, and a lost sign would
        // otherwise pass.
        if (used != text.size() || std::memcmp(&fast, &general, sizeof fast) != 0)
            return ::testing::AssertionFailure() << text << ": " << fast << " beside " << general;
        return ::testing::AssertionSuccess();
    };
    for (const char* text : {"0", "-0", "5.", ".5", "-.25", "007.50", "16777216", "1677721.6", "0.0000000001",
                             "0.1", "0.3", "99999.99", "-12.34567", "1234.567"})
        EXPECT_TRUE(same(text));
    // Every digit count and number of decimals, with digits that round
    // every way, halfway cases included.
    std::mt19937 random(81);
    for (int round = 0; round < 200000; ++round) {
        // The remainder is taken before the shift, so a value of 0 to 16777216 loses 0 to 23 low
        // bits, which makes short numbers as common as long ones. 16777216 is 2^24, up to which a
        // float holds every whole number exactly.
        const std::uint32_t digits = random() % ((1u << 24) + 1) >> (random() % 24);
        const int decimals = static_cast<int>(random() % 11);
        std::string text = std::to_string(digits);
        if (decimals > 0) {
            // Zeros are put in front until a digit is left before the point: 7 with 3 decimals
            // becomes 0007 and then 0.007, while 12345 with 2 decimals needs none and becomes
            // 123.45.
            text.insert(0, static_cast<std::size_t>(std::max(0, decimals + 1 - static_cast<int>(text.size()))), '0');
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        }
        if (random() % 2)
            text.insert(0, "-");
        ASSERT_TRUE(same(text));
    }
}

TEST(CheckedNumbers, ShortDecimalsLeaveTheRestToTheGeneralParser)
{
    struct Case { const char* text; bool taken; std::size_t used; };
    // The refused rows sit just past what the test above sees taken: 16777217 is 2^24 + 1, and
    // 0.00000000001 has eleven decimals where ten are accepted. Of the wrapping ones, the digits
    // of 42949672960.5 come to 5 in 32 bits, which would pass for a small number.
    const Case cases[] = {
        {"12.5 rest", true, 4}, {"3-", true, 1},      {"0x10", true, 1},
        {"1e5", false, 0},      {"2.5E-3", false, 0}, {"16777217", false, 0},
        {"1234567890", false, 0}, {"0.00000000001", false, 0}, {"+1", false, 0},
        // Digits that wrap a 32-bit count to 0 or to a small value.
        {"4294967296", false, 0}, {"-4294967296", false, 0}, {"42949672960.5", false, 0},
        {"4294967297", false, 0}, {"0000000004294967296", false, 0}, {"1000000000", false, 0},
        {"", false, 0},         {".", false, 0},      {"-", false, 0},
        {" 1", false, 0},
    };
    for (const Case& c : cases) {
        // A marker no row can produce, so a refusal that still wrote a result is caught.
        float v = -99;
        std::size_t used = 0;
        EXPECT_EQ(ShortDecimalToFloat(c.text, v, used), c.taken) << c.text;
        if (c.taken)
            EXPECT_EQ(used, c.used) << c.text;
        else
            EXPECT_EQ(v, -99) << c.text;
    }
    // Handed on, such digits read as what they are, and a range sees them.
    float v = 0;
    EXPECT_EQ(ParseFloat("4294967296", v), NumberStatus::Ok);
    // 4294967296 is 2^32, which a float holds exactly, so plain equality is enough.
    EXPECT_EQ(v, 4294967296.0f);
    EXPECT_EQ(ParseFloat("-4294967296", v), NumberStatus::Ok);
    EXPECT_EQ(v, -4294967296.0f);
    EXPECT_EQ(ParseFloatInRange("4294967296", v, -100.0f, 100.0f), NumberStatus::OutOfRange);
}
