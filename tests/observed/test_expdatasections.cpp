// Finding and copying sections of "expdata.dat": by counting header groups
// after the part's flag line, forgiving of unset tokens, missing sections
// and files without their top block.

#include "observed/expdatasections.h"

#include "shared/fileio.h"

#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace observed;

namespace {

// The count line and first row of a section, "" when FindExpDataSection leaves the stream at the end.
std::string FoundBody(const std::string& text, int part, int index)
{
    std::istringstream in(text);
    const bool found = FindExpDataSection(in, part, index);
    std::string a, b;
    if (!ReadExpDataLine(in, a))
        return found ? "found but nothing to read" : "";
    ReadExpDataLine(in, b);
    return a + "|" + b;
}

std::string WithoutFirstLines(const std::string& text, int n)
{
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i)
        pos = text.find('\n', pos) + 1;
    return text.substr(pos);
}

} // namespace

TEST(ExpDataSections, FindsEachSetTokenByCountingHeaderGroups)
{
    struct Case {
        const char* file;
        int part, index;
        std::string body; // "" = stream at the end
    } cases[] = {
        {"slowresidue.dat", 1, 0, "1     0     0|  5   6   2001   10.0        0.30      0 "},
        {"slowresidue.dat", 1, 1, "1|  5     6     2001     10.0     1200.5000"},
        {"slowresidue.dat", 2, 0, "1| 20     9     2001       8500.00     0.50     1   "},
        {"slowresidue.dat", 1, 2, ""},  // token 0
        {"slowresidue.dat", 2, 12, ""}, // token 0
        {"slowresidue.dat", 1, 24, ""}, // beyond the tokens
        {"slowresidue.dat", 1, -1, ""},
        {"layeronly.dat", 2, 0, ""},
        {"dailyonly.dat", 2, 0, "1| 20     9     2001       8500.00     0.50     1   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoundBody(Golden(c.file), c.part, c.index), c.body) << c.file << " " << c.part << " " << c.index;
}

TEST(ExpDataSections, MissingSectionsAndFramesReadAsNotPresent)
{
    const std::string full = Golden("slowresidue.dat");
    // Cut right after the layer flag line: the set tokens have no section.
    const std::string cut = full.substr(0, full.find("\r\n", full.find("  1   1 ")) + 2);
    EXPECT_EQ(FoundBody(cut, 1, 0), "");
    EXPECT_EQ(FoundBody(cut, 2, 0), "");
    // Without the file-top block both flag lines are still found.
    const std::string noBlock = WithoutFirstLines(full, 4);
    EXPECT_EQ(FoundBody(noBlock, 1, 1), "1|  5     6     2001     10.0     1200.5000");
    EXPECT_EQ(FoundBody(noBlock, 2, 0), "1| 20     9     2001       8500.00     0.50     1   ");
    // Without the daily legend there is no daily part.
    const std::size_t legend = full.find(std::string(86, '=') + "\r\n= MEASURED DAILY");
    ASSERT_NE(legend, std::string::npos);
    EXPECT_EQ(FoundBody(full.substr(0, legend), 2, 0), "");
    // LF line ends read alike; short and empty files hold nothing.
    std::string lf = full;
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;)
        lf.erase(p, 1);
    EXPECT_EQ(FoundBody(lf, 1, 1), "1|  5     6     2001     10.0     1200.5000");
    EXPECT_EQ(FoundBody("", 1, 0), "");
    EXPECT_EQ(FoundBody("=====\r\n", 1, 0), "");
}

TEST(ExpDataSections, ReadsAWholeSectionWithItsHeader)
{
    std::istringstream in(Golden("slowresidue.dat"));
    ExpDataSectionLines s;
    ASSERT_TRUE(ReadExpDataSection(in, 1, 1, s));
    ASSERT_EQ(s.header.size(), 7u);
    EXPECT_EQ(s.header[1].substr(0, 27), "= SLOW RESIDUE POOL SECTION");
    EXPECT_EQ(s.body, (std::vector<std::string>{"1", "  5     6     2001     10.0     1200.5000"}));
}

TEST(ExpDataSections, FlagTestAndCopyReadTheFileBeforeItsTemporary)
{
    TempDir dir;
    // Neither file: nothing is set, nothing is copied.
    EXPECT_FALSE(IsExpDataFlagSet(dir.path(), "CROP YIELD     (LIMIT", 2, 0));
    std::ostringstream none;
    CopyExpDataSection(none, dir.path(), 1, 0);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(ExpDataFileToLoad(dir.path()), "");

    dir.write("expdata.tmp", Golden("dailyonly.dat"));
    EXPECT_TRUE(IsExpDataFlagSet(dir.path(), "CROP YIELD     (LIMIT", 2, 0));

    dir.write("EXPDATA.DAT", Golden("layeronly.dat")); // found whatever its case
    EXPECT_FALSE(IsExpDataFlagSet(dir.path(), "CROP YIELD     (LIMIT", 2, 0));
    EXPECT_TRUE(IsExpDataFlagSet(dir.path(), "SOIL WATER", 1, 0));
    EXPECT_FALSE(IsExpDataFlagSet(dir.path(), "TITLE NOT IN THE FILE", 1, 0));
    EXPECT_FALSE(IsExpDataFlagSet(dir.path(), "MOISTURE CONTENT", 1, 1)); // token 0
    std::ostringstream copy;
    CopyExpDataSection(copy, dir.path(), 1, 0);
    EXPECT_EQ(copy.str(), "1     0     0\r\n  5   6   2001   10.0        0.30      0 \r\n");
    // The pages load the temporary first: it holds what the last save could not put in place.
    EXPECT_EQ(ExpDataFileToLoad(dir.path()), dir.file("expdata.tmp"));
    EXPECT_EQ(ExpDataFileToCopy(dir.path()), dir.file("EXPDATA.DAT"));
}
