// The horizon depths of the engine's layer report: reading the file-top
// block and the variables present, the depths to write, and the depth check.

#include "observed/horizondepths.h"

#include "observed/expdatagrid.h"
#include "shared/fileio.h"

#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace observed;

namespace {

ExpDataRows Depths(std::vector<std::string> texts)
{
    std::vector<std::vector<std::string>> rows;
    for (std::string& t : texts)
        rows.push_back({t});
    return ExpDataRows(rows);
}

// Three thicknesses are set and the other seven are 0, so callers pass the count 3; the profile
// then ends at 150.
const float kHorthk[10] = {30, 60, 150};

} // namespace

TEST(HorizonDepths, ReadsTheBlockAndTheVariablesPresent)
{
    // The writer's test compares its output with this same golden file, which ties reader and
    // writer to one layout.
    std::istringstream in(Golden("slowresidue.dat"));
    const HorizonOutRead r = ReadHorizonOut(in);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.hasDepthsBlock);
    EXPECT_EQ(r.depths, (std::vector<std::string>{"30", "60", "120"}));
    // The file also holds a daily yield section, but only layer variables are listed.
    EXPECT_EQ(r.present, (std::vector<std::string>{"Soil Wat. Content", "Slow Res. Pool"}));

    // Without the block: no depths, but the flag line is still read.
    std::string text = Golden("slowresidue.dat");
    // Drops the three title lines and the depths line, so the text now starts at the scenario box.
    for (int i = 0; i < 4; ++i)
        text.erase(0, text.find('\n') + 1);
    std::istringstream noBlock(text);
    const HorizonOutRead nb = ReadHorizonOut(noBlock);
    EXPECT_FALSE(nb.hasDepthsBlock);
    EXPECT_TRUE(nb.opened);
    EXPECT_EQ(nb.present.size(), 2u);

    // Tokens 0 and 17 set.
    std::string flags;
    for (int i = 0; i < 24; ++i)
        flags += i == 0 || i == 17 ? "  1 " : "  0 ";
    // The flags come on the fourth line here and much later in the golden file, so their place
    // cannot be a fixed line number.
    std::istringstream two("=====\r\n= x =\r\n=====\r\n" + flags + "\r\n");
    EXPECT_EQ(ReadHorizonOut(two).present, (std::vector<std::string>{"Soil Wat. Content", "Soil Temp."}));

    std::istringstream empty("");
    EXPECT_FALSE(ReadHorizonOut(empty).opened);
}

TEST(HorizonDepths, TextsAndTheDepthsWritten)
{
    EXPECT_EQ(DefaultDepthText(30), "30.00");
    EXPECT_EQ(ProfileDepthText(45.5f), "45.5");
    const float h[10] = {30, 60, 120};
    // Without entered depths the first three horizon depths are used; entered ones replace them as
    // typed, whatever the horizon count.
    EXPECT_EQ(DepthsToWrite({}, 3, h), (std::vector<std::string>{"30", "60", "120"}));
    EXPECT_EQ(DepthsToWrite({"5.00", "12.50"}, 3, h), (std::vector<std::string>{"5.00", "12.50"}));
    EXPECT_EQ(DepthsToWrite({}, 0, h), std::vector<std::string>{});
}

TEST(HorizonDepths, CheckNamesTheLastPairOutOfOrderAndStopsAtTheProfile)
{
    const std::string increasing = "\nLayer values must be increasing with depth.";
    // In 10, 30, 20, 15 two pairs are out of order and the later one, rows 3 and 4, is named. In
    // 5, 180, 1, 0 the check ends at 180, beyond 150, so the disorder after it is not reported. A
    // depth equal to 150 passes, and an empty cell counts as 0, which puts the 10 above it out of
    // order.
    struct Case {
        std::vector<std::string> depths;
        std::string message;
    } cases[] = {
        {{"10", "30", "20"}, "Row 2 (value: 30) is greater than row 3 (value: 20)" + increasing},
        {{"10", "30", "20", "15"}, "Row 3 (value: 20) is greater than row 4 (value: 15)" + increasing},
        {{"5", "180", "1", "0"},
         "Row 2 (value: 180) is greater than the max horizon depth 150\nAll depths must be less than this value."},
        {{"12.4", "12.9", "150"}, ""},
        {{"10", "", "20"}, "Row 1 (value: 10) is greater than row 2 (value: 0)" + increasing},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHorizonDepths(Depths(c.depths), 3, kHorthk), c.message);
    // No horizon: nothing to compare the depths with, the order is still checked.
    EXPECT_EQ(CheckHorizonDepths(Depths({"500", "20"}), 0, kHorthk),
              "Row 1 (value: 500) is greater than row 2 (value: 20)" + increasing);
}
