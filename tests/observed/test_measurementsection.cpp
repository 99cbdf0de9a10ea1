// The rows of the daily and layered measurement sections: the page tables'
// header lines, reading count lines and rows, writing empty cells so that
// nothing moves on re-reading, counting dates, and the choices written.

#include "observed/measurementsection.h"

#include "observed/expdatapagespec.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace observed;

namespace {

const ExpDataPageSpec& Spec(const char* cls)
{
    const ExpDataPageSpec* spec = FindPageSpec(cls);
    EXPECT_NE(spec, nullptr) << cls;
    return *spec;
}

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> Body(const char* cls, const Rows& rows, MeasurementChoices c = {})
{
    return MeasurementSectionBody(Spec(cls), ExpDataRows(rows), c);
}

} // namespace

TEST(MeasurementTables, HeaderLinesHaveTheSectionWidthAndCount)
{
    const std::pair<const char*, std::size_t> kLines[] = {
        {"CExpData_Yield", 5},       {"CExpData_Biomass", 5},     {"CExpData_PlantNUp", 5},
        {"CExpData_GrainNUp", 5},    {"CExpData_TileFlow", 8},    {"CExpData_WatTable", 5},
        {"CExpData_Runoff", 8},      {"CExpData_PltHeight", 5},   {"CExpData_ET", 5},
        {"CExpData_LAI", 5},         {"CExpData_Phenology", 5},   {"CExpData_BelowGndBiom", 5},
        {"CExpData_BGNDNUp", 5},     {"CExpData_SoilWatCon", 8},  {"CExpData_NO3", 8},
        {"CExpData_NH4", 8},         {"CExpData_SoilTemp", 7},    {"CExpData_SoilOM", 8},
        {"CExpData_SoilPressure", 7}, {"CExpData_SoilN2O", 7},    {"CExpData_SoilNxO", 7},
        {"CExpData_SoilCH4", 7},     {"CExpData_SoilON", 8},
    };
    for (const auto& [cls, count] : kLines) {
        const ExpDataPageSpec& spec = Spec(cls);
        const std::vector<std::string> lines = MeasurementHeaderLines(spec);
        EXPECT_EQ(lines.size(), count) << cls;
        for (const std::string& l : lines) {
            // The organic carbon and nitrogen title lines are one longer than their sections.
            const std::size_t width = l.rfind("=   TOTAL SOIL ORGANIC", 0) == 0 ? 87 : std::size_t(spec.headerWidth);
            EXPECT_EQ(l.size(), width) << cls << ": " << l;
            EXPECT_EQ(l.front(), '=');
            EXPECT_EQ(l.back(), '=');
        }
    }
}

TEST(MeasurementRead, CountLineGivesTheResetChoiceAfterBlanksCommaOrTab)
{
    const struct {
        std::string count;
        std::vector<std::string> uses;
        int reset;
        bool usesRead; // the reset field is 1
    } cases[] = {
        {"4,1", {"0", "1"}, 1, true},
        {"4\t1", {"0", "1"}, 1, true},
        {"4     1", {"1"}, 1, true},
        {"3     1", {"0", "0", "0"}, 0, true}, // no row asks for it
        {"4", {"1"}, 0, false},
        {"4     0", {"1"}, 0, false},
        {"", {"1"}, 0, false},
        {"4     1", {}, 0, true}, // no rows
    };
    for (const auto& c : cases) {
        std::vector<std::string> body{c.count};
        for (const std::string& use : c.uses)
            body.push_back("1 6 2001 1200.0 1 10 2.5 " + use);
        const MeasurementRows read = ReadMeasurementRows(Spec("CExpData_Biomass"), body, {0, 1});
        EXPECT_EQ(read.choices.reset, c.reset) << c.count;
        ASSERT_EQ(read.rows.size(), c.uses.size());
        for (std::size_t i = 0; i < c.uses.size(); ++i)
            EXPECT_EQ(read.rows[i][7], c.usesRead ? c.uses[i] : "0") << c.count;
    }
}

