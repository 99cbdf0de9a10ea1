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
    // A crop line without a cultivar key matches no line (an empty key is
    // found in every one, which took the last line's values).
    const CultivarReadResult noKey = ReadCultivarCoefficients(kMaize, CultivarKey("7001 maize"), 1);
    EXPECT_EQ(noKey.status, CultivarReadStatus::NoKey);
    EXPECT_FALSE(noKey.read[kP1]);
}

// The cultivar's line is the one whose first word is the key: an ecotype
// code further along that is also a cultivar's code does not count, and no
// line, or two, reads nothing and names the lines.
TEST(CultivarFile, TheKeyIsTheLinesFirstWord)
{
    // Code and name in 24 characters, the ecotype in 6, then P1 ... PHINT.
    const auto line = [](std::string codeAndName, const char* p1) {
        codeAndName.resize(24, ' ');
        return codeAndName + "IB0001 " + p1 + " 0.300 685.0 907.9 6.60 75.00";
    };
    const std::vector<std::string> file = {
        "*MAIZE GENOTYPE COEFFICIENTS",
        "@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT",
        line("IB0001 CORNL281", "110.0"),
        line("PC0001 2500-2600 GDD", "160.0"),
        line("XB0002 SHORT", "120.0"),
        line("  XB0002 AGAIN", "130.0"),
        line("IB000 PREFIX ONLY", "140.0"),
    };
    struct Case {
        const char* key;
        CultivarReadStatus status;
        int line, otherLine;
        double p1; // 0: nothing read
    } const cases[] = {
        {"IB0001", CultivarReadStatus::Ok, 3, 0, 110},  // not the later lines whose ecotype is IB0001
        {"PC0001", CultivarReadStatus::Ok, 4, 0, 160},
        {"IB000", CultivarReadStatus::Ok, 7, 0, 140},   // a word, not the start of one
        {"XB0002", CultivarReadStatus::SeveralLines, 5, 6, 0},
        {"XX9999", CultivarReadStatus::NoLine, 0, 0, 0},
        {"2500-2600", CultivarReadStatus::NoLine, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CultivarReadResult r = ReadCultivarCoefficients(file, c.key, 1);
        EXPECT_EQ(r.status, c.status) << c.key;
        EXPECT_EQ(r.line, c.line) << c.key;
        EXPECT_EQ(r.otherLine, c.otherLine) << c.key;
        EXPECT_EQ(r.read[kP1], c.p1 != 0) << c.key;
        EXPECT_DOUBLE_EQ(r.values[kP1], c.p1) << c.key;
    }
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
