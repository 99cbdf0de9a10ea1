// The comparison file as both the control file and the instruction file read it.

#include "estimation/comparisonfile.h"

#include "shared/fileio.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What one comparison text gives: the observed lists that the control file draws on and the
// instruction text, both taken from the same analysis, so a test can hold one against the other. A
// disagreement between them would mean PEST reads names it was not given, or misses some it was.
struct Reading {
    bool ok = false;
    std::string error;
    PestObservationLists lists;
    std::string instructions;
    // Notices of sections and rows passed over. These are no failure: ok stays true with notices
    // present, so a test that wants everything read has to check that this is empty as well.
    std::vector<std::string> leftOut;
};

Reading Read(const std::string& text)
{
    Reading r;
    std::vector<FoundSection> found;
    // The sections found here are the only input to the two calls below, so both see the same
    // rows. Both also run when the analysis fails, which is why the tests check ok before they
    // look at lists or instructions.
    r.ok = AnalyseComparisonFile(ComparisonLines(nivor::TextLines(text)), found, &r.error, &r.leftOut);
    CollectObservations(found, r.lists);
    r.instructions = InstructionText(found);
    return r;
}

// The observation names the instruction file reads, in order.
std::vector<std::string> InstructedNames(const std::string& ins)
{
    std::vector<std::string> names;
    // The marks have to come in pairs: one opens a name, the next closes it. From "!anthesis_1! w
    // w !maturity_1!" this takes anthesis_1 and then maturity_1.
    for (std::size_t at = ins.find('!'); at != std::string::npos; at = ins.find('!', at + 1)) {
        const std::size_t end = ins.find('!', at + 1);
        names.push_back(ins.substr(at + 1, end - at - 1));
        // Moves on to the closing mark, so that the loop's next search starts behind it. Otherwise
        // the closing mark would be taken for an opening one and the text between two names would
        // come out as a name.
        at = end;
    }
    return names;
}

