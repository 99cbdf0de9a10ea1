/*
 * Runs the pool initialisation on inputs placed in a fresh temporary folder and checks its exit
 * status, its messages and the two result files, "NEWINI.OUT" with a line per layer and "OMNI.OUT"
 * with a line per day. Expected values come from a second, in-memory simulation of the same input
 * or from hand-worked balances where the rates are zero. The input must be written before RunIn is
 * called, and the results read while the TempDir is still in scope. Failing inputs are held in a
 * table and must leave neither results nor temporaries behind.
 */
#include "poolinit/poolinitrun.h"

#include "poolinit/fortranformat.h"
#include "poolinit/poolinitoutput.h"
#include "poolinit_fixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using poolinit::PoolInitInput;
using poolinit::RunPoolInit;

namespace {

// A line end at the end of the text adds no empty last entry, and empty text gives no lines, so
// size() is the count of rows written.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Exists(const TempDir& dir, const std::string& name) { return std::filesystem::exists(dir.file(name)); }

struct RunResult {
    // RunIn overwrites this; -1 is no status a test here expects, so an unset result cannot pass.
    int status = -1;
    std::string out, err;
};

RunResult RunIn(const TempDir& dir)
{
    std::ostringstream out, err;
    RunResult r;
    r.status = RunPoolInit(dir.path(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The fixed columns of a "NEWINI.OUT" line: (5F8.1,F5.1,3F11.1,5F9.3).
std::vector<std::string> NewIniFields(const std::string& line)
{
    // The widths add up to 123: 5 x 8 + 5 + 3 x 11 + 5 x 9. A change here must go with the length
    // check in the fixture test.
    const int widths[14] = {8, 8, 8, 8, 8, 5, 11, 11, 11, 9, 9, 9, 9, 9};
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (int w : widths) {
        // The last field starts at 114 and substr throws when the start lies past the end, so the
        // caller asserts the line length first.
        fields.push_back(line.substr(pos, w));
        pos += w;
    }
    return fields;
}

}  // namespace

TEST(PoolInitRun, FixtureRunWritesBothFilesInTheirColumns)
{
    TempDir dir;
    // Binary mode keeps the fixture's line ends as they are, so the run and the parser below get
    // the same bytes.
    std::ifstream fixture(TestDataPath("poolinit/POOLINIT.DAT"), std::ios::binary);
    std::stringstream text;
    text << fixture.rdbuf();
    // A fixture that could not be opened also ends up as empty text, so the test stops here rather
    // than at a misleading status.
    ASSERT_FALSE(text.str().empty());
    dir.write("POOLINIT.DAT", text.str());

    const RunResult r = RunIn(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    PoolInitInput in;
    std::string error;
    ASSERT_TRUE(poolinit::ParsePoolInitInput(text.str(), "POOLINIT.DAT", in, error)) << error;
    std::ostringstream console;
    // The same input simulated directly gives the unrounded values that the printed fields are
    // held against.
    const std::vector<poolinit::LayerState> rows = poolinit::SimulatePoolInit(in, console, nullptr);

    const std::vector<std::string> newIni = Lines(dir.read("NEWINI.OUT"));
    ASSERT_EQ(newIni.size(), 3u);
    for (std::size_t i = 0; i < newIni.size(); ++i) {
        ASSERT_EQ(newIni[i].size(), 123u) << i;
        const std::vector<std::string> fields = NewIniFields(newIni[i]);
        EXPECT_EQ(fields[5], "  0.0");
        // k counts from 1 as in the layer state, while fields counts from 0. Value 6 is left out
        // because its column was just checked as a literal 0.0.
        for (int k = 1; k <= 14; ++k) {
            if (k == 6)
                continue;
            const std::string& f = fields[k - 1];
            const int decimals = k <= 9 ? 1 : 3;
            // With width 8 and one decimal the point must sit at index 8 - 1 - 1 = 6.
            EXPECT_EQ(f.find('.'), f.size() - decimals - 1) << "layer " << i + 1 << " value " << k;
            // Printing may move a value by half a unit of its last decimal, 0.05 or 0.0005; the
            // 1e-12 absorbs floating-point noise at an exact half.
            EXPECT_NEAR(std::stod(f), rows[i][k], 0.5 * std::pow(10.0, -decimals) + 1e-12)
                << "layer " << i + 1 << " value " << k;
        }
        // The workbench reads the line back as 14 blank-separated numbers.
        std::istringstream back(newIni[i]);
        double v = 0;
        int count = 0;
        while (back >> v)
            ++count;
        EXPECT_EQ(count, 14);
    }

    const std::vector<std::string> omni = Lines(dir.read("OMNI.OUT"));
    ASSERT_EQ(omni.size(), 820u);  // 2 years x 365 + start day 90
    for (std::size_t d = 0; d < omni.size(); ++d) {
        // A day number of 5 columns and ten fields of 12 make 125.
        ASSERT_EQ(omni[d].size(), 125u) << d;
        EXPECT_EQ(omni[d].substr(0, 5), poolinit::FormatWhole(static_cast<long long>(d) + 1, 5));
        // The point is the seventh character of each field, which leaves five decimals.
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(omni[d][5 + 12 * f + 6], '.') << "day " << d + 1 << " field " << f;
    }
    EXPECT_FALSE(Exists(dir, "NEWINI.OUT.tmp"));
    EXPECT_FALSE(Exists(dir, "OMNI.OUT.tmp"));
}

TEST(PoolInitRun, WithoutRatesOnlyTheResidueChangesThePools)
{
    TempDir dir;
    PoolInitInput in = ZeroRateInput(2);
    // Layers and values count from 1. Printed as 2000000.0 this needs nine characters in a field
    // of eight, which then holds asterisks.
    in.layers[2].initial[3] = 2e6;  // too wide for its field
    dir.write("POOLINIT.DAT", PoolInitText(in));
    const RunResult r = RunIn(dir);
    ASSERT_EQ(r.status, 0) << r.err;

    // Two incorporations (days 110 and 475) of 5000 kg/ha at 30 % carbon into
    // 20 cm at 1.35 g/cm3: 0.015 g C/cm2 = 555.5556 ug C/g soil each,
    // one third to the slow pool (C:N 40 between 20 and 80), two thirds to the fast.
    const double each = 0.015 * 1e6 / (20 * 1.35);
    // The thirds keep the nitrogen in balance: 500 kg C / 20 + 1000 kg C / 80 = 37.5 kg N, the
    // same as 1500 / 40. Slow ends at 100 + 370.37 and fast at 50 + 740.74.
    const double slow = 100 + 2 * each / 3, fast = 50 + 2 * each * 2 / 3;
    const std::vector<std::string> newIni = Lines(dir.read("NEWINI.OUT"));
    ASSERT_EQ(newIni.size(), 2u);
    EXPECT_EQ(newIni[0], poolinit::FormatFixed(slow, 8, 1) + poolinit::FormatFixed(fast, 8, 1) +
                             "   300.0  2000.0  8000.0  0.0      100.0       10.0       10.0"
                             "    0.000    0.000    0.000    0.000    0.000");
    EXPECT_EQ(newIni[0].substr(0, 16), "   470.4   790.7");
    // The second layer gets no residue, so its first two pools keep their starting values.
    EXPECT_EQ(newIni[1].substr(0, 40), "   100.0    50.0********  2000.0  8000.0");

    // Totals in kg N/ha: pool 1 of both layers 2 x 100/20 x 2.7 = 27, plus
    // 1500 kg C / 3 / 20 = 25 from day 110 on; fast pool 2 x 50/80 x 2.7 + 12.5.
    const std::vector<std::string> omni = Lines(dir.read("OMNI.OUT"));
    ASSERT_EQ(omni.size(), 820u);
    // Row index is day - 1. Day 109 is the last before the first incorporation and day 110 already
    // includes it.
    EXPECT_EQ(omni[108].substr(0, 29), "  109    27.00000     3.37500");
    EXPECT_EQ(omni[109].substr(0, 29), "  110    52.00000    15.87500");
    // The second incorporation, 365 days after the first, adds 25 and 12.5 once more.
    EXPECT_EQ(omni[819].substr(0, 29), "  820    77.00000    28.37500");
    // Position 65 is 5 + 5 x 12, the start of the last five fields.
    EXPECT_EQ(omni[819].substr(65), "    90.00000     9.00000     9.00000     0.00000     0.00000");
}

TEST(PoolInitRun, EmptyProfileAndEmptyRun)
{
    {
        TempDir dir;
        // Without layers there is still a row for each day, all zeros, while the layer file is
        // created but empty.
        dir.write("POOLINIT.DAT", PoolInitText(ZeroRateInput(0)));
        ASSERT_EQ(RunIn(dir).status, 0);
        EXPECT_TRUE(Exists(dir, "NEWINI.OUT"));
        EXPECT_EQ(dir.read("NEWINI.OUT"), "");
        const std::vector<std::string> omni = Lines(dir.read("OMNI.OUT"));
        ASSERT_EQ(omni.size(), 820u);
        std::string zeros;
        for (int i = 0; i < 10; ++i)
            zeros += "     0.00000";
        EXPECT_EQ(omni[5], "    6" + zeros);
    }
    {
        TempDir dir;
        PoolInitInput in = ZeroRateInput(1);
        // Some decay is needed here: with zero rates and no residue due, the day-0 step would
        // leave nothing to tell the state from the input.
        in.decayA = {0, 0.002, 0.02, 0.001, 0.0001, 1e-05};
        in.years = 0;
        in.startDay = 0;
        dir.write("POOLINIT.DAT", PoolInitText(in));
        ASSERT_EQ(RunIn(dir).status, 0);
        EXPECT_EQ(dir.read("OMNI.OUT"), "");
        // The state after the day-0 step, not the input.
        poolinit::LayerState initial{};
        // Values 10 to 14 stay at the zeros set by the braces.
        for (int k = 1; k <= 9; ++k)
            initial[k] = in.layers[1].initial[k];
        const std::string newIni = dir.read("NEWINI.OUT");
        // One line of 123 characters and its line end.
        EXPECT_EQ(newIni.size(), 124u);
        EXPECT_NE(newIni, poolinit::FormatNewIniLine(initial));
    }
}

TEST(PoolInitRun, FailedRunsLeaveNoResultAndSayWhy)
{
    // The shares add up to 1.1, which the first transfer check refuses with status 3.
    PoolInitInput transfers = ZeroRateInput(1);
    transfers.itof = 0.6;
    transfers.itos = 0.5;
    // A sum of exactly 1 passes that check, which asks for more than 1, and is stopped by the
    // later one with status 4.
    PoolInitInput share = ZeroRateInput(1);
    share.itof = 0.5;
    share.itos = 0.5;
    PoolInitInput layers = ZeroRateInput(1);
    struct Case {
        std::string input;  // empty: no input file
        // 1 is an input that cannot be opened, 2 text or values refused, 3 and 4 the transfer
        // checks, 6 pools that overflow.
        int status;
        std::string err; // the message, or the start of it
    };
    const Case cases[] = {
        {"", 1, "poolinit: cannot open POOLINIT.DAT\n"},
        {"= OM TRANSFORMATION DISTRIBUTION CONSTANTS\n0.1 0.2 x\n", 2,
         "poolinit: read error: POOLINIT.DAT:2: \"x\" is not a number\n"},
        {[&] {
             // Only the count is changed in the text, with no 41 layer lines behind it, so the
             // refusal must come from the count's own line. The 10 is the length of the text
             // replaced; were it not found, replace would throw.
             std::string t = PoolInitText(layers);
             t.replace(t.find("horizon\n1\n"), 10, "horizon\n41\n");
             return t;
         }(),
         2, "poolinit: read error: POOLINIT.DAT:18: the layer count 41 is outside 0 to 40\n"},
        // Layers and drivers that read well but would turn every pool into NaN.
        {[&] {
             PoolInitInput in = ZeroRateInput(2);
             in.layers[2].bulkDensity = 0;
             return PoolInitText(in);
         }(),
         2, "poolinit: POOLINIT.DAT:20: layer 2: the bulk density 0 is not above 0\n"},
        {[&] {
             PoolInitInput in = ZeroRateInput(1);
             in.layers[1].thickness = 0;
             return PoolInitText(in);
         }(),
         2, "poolinit: POOLINIT.DAT:19: layer 1: the thickness 0 is not above 0\n"},
        {[&] {
             PoolInitInput in = ZeroRateInput(1);
             // Equal to the bulk density on purpose: the limit itself is refused too.
             in.layers[1].particleDensity = 1.35;
             return PoolInitText(in);
         }(),
         2, "poolinit: POOLINIT.DAT:19: layer 1: the particle density 1.35 is not above the bulk density 1.35\n"},
        {[&] {
             PoolInitInput in = ZeroRateInput(1);
             in.residueCN = 0;
             return PoolInitText(in);
         }(),
         2, "poolinit: POOLINIT.DAT:16: the residue C:N ratio 0 is not above 0\n"},
        {[&] {
             PoolInitInput in = ZeroRateInput(1);
             in.minAirTemperature = 30;
             return PoolInitText(in);
         }(),
         2, "poolinit: POOLINIT.DAT:16: the minimum air temperature 30 is above the maximum 24\n"},
        // Decay A values of 1e10 with populations of 1e10: the pools overflow.
        {"= OM TRANSFORMATION DISTRIBUTION CONSTANTS\n"
             "0.5  0.5  0.3  0  0.2  0\n"
             "= MISC CONSTANTS\n"
             "0.8  0.4  0.02  0.1  0.05  1e+10  1e+10  1e+10\n"
             "= REACTION RATE CONSTANT A VALUES\n"
             "1e-06  1e-09  1e-09  1e-06  \n"
             "= INDIVIDUAL OM DECAY A VALUES\n"
             "1e+10  1e+11  1e+10  1e+09  1e+08  \n"
             "= DEATH EQUATION A VALUES\n"
             "1e-15  1e-15  1e-15  \n"
             "= KP VALUES\n"
             "1e-06  1e-06  1e-06  \n"
             "= C:N RATIOS\n"
             "50  8  8  10  10  8  8  8  8  \n"
             "= DRIVING VARIABLES\n"
             "0  30  1  120  100  180  1  -167  5000  30  100  1  10  \n"
             "= Soil physical description / horizon\n"
             "3\n"
             "20  20  1.35  2.65  1  0.490566  0.136476  \n"
             "60  40  1.45  2.65  0  0.45283  0.140803  \n"
             "120  60  1.5  2.65  0  0.433962  0.132149  \n"
             "= Soil initial nutrient profile\n"
             "100  50  300  1000  5000  0  1e+06  100000  100000  \n"
             "50  25  150  500  2500  0  500000  50000  50000  \n"
             "33.3333  16.6667  100  333.333  1666.67  0  333333  33333.3  33333.3  \n",
         6, "poolinit: POOLINIT.DAT: layer 1: value "},
        {PoolInitText(transfers), 3, "FR SUM OF ALL OM 4 POOL TRANSFERS IS GREATER THAN 1\nSTOP 3\n"},
        {PoolInitText(share), 4, "FTR(J) EQUAL TO OR GREATER THAN 1.0 IN NUTR -- RUN ABORTED\nSTOP 4\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (!c.input.empty())
            dir.write("POOLINIT.DAT", c.input);
        // Results of an earlier run are planted first, since a failed run must also remove these
        // lest they be taken for its own.
        dir.write("NEWINI.OUT", "  stale result of an earlier run\n");
        dir.write("OMNI.OUT", "stale\n");
        const RunResult r = RunIn(dir);
        // back() needs a non-empty string, so a new case must give at least the start of its
        // message. The search at position 0 matches a prefix only.
        EXPECT_EQ(r.status, c.status) << c.err;
        // Whole messages end with a line end; the overflow's names the value.
        if (c.err.back() == '\n')
            EXPECT_EQ(r.err, c.err);
        else
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        for (const char* name : {"NEWINI.OUT", "OMNI.OUT", "NEWINI.OUT.tmp", "OMNI.OUT.tmp"})
            EXPECT_FALSE(Exists(dir, name)) << name << " after " << c.err;
    }
}
