// The stand-in engine's comparison file: its statistics, its reading of the
// observed data, and a run that writes it beside the other outputs.

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/strformat.h"
#include "standins/engine/comparison.h"
#include "standins/engine/observedfile.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivor::standin;

namespace {

// The tests below expect particular rows and values of this example, so editing its data can break
// them. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string ExampleObserved()
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize/expdata.dat", bytes).ok);
    return bytes;
}

nivor::RunResult RunEngine(const std::string& dir) { return RunStandinEngine(dir); }

// The lines after the first line holding `title`.
std::vector<std::string> After(const std::string& text, const std::string& title, int count)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    // Gives fewer than count lines when the text ends sooner, and none when the title does not
    // occur. A title on line index 10 with a count of 3 gives indices 11 to 13.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(title) != std::string::npos)
            return std::vector<std::string>(lines.begin() + long(i) + 1,
                                            lines.begin() + long(std::min(lines.size(), i + 1 + std::size_t(count))));
    return {};
}

} // namespace

TEST(ComparisonStatistics, AreTheUsualFormulasOverThePairsObserved)
{
    struct Case {
        std::vector<double> observed, simulated;
        int n;
        double rmse, r2, meanError;
    };
    // Errors are simulated minus observed. In the second case the squares 1, 0, 1 give a root of 2
    // / 3. In the third the pair with -99 is dropped along with its 50, leaving (1, 2) and (3, 4):
    // R2 is the squared correlation, so a constant offset of 1 still yields 1. A statistic that
    // cannot be formed is -99.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 3, 0, 1, 0},
        // errors 1, 0, 1; the simulated values correlate 0.866 with the observed
        {{1, 2, 3}, {2, 2, 4}, 3, std::sqrt(2.0 / 3), 0.75, 2.0 / 3},
        // -99 is a missing observation
        {{1, -99, 3}, {2, 50, 4}, 2, 1, 1, 1},
        // no spread: no R2
        {{5, 5}, {4, 6}, 2, 1, -99, 0},
        {{-99}, {1}, 0, -99, -99, -99},
    };
    for (const Case& c : cases) {
        const FitStatistics f = Fit(c.observed, c.simulated);
        EXPECT_EQ(f.n, c.n);
        EXPECT_NEAR(f.rmse, c.rmse, 1e-12);
        EXPECT_NEAR(f.r2, c.r2, 1e-12);
        EXPECT_NEAR(f.meanError, c.meanError, 1e-12);
    }
}

TEST(ComparisonObservedData, ReadsTheSectionsAndRefusesWithFileAndLine)
{
    ObservedData d;
    std::string error;
    ASSERT_TRUE(ParseObservedData(ExampleObserved(), "expdata.dat", d, error)) << error;
    EXPECT_TRUE(d.layer[0].present);
    EXPECT_EQ(d.layer[0].rows.size(), 12u);
    EXPECT_EQ(d.layer[0].rows[1], (std::vector<double>{15, 4, 2021, 30, 0.31, 0}));
    EXPECT_TRUE(d.daily[8].present); // ET
    EXPECT_EQ(d.daily[8].rows[0].size(), 7u);
    EXPECT_FALSE(d.daily[0].present);

    // The word is broken in place at the same length, so the only thing wrong is a value that is
    // not a number.
    std::string bad = ExampleObserved();
    bad.replace(bad.find("0.26"), 4, "0.2x");
    EXPECT_FALSE(ParseObservedData(bad, "expdata.dat", d, error));
    EXPECT_TRUE(nivor::IsFileLineMessage(error, "expdata.dat")) << error;
    EXPECT_FALSE(ParseObservedData("=\n= x =\n  1 0\n", "expdata.dat", d, error));
    // rfind with position 0 matches only at the start, so the message must begin with the file and
    // line.
    EXPECT_EQ(error.rfind("expdata.dat:3: the layer flag line holds 2 flags", 0), 0u) << error;
}

