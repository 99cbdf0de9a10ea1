#include "corpusreplay.h"
#include "estimation/cultivarfile.h"
#include "estimation/fuzz/cultivarfuzzharness.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kMaize = {
    "*MAIZE GENOTYPE COEFFICIENTS",
    "! comment",
    "@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT",
    "PC0001 2500-2600 GDD    IB0001 160.0 0.750 780.0 750.0 8.50 49.00",
    "PC0003 2650-2700 GDD    IB0001 212.0 0.750 x50.0 800.0 8.70 49.00",
};

TEST(CultivarFile, MatchingLineGivesTheTypesColumns)
{
    const CultivarReadResult r = ReadCultivarCoefficients(kMaize, "PC0001", 1);
    ASSERT_EQ(r.status, CultivarReadStatus::Ok);
    EXPECT_DOUBLE_EQ(r.values[kP1], 160);
    EXPECT_DOUBLE_EQ(r.values[kPHINT], 49);
    EXPECT_FALSE(r.read[kP1V]);
}

TEST(CultivarFile, ReadingStopsAtTheFirstFieldThatIsNoNumber)
{
    const CultivarReadResult r = ReadCultivarCoefficients(kMaize, "PC0003", 1);
    EXPECT_DOUBLE_EQ(r.values[kP2], 0.75);
    EXPECT_FALSE(r.read[kP5]);
    EXPECT_FALSE(r.read[kG3]);
}

TEST(CultivarFile, ProblemsBeforeOrWithoutAType)
{
    EXPECT_EQ(ReadCultivarCoefficients({"*HEADER", "!only comments"}, "PC0001", 1).status,
        CultivarReadStatus::NoDataLines);
    const CultivarReadResult blank = ReadCultivarCoefficients({"*HEADER", "", "PC0001 x"}, "PC0001", 1);
    EXPECT_EQ(blank.status, CultivarReadStatus::NoDataLines);
    EXPECT_EQ(blank.line, 2);
    EXPECT_EQ(ReadCultivarCoefficients(kMaize, "PC0001", 0).status, CultivarReadStatus::BadType);
    // No matching line: the type stands, no values.
    const CultivarReadResult none = ReadCultivarCoefficients(kMaize, "XX9999", 1);
    EXPECT_EQ(none.status, CultivarReadStatus::Ok);
    EXPECT_FALSE(none.read[kP1]);
    // A crop line without a cultivar key matches no line (an empty key is
    // found in every one, which took the last line's values).
    const CultivarReadResult noKey = ReadCultivarCoefficients(kMaize, CultivarKey("7001 maize"), 1);
    EXPECT_EQ(noKey.status, CultivarReadStatus::NoKey);
    EXPECT_FALSE(noKey.read[kP1]);
}

TEST(CultivarFile, CropLineWords)
{
    EXPECT_EQ(CultivarKey("7001  maize PC0001 2500-2600 GDD"), "PC0001");
    EXPECT_EQ(CropTabLabel("7001  maize PC0001 2500-2600 GDD"), "maize 2500-2600");
    EXPECT_EQ(CropTabLabel("7001 maize PC0001"), "maize ");
    EXPECT_EQ(CultivarKey("7001 maize"), "");
    EXPECT_EQ(CropListFromSelection({"2 crops", "a", "b", "c"}), "a\tb\t");
    EXPECT_EQ(CropListFromSelection({"two"}), "");
}

TEST(CultivarFile, FuzzCorpusReplays)
{
    ReplayCorpus("estimation/fuzz-cultivar", estimation::CheckCultivarReader);
}

} // namespace
