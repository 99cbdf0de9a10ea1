/*
 * Tests the DSSAT control file: computing root growth factors, fitting the root layers to the
 * soil, and reading and writing the text. ParseControlText fills a DssatControl from the data
 * lines, and FormatControlFile writes one under the comments of a template. WriteDatabaseLocations
 * then puts a block of folders and file names after the factors of a file on disk. Reading has to
 * come to the same result with or without that block.
 */
#include "crops/dssatcontrol.h"

#include "shared/dssatcontrolfile.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the factors as text of six significant digits, which keeps the comparisons free of
// single-precision noise. The count may reach past the root layers in use, but not past the array.
std::vector<std::string> Factors(const DssatControl& c, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(nivor::StrFormat("%g", double(c.growthFactors[std::size_t(i)])));
    return out;
}

// Reads the control file from the source tree, so the tests follow the template that is really in
// the database folder.
std::string DatabaseTemplate()
{
    std::string text;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/DSSAT/dssat.qvx", text).ok);
    return text;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(RootGrowthFactors, FollowDepthAndExponent)
{
    DssatControl c;
    // Below the first two layers a factor is (1 - middle / maximum depth) to the power of the
    // exponent. The third layer runs from 15 to 30 cm with its middle at 22.5, so 1 - 22.5 / 200 =
    // 0.8875, and its cube is 0.699045.
    ComputeRootGrowthFactors(c, 200, 3);
    EXPECT_EQ(Factors(c, 15), (std::vector<std::string>{"1", "1", "0.699045", "0.536377", "0.401131", "0.244141",
                                                        "0.107172", "0.0343281", "0.00535938", "0", "0", "0", "0",
                                                        "0", "0"}));
    // The same layer now gives 0.775 squared, or 0.600625. The seventh layer has its middle at 105
    // cm, below the maximum of 100, and gets 0.
    ComputeRootGrowthFactors(c, 100, 2);
    EXPECT_EQ(Factors(c, 8),
              (std::vector<std::string>{"1", "1", "0.600625", "0.390625", "0.225625", "0.0625", "0", "0"}));
}

TEST(RootGrowthFactors, LayersEndAtTheSoilsDeepestNode)
{
    // The last layer is cut at the deepest node. A soil down to 151 cm passes the eighth layer's
    // bottom at 150 by 1 cm and so needs a ninth.
    const struct {
        std::vector<float> nodes;
        int layers;
        float last;
    } cases[] = {
        {{1, 50, 100}, 7, 100},            // on a default depth
        {{1, 50, 100, 149, 150}, 8, 150},
        {{1, 50, 100, 150, 151}, 9, 151},  // just below one: a thin last layer
        {{1, 200, 400}, 15, 400},          // deeper than the layout: 15, the last to the bottom
        {{3}, 1, 3},
    };
    for (const auto& k : cases) {
        // A new control for each case, because fitting overwrites the depth of the last layer and
        // would distort the next one.
        DssatControl c;
        FitRootLayersToSoil(c, int(k.nodes.size()), k.nodes.data());
        EXPECT_EQ(c.rootLayers, k.layers) << k.last;
        EXPECT_FLOAT_EQ(c.depths[std::size_t(k.layers - 1)], k.last);
        // With a single layer there is none above it, and the index would wrap around.
        if (k.layers > 1) {
            EXPECT_LT(c.depths[std::size_t(k.layers - 2)], k.last);
        }
    }
}

TEST(ControlFile, MissingWordsTakeTheirDefaults)
{
    DssatControl c;
    // The simulation line has six of its eight words, the output line lacks the treatment, and the
    // layer line lacks depth and exponent. The last two factors share a line, so factors are taken
    // word by word.
    ASSERT_TRUE(ParseControlText("= c\n0.5 1 0 1\nY N Y N N Y\n=\nN Y Y 3 Y N Y Y N N N\n4\n1\n0.5\n0.25 0\n",
                                 "x.qvx", true, c)
                    .ok);
    EXPECT_FLOAT_EQ(c.factors[0], 0.5f);
    // Yes is stored as 0 and no as 1, so the sixth word, a Y, gives 0.
    EXPECT_EQ(c.simulation[5], 0);
    EXPECT_EQ(c.simulation[6], 1) << "measured PAR missing: no";
    EXPECT_EQ(c.photosynthesis, 0) << "missing: daily";
    EXPECT_EQ(c.frequency, 3);
    EXPECT_EQ(c.outputB[0], 0);
    EXPECT_EQ(c.treatment, 1) << "missing treatment";
    EXPECT_EQ(c.rootLayers, 4);
    EXPECT_FLOAT_EQ(c.maxRootDepth, 200);
    EXPECT_FLOAT_EQ(c.exponent, 3);
    EXPECT_EQ(Factors(c, 4), (std::vector<std::string>{"1", "0.5", "0.25", "0"}));

    // Commas separate words as blanks do. The control is filled already, so this also shows that a
    // second read replaces the earlier values.
    ASSERT_TRUE(ParseControlText("1,1,1,1\nY,Y,Y,Y,Y,Y,Y,L\nY Y Y 1 Y Y Y Y Y Y Y 7\n2 150 2.5\n1\n1\n", "x.qvx", true, c)
                    .ok);
    EXPECT_EQ(c.photosynthesis, 1);
    EXPECT_EQ(c.treatment, 7);
    EXPECT_FLOAT_EQ(c.maxRootDepth, 150);
    EXPECT_FLOAT_EQ(c.exponent, 2.5f);

    // More factors than the layout's 15 layers keep 15.
    std::string many = "0 0 0 0\nY\nY\n18 200 3\n";
    for (int i = 0; i < 18; ++i)
        many += "0.5\n";
    ASSERT_TRUE(ParseControlText(many, "x.qvx", true, c).ok);
    EXPECT_EQ(c.rootLayers, 15);
}

TEST(ControlFile, NumbersThatDoNotReadAreRefusedWithTheLine)
{
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"= c\n0.5 x 0 1\n", "f.qvx:2: "},
        {"0 0 0 0\nY\nN N N often\n", "f.qvx:3: "},
        {"0 0 0 0\nY\nN\n3 200 3\n1\n", "f.qvx:5: expected 3 root growth factors"},
        {"0 0 0 0\nY\nN\n2\n1 bad\n", "f.qvx:5: "},
        {"0 0 0 0\nY\nN\n-2\n", "f.qvx:4: "},
    };
    for (const auto& k : cases) {
        DssatControl c;
        // A marker value that none of the texts contains, so any partial change would show.
        c.frequency = 9;
        const ControlRead r = ParseControlText(k.text, "f.qvx", true, c);
        EXPECT_FALSE(r.ok) << k.text;
        EXPECT_EQ(r.error.rfind(k.where, 0), 0u) << r.error;
        EXPECT_EQ(c.frequency, 9) << "a refused text changes nothing";
    }
}