TEST(MeasurementRead, RowsTakeDefaultsWhereTheyEndOrStopBeingNumbers)
{
    // Biomass with reset 1: a row ending after leaf/stem has use 0; a short
    // row gets leaf/stem 1; a field that is no number reads 0 and ends the row.
    const MeasurementRows biomass = ReadMeasurementRows(
        Spec("CExpData_Biomass"),
        {"5     1", "1 6 2001 1200.5 1 10 2.5", "2 6 2001 1300", "3 6 2001 x 7 8 9 1", "   ", "4 6 2001 1 2 3 4 1"}, {});
    // Fields read as written; defaults and what is no number as "%.10g" with a point.
    EXPECT_EQ(biomass.rows, (Rows{{"1", "6", "2001", "1200.5", "1", "10", "2.5", "0"},
                                  {"2", "6", "2001", "1300", "0.", "0.", "1.", "0"},
                                  {"3", "6", "2001", "0.", "0.", "0.", "1.", "0"},
                                  {"4", "6", "2001", "1", "2", "3", "4", "1"}}));
    EXPECT_EQ(biomass.choices.reset, 1);
    // Without the reset field (or with 0) neither leaf/stem nor the use value
    // is read: use is 0 whatever the line holds; leaf/stem keeps a field that
    // is a plain number as written, so that an unedited file comes back byte
    // for byte, and is 1 (in the column's places) otherwise, on both pages
    // that have a leaf/stem column.
    for (const char* count : {"1", "1     0"}) {
        const struct {
            const char* biomassRow;
            const char* leafStem;
        } rows[] = {{"1 6 2001 1200 1 10 2.5 1", "2.5"},
                    {"1 6 2001 1200 1 10 1. 1", "1."},
                    {"1 6 2001 1200 1 10 1e0 1", "1.00"},
                    {"1 6 2001 1200 1 10 x 1", "1.00"},
                    {"1 6 2001 1200 1 10", "1.00"},
                    {"1 6 2001 y 1 10 2.5 1", "1.00"}};
        for (const auto& r : rows) {
            const MeasurementRows noReset = ReadMeasurementRows(Spec("CExpData_Biomass"), {count, r.biomassRow}, {});
            EXPECT_EQ(noReset.rows[0][6], r.leafStem) << count << " | " << r.biomassRow;
            EXPECT_EQ(noReset.rows[0][7], "0") << count << " | " << r.biomassRow;
        }
        const MeasurementRows nitrogen =
            ReadMeasurementRows(Spec("CExpData_PlantNUp"), {count, "1 6 2001 30 1 0.5 1"}, {});
        EXPECT_EQ(nitrogen.rows[0][5], "0.5") << count;
        EXPECT_EQ(nitrogen.rows[0][6], "0") << count;
    }

    // The count line's number plays no part: every row before the next "=" line is read.
    std::vector<std::string> body{"5"};
    for (int i = 1; i <= 7; ++i)
        body.push_back("5 6 2001 " + std::to_string(i * 10) + " 0.25");
    EXPECT_EQ(ReadMeasurementRows(Spec("CExpData_SoilTemp"), body, {}).rows.size(), 7u);
    EXPECT_EQ(ReadMeasurementRows(Spec("CExpData_SoilTemp"), {"1", "5 6 2001 x 3"}, {}).rows,
              (Rows{{"5", "6", "2001", "0.", "0."}}));
}

