/*
 * Checks the parser of the whole input by writing a known input as text, altering that text and
 * parsing it again. Accepted texts are compared field by field with the input they came from,
 * refused ones by the full message with its line number. Those numbers count the lines the fixture
 * writes, so adding a title or a group there shifts them. The limits tested are on the layer
 * count, the uptake window, the run length, the temperatures and the day numbers.
 */
#include "poolinit/poolinitinput.h"

#include "poolinit_fixtures.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using poolinit::ParsePoolInitInput;
using poolinit::PoolInitInput;

namespace {

bool Parse(const std::string& text, PoolInitInput& in, std::string& error)
{
    return ParsePoolInitInput(text, "POOLINIT.DAT", in, error);
}

// Changes the first match only. A missing match fails the test and returns the text unchanged;
// otherwise a case whose pattern no longer fits the fixture would go on testing the unaltered
// text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos)
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

TEST(PoolInitInput, ReadsEveryGroupInOrder)
{
    // Three layers rather than the default two, so the count has to come from the text, and the
    // last layer shows that both per-layer groups were read to their end.
    const PoolInitInput want = ZeroRateInput(3);
    PoolInitInput got;
    std::string error;
    ASSERT_TRUE(Parse(PoolInitText(want), got, error)) << error;
    EXPECT_EQ(got.stof, 0.02);
    EXPECT_EQ(got.misc, want.misc);
    EXPECT_EQ(got.cn, want.cn);
    EXPECT_EQ(got.hemisphere, 1);
    EXPECT_EQ(got.uptakeLength, 100);
    EXPECT_EQ(got.residueCN, 40);
    EXPECT_EQ(got.years, 2);
    ASSERT_EQ(got.layerCount, 3);
    EXPECT_EQ(got.layers[3].depth, 60);
    EXPECT_EQ(got.layers[3].wiltingPoint, 0.12);
    EXPECT_EQ(got.layers[3].initial, want.layers[3].initial);
}

TEST(PoolInitInput, TitleLinesAndLineBreaksDoNotMatter)
{
    const std::string base = PoolInitText(ZeroRateInput(2));
    PoolInitInput expected;
    std::string error;
    ASSERT_TRUE(Parse(base, expected, error)) << error;

    // No titles at all, several titles per group, group 2 one value a line.
    const std::string noTitles = std::regex_replace(base, std::regex("=[^\n]*\n"), "");
    // Each title is kept and followed by two more, one of them a bare equals sign, so a group may
    // have three title lines in a row.
    const std::string manyTitles = std::regex_replace(base, std::regex("(=[^\n]*\n)"), "$1= more\n=\n");
    // The same eight values over six lines, one of them blank, with a comma among the separators.
    const std::string spread =
        Replace(base, "0.8  0.4  6  0.1  1.2  1  1  1  ", "0.8\n0.4\n6,0.1\n\n1.2 1\n1 1");
    for (const std::string& text : {noTitles, manyTitles, spread}) {
        PoolInitInput got;
        ASSERT_TRUE(Parse(text, got, error)) << error << "\n" << text;
        EXPECT_EQ(got.misc, expected.misc);
        EXPECT_EQ(got.years, expected.years);
        EXPECT_EQ(got.layers[2].initial, expected.layers[2].initial);
    }
}

TEST(PoolInitInput, SlashAndNullLeaveValuesAtZero)
{
    PoolInitInput in = ZeroRateInput(1);
    in.rateA = {0, 1, 2, 3, 4};
    // The slash ends the group after its first value, so the 2, 3 and 4 behind it are dropped with
    // the rest of the line and the next group still starts in the right place. In the driving
    // variables the doubled comma skips only the second value, and 120 still reaches the fourth.
    std::string text = Replace(PoolInitText(in), "1  2  3  4  ", "1 / 2 3 4");
    text = Replace(text, "2  24  1  120", "2,,1,120");
    PoolInitInput got;
    std::string error;
    ASSERT_TRUE(Parse(text, got, error)) << error;
    EXPECT_EQ(got.rateA[1], 1);
    EXPECT_EQ(got.rateA[2], 0);
    EXPECT_EQ(got.rateA[4], 0);
    EXPECT_EQ(got.maxAirTemperature, 0);
    EXPECT_EQ(got.uptakeStartDay, 120);
}

TEST(PoolInitInput, RefusesBadCountsAndValuesWithFileAndLine)
{
    const std::string base = PoolInitText(ZeroRateInput(1));
    const std::string driving = "2  24  1  120  100  180  2  30  5000  40  110  90  2  ";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {Replace(base, "horizon\n1\n", "horizon\n41\n"), "POOLINIT.DAT:18: the layer count 41 is outside 0 to 40"},
        {Replace(base, "horizon\n1\n", "horizon\n-1\n"), "POOLINIT.DAT:18: the layer count -1 is outside 0 to 40"},
        {Replace(base, driving, "2 24 1 120 0 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: the uptake period of 0 days is outside 1 to 365"},
        {Replace(base, driving, "2 24 1 120 366 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: the uptake period of 366 days is outside 1 to 365"},
        {Replace(base, driving, "2 24 1 120 100 180 2 30 5000 40 110 90 6000000"),
         "POOLINIT.DAT:16: the run of 6000000 years is outside 0 to 1000"},
        {Replace(base, driving, "2 24 1 120 100 180 2 30 5000 40 110 90 1001"),
         "POOLINIT.DAT:16: the run of 1001 years is outside 0 to 1000"},
        {Replace(base, driving, "214748364724 24 1 120 100 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: the air temperature 214748364724 is outside -100 to 100 C"},
        {Replace(base, driving, "2 24 1 -2147483648 100 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: the uptake start day -2147483648 is outside -365000 to 365000"},
        {Replace(base, driving, "2 24 1 120 100 180 2 30 5000 40 -2147483648 90 2"),
         "POOLINIT.DAT:16: the tillage day -2147483648 is outside -365000 to 365000"},
        {Replace(base, driving, "2 24 1 120 100 180 2 30 5000 40 110 90 2147483647"),
         "POOLINIT.DAT:16: the run of 2147483647 years is outside 0 to 1000"},
        {Replace(base, driving, "2 1e309 1 120 100 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: \"1e309\" is not a number"},
        {Replace(base, driving, "2 24 1.0 120 100 180 2 30 5000 40 110 90 2"),
         "POOLINIT.DAT:16: \"1.0\" is not a whole number"},
        {base.substr(0, base.rfind("100  50")), "POOLINIT.DAT:20: the file ends before all values were read"},
    };
    for (const Case& c : cases) {
        PoolInitInput got;
        std::string error;
        EXPECT_FALSE(Parse(c.text, got, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PoolInitInput, NoUptakeNeedsNoWindow)
{
    // No layers is a valid count, the lower end of 0 to 40; the text then has a 0 and no layer
    // lines.
    PoolInitInput in = ZeroRateInput(0);
    in.seasonalUptake = 0;
    // These lengths lie outside 1 to 365 and would be refused with a seasonal uptake above 0.
    // Without uptake they pass and are kept as read.
    for (int length : {0, -5, 400}) {
        in.uptakeLength = length;
        PoolInitInput got;
        std::string error;
        EXPECT_TRUE(Parse(PoolInitText(in), got, error)) << error;
        EXPECT_EQ(got.uptakeLength, length);
    }
}