// The names the control file gives the same lists: groups in file order, rows numbered from 1.
std::vector<std::string> ListedNames(const Reading& r)
{
    std::vector<std::string> names;
    // Each tile or runoff row stands for five observations under one row number: two tile rows
    // give ten names, from tf_water_1 to tf_p3_2.
    auto rows = [&names](const std::vector<ObservationRow>& list, const std::string& p) {
        for (std::size_t i = 1; i <= list.size(); ++i)
            for (const char* part : {"water_", "n_", "p1_", "p2_", "p3_"})
                names.push_back(p + part + std::to_string(i));
    };
    rows(r.lists.tileRows, "tf_");
    rows(r.lists.runoffRows, "ro_");
    for (const auto& [group, values] : r.lists.values)
        for (std::size_t i = 1; i <= values.size(); ++i)
            names.push_back(group + "_" + std::to_string(i));
    // Sorted, because the groups are gathered here in another order than the instructions name
    // them. A caller must sort the instructed names too before comparing. Emergence values get no
    // name here, as they are not observations for PEST.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Section(const std::string& title, const std::string& rows, int headerLines = 3)
{
    std::string s = "        " + title + "\n";
    for (int i = 0; i < headerLines; ++i)
        s += "   DATE   DAY\n";
    return s + rows + "  RMSE   1.0\n";
}

// Six fields a row: four that place the observation, then the observed value and the simulated
// one. The -99 is kept in the lists and counted like the other values.
const char kHeightRows[] = "   06/01/2020  153  1  1  45.0  43.2\n"
                           "   06/15/2020  167  1  1  -99  88.9\n"
                           "   07/01/2020  183  1  1  150.0  141.0\n";

// The lists hold the observed values, the fifth field, while the instructions lead PEST to the
// simulated ones. A "w" goes to the start of the next field, and because the row begins with
// blanks the first "w" reaches field one, so six of them reach 43.2 in the first row.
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
    // A title without rows must not leave its marker behind either: the instruction text stays at
    // its "pif @" line.
    const std::string noRows = Section("PLANT BIOMASS (KG/HA)", "");
    // LAI would be a good section by itself; only the summary's first line above it keeps its rows
    // from being read.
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

// The summary's first line may itself be a section's title: its rows below it are the
// section's, in both files, and the summary's next title line ends them.
TEST(ComparisonFile, ATitleInTheSummarysFirstLineHeadsItsRows)
{
    // The title line and three lines below it put the first row at the fifth line, so the "l4" of
    // an ordinary section holds here too.
    const std::string summary = "     ROOT MEAN SQUARE ERRORS FOR LAI (M2/M2)\n   DATE   DAY\n h\n h\n";
    // The 9.0 row below this second summary title is shaped like an LAI row. If the title did not
    // end the section, the list would hold four values instead of three.
    const std::string next = "     ROOT MEAN SQUARE ERRORS FOR EVERY COMPARED VARIABLE\n   06/20/2020  172  1  1  9.0  9.1\n";
    for (const std::string& text : {summary + kHeightRows + "  RMSE   1.0\n", summary + kHeightRows + next}) {
        const Reading r = Read(Section("PLANT HEIGHT (CM)", "   06/01/2020  153  1  1  45.0  43.2\n") + text);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.lists.values.at("lai"), (std::vector<double>{45, -99, 150})) << text;
        EXPECT_EQ(r.instructions, "pif @\n@PLANT HEIGHT (CM)@\nl4 w w w w w w !plantht_1!\n@LAI@\n"
                                  "l4 w w w w w w !lai_1!\nl1 w w w w w w !lai_2!\nl1 w w w w w w !lai_3!\n")
            << text;
        EXPECT_EQ(r.leftOut, std::vector<std::string>{}) << text;
        EXPECT_EQ(r.lists.nObservations, 4) << text;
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

// The third row, below the line of equals signs, must not be read. The two rows before it give two
// values each for anthesis and maturity, four observations in two groups. Emergence, 7 and 6 in
// the fifth field, goes to a list of its own, and the instructions step over it on the way to the
// eighth field.
TEST(ComparisonFile, PhenologyEndsAtEqualsAndKeepsEmergenceOutOfTheCounts)
{
    const std::string text = " PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)\n h\n h\n h\n"
                              "   04/20/2020  110  0  0  7  8  70  68  130  127\n"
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
                              "l1  w w w w w w w w !anthesis_2! w w !maturity_2! \n");
}

// The engine's layout: every section has a header line of words, the summary lists the
// compared variables' names.
std::string EngineSection(const std::string& title, const std::string& rows, const std::string& end)
{
    return title + "\n MEASURED AND SIMULATED ON THE DATES OF THE OBSERVED DATA FILE\n"
                   "   DD  MM   YYYY  DOY     OBSERVED    SIMULATED\n"
                   " ----------------------------------------------------------------\n" +
           rows + end;
}

const char kPhenologyTitle[] = "PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)";
// Ten fields a row. The cases below follow it with lines of eleven words or numbers, which would
// pass for rows if only the number of fields were checked.
const char kPhenologyRows[] = "   1   5   2021  121     10.0      9.0     75.0     71.0    130.0    128.0\n"
                              "   3   5   2022  123     11.0      9.0     77.0     72.0    131.0    129.0\n";
// Four date fields, then five pairs of observed and simulated values: water, nitrogen and three
// pesticides.
const char kTileRow[] = "  30   4   2021  120     1.7000     1.6000     0.5000     0.4000     0.0005     0.0004"
                        "   -99.0000     0.0000   -99.0000     0.0000\n";
// Starts with the empty line that closes the rows above it. The statistics begin with blanks and
// hold numbers as a row does, so they must not be read as one.
const char kStatistics[] = "\n         RMSE            R2    MEAN ERROR      N\n      1.2      0.9      -0.5      2\n\n";

// Where the tile, runoff and phenology rows end: what follows an empty line is never theirs,
// whether it holds numbers, a section of its own or the summary, and both files name the
// same observations.
TEST(ComparisonFile, RowsEndWhereTheirSectionEnds)
{
    const std::string swcRows = "   1   6   2021  152       15    1       0.2600       0.2500\n"
                                "   1   6   2021  152       30    2       0.2800       0.2700\n";
    // The line EngineSection puts below the title has exactly eleven words, enough fields for a
    // phenology row; this is the header the second case means.
    const std::string swc = EngineSection("COMPARED CONCENTRATION OF SWC    BY LAYER", swcRows, kStatistics);
    const std::string summary = "ROOT MEAN SQUARE ERRORS FOR THE COMPARED VARIABLES\n ------\n"
                                " Emergence WaterTable Height ET LAI Yield AGBiomass AboveGroundN GrainN SWC SWC_Profile\n"
                                " 1 2 3 4 5 6 7 8 9 10 11\n";
    const std::string phenology = EngineSection(kPhenologyTitle, kPhenologyRows, "\n");
    const std::string runoff = EngineSection("RUNOFF (CM/DAY) AND RUNOFF N-PPM", std::string(kTileRow) + kTileRow,
                                             kStatistics);
    struct Case {
        const char* name;
        std::string text;
        std::size_t anthesis, tileRows, runoffRows, soilwat;
    };
    // The counts show where the rows stopped. In the tile case the runoff rows have the same
    // fourteen fields, so tile rows running on would give more than one. The last case adds up to
    // 21 observations: 5 for tile flow, 10 for runoff, 4 for phenology and 2 for soil water.
    const Case cases[] = {
        {"phenology, then rows of eleven numbers", phenology + "   1 2 3 4 5 6 7 8 9 10 11\n" + kStatistics, 2, 0, 0, 0},
        {"phenology, then a section whose header holds eleven words", phenology + swc, 2, 0, 0, 2},
        {"phenology, then the summary's names", phenology + summary, 2, 0, 0, 0},
        {"phenology running into the summary", EngineSection(kPhenologyTitle, kPhenologyRows, "") + summary, 2, 0, 0, 0},
        {"tile flow without RMSE, then the runoff section",
         EngineSection("TTILE FLOW (CM/DAY) AND TILE N-PPM", kTileRow, "\n") + runoff, 0, 1, 2, 0},
        {"the engine's every section", EngineSection("TTILE FLOW (CM/DAY) AND TILE N-PPM", kTileRow, kStatistics) +
                                           runoff + phenology + kStatistics + swc + summary,
         2, 1, 2, 2},
    };
    for (const Case& c : cases) {
        const Reading r = Read(c.text);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.leftOut, std::vector<std::string>{}) << c.name;
        // A group without rows may be missing from the map, where at() would throw, so it counts
        // as zero.
        const auto values = [&r](const char* group) {
            return r.lists.values.count(group) ? r.lists.values.at(group).size() : 0;
        };
        EXPECT_EQ(values("anthesis"), c.anthesis) << c.name;
        EXPECT_EQ(values("maturity"), c.anthesis) << c.name;
        EXPECT_EQ(r.lists.emergence.size(), c.anthesis) << c.name;
        EXPECT_EQ(r.lists.tileRows.size(), c.tileRows) << c.name;
        EXPECT_EQ(r.lists.runoffRows.size(), c.runoffRows) << c.name;
        EXPECT_EQ(values("soilwat"), c.soilwat) << c.name;
        if (c.soilwat) {
            EXPECT_EQ(r.lists.values.at("soilwat"), (std::vector<double>{0.26, 0.28})) << c.name;
        }
        if (c.anthesis) {
            EXPECT_EQ(r.lists.values.at("maturity"), (std::vector<double>{130, 131})) << c.name;
        }
        std::vector<std::string> instructed = InstructedNames(r.instructions);
        EXPECT_EQ(static_cast<int>(instructed.size()), r.lists.nObservations) << c.name;
        // ListedNames returns its names sorted, while these stand in the order of the instruction
        // text.
        std::sort(instructed.begin(), instructed.end());
        EXPECT_EQ(instructed, ListedNames(r)) << c.name;
    }
}

