/*
 * Checks the conversions between numbers and text against the C library, which serves as the
 * reference for printf's %G and %g layouts and for strtof. Fixed tables cover the known edges, and
 * walks over float bit patterns cover the range between them. Texts are compared whole and parsed
 * floats mostly byte by byte. The last test covers the text that grows beyond six digits only
 * where a float would not read back as itself.
 */
#include "shared/convert.h"

#include "floatsweep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

TEST(Convert, NumberToTextFormats)
{
    EXPECT_EQ(FloatToStr(0.1f), "0.1");
    EXPECT_EQ(FloatToStr(123456789.0f), "1.2345679E+08");
    EXPECT_EQ(DoubleToStr(2.5), "2.5");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The stream form keeps six significant digits, so the remaining digits of this value are
    // dropped.
    EXPECT_EQ(DoubleToStrStream(3.14159265), "3.14159");
    EXPECT_EQ(DoubleToStrStream(1e-6), "1e-06");
    EXPECT_EQ(DoubleToStrStream(1234567.0), "1.23457e+06");
}

TEST(Convert, FloatTextIsPrintfsWhateverTheValue)
{
    // Floats across the whole range, rounding edges and the special values.
    for (float f : FloatSweep({0.0f, -0.0f, 1e-5f, 99999.995f, 999999.94f, 1e38f, -1.17549435e-38f, 1.4e-45f,
                               12345678.5f, 0.000123456785f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.8G", static_cast<double>(f));
        EXPECT_EQ(FloatToStr(f), expected);
    }
}

TEST(Convert, GeneralFormIsPrintfsAtEveryPrecision)
{
    // Ties to even at the last digit (1234565 to six digits, 0.5 steps of
    // large integers to eight), carries into a new decade (999999.5), the
    // edges of the fixed and exponent layouts, and a dense walk over the
    // values weather files hold.
    std::vector<float> values{1234565.0f, 1234575.0f, 999999.5f, 9999999.0f, 99999.95f, 0.0001f, 0.00009999995f,
                              123456785.0f, 16777215.0f, 16777216.0f, 1e-5f, 1e10f, 3.4028235e38f, 1.1754944e-38f,
                              -0.0f, 0.0f, 5e-45f};
    // Stepping the bit pattern rather than the value spreads the samples evenly over the
    // exponents, about eight to each power of two, from 2^-19 (about 1.9e-6) up to just below
    // 2^31.
    for (uint32_t bits = 0x36000000u; bits < 0x4F000000u; bits += 0x000F3A5Bu) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
        values.push_back(-f);
    }
    for (float f : values)
        for (int precision = 1; precision <= 9; ++precision)
            for (bool upper : {false, true}) {
                char expected[64], buf[32];
                std::snprintf(expected, sizeof expected, upper ? "%.*G" : "%.*g", precision, static_cast<double>(f));
                // FormatFloatG returns the length it wrote, and the string is built from that
                // count, so the check does not rely on a terminating zero.
                EXPECT_EQ(std::string(buf, FormatFloatG(buf, f, precision, upper)), expected);
            }
}

TEST(Convert, TextToFloatIsStrtofsWhateverTheText)
{
    // strtof of the leading number, and 0 where it reports a range error.
    auto expected = [](const std::string& text, bool check) {
        char* end = nullptr;
        // strtof sets errno on a range error but never clears it, so an earlier failure would
        // otherwise be taken for this one.
        errno = 0;
        const float v = std::strtof(text.c_str(), &end);
        // strtof also reads hexadecimal, inf and nan, which the converters answer with 0, so a
        // text holding one of these letters is expected as 0.
        if (end == text.c_str() || text.find_first_of("xXnNiI") != std::string::npos)
            return 0.0f;
        return check && errno == ERANGE ? 0.0f : v;
    };
    // The list sits close to both ends of the range: 3.4028235e38 still rounds to the largest
    // float while 3.4028236e38 overflows, and 7e-46 is just under half the smallest float,
    // 1.4e-45, and so rounds to 0.
    std::vector<std::string> texts{"1e-38",  "1.17549435e-38", "1.1754942e-38", "1e-45",  "1e-46",  "7e-46",
                                   "3.4028235e38", "3.4028236e38", "3.5e38", "1e39", "0e10", "-0", "+5",
                                   "0.000", "-0.0e-99", "+0.5e-45", "12.5", "-7.25E+03", "99999999999999999999"};
    // Runs from the smallest subnormal to just below infinity, whose pattern is 0x7F800000.
    for (uint32_t bits = 0x00000001u; bits < 0x7F800000u; bits += 0x00F3A5C7u) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Nine digits are enough to name any float exactly; three usually name a nearby value, and
        // seventeen give the reader more digits than it needs.
        for (int digits : {3, 9, 17}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
            texts.push_back(buf);
            texts.push_back(std::string("-") + buf);
        }
    }
    for (const std::string& t : texts) {
        const float checked = StrToFloat(t), unchecked = StrToFloatNoCheck(t);
        const float wantChecked = expected(t, true), wantUnchecked = expected(t, false);
        // Bytes rather than values, so that -0 and 0 count as different.
        EXPECT_EQ(std::memcmp(&checked, &wantChecked, sizeof checked), 0) << t;
        EXPECT_EQ(std::memcmp(&unchecked, &wantUnchecked, sizeof unchecked), 0) << t;
        // Both from one reading, as the weather checks take them.
        bool outOfRange = true;
        // The flag starts as true, so a reading that forgot to set it would turn good numbers into
        // 0 and fail below.
        const float both = StrToFloatNoCheck(std::string_view(t), outOfRange), bothChecked = outOfRange ? 0.0f : both;
        EXPECT_EQ(std::memcmp(&both, &wantUnchecked, sizeof both), 0) << t;
        EXPECT_EQ(std::memcmp(&bothChecked, &wantChecked, sizeof both), 0) << t;
    }
}