TEST(MeasurementRead, NitrogenAndWaterChoicesFromTheCountLine)
{
    const ExpDataPageSpec& no3 = Spec("CExpData_NO3");
    // Count alone: units as shown, reset No, every reset cell 0.
    MeasurementRows r = ReadMeasurementRows(no3, {"1", "5 6 2001 10 2.5 1"}, {0, 1});
    EXPECT_EQ(r.choices, (MeasurementChoices{0, 0}));
    EXPECT_EQ(r.rows[0][5], "0");
    r = ReadMeasurementRows(no3, {"2      1     1", "5 6 2001 10 2.5 0", "6 6 2001 10 2.5 1"}, {});
    EXPECT_EQ(r.choices, (MeasurementChoices{1, 1}));
    r = ReadMeasurementRows(no3, {"2      1     1", "5 6 2001 10 2.5 0"}, {});
    EXPECT_EQ(r.choices, (MeasurementChoices{1, 0})); // no row holds 1
    // The water-content page takes both choices from the count line alone.
    r = ReadMeasurementRows(Spec("CExpData_SoilWatCon"), {"1     1     1", "5 6 2001 10 0.3 0"}, {});
    EXPECT_EQ(r.choices, (MeasurementChoices{1, 1}));
}

TEST(MeasurementWrite, EmptyCellsAreWrittenAsTheMarkerOfTheirField)
{
    const struct {
        const char* cls;
        std::vector<std::string> cells;
        std::string line;
    } cases[] = {
        // The crop number where its empty text was "-99.0   ": kept, nothing after.
        {"CExpData_Biomass", {"1", "6", "2001", "1200.00", "", "10", "1.50", "1"},
         "  1     6     2001       1200.00   -99.0    10   1.50     1   "},
        {"CExpData_TileFlow", {"1", "5", "2001", "0.50", "", "0.0010", "", "2.0000"},
         "  1     5   2001          0.50      -99.0        0.0010      -99.0        2.0000   "},
        // Date cells and a decimal column that were written as blanks.
        {"CExpData_WatTable", {"", "5", "", ""}, "-99     5      -99         -99.0   "},
        // Whole-number fields get the whole-number marker.
        {"CExpData_ET", {"1", "5", "2001", "31", "", "", "12.50"}, "  1     5     2001    31   -99   -99         12.50   "},
        {"CExpData_Phenology", {"1", "5", "2001", "", "", "120"}, "  1     5   2001           -99        -99           120   "},
        // An empty Use cell is 0.
        {"CExpData_LAI", {"1", "7", "2001", "1.25", ""}, "  1     7     2001          1.25     0   "},
        {"CExpData_SoilTemp", {"5", "6", "2001", "10.0", ""}, "  5     6     2001     10.0         -99.0"},
        {"CExpData_NO3", {"5", "6", "2001", "", "", "1"}, "  5      6      2001     -99.0          -99.0     1    "},
        {"CExpData_SoilWatCon", {"5", "6", "", "10.0", "", "0"}, "  5   6    -99   10.0       -99.0     0 "},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> body = Body(c.cls, {c.cells});
        ASSERT_EQ(body.size(), 2u);
        EXPECT_EQ(body[1], c.line) << c.cls;
        // Read again, every value stays in its column: an empty cell reads -99.
        const MeasurementRows again = ReadMeasurementRows(Spec(c.cls), body, {});
        ASSERT_EQ(again.rows.size(), 1u);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            if (Spec(c.cls).columns[i].use || Spec(c.cls).columns[i].readWithReset)
                continue;
            EXPECT_EQ(std::strtod(again.rows[0][i].c_str(), nullptr),
                      c.cells[i].empty() ? -99 : std::strtod(c.cells[i].c_str(), nullptr))
                << c.cls << " column " << i + 1;
        }
    }
}