TEST(ControlFile, WrittenUnderTheTemplatesCommentsAndReadBack)
{
    DssatControl c;
    c.factors = {0, 0.5f, 1, 0.25f};
    // The -1 stands for a choice that was not made and is written as N, just as 1 is.
    c.simulation = {0, 0, 1, -1, 1, 0, 1};
    c.photosynthesis = 1;
    c.outputA = {1, 0, 0};
    c.frequency = 5;
    c.outputB = {0, -1, 0, 0, 1, 1, 1};
    c.treatment = 2;
    c.rootLayers = 3;
    c.growthFactors = {1, 1, 0.699045f};

    const std::string tmpl = DatabaseTemplate();
    const std::string text = FormatControlFile(tmpl, c);
    // Everything in the template before its first data line is copied unchanged.
    EXPECT_EQ(text.substr(0, tmpl.find("1  1  0.8  1")), tmpl.substr(0, tmpl.find("1  1  0.8  1")));
    EXPECT_NE(text.find("\n0  0.5  1  0.25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nY  Y  N  N  N  Y  N  L\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nN  Y  Y  5  Y  N  Y  Y  N  N  N  2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("= 2...) SOIL ROOT GROWTH FACTORS\n" + std::string(nivor::kControlFileRule) +
                        "\n3  200  3  \n1\n1\n0.699045\n"),
              std::string::npos)
        << text;
    // What the template holds after its own layer line is not carried over; otherwise old factors
    // would follow the new ones.
    EXPECT_EQ(text.substr(text.size() - 9), "0.699045\n") << "the file ends after the factors";
    EXPECT_EQ(Count(text, "ROOT DISTRIBUTION"), 1);

    DssatControl back;
    ASSERT_TRUE(ParseControlText(text, "x", true, back).ok);
    // Compares texts and not fields, because -1 and 1 are both written as N and cannot be told
    // apart after reading.
    EXPECT_EQ(FormatControlFile(tmpl, back), text);

    // Without a template: the four data lines, the root header and the factors.
    const std::string bare = FormatControlFile("", DssatControl{});
    EXPECT_EQ(bare, "0  0  0  0\nN  N  N  N  N  N  N  L\nN  N  N  0  N  N  N  N  N  N  N  0\n" +
                        std::string(nivor::kControlFileRule) +
                        "\n= ROOT DISTRIBUTION FUNCTIONAL LAYOUT\n= \n"
                        "= 1) NUMBER OF ROOT LAYERS, MAX ROOT DEPTH, GEOTROPISM EXPONENT\n"
                        "= 2...) SOIL ROOT GROWTH FACTORS\n" +
                        nivor::kControlFileRule + "\n0  200  3  \n");
}

