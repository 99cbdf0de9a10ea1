/*
 * Checks the custom distribution file through SaveSets and LoadSets, each test in a temporary
 * folder of its own. An index picks the section: 0 for 1/3 bar, 1 for 15 bar, 2 for Ksat, 3 for
 * bulk density. Values stay text throughout, so a load must give back the same characters that
 * were saved. Some tests compare the raw bytes with what Expected builds, others write the file by
 * hand first to fix how titles are recognised and what a save has to leave alone.
 */
#include "distinput/custdistfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using custdist::Sets;

namespace {

// The file as first written, with the 1/3-bar section holding `sets1` (CR LF).
std::string Expected(const std::string& sets1, const std::string& sets2 = "\r\n")
{
    const std::string sep(87, '=');
    std::string s = sep + "\r\n"
        "========================== NIVOR2 Custom Distribution =================================\r\n"
        "=========================== Distributions By Horizon ==================================\r\n"
        "================================ Version 1.00 =========================================\r\n" +
        sep + "\r\n\r\n";
    // Every header ends in a blank line, so the text of the sets can be appended to it directly.
    auto section = [&](const char* title, const char* each, const char* measured) {
        return sep + "\r\n=           " + title + "\r\n=           Each Section is the " + each +
               " by horizon\r\n=           Example:     LAYER     AMOUNT\r\n"
               "=                  Where LAYER is the horizon number\r\n"
               "=                  And AMOUNT is the measured " + measured + ".\r\n"
               "=                  Repeated for number of profiles.\r\n" + sep + "\r\n\r\n";
    };
    // A section without sets is a lone CR LF after its header, which is why sets2 defaults to
    // that.
    s += section("Field capacity (1/3 bar)", "Field Capacity", "capacity") + sets1;
    s += section("Field capacity (15 bar)", "Field Capacity", "capacity") + sets2;
    s += section("Saturated Hydraulic Conductivity (KSAT) [cm/hr]", "saturated hydraulic conductivity", "KSAT") +
         "\r\n";
    // Bulk density comes last and gets no extra CR LF, so the file ends with the blank line of its
    // header.
    s += section("Bulk Density (BD) [g/cm^3]", "bulk density", "BD");
    return s;
}

const Sets kTwoSets = {{"0.30", "0.28", "0.25"}, {"0.31", "0.27", "0.24"}};
// Layer numbers restart at 1 in each set and a blank line closes it; values are padded on the left
// so that their right ends line up.
const char kTwoSetsText[] = "      1         0.30\r\n      2         0.28\r\n      3         0.25\r\n\r\n"
                            "      1         0.31\r\n      2         0.27\r\n      3         0.24\r\n\r\n";

} // namespace

TEST(CustomDistributionFile, FirstUseWritesTheBannerAndTheSetsByteForByte)
{
    TempDir dir;
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, kTwoSets).ok);
    // 6 opening lines, 4 headers of 9 lines and a blank line after each of the first 3: 6 + 36 + 3
    // = 45.
    EXPECT_EQ(custdist::BannerLines().size(), 45u);
    EXPECT_EQ(dir.read("QVCustomDistribution.dat"), Expected(kTwoSetsText));
    Sets read;
    ASSERT_TRUE(custdist::LoadSets(dir.path(), 0, read));
    EXPECT_EQ(read, kTwoSets);
}

TEST(CustomDistributionFile, SectionsAreReplacedOneAtATime)
{
    TempDir dir;
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, kTwoSets).ok);
    // The 15-bar sets leave the 1/3-bar section as it was.
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 1, {{"0.12", "0.1", "0.08"}}).ok);
    EXPECT_EQ(dir.read("QVCustomDistribution.dat"),
        Expected(kTwoSetsText, "      1         0.12\r\n      2          0.1\r\n      3         0.08\r\n\r\n"));

    // Five sets, then one: the section holds one.
    const Sets five(5, {"0.3", "0.2", "0.1"});
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, five).ok);
    Sets read;
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read.size(), 5u);
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, {{"0.4", "0.3", "0.2"}}).ok);
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, (Sets{{"0.4", "0.3", "0.2"}}));
    // Section 0 has grown to five sets and shrunk to one since section 1 was saved, so a wrong
    // section end would show here.
    custdist::LoadSets(dir.path(), 1, read);
    EXPECT_EQ(read, (Sets{{"0.12", "0.1", "0.08"}}));
}