TEST(MeasurementWrite, CountLinesHoldRowsOrDateRunsAndTheChoices)
{
    const std::vector<std::string> a{"5", "6", "2001", "10.0", "1.00"}, b{"6", "6", "2001", "10.0", "1.00"};
    // Dates A A A B: two dates; A B A: three; a first row without a date is not counted.
    EXPECT_EQ(Body("CExpData_SoilTemp", {a, a, a, b})[0], "2");
    EXPECT_EQ(Body("CExpData_SoilTemp", {a, b, a})[0], "3");
    EXPECT_EQ(Body("CExpData_SoilTemp", {{"", "", "", "10.0", "1"}, a, {"", "", "", "", "2"}, a})[0], "3");
    // Daily pages count rows, an empty row between included.
    EXPECT_EQ(Body("CExpData_WatTable", {{"1", "5", "2001", "1"}, {}, {"1", "5", "2001", "2"}}).size(), 4u);
    EXPECT_EQ(Body("CExpData_WatTable", {{"1", "5", "2001", "1"}, {}, {"1", "5", "2001", "2"}})[0], "3");
    EXPECT_EQ(Body("CExpData_PltHeight", {{"1", "7", "2001", "2", "1"}}, {0, 1})[0], "1    1");
    EXPECT_EQ(Body("CExpData_Biomass", {{"1", "7", "2001", "2"}}, {0, 0})[0], "1     0");
    EXPECT_EQ(Body("CExpData_NO3", {a}, {1, 0})[0], "1      1     0");
    EXPECT_EQ(Body("CExpData_SoilWatCon", {a}, {1, 1})[0], "1     1     1");
}

TEST(MeasurementWrite, ResetChoiceFollowsTheUseColumnBeforeWriting)
{
    const ExpDataRows yesNoYes({{"5", "6", "2001", "10", "1", "1"}, {"6", "6", "2001", "10", "1", "0"},
                                {"7", "6", "2001", "10", "1", "1"}});
    const ExpDataRows allZero({{"5", "6", "2001", "10", "1", "0"}});
    EXPECT_EQ(ChoicesForWriting(Spec("CExpData_NO3"), yesNoYes, {0, 0}), (MeasurementChoices{0, 1}));
    EXPECT_EQ(MeasurementSectionBody(Spec("CExpData_NO3"), yesNoYes, {0, 1})[0], "3      0     1");
    EXPECT_EQ(ChoicesForWriting(Spec("CExpData_NO3"), allZero, {1, 1}), (MeasurementChoices{1, 0}));
    // The water-content page keeps "Yes" when no row asks for it.
    EXPECT_EQ(ChoicesForWriting(Spec("CExpData_SoilWatCon"), allZero, {0, 1}), (MeasurementChoices{0, 1}));
    // Daily pages likewise; with no rows the choice stays.
    EXPECT_EQ(ChoicesForWriting(Spec("CExpData_LAI"), ExpDataRows({{"1", "7", "2001", "1", "1"}}), {}).reset, 1);
    EXPECT_EQ(ChoicesForWriting(Spec("CExpData_LAI"), ExpDataRows(), {0, 1}).reset, 1);
}

TEST(MergedSections, HeaderLinesOfEveryPoolAndPesticideSection)
{
    for (const char* cls : {"CExpData_SoilResidue", "CExpData_SoilPest"}) {
        const ExpDataPageSpec& spec = Spec(cls);
        for (std::size_t i = 0; i < spec.sections.size(); ++i) {
            const std::vector<std::string> lines = MeasurementHeaderLines(spec, i);
            // The second pesticide's absorbed section has one blank line more.
            EXPECT_EQ(lines.size(), spec.sections[i].flagIndex == 11 ? 8u : 7u) << cls << " " << i;
            for (const std::string& l : lines)
                EXPECT_EQ(l.size(), 86u) << l;
            EXPECT_NE(lines[1].find(spec.sections[i].sectionTitle), std::string::npos) << lines[1];
        }
    }
}