// Each test gets its own temporary folder, in which the control files are rewritten on disk.
class LocationBlock : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(LocationBlock, RewritingLeavesOneBlockWithTheCurrentFolders)
{
    DssatControl c;
    c.rootLayers = 2;
    c.growthFactors = {1, 0.5f};
    const std::string path = dir.write("Scen/mzdssat.qvx", FormatControlFile(DatabaseTemplate(), c));
    ASSERT_TRUE(nivor::WriteDatabaseLocations(path, dir.path() + "/db", dir.path() + "/Scen", 28).ok);
    // The second call names another scenario folder, so a block that was appended and not replaced
    // would show up as a second heading or as the old path.
    ASSERT_TRUE(nivor::WriteDatabaseLocations(path, dir.path() + "/db", dir.path() + "/Moved", 28).ok);
    const std::string text = dir.read("Scen/mzdssat.qvx");
    EXPECT_EQ(Count(text, "DATABASE FILE LOCATIONS"), 1) << text;
    EXPECT_EQ(Count(text, "/Scen/"), 0);
    // The block directly follows the last factor: the database folder, the scenario folder, the
    // number of names and then the names without their extension.
    const std::string tail = "\n2  200  3  \n1\n0.5\n" + std::string(nivor::kControlFileRule) +
                             "\n= DATABASE FILE LOCATIONS\n" + nivor::kControlFileRule + "\n" + dir.path() +
                             "/db/DSSAT/\n" + dir.path() + "/Moved/\n28\nMZCER040\n";
    EXPECT_NE(text.find(tail), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 19), "\nBMFRM040\nSFCER040\n") << "28 names, apple not among them";

    DssatControl back;
    // The reader takes two factors, as the layer line says, and is not disturbed by the block
    // behind them.
    ASSERT_TRUE(ParseControlText(text, path, true, back).ok);
    EXPECT_EQ(back.rootLayers, 2);

    // Lines ending in a run of CRs keep every one of them, rewrite after rewrite.
    const std::string runs = "=c\r\r\n0 0 0 0\r\r\n\r\r\r\nN\r\n0\r\r\n";
    const std::string crs = dir.write("Scen/crdssat.qvx", runs);
    // Three rounds, because a CR lost or added at each rewrite might go unnoticed after one.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(nivor::WriteDatabaseLocations(crs, dir.path() + "/db", dir.path() + "/Scen", 28).ok);
    // A single CR before the line end belongs to the line end and is dropped, as after the N; the
    // runs of two and three are kept whole.
    EXPECT_EQ(dir.read("Scen/crdssat.qvx").rfind("=c\r\r\n0 0 0 0\r\r\n\r\r\r\nN\n0\r\r\n" +
                                                 std::string(nivor::kControlFileRule),
                                                 0),
              0u)
        << dir.read("Scen/crdssat.qvx");

    // A factor that does not read leaves the file as it was.
    const std::string broken = dir.write("Scen/sbdssat.qvx", "0 0 0 0\nY\nN\n2\n1\nabc\n");
    const nivor::FileResult r = nivor::WriteDatabaseLocations(broken, dir.path() + "/db", dir.path() + "/Scen", 28);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("sbdssat.qvx:6: "), std::string::npos) << r.error;
    EXPECT_EQ(dir.read("Scen/sbdssat.qvx"), "0 0 0 0\nY\nN\n2\n1\nabc\n");
}
