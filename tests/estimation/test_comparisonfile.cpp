// The comparison file as both the control file and the instruction file read it.

#include "estimation/comparisonfile.h"

#include "shared/fileio.h"

#include <gtest/gtest.h>

namespace {

struct Reading {
    bool ok = false;
    std::string error;
    PestObservationLists lists;
    std::string instructions;
};

Reading Read(const std::string& text)
{
    Reading r;
    std::vector<FoundSection> found;
    r.ok = AnalyseComparisonFile(ComparisonLines(nivor::TextLines(text)), found, &r.error);
    CollectObservations(found, r.lists);
    r.instructions = InstructionText(found);
    return r;
}

std::string Section(const std::string& title, const std::string& rows, int headerLines = 3)
{
    std::string s = "        " + title + "\n";
    for (int i = 0; i < headerLines; ++i)
        s += "   DATE   DAY\n";
    return s + rows + "  RMSE   1.0\n";
}

const char kHeightRows[] = "   06/01/2020  153  1  1  45.0  43.2\n"
                           "   06/15/2020  167  1  1  -99  88.9\n"
                           "   07/01/2020  183  1  1  150.0  141.0\n";

TEST(ComparisonFile, PlantHeightRowsGiveTheMarkerAndOneInstructionPerRow)
{
    const Reading r = Read(Section("PLANT HEIGHT (CM)", kHeightRows));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.instructions, "pif @\n@PLANT HEIGHT (CM)@\n"
                              "l4 w w w w w w !plantht_1!\n"
                              "l1 w w w w w w !plantht_2!\n"
                              "l1 w w w w w w !plantht_3!\n");
    EXPECT_EQ(r.lists.values.at("plantht"), (std::vector<double>{45, -99, 150}));
    EXPECT_EQ(r.lists.nObservationGroups, 1);
    EXPECT_EQ(r.lists.nObservations, 3);
}

// Lines between rows: both files read or pass over the same lines, and the line advance
// crosses what they pass over.
TEST(ComparisonFile, OneRowRuleForBothFiles)
{
    struct Case {
        const char* name;
        const char* between;
        const char* advance;
    };
    const Case cases[] = {
        {"single empty line", "\n", "l2 "},
        {"two empty lines", "\n\n", "l3 "},
        {"one-character line", "-\n", "l2 "},
        {"short text line", "   note\n", "l2 "},
        {"row without leading blank", "06/10/2020  160  1  1  50.0  48.0\n", "l2 "},
    };
    for (const Case& c : cases) {
        const Reading r = Read(Section("ET (CM)", std::string("   06/01/2020  153  1  1  0  0  0.42  0.40\n") +
                                                      c.between + "   06/15/2020  167  1  1  0  0  0.38  0.41\n"));
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.lists.values.at("et"), (std::vector<double>{0.42, 0.38})) << c.name;
        EXPECT_EQ(r.instructions, std::string("pif @\n@ET (CM)@\nl4 w w w w w w w w !et_1!\n") + c.advance +
                                      "w w w w w w w w !et_2!\n")
            << c.name;
    }
}

TEST(ComparisonFile, SectionsThatAreNotThereOrHoldNoRowsNameNothing)
{
    const std::string noRows = Section("PLANT BIOMASS (KG/HA)", "");
    const std::string belowSummary =
        "     ROOT MEAN SQUARE ERRORS FOR EVERY COMPARED VARIABLE\n" + Section("LAI", kHeightRows);
    const std::string markerMissing = Section("PLANT HEIGHT", kHeightRows); // the marker needs "(CM)"
    for (const std::string& text : {noRows, belowSummary, markerMissing}) {
        const Reading r = Read(text);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.instructions, "pif @\n") << text;
        EXPECT_EQ(r.lists.nObservations, 0) << text;
        EXPECT_EQ(r.lists.nObservationGroups, 0) << text;
    }
}

TEST(ComparisonFile, PlantNitrogenValuesStandTwoLinesBelowTheirOwnTitle)
{
    const std::string text = "        PLANT N UPTAKE\n   DATE   DAY\n        S-NAboveG\n    OBS  SIM\n"
                             "   07/01/2020  183  1  1  60.0  55.5\n  RMSE  4.5\n";
    const Reading r = Read(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lists.values.at("plntNup"), std::vector<double>{60.0});
    EXPECT_EQ(r.instructions, "pif @\n@PLANT N UPTAKE@\nl4 w w w w w w !plntNup_1!\n");
}

TEST(ComparisonFile, PhenologyEndsAtEqualsAndKeepsEmergenceOutOfTheCounts)
{
    const std::string text = " PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)\n h\n h\n h\n"
                              "   04/20/2020  110  0  0  7  8  70  68  130  127\n\n"
                              "   04/22/2021  112  0  0  6  6  72  75  128  131\n ====\n"
                              "   04/22/2022  112  0  0  6  6  72  75  128  131\n";
    const Reading r = Read(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lists.values.at("anthesis"), (std::vector<double>{70, 72}));
    EXPECT_EQ(r.lists.values.at("maturity"), (std::vector<double>{130, 128}));
    EXPECT_EQ(r.lists.emergence, (std::vector<double>{7, 6}));
    EXPECT_EQ(r.lists.nObservationGroups, 2);
    EXPECT_EQ(r.lists.nObservations, 4);
    EXPECT_EQ(r.instructions, "pif @\n@PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)@\n"
                              "l4 w w w w w w w w !anthesis_1! w w !maturity_1! \n"
                              "l2  w w w w w w w w !anthesis_2! w w !maturity_2! \n");
}

TEST(ComparisonFile, TileAndRunoffRowsGiveFiveGroupsEach)
{
    const std::string row = "   05/01/2020  122  1  1  0.5  0.4  12  10  0  0  -99  0  0  0\n";
    const std::string tile = Section("TTILE FLOW (CM/DAY) AND TILE N-PPM", row + row + row);
    Reading r = Read(tile);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lists.tileRows.size(), 3u);
    EXPECT_EQ(r.lists.tileRows[0].pesticide[1], -99);
    EXPECT_EQ(r.lists.nObservationGroups, 5);
    EXPECT_EQ(r.lists.nObservations, 15);
    r = Read(tile + Section("RUNOFF (CM/DAY) AND RUNOFF N-PPM", row + row + row));
    EXPECT_EQ(r.lists.nObservationGroups, 10);
    EXPECT_EQ(r.lists.nObservations, 30);
    EXPECT_NE(r.instructions.find("l1 w w w w w w !ro_water_3! w w !ro_n_3! w w !ro_p1_3! w w !ro_p2_3! w w "
                                  "!ro_p3_3! \n"),
              std::string::npos);
}

TEST(ComparisonFile, AnObservedValueThatIsNoNumberIsRefusedWithItsLine)
{
    const Reading r = Read(Section("PLANT HEIGHT (CM)", "   06/01/2020  153  1  1  4x5  43.2\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "COMP2EXP.OUT:5: expected a number, found \"4x5\"");
}

TEST(ComparisonFile, ReadObservedValuesFindsOneSection)
{
    std::vector<double> values;
    const ComparisonLines lines(nivor::TextLines(Section("TOTAL AMOUNT OF  NO3N", "   06/01/2020  153  0  0  31  30\n")));
    EXPECT_TRUE(ReadObservedValues(values, "TOTAL AMOUNT OF  NO3N", 5, lines));
    EXPECT_FALSE(ReadObservedValues(values, "TOTAL AMOUNT OF  NH4N", 5, lines));
    EXPECT_EQ(values, std::vector<double>{31});
}

} // namespace
