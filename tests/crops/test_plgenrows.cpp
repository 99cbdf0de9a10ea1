/*
 * Checks plant rows in both directions: a crop's values printed as fixed-width section rows, and
 * rows read back into a crop. The first test compares the printed text byte for byte, the second
 * passes printed rows straight to the reader and compares whole crops, and the others give the
 * reader rows written by hand. The reader reports through its return value, where an empty text
 * means no error, and a row it refuses must not change the crop it was given.
 */
#include "crops/plgenrows.h"

#include "cropfixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Returns the printed text whole, line end included, so that the padding after the last value is
// compared too. A section that prints nothing gives an empty string.
std::string Row(unsigned section, const CCustomCrop& crop)
{
    std::ostringstream out;
    CPrintCustomCrops().PrintSection(section, out, crop);
    return out.str();
}

struct WrittenRow {
    const char* what;
    unsigned section;
    std::function<void(CCustomCrop&)> set;
    const char* expected;
};

} // namespace

TEST(PlgenRows, RowsKeepTheirWidthsAndAlwaysSeparateValues)
{
    // R numbers the real values from 1 on through the sections: sections 1 and 2 print five
    // apiece, so section 3 starts at R(11) and R(12), which come out swapped. The two width cases
    // guard the blank between values: 12000.0000 fills its ten characters and 12345678.00 needs
    // eleven, yet one blank still follows. Without it the next value would run on and the row
    // could not be read back.
    const WrittenRow cases[] = {
        {"w10 p2", 1, [](CCustomCrop& c) { c.R(1) = 2.5f; },
         "2.50      0.00      0.00      0.00      0.00      \n"},
        {"N-fixing clear is 2, vernalization 1, nodules 0", 2, [](CCustomCrop& c) { c.m_bVernalization = true; },
         "0.0000    0.0000    0.0000    0.0000    0.0000      2  1  0  \n"},
        {"N-fixing set is 1, nodules 1", 2, [](CCustomCrop& c) { c.m_bNFixing = c.m_bNoduleSim = true; },
         "0.0000    0.0000    0.0000    0.0000    0.0000      1  0  1  \n"},
        {"minimum before maximum", 3,
         [](CCustomCrop& c) { c.R(11) = 11; c.R(12) = 12; c.R(13) = 13; c.R(14) = 14; },
         "12.0000   11.0000   14.0000   13.0000   0.0000    0.0000    0.0000    \n"},
        {"seed biomass w10 p6", 9, [](CCustomCrop& c) { c.R(33) = 0.25f; },
         "0.250000  0.0000    0.0000    \n"},
        {"germination w8 p2, w12 p2", 10, [](CCustomCrop& c) { c.R(36) = 10; c.R(37) = -3.5f; },
         "10.00   -3.50       0.00      0.00      0.00      0.00      \n"},
        {"lodging w14 p6", 13, [](CCustomCrop& c) { c.R(55) = 0.1f; },
         "0.000     0.100000      0.000000      \n"},
        {"a value as wide as its field", 15, [](CCustomCrop& c) { c.m_bUseGdd = true; c.R(62) = 12000; },
         "1   12000.0000 0.0000    0.0000    0.0000    0.0000    \n"},
        {"wider than its field", 1, [](CCustomCrop& c) { c.R(2) = 12345678; },
         "0.00      12345678.00 0.00      0.00      0.00      \n"},
        {"root depth stage is a fraction", 18, [](CCustomCrop& c) { c.R(77) = 0.75f; c.R(78) = 1; },
         "0.75 1.00      0.00      0.00      0.00      0.00      0.00      0.00      0.00      0.00      0.00      "
         "0.00      0.00      \n"},
        {"id line in capitals", 0, [](CCustomCrop& c) { c.m_idLine = "1000  CORN (sweet)"; },
         "1000  CORN (SWEET)\n"},
        {"no such section", 19, [](CCustomCrop&) {}, ""},
    };
    for (const WrittenRow& c : cases) {
        CCustomCrop crop("1000  CORN (X)");
        c.set(crop);
        EXPECT_EQ(Row(c.section, crop), c.expected) << c.what;
    }
}