TEST(CustomDistributionFile, SectionsAreFoundByTitleWhateverTheCase)
{
    TempDir dir;
    // Ksat and bulk density by the banner's titles ("(KSAT)", "(BD)") and by their own names.
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 2, {{"2.5", "1.5"}}).ok);
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 3, {{"1.3", "1.4"}}).ok);
    Sets read;
    custdist::LoadSets(dir.path(), 2, read);
    EXPECT_EQ(read, (Sets{{"2.5", "1.5"}}));
    custdist::LoadSets(dir.path(), 3, read);
    EXPECT_EQ(read, (Sets{{"1.3", "1.4"}}));

    // Unlike a saved file, this one has bare LF line ends and short titles, and its last set is
    // closed by the end of the file, not by a blank line.
    dir.write("QVCustomDistribution.dat", "=== FIELD CAPACITY (1/3 BAR) ===\n\n  1  0.3\n  2  0.2\n\n"
                                          "=== Bulk Density [g/cm^3]\n\n  1  1.3\n");
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, (Sets{{"0.3", "0.2"}}));
    custdist::LoadSets(dir.path(), 3, read);
    EXPECT_EQ(read, (Sets{{"1.3"}}));
    EXPECT_FALSE(custdist::LoadSets(dir.path() + "/missing", 0, read));
    // The list still held the 1.3 set from the load before, so a failed load has to clear it.
    EXPECT_TRUE(read.empty());
}

TEST(CustomDistributionFile, AFailedSaveKeepsTheOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    TempDir dir;
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, kTwoSets).ok);
    const std::string before = dir.read("QVCustomDistribution.dat");
    // Mode 0555 bars creating, renaming or deleting entries in the folder, but not writing to a
    // file already there.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const nivor::FileResult r = custdist::SaveSets(dir.path(), 0, {{"0.4", "0.3", "0.2"}});
    // Write permission comes back before the test ends, since a file in a 0555 folder cannot be
    // deleted.
    chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(dir.read("QVCustomDistribution.dat"), before);
}

TEST(CustomDistributionFile, LongValuesKeepABlankBeforeThem)
{
    EXPECT_EQ(custdist::LayerLine(2, "0.27"), "      2         0.27");
    // This value has 13 characters and leaves no room for padding; without the forced blank the
    // line would read 10.12345678901 and the layer number would be lost.
    EXPECT_EQ(custdist::LayerLine(1, "0.12345678901"), "      1 0.12345678901");
    TempDir dir;
    const Sets sets = {{"0.1234567890123456", "0.2"}};
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, sets).ok);
    Sets read;
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, sets);
}

TEST(CustomDistributionFile, AFileWithoutTheSectionGetsItsTitleAndReadsBack)
{
    // An empty file, a note alone, another section alone: the saved sets come back.
    for (const char* text : {"", "my own note\r\n", "=  Bulk Density [g/cm^3]\r\n\r\n      1          1.3\r\n\r\n"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("QVCustomDistribution.dat", text);
        ASSERT_TRUE(custdist::SaveSets(dir.path(), 1, kTwoSets).ok);
        Sets read;
        ASSERT_TRUE(custdist::LoadSets(dir.path(), 1, read));
        EXPECT_EQ(read, kTwoSets);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(dir.read("QVCustomDistribution.dat").rfind(text, 0), 0u); // what it held stays first
        custdist::LoadSets(dir.path(), 3, read);
        EXPECT_EQ(read, std::string(text).find("Bulk") == std::string::npos ? Sets{} : Sets{{"1.3"}});
    }
}

TEST(CustomDistributionFile, ATitleWithoutTheMarkIsStillATitle)
{
    // Hand-edited titles without "=": neither is read as a set of the other,
    // and a save of one keeps the other.
    TempDir dir;
    // If the second title were not recognised, loading section 0 would also return 0.1 and 0.05 as
    // a second set.
    dir.write("QVCustomDistribution.dat", "Field capacity (1/3 bar)\n\n  1  0.3\n\n"
                                          "Field capacity (15 bar)\n\n  1  0.1\n  2  0.05\n\n");
    Sets read;
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, (Sets{{"0.3"}}));
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, {{"0.4"}, {"0.35"}}).ok);
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, (Sets{{"0.4"}, {"0.35"}}));
    custdist::LoadSets(dir.path(), 1, read);
    EXPECT_EQ(read, (Sets{{"0.1", "0.05"}}));
    // A title that ends the file: the sets still follow the line that ends its header.
    dir.write("QVCustomDistribution.dat", "Field capacity (1/3 bar)");
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, {{"0.4"}}).ok);
    custdist::LoadSets(dir.path(), 0, read);
    EXPECT_EQ(read, (Sets{{"0.4"}}));
}