// What both files leave out is said, a line each; the rest is read.
TEST(ComparisonFile, SectionsAndRowsLeftOutAreTold)
{
    const std::string lai = Section("LAI", "   06/01/2020  153  1  1  2.5  2.3\n");
    const std::string height = Section("PLANT HEIGHT (CM)", kHeightRows);
    // LAI stands first in the text but comes after plant height in the reading order. The whole
    // section is dropped with a notice for its title line, and only the three height rows remain.
    // PEST reads its output file forwards, so a marker for a section already passed would not be
    // found.
    Reading r = Read(lai + height);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.leftOut, std::vector<std::string>{"COMP2EXP.OUT:1: \"LAI\" stands above \"PLANT HEIGHT (CM)\", out of "
                                                  "the order in which the suite reads the sections"});
    EXPECT_FALSE(r.lists.values.count("lai"));
    EXPECT_EQ(r.instructions.find("lai"), std::string::npos);
    EXPECT_EQ(r.lists.nObservations, 3);

    r = Read(Section("ET (CM)", "   06/01/2020  153  1  1  0  0  0.42  0.40\n"
                                "06/10/2020  160  1  1  0  0  0.50  0.48\n"
                                "   06/15/2020  167  1  1  0.38  0.41\n"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.leftOut, (std::vector<std::string>{
                             "COMP2EXP.OUT:6: a row of \"ET (CM)\" that does not begin with a blank",
                             "COMP2EXP.OUT:7: a row of \"ET (CM)\" with 6 fields, fewer than the 8 its columns need"}));
    EXPECT_EQ(r.lists.values.at("et"), std::vector<double>{0.42});
}