TEST(ComparisonFactors, FollowTheSoilAndTheCultivarCoefficientsSmoothly)
{
    // The mean of 0.25 and 0.35 is 0.3, where the factor is 1. The 12 on the same line must stay
    // out of it, or the mean would be 4.2. The equal steps from 0.35 to 0.36 and on to 0.37
    // require a straight line there.
    auto soil = [](double x) { return DeriveComparisonFactors(nivor::StrFormat("0.25 %g 12\n", x), {}).soil; };
    EXPECT_NEAR(soil(0.35), 1.0, 1e-12); // mean fraction 0.3
    const double step = soil(0.36) - soil(0.35);
    EXPECT_GT(step, 0);
    EXPECT_NEAR(soil(0.37) - soil(0.36), step, 1e-12);

    auto cultivar = [](double p1) {
        const std::string line = "IB0001 EXAMPLE HYBRID     IB0001 " + nivor::StrFormat("%g 0.3 800 700 8.5 38", p1);
        return DeriveComparisonFactors("", {"*MAIZE CULTIVAR COEFFICIENTS\n!comment 1 2 3\n" + line + "\n"}).cultivar;
    };
    // Without any cultivar text the factor is neutral, exactly 1.
    EXPECT_EQ(DeriveComparisonFactors("", {}).cultivar, 1.0);
    EXPECT_GT(cultivar(220), cultivar(200));
    // Two half steps must change the factor alike, so a small change of the coefficient is neither
    // rounded away nor turned into a jump.
    EXPECT_NEAR(cultivar(200.5) - cultivar(200), cultivar(201) - cultivar(200.5), 1e-6);
}

TEST(ComparisonFile, TheRunComparesTheObservedDataAndRemovesAStaleComparison)
{
    TempDir dir;
    FixtureOptions o;
    // The example's observations date from 2021. 300 days from 1 January reach 27 October, so the
    // simulated period takes in the rows checked below, such as 1 June.
    o.beginYear = 2021;
    o.days = 300;
    WriteScenarioInputs(dir.path(), o);
    CMastero control{};
    control.breakthroughNode = 1;
    WriteControlFile(dir.path(), control);
    dir.write("expdata.dat", ExampleObserved());
    ASSERT_EQ(RunEngine(dir.path()).status.code, 0);
    const std::string text = dir.read("COMP2EXP.OUT");

    // Rows from the fourth line after the title, an empty line, the statistics.
    const std::vector<std::string> lai = After(text, "LAI  ", 10);
    // Three heading lines come first, so index 3 is the first row, and the empty line at index 9
    // means six rows of LAI.
    ASSERT_EQ(lai.size(), 10u);
    // 1 June is day 152 of 2021: 151 days lie before it.
    EXPECT_EQ(lai[3].substr(0, 25), "   1   6   2021  152     ");
    EXPECT_TRUE(lai[9].empty());
    const std::vector<std::string> height = After(text, "PLANT HEIGHT (CM)", 10);
    EXPECT_TRUE(height[7].empty());
    EXPECT_NE(height[8].find("RMSE"), std::string::npos);
    // Layers: one block per date, each depth once.
    const std::vector<std::string> swc = After(text, "COMPARED CONCENTRATION OF SWC   ", 8);
    EXPECT_NE(swc[3].find("      15    1 "), std::string::npos) << swc[3];
    // Indices 3 to 5 are the rows of the first date, and the empty line closes its block.
    EXPECT_TRUE(swc[6].empty());
    EXPECT_NE(text.find("TOTAL AMOUNT OF  NO3N    IN THE PROFILE"), std::string::npos);
    // The summary blocks: the names on the second line, the values on the third.
    const std::vector<std::string> rmse = After(text, "ROOT MEAN SQUARE ERRORS FOR", 3);
    ASSERT_EQ(rmse.size(), 3u);
    EXPECT_EQ(rmse[1].substr(0, 16), " TileWater TileN");
    EXPECT_NE(text.find("R SQUARED (R2) FOR"), std::string::npos);

    // Deterministic; without observed data no comparison is left behind.
    ASSERT_EQ(RunEngine(dir.path()).status.code, 0);
    // The second run finds the first one's comparison in the folder and must still write the same
    // bytes.
    EXPECT_EQ(dir.read("COMP2EXP.OUT"), text);
    // The comparison of the last run is still there, so the next run has to remove it and not
    // merely write none.
    ASSERT_TRUE(nivor::DeleteOneFile(dir.file("expdata.dat")).ok);
    ASSERT_EQ(RunEngine(dir.path()).status.code, 0);
    EXPECT_FALSE(nivor::PathExists(dir.file("COMP2EXP.OUT")));

    // Observed data it cannot read cost the comparison, not the run.
    dir.write("expdata.dat", "= x\n  1 1\n");
    const nivor::RunResult r = RunEngine(dir.path());
    EXPECT_EQ(r.status.code, 0);
    EXPECT_NE(r.output.find("no comparison: expdata.dat:2: "), std::string::npos) << r.output;
    EXPECT_FALSE(nivor::PathExists(dir.file("COMP2EXP.OUT")));
}
