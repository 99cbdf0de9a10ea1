// "TillTools.qvq" and what an implement sets in a tillage row.

#include "management/fuzz/tilltoolsfuzzharness.h"
#include "management/tilltools.h"

#include "corpusreplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The intensity tables are addressed by an implement's position in the file, so the number and the
// order of its lines matter: index 29 has to be " No tillage" for the intensity 0 to fit it.
TEST(TillTools, ShippedFileFitsTheIntensityTables)
{
    TillTools tools;
    const TillToolsRead r = ReadTillTools(std::string(NIVOR_SOURCE_DIR) + "/data/TillTools.qvq", tools);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(tools.names.size(), 30u);
    EXPECT_EQ(tools.names[0], " Moldboard plow"); // the blank after the number stays
    EXPECT_EQ(tools.names[29], " No tillage");
    EXPECT_EQ(ImplementIntensity(29, ResidueKind::CornAndOther), 0.0f);
    // The secondary and primary rule has an implement on each side of 8 cm.
    EXPECT_EQ(tools.depths[1], 8);
    EXPECT_EQ(tools.depths[3], 9);
}

TEST(TillTools, ReadsWhatIsThereAndRefusesBadLinesNamingThem)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<std::string> names;
        std::vector<int> depths;
        std::string error;
    } cases[] = {
        {"count above the lines present", "5\n8 Harrow\n20 Plow\n", true, {" Harrow", " Plow"}, {8, 20}, ""},
        {"depths after blank lines, CR LF", "2\r\n\r\n  8 Harrow\r\n\n20 Plow", true, {" Harrow", " Plow"}, {8, 20}, ""},
        {"a tab would split the list", "1\n8 Spike\ttooth\n", true, {" Spike tooth"}, {8}, ""},
        {"count below the lines", "1\n8 Harrow\n20 Plow\n", true, {" Harrow"}, {8}, ""},
        {"empty file", "", true, {}, {}, ""},
        {"no implements", "0\n8 Harrow\n", true, {}, {}, ""},
        {"count not a number", "many\n8 Harrow\n", false, {}, {}, "TillTools.qvq:1: the number of implements"},
        {"depth not a number", "2\n8 Harrow\n\nPlow\n", false, {" Harrow"}, {8}, "TillTools.qvq:4: the depth of implement 2"},
        {"depth beyond the grid", "1\n301 Plow\n", false, {}, {}, "TillTools.qvq:2: the depth 301 cm is outside 0-300 cm"},
    };
    for (const Case& c : cases) {
        TillTools tools;
        const TillToolsRead r = ParseTillTools(c.text, "TillTools.qvq", tools);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(tools.names, c.names) << c.name;
        EXPECT_EQ(tools.depths, c.depths) << c.name;
        // The comparison stops at the length of the expected text, so a message may go on with
        // further detail, which is printed on failure.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.name << ": " << r.error;
    }
}

// The file announces and holds 40 implements, numbered from 0. Reading succeeds with the first 30,
// so the last one kept is " Tool 29" and the ten after it are dropped.
TEST(TillTools, MoreThanTheTablesListsTheFirstThirty)
{
    std::string text = "40\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i) + " Tool " + std::to_string(i) + "\n";
    TillTools tools;
    ASSERT_TRUE(ParseTillTools(text, "TillTools.qvq", tools).ok);
    ASSERT_EQ(tools.names.size(), 30u);
    EXPECT_EQ(tools.names.back(), " Tool 29");
}

TEST(TillTools, MissingFileListsNothingWithoutComplaint)
{
    TempDir dir;
    TillTools tools;
    // An entry is put in beforehand to show that reading clears the result even when there is no
    // file to read.
    tools.names = {"left over"};
    const TillToolsRead r = ReadTillTools(dir.file("TillTools.qvq"), tools);
    EXPECT_TRUE(r.ok);
    // The missing flag lets a caller tell an absent file from one that lists no implements, since
    // both give ok and an empty list.
    EXPECT_TRUE(r.missing);
    EXPECT_TRUE(tools.names.empty());
    EXPECT_EQ(TillToolList(tools), "");
}

TEST(TillTools, FoundWhateverTheCaseOfItsName)
{
    TempDir dir;
    dir.write("TILLTOOLS.QVQ", "1\n8 Harrow\n");
    TillTools tools;
    ASSERT_TRUE(ReadTillTools(dir.file("TillTools.qvq"), tools).ok);
    // Each entry in the list text ends with a tab, the last one too. That is why a tab inside a
    // name is turned into a blank when the file is read.
    EXPECT_EQ(TillToolList(tools), " Harrow\t");
}

// The residue kind depends on the word in capitals, so "Soybean" counts as corn and other. An
// index outside the table, here 30 and -1, gives the intensity 0. The depth rule puts 8 cm itself
// on the secondary side, while 8.5 is primary.
TEST(TillTools, ResidueKindIntensityAndOperation)
{
    EXPECT_EQ(ResidueKindOf("0002  SOYBEAN (SOYBEAN)"), ResidueKind::Soybean);
    EXPECT_EQ(ResidueKindOf("0001  CORN (MAIZE)"), ResidueKind::CornAndOther);
    EXPECT_EQ(ResidueKindOf("0009  Soybean"), ResidueKind::CornAndOther); // capitals only
    EXPECT_FLOAT_EQ(ImplementIntensity(0, ResidueKind::Soybean), 0.96f);
    EXPECT_FLOAT_EQ(ImplementIntensity(0, ResidueKind::CornAndOther), 0.93f);
    EXPECT_FLOAT_EQ(ImplementIntensity(16, ResidueKind::Soybean), 0.11f);
    EXPECT_FLOAT_EQ(ImplementIntensity(27, ResidueKind::CornAndOther), 0.6f);
    EXPECT_EQ(ImplementIntensity(30, ResidueKind::CornAndOther), 0.0f);
    EXPECT_EQ(ImplementIntensity(-1, ResidueKind::Soybean), 0.0f);
    EXPECT_EQ(TillageOperationForDepth(8), kSecondaryTillage);
    EXPECT_EQ(TillageOperationForDepth(8.5), kPrimaryTillage);
    EXPECT_EQ(TillageOperationForDepth(0), kSecondaryTillage);
}

// The check function is run on the inputs in the corpus folder, so the ordinary tests cover them
// without a fuzzer.
TEST(TillTools, FuzzCorpusReplays)
{
    ReplayCorpus("management/fuzz-tilltools", management::CheckTillToolsReaders);
}
