/*
 * Pins down how old text feeds are read, at three levels. Two free functions parse the number at
 * the start of a text and report a status instead of throwing. LegacyText holds a whole file as a
 * string and moves through it by lines or by free-format values, keeping the line number as it
 * goes. Tokens splits the line LegacyText has just read. Reading errors arrive as
 * std::runtime_error, and the last test checks their exact wording.
 */
#include "oldfeed/legacytext.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using oldfeed::LegacyText;
using oldfeed::NumberStatus;
using oldfeed::ParseLeadingFloat;
using oldfeed::ParseLeadingInt;
using oldfeed::Tokens;

namespace {

// Catches only std::runtime_error, so any other exception escapes and fails the test. A callback
// that does not throw gives "(no failure)", which shows up as a text mismatch.
std::string FailureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

} // namespace

TEST(LegacyNumbers, LeadingIntegerAsAtoiTakesIt)
{
    struct Case {
        const char* text;
        NumberStatus status;
        int value;
    } cases[] = {
        {"12", NumberStatus::Ok, 12},          {"  -7 cm", NumberStatus::Ok, -7},
        {"+3", NumberStatus::Ok, 3},           {"3.9", NumberStatus::Ok, 3},
        {"12abc", NumberStatus::Ok, 12},       {"abc", NumberStatus::NotANumber, 0},
        {"", NumberStatus::NotANumber, 0},     {"-", NumberStatus::NotANumber, 0},
        {"+-1", NumberStatus::NotANumber, 0},  {"2147483647", NumberStatus::Ok, 2147483647},
        {"2147483648", NumberStatus::OutOfRange, 0}, {"-99999999999999999999", NumberStatus::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ParseLeadingInt(c.text, v), c.status) << c.text;
        // The value is compared only for Ok, so the 0 in the failing rows is filler and promises
        // nothing about the output argument.
        if (c.status == NumberStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(LegacyNumbers, LeadingFloatInTheCLocale)
{
    // Parsing stops at the first character that cannot continue a number: "3,5" gives 3, "7e"
    // gives 7, "0x10" gives 0 and "-1.#IND" gives -1. Too small a value becomes 0 and is Ok, but
    // 1e39 exceeds the float maximum of about 3.4e38 and is OutOfRange.
    struct Case {
        const char* text;
        NumberStatus status;
        float value;
    } cases[] = {
        {"1.5", NumberStatus::Ok, 1.5f},         {"-.25", NumberStatus::Ok, -0.25f},
        {"+2.", NumberStatus::Ok, 2.0f},         {"1.000E-07", NumberStatus::Ok, 1e-7f},
        {"3,5", NumberStatus::Ok, 3.0f},         {"7e", NumberStatus::Ok, 7.0f},
        {"1e-50", NumberStatus::Ok, 0.0f},       {"1e39", NumberStatus::OutOfRange, 0},
        {"inf", NumberStatus::NotANumber, 0},    {"nan", NumberStatus::NotANumber, 0},
        {"0x10", NumberStatus::Ok, 0.0f},        {"e5", NumberStatus::NotANumber, 0},
        {".", NumberStatus::NotANumber, 0},      {"-1.#IND", NumberStatus::Ok, -1.0f},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the rows expecting 0 pass only if the parser really stored a zero.
        float v = -1;
        EXPECT_EQ(ParseLeadingFloat(c.text, v), c.status) << c.text;
        if (c.status == NumberStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(LegacyText, FreeFormatRunsAcrossLinesAndLeavesTheRestOfTheLine)
{
    LegacyText t("f.dat", "=c\n3 4.5\n6\n7 rest \t\nnext\n");
    // Seek passes the "=c" line, so the current line is number 2.
    t.Seek();
    EXPECT_EQ(t.Line(), "3 4.5");
    EXPECT_EQ(t.LineNumber(), 2);
    EXPECT_EQ(t.LeadingInt(), 3);
    // Free-format values start after the line read whole.
    EXPECT_EQ(t.FreeInt(), 6);
    EXPECT_EQ(t.FreeInt(), 7);
    EXPECT_EQ(t.FreeLine(), 4);
    ASSERT_TRUE(t.NextLine());
    EXPECT_EQ(t.Line(), " rest"); // right-trimmed
    ASSERT_TRUE(t.NextLine());
    EXPECT_EQ(t.Line(), "next");
    EXPECT_FALSE(t.NextLine());
    EXPECT_TRUE(t.AtEnd());
}

TEST(LegacyText, CrLfAndTrailingWhiteSpaceAreTrimmed)
{
    LegacyText t("f.dat", "a b \t\r\n\r\n=x  \r\nlast");
    t.RequireLine();
    EXPECT_EQ(t.Line(), "a b");
    t.RequireLine();
    EXPECT_EQ(t.Line(), "");
    t.Seek();
    EXPECT_EQ(t.Line(), "last");
}

TEST(LegacyText, TokensSplitAtBlanksTabsAndCommas)
{
    LegacyText t("f.dat", "1,\t2.5 , x  9\n");
    t.RequireLine();
    // Blanks around a comma belong to one separator, so this line gives 1, 2.5, x and 9 and no
    // empty tokens.
    Tokens k(t);
    EXPECT_EQ(k.Count(), 4u);
    EXPECT_EQ(k.Int(), 1);
    EXPECT_EQ(k.Float(), 2.5f);
    k.Skip();
    EXPECT_EQ(k.OptInt(5), 9);
    // The tokens are used up after 9, so the optional reads return their defaults.
    EXPECT_EQ(k.OptInt(5), 5);
    EXPECT_EQ(k.OptFloat(0.5f), 0.5f);
}

TEST(LegacyText, FailuresNameFileLineAndPart)
{
    EXPECT_EQ(FailureOf([] {
                  LegacyText t("/d/nivor.dat", "=a\n=b\n");
                  t.SetPart("site");
                  t.Seek();
              }),
              "/d/nivor.dat:2: site: the file ends early");
    EXPECT_EQ(FailureOf([] {
                  LegacyText t("q.dat", "1\n2 x\n");
                  t.RequireLine();
                  t.FreeInt();
                  t.FreeInt();
              }),
              "q.dat:2: expected an integer, found \"x\"");
    EXPECT_EQ(FailureOf([] {
                  LegacyText t("q.dat", "1\n");
                  t.RequireLine();
                  Tokens k(t);
                  k.Int();
                  k.Float();
              }),
              "q.dat:1: the line has 1 values, expected at least 2");
    EXPECT_EQ(FailureOf([] {
                  LegacyText t("q.dat", "\n\n 12 \n");
                  t.RequireLine();
                  t.FreeCount(10, "rule count");
              }),
              "q.dat:3: rule count 12 is out of range (0 to 10)");
}