TEST(Convert, TextToNumberTakesLeadingNumber)
{
    struct Case { const char* text; float value; };
    // Only the leading number counts. In the last row the e has no digits after it, so it is left
    // unread and the value is 1.
    const Case cases[] = {
        {"abc", 0.0f}, {"1e40", 0.0f}, {"  2.5xyz", 2.5f}, {"-3", -3.0f},
        {"", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f}, {"0x10", 0.0f}, {".5", 0.5f}, {"1e", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StrToFloat(c.text), c.value) << c.text;
    // Without the range check the overflow stays visible as a huge value, where StrToFloat gives 0
    // for the same text.
    EXPECT_GT(StrToFloatNoCheck("1e40"), 1e38f);
    EXPECT_FLOAT_EQ(CharsToFloat("7.25"), 7.25f);
}

TEST(Convert, StrToIntIsAtoiWithoutOverflow)
{
    EXPECT_EQ(StrToInt("12ab"), 12);
    EXPECT_EQ(StrToInt("  -7"), -7);
    EXPECT_EQ(StrToInt("x"), 0);
    // Where atoi has no defined result, the value stops at the nearest end of the int range.
    EXPECT_EQ(StrToInt("99999999999999"), 2147483647);
    EXPECT_EQ(StrToInt("-99999999999999"), -2147483647 - 1);
}

TEST(Convert, DecimalPointWhateverTheLocale)
{
    // A locale with a decimal comma must not change file text.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text the pointer refers to.
    std::string saved = had ? had : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(DoubleToStrStream(0.5), "0.5");
}

TEST(Convert, RoundTripTextKeepsSixDigitsWhereTheyReadBackAndAddsOnlyWhatIsMissing)
{
    struct Case {
        float value;
        const char* text;
    };
    // 160.1234 needs a seventh digit and 3.1415927 an eighth. For 1234567 six digits would read
    // back as 1234570, so all seven are written.
    const Case cases[] = {
        {720.0f, "720"}, {0.5f, "0.5"}, {1e-05f, "1e-05"}, {0.1f, "0.1"}, {-0.0f, "-0"}, {5.5f, "5.5"},
        {160.1234f, "160.1234"}, {0.699045f, "0.699045"}, {1234567.0f, "1234567"}, {16777216.0f, "16777216"},
        {3.14159274f, "3.1415927"}, {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToRoundTripStr(c.value), c.text) << c.text;
    // Every float reads back as itself, in the fewest digits from six on.
    for (float f : FloatSweep({1.4e-45f, 3.4028235e38f, 0.3f, 2.7182817f})) {
        // NaN is not equal even to itself, so the comparison below could not hold for it.
        if (!std::isfinite(f))
            continue;
        const std::string text = FloatToRoundTripStr(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        char six[32];
        std::snprintf(six, sizeof six, "%g", static_cast<double>(f));
        // Where six digits already read back, nothing may be added and the text must be exactly
        // that of %g.
        if (std::strtof(six, nullptr) == f) {
            EXPECT_EQ(text, six);
        }
    }
}