TEST(MergedSections, ReadingsJoinTheRowOfTheirDateAndDepth)
{
    const ExpDataPageSpec& pools = Spec("CExpData_SoilResidue");
    Rows rows;
    MergeSectionRows(pools, 0, {"2", "5 6 2001 10 1200.5", "5 6 2001 30 800", "6 6 2001 10 1100"}, rows);
    // Fast residue: the same date and depth join; a depth the first section
    // lacks starts a new row, and the readings after it go below it.
    MergeSectionRows(pools, 1, {"1", "5 6 2001 10 300.25", "5 6 2001 20 5", "5 6 2001 30 7"}, rows);
    // Fast humus: a decimal depth joins the row of that depth.
    MergeSectionRows(pools, 2, {"1", "6 6 2001 10.0 50"}, rows);
    // Depths and values as written; a joined row keeps its first depth text.
    EXPECT_EQ(rows, (Rows{{"5", "6", "2001", "10", "1200.5", "300.25", "", "", ""},
                          {"5", "6", "2001", "30", "800", "", "", "", ""},
                          {"6", "6", "2001", "10", "1100", "", "50", "", ""},
                          {"5", "6", "2001", "20", "", "5", "", "", ""},
                          {"5", "6", "2001", "30", "", "7", "", "", ""}}));

    const ExpDataPageSpec& pest = Spec("CExpData_SoilPest");
    Rows p;
    MergeSectionRows(pest, 0, {"1", "5 6 2001 7.5 0.125", "5 6 2001 x 3"}, p);
    MergeSectionRows(pest, 1, {"1", "5 6 2001 7.5 0.01"}, p);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0][4] + "|" + p[0][5], "0.125|0.01");
    EXPECT_EQ(p[1][3] + "|" + p[1][4], "0.|0.");
}

TEST(MergedSections, EachSectionListsTheRowsWithItsValue)
{
    const ExpDataPageSpec& pest = Spec("CExpData_SoilPest");
    const std::vector<std::string> a{"5", "6", "2001", "10.0"}, b{"6", "6", "2001", "10.0"};
    auto row = [](std::vector<std::string> head, int col, std::string v) {
        head.resize(13);
        head[std::size_t(col - 1)] = std::move(v);
        return head;
    };
    const ExpDataRows grid({row(a, 5, "0.1250"), row(b, 9, "0.0050"), row(a, 5, "0.2000"), row({"", "", "", ""}, 5, "1")});
    // Dates A, (B without a P1S value, passed over), A, then a row without a date: two runs.
    EXPECT_EQ(MergedSectionBody(pest, 0, grid),
              (std::vector<std::string>{"2", "  5     6     2001     10.0        0.1250",
                                        "  5     6     2001     10.0        0.2000",
                                        "-99   -99      -99    -99.0             1"}));
    // A column only one row fills: only its section lists the row.
    EXPECT_EQ(MergedSectionBody(pest, 4, grid), (std::vector<std::string>{"1", "  6     6     2001     10.0        0.0050"}));
    EXPECT_TRUE(HasMergedValues(grid, 4));
    EXPECT_FALSE(HasMergedValues(grid, 3));
}

// Only the soil water page writes its cells as the grid shows them; every
// other page writes the values the grid keeps.
TEST(MeasurementWrite, SoilWaterWritesCellsAsShownTheOthersAsKept)
{
    struct ShownRows : ExpDataRows {
        using ExpDataRows::ExpDataRows;
        std::string DisplayText(int col, int row) const override { return "<" + Value(col, row) + ">"; }
    };
    const ShownRows grid({{"15", "4", "2021", "15", "0.305", "0"}});
    const std::vector<std::string> swc = MeasurementSectionBody(Spec("CExpData_SoilWatCon"), grid, {0, 0});
    ASSERT_EQ(swc.size(), 2u);
    EXPECT_NE(swc[1].find("<0.305>"), std::string::npos) << swc[1];
    const std::vector<std::string> no3 = MeasurementSectionBody(Spec("CExpData_NO3"), grid, {0, 0});
    ASSERT_EQ(no3.size(), 2u);
    EXPECT_EQ(no3[1].find('<'), std::string::npos) << no3[1];
    EXPECT_NE(no3[1].find("0.305"), std::string::npos) << no3[1];
}
