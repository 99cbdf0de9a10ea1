/*
 * Checks the crop database reader against small texts built in memory. Database writes a complete
 * valid text in which a test varies only sections 1 and 17. Each test passes that text with a list
 * of crop ids to ReadCropDatabase, then looks at the filled tables or at the error message.
 */
#include "export/cropkeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Two crops and 18 sections of one row each; `first` and `second` replace
// section 1 of the two crops.
std::string Database(const std::string& first, const std::string& second, const std::string& section17 = "1 1 1 1 0.5")
{
    // Indexed by section number, so entry 0 is unused; entries 1 and 17 stay empty because the
    // arguments supply those rows.
    static const char* rows[19] = {"", "", "0.05 0.03 0.01 0.9 40 2 0 0", "1 2 3 4 5 6 7", "3.2 0.85 0.65",
                                   "0.45 -12", "2 0.1", "40 10 30 0.5", "0.1 0.2 0.3 0.4", "0.6 200 0.002",
                                   "10 0.5 0.4 20 0.01 0.02", "0.1 0.2 -2", "1 2 3 4 5 6 7 8 9", "1 2 3",
                                   "1 2 3 4 5", "1 100 200 300 400 500", "0.1 0.2 0.4 0.8 0.9", "",
                                   "1 2 3 4 5 6 7 8 9 10 11 12 13"};
    std::string text = "= crops\n2\n=   +++\n0001  CORN\n0003  COTTON\n";
    for (int s = 1; s <= 18; ++s) {
        text += "= section " + std::to_string(s) + "\n";
        if (s == 1)
            text += first + "\n" + second + "\n";
        else if (s == 17)
            text += section17 + "\n" + section17 + "\n";
        else
            text += std::string(rows[s]) + "\n" + rows[s] + "\n";
    }
    return text;
}

TEST(CropKeys, EachKeptCropHasItsOwnShapeWhileHalfHeightBiomassIsTheLast)
{
    const int ids[2] = {1, 3};
    auto t = std::make_unique<nivor::CropTables>();
    // The first row mixes tab, comma and spaces, so it also checks that each of them separates
    // values.
    const nivor::CropReadResult r =
        nivor::ReadCropDatabase(Database("3\t250,0.4 300 0.8", "2 120 0.6 110 0.4"), "plgen.dat", 2, ids, *t);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(t->phfbio, 0.6f);
    // Crop 1 must use its own 0.4, giving about 2166; with the shared 0.6 left by the last crop it
    // would be about 963.
    EXPECT_FLOAT_EQ(t->plalfa[0], static_cast<float>(-2.0 * 250 * std::log(0.5) / (0.4 * 0.4)));
    EXPECT_FLOAT_EQ(t->plalfa[1], static_cast<float>(-2.0 * 120 * std::log(0.5) / (0.6 * 0.6)));
    EXPECT_EQ(t->irtype[1], 3);
    EXPECT_EQ(t->ipltyp[0], 2);
    EXPECT_FLOAT_EQ(t->pmax[0], 0.85f / 1000000.0f * 3600.0f);
    // Section 12 holds 1 to 9, so its first and last values show where the run starts and ends in
    // the rows of seven.
    EXPECT_FLOAT_EQ(t->prb[0][1 * 7 + 1], 1.0f); // (2,2)
    EXPECT_FLOAT_EQ(t->prb[0][5 * 7 + 6], 9.0f); // (6,7)
    EXPECT_EQ(t->gddflg[1], 1);
    // Section 16 starts 0.1 0.2 and the default section 17 has 1 as its second value: (0.2 - 0.1)
    // / 1 = 0.1.
    EXPECT_FLOAT_EQ(t->devrat[0][1], 0.1f);                 // (stend2 - stend1) / c2
    EXPECT_FLOAT_EQ(t->devrat[0][5], (1.0f - 0.9f) / 30.0f); // (1 - stend5) / 30
    EXPECT_FLOAT_EQ(t->rdr[1], 13.0f);
}

TEST(CropKeys, ACropMissingFromTheDatabaseGetsNoSlot)
{
    // Ids 7 and 9999 are not in the text, so crop 3 moves up to slot 0 and takes its values from
    // the second row.
    const int ids[3] = {7, 9999, 3};
    auto t = std::make_unique<nivor::CropTables>();
    ASSERT_TRUE(nivor::ReadCropDatabase(Database("1 2 3 4 5", "6 7 8 9 10"), "plgen.dat", 3, ids, *t).ok);
    EXPECT_EQ(t->irtype[0], 3);
    EXPECT_FLOAT_EQ(t->pldiam[0], 6.0f);
    EXPECT_EQ(t->irtype[1], 0);
}

TEST(CropKeys, RefusesRowsItCannotUseWithFileAndLine)
{
    const int ids[1] = {1};
    struct Bad {
        std::string text;
        const char* message;
    };
    const Bad cases[] = {
        {Database("1 2", "1 2 3 4 5"), "plgen.dat:7: section 1 needs 5 values, found 2"},
        {Database("1 2 0 4 5", "1 2 3 4 5"), "plgen.dat:7: the biomass at half height is 0"},
        {Database("1 2 3 4 5", "1 2 3 4 5", "1 0 1 1 1"), "value 2 of section 17 is 0"},
        {Database("1 2 x 4 5", "1 2 3 4 5"), "plgen.dat:7: value 3 of section 1: expected a number"},
        {"= only comments\n", "plgen.dat:2: the number of crops is missing"},
        {"3\n=\n0001\n", "the line of crop 2 of 3 is missing"},
    };
    for (const Bad& c : cases) {
        auto t = std::make_unique<nivor::CropTables>();
        const nivor::CropReadResult r = nivor::ReadCropDatabase(c.text, "plgen.dat", 1, ids, *t);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

} // namespace