// The crops are compared only after the last section has been read, so a section that stores into
// another's values is caught as well. Both flag settings are run because a flag that is never read
// would pass with whichever setting equals its default.
TEST(PlgenRows, EverySectionReadsBackIntoItsOwnValues)
{
    for (bool flags : {false, true}) {
        const CCustomCrop sample = SampleCrop("1000  CORN (X)", 0.25f, flags);
        // The loop starts at section 1 and so never reads the id line; the target gets it here, or
        // the crops could not be equal.
        CCustomCrop read("1000  CORN (X)");
        for (int s = 1; s <= kCropSections; ++s)
            ASSERT_EQ(CReadCustomCrops().ReadSection(s, Row(unsigned(s), sample), read), "") << "section " << s;
        EXPECT_EQ(read, sample) << "flags " << flags;
    }
}

// The three flags are coded differently. N-fixing is set by 1 alone, with both 0 and 2 meaning
// clear; vernalization is set by 1, 5 and -1 alike; nodules are set by 1 but not by 2.
TEST(PlgenRows, FlagsReadAsTheirFileValues)
{
    struct Case {
        const char* values;
        bool nFixing, vernalization, nodules;
    } cases[] = {
        {"2 0 0", false, false, false}, {"1 0 0", true, false, false}, {"0 0 0", false, false, false},
        {"2 1 0", false, true, false},  {"2 5 0", false, true, false},  {"2 -1 0", false, true, false},
        {"2 0 1", false, false, true},  {"2 0 2", false, false, false},
    };
    for (const Case& c : cases) {
        CCustomCrop crop;
        // The five zeros are the section's real values, which come before the flags. The tab
        // checks that blanks are not the only separator.
        ASSERT_EQ(CReadCustomCrops().ReadSection(2, std::string("0 0 0 0 0\t") + c.values, crop), "") << c.values;
        EXPECT_EQ(crop.m_bNFixing, c.nFixing) << c.values;
        EXPECT_EQ(crop.m_bVernalization, c.vernalization) << c.values;
        EXPECT_EQ(crop.m_bNoduleSim, c.nodules) << c.values;
    }
    CCustomCrop crop;
    ASSERT_EQ(CReadCustomCrops().ReadSection(15, "7 0 0 0 0 0", crop), "");
    EXPECT_TRUE(crop.m_bUseGdd);
}

// Values are numbered from 1 with the flags counted in, so value 6 of section 2 is its first flag,
// which must be a whole number: 1.0 is refused there. In 12000.00000.0000 two values have run
// together into one word.
TEST(PlgenRows, ARowThatDoesNotReadLeavesTheCropAsItWas)
{
    struct Case {
        int section;
        const char* row;
        const char* error;
    } cases[] = {
        {1, "1 2 3 4", "section 1 holds 4 values, expected 5"},
        {1, "1 2 3 4 5 6", "section 1 holds 6 values, expected 5"},
        {1, "", "section 1 holds 0 values, expected 5"},
        {2, "1 2 x 4 5 2 0 0", "value 3 of section 2: expected a number, found \"x\""},
        {2, "1 2 3 4 5 1.0 0 0", "value 6 of section 2: expected a number, found \"1.0\""},
        {15, "1   12000.00000.0000 0 0 0 0", "value 2 of section 15: expected a number, found \"12000.00000.0000\""},
        {4, "1 nan 2", "value 2 of section 4: expected a number, found \"nan\""},
    };
    for (const Case& c : cases) {
        CCustomCrop crop = SampleCrop("1000  CORN (X)");
        EXPECT_EQ(CReadCustomCrops().ReadSection(c.section, c.row, crop), c.error) << c.row;
        EXPECT_EQ(crop, SampleCrop("1000  CORN (X)")) << c.row;
    }
    CCustomCrop crop;
    // A section number without values to read is not an error: the row is ignored and the crop
    // keeps its defaults.
    EXPECT_EQ(CReadCustomCrops().ReadSection(0, "1 2 3", crop), "");
    EXPECT_EQ(CReadCustomCrops().ReadSection(19, "1 2 3", crop), "");
    EXPECT_EQ(crop, CCustomCrop());
}