// A title's text in an earlier line that heads no rows (a scenario's name holding "LAI") is
// passed for the next line holding it; a value that is no number is refused with the title.
TEST(ComparisonFile, ATitleInAnEarlierLineIsPassedForTheSection)
{
    // "PLAINFIELD" holds the letters LAI, so a search that stopped at the first match would take
    // the scenario's line for the title.
    const std::string scenario = " Scenario: PLAINFIELD TRIAL\n\n";
    const std::string lai = EngineSection("LAI  (M2/M2)", "  15   6   2021  166       5.2000       4.9000\n", kStatistics);
    Reading r = Read(scenario + EngineSection("PLANT HEIGHT (CM)", "  15   6   2021  166     120.0000     110.0000\n",
                                              kStatistics) +
                     lai);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lists.values.at("lai"), std::vector<double>{5.2});
    EXPECT_EQ(r.lists.values.at("plantht"), std::vector<double>{120});
    EXPECT_EQ(r.leftOut, std::vector<std::string>{});
    EXPECT_EQ(InstructedNames(r.instructions), (std::vector<std::string>{"plantht_1", "lai_1"}));

    r = Read(scenario + EngineSection("LAI  (M2/M2)", "  15   6   2021  166       5.2x00       4.9000\n", kStatistics));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "COMP2EXP.OUT:7: expected a number, found \"5.2x00\" in a row of \"LAI\"");
}

TEST(ComparisonFile, TileAndRunoffRowsGiveFiveGroupsEach)
{
    // Fourteen fields again, with -99 as the eleventh: the observed value of the second pesticide,
    // which is pesticide[1] below.
    const std::string row = "   05/01/2020  122  1  1  0.5  0.4  12  10  0  0  -99  0  0  0\n";
    const std::string tile = Section("TTILE FLOW (CM/DAY) AND TILE N-PPM", row + row + row);
    Reading r = Read(tile);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lists.tileRows.size(), 3u);
    EXPECT_EQ(r.lists.tileRows[0].pesticide[1], -99);
    EXPECT_EQ(r.lists.nObservationGroups, 5);
    // Three rows of five values. The runoff section added next doubles both the groups and the
    // observations, and its rows are numbered from 1 again under their own prefix.
    EXPECT_EQ(r.lists.nObservations, 15);
    r = Read(tile + Section("RUNOFF (CM/DAY) AND RUNOFF N-PPM", row + row + row));
    EXPECT_EQ(r.lists.nObservationGroups, 10);
    EXPECT_EQ(r.lists.nObservations, 30);
    // Six steps lead to the simulated water value, the sixth field, and two more to each following
    // pair's simulated value, in fields 8, 10, 12 and 14.
    EXPECT_NE(r.instructions.find("l1 w w w w w w !ro_water_3! w w !ro_n_3! w w !ro_p1_3! w w !ro_p2_3! w w "
                                  "!ro_p3_3! \n"),
              std::string::npos);
}

TEST(ComparisonFile, AnObservedValueThatIsNoNumberIsRefusedWithItsLine)
{
    const Reading r = Read(Section("PLANT HEIGHT (CM)", "   06/01/2020  153  1  1  4x5  43.2\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "COMP2EXP.OUT:5: expected a number, found \"4x5\" in a row of \"PLANT HEIGHT\"");
}

TEST(ComparisonFile, ReadObservedValuesFindsOneSection)
{
    std::vector<double> values;
    const ComparisonLines lines(nivor::TextLines(Section("TOTAL AMOUNT OF  NO3N", "   06/01/2020  153  0  0  31  30\n")));
    // The value taken, 31, is the row's fifth field, the observed one. The title has two blanks
    // before "NO3N" in the text and in the search alike.
    EXPECT_TRUE(ReadObservedValues(values, "TOTAL AMOUNT OF  NO3N", 5, lines));
    // A title that is not there gives false and leaves the list as the first call filled it,
    // neither cleared nor added to.
    EXPECT_FALSE(ReadObservedValues(values, "TOTAL AMOUNT OF  NH4N", 5, lines));
    EXPECT_EQ(values, std::vector<double>{31});
}

} // namespace
