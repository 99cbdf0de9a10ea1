#include "crops/hermescrop.h"

#include "shared/fileio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string DatabaseHermes()
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/HERMES.dat", bytes).ok);
    return bytes;
}

std::vector<std::string> Lines(const std::string& text) { return nivor::SplitLines(text); }

// The data lines of section `s` in a written file (lines between its header
// group and the next one).
std::vector<std::string> SectionData(const std::string& text, int s)
{
    std::vector<std::string> data;
    int section = 0;
    bool inHeader = false;
    for (const std::string& line : Lines(text)) {
        const bool header = line.find('=') != std::string::npos;
        if (header && !inHeader)
            ++section;
        inHeader = header;
        if (!header && section == s)
            data.push_back(line);
    }
    return data;
}

CHERMESCrop Sample()
{
    CHERMESCrop c;
    c.m_strType = "WH-Winter Wheat ";
    c.m_strName = "WW1";
    c.m_fCO2Assim = 40.5f;
    c.m_nTempType = 2;
    c.m_nSection2Value5 = 7;
    c.m_fMinTemp = 1e-05f;
    c.m_abOrgans = {true, false, true, false};
    c.m_bLegume = true;
    c.m_bNodules = true;
    c.m_afInitWeight = {1, 2, 3, 4, 5};
    c.m_afMaintRate = {0.5f, 0, 0, 0, 0.25f};
    c.m_nPhases = 4;
    c.m_vTempSum = {100, 200};
    c.m_vGrowthStage = {1, 2, 3, 0, 9, 9};
    c.m_vvPartitioning = {{0.5f}, {0.25f, 0.75f}};
    return c;
}

} // namespace

TEST(HermesFile, DatabaseFileReadsItsTwoBaseCropsAndWritesBackTheSame)
{
    const std::string db = DatabaseHermes();
    EXPECT_NE(db.find("\r\n"), std::string::npos);
    CHermesCropFile file;
    const std::vector<CHERMESCrop> crops = file.ReadCrops(db);
    ASSERT_EQ(crops.size(), 2u);
    EXPECT_EQ(file.m_nCropCount, 2);
    EXPECT_EQ(crops[0].m_strType, "WH-Winter Wheat ");
    EXPECT_EQ(crops[0].m_strName, "WW1");
    EXPECT_EQ(crops[1].m_nTempType, 2);
    EXPECT_EQ(crops[0].m_vvDeathRate.size(), 5u);
    EXPECT_EQ(file.WriteCrops(db, crops), db);
}

TEST(HermesFile, EmptySequenceWritesTheHeaderGroupsAndACountOfZero)
{
    const std::string db = DatabaseHermes();
    CHermesCropFile file;
    const std::string text = file.WriteCrops(db, {});
    EXPECT_EQ(SectionData(text, 1), std::vector<std::string>{"0"});
    for (int s = 2; s <= kHermesSections; ++s)
        EXPECT_TRUE(SectionData(text, s).empty()) << s;
    EXPECT_EQ(SectionData(text, 27).size(), 0u);
    EXPECT_TRUE(file.ReadCrops(text).empty());
    EXPECT_TRUE(file.ReadCrops("").empty());
    EXPECT_TRUE(file.ReadCrops("= only\r\n= headers\r\n").empty());
}

TEST(HermesFile, RecordRoundTripsWithPhaseLinesPaddedAndCut)
{
    const CHERMESCrop c = Sample();
    CHermesCropFile file;
    const std::string text = file.WriteCrops(DatabaseHermes(), {c});
    EXPECT_EQ(SectionData(text, 1), (std::vector<std::string>{"1", "WH-Winter Wheat  (WW1)"}));
    EXPECT_EQ(SectionData(text, 2), std::vector<std::string>{"40.5 2 1e-05 0 7 1 1 0 0 4 5 1 6 1"});
    EXPECT_EQ(SectionData(text, 3), std::vector<std::string>{"1 0 1 0 720 100 0 1 25 50"});
    EXPECT_EQ(SectionData(text, 4), std::vector<std::string>{"1 2 3 4 5 "});
    EXPECT_EQ(SectionData(text, 6), std::vector<std::string>{"100 200 0.0 0.0 "});
    EXPECT_EQ(SectionData(text, 16), std::vector<std::string>{"1 2 3 0 "});
    EXPECT_EQ(SectionData(text, 18), std::vector<std::string>{"0.25 0.75 0.0 0.0 "});
    for (int s : {19, 20, 21, 22, 26})
        EXPECT_EQ(SectionData(text, s), std::vector<std::string>{"0.0 0.0 0.0 0.0 "}) << s;

    const std::vector<CHERMESCrop> back = file.ReadCrops(text);
    ASSERT_EQ(back.size(), 1u);
    CHERMESCrop expected = c;
    expected.m_vTempSum = {100, 200, 0, 0};
    expected.m_vGrowthStage = {1, 2, 3, 0};
    for (int k = 1; k < kHermesPhaseLists - 1; ++k)
        expected.PhaseList(k) = {0, 0, 0, 0};
    expected.m_vvPartitioning = {{0.5f, 0, 0, 0}, {0.25f, 0.75f, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    expected.m_vvDeathRate.assign(5, {0, 0, 0, 0});
    EXPECT_EQ(back[0], expected); // value 5 (7) included
}

TEST(HermesFile, CropLinesOfSectionOne)
{
    struct Case {
        const char* line;
        const char* type;
        const char* name;
    };
    const Case cases[] = {
        {"WH-Winter Wheat  (WW1)", "WH-Winter Wheat ", "WW1"},
        {"Maize (MZ(1))", "Maize", "MZ1"},
        {"NoParenthesis", "NoParenthesis", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CHermesCropFile file;
        const auto crops = file.ReadCrops(std::string("= h\r\n1\r\n") + c.line + "\r\n= h2\r\n");
        ASSERT_EQ(crops.size(), 1u) << c.line;
        EXPECT_EQ(crops[0].m_strType, c.type) << c.line;
        EXPECT_EQ(crops[0].m_strName, c.name) << c.line;
    }
}

TEST(HermesFile, ShortAndBrokenLinesKeepTheDefaults)
{
    CHermesCropFile file;
    // Section 2 with two values; section 3 stopped by a word; the file ends
    // after section 4, so later sections keep their defaults.
    const auto crops = file.ReadCrops("= 1\n1\nA (B)\n= 2\n1 2\n= 3\n0 1 abc 1\n= 4\n9 8\n= 5\n");
    ASSERT_EQ(crops.size(), 1u);
    CHERMESCrop expected;
    expected.m_strType = "A";
    expected.m_strName = "B";
    expected.m_fCO2Assim = 1;
    expected.m_nTempType = 2;
    expected.m_abOrgans[1] = true;
    expected.m_afInitWeight[0] = 9;
    expected.m_afInitWeight[1] = 8;
    EXPECT_EQ(crops[0], expected);

    // A phase count beyond any crop stops the line; the count is kept.
    const auto big = file.ReadCrops("= 1\n1\nA (B)\n= 2\n1 2 3 4 5 6 7 8 9 2000000000 11\n= 3\n");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].m_nPhases, 10);
    EXPECT_EQ(big[0].m_nSection2Value11, 5);
}

TEST(HermesFile, HeaderGroupsAreCopiedWholeAndMissingOnesGetAnEqualsLine)
{
    // Group 1 has three lines, the middle one with "=" only in its middle;
    // the template's data lines are never copied.
    const std::string templ = "== top\r\nab=cd\r\n== end\r\ndata 1\r\n== two\r\ndata 2\r\n";
    CHermesCropFile file;
    const std::string text = file.WriteCrops(templ, {Sample()});
    const auto lines = Lines(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "== top");
    EXPECT_EQ(lines[1], "ab=cd");
    EXPECT_EQ(lines[2], "== end");
    EXPECT_EQ(lines[5], "== two");
    EXPECT_EQ(text.find("data"), std::string::npos);
    std::size_t bare = 0;
    for (const auto& l : lines)
        bare += l == "=";
    EXPECT_EQ(bare, 24u);
    EXPECT_EQ(file.ReadCrops(text).size(), 1u);

    CHERMESCrop negative;
    negative.m_nPhases = -3;
    EXPECT_EQ(SectionData(file.WriteCrops("", {negative}), 6), std::vector<std::string>{""});
}

TEST(HermesFile, SectionOneTextRefusesEqualsAndParentheses)
{
    EXPECT_TRUE(IsHermesSection1Text("WH-Winter Wheat "));
    for (const char* bad : {"a=b", "a(b", "a)"})
        EXPECT_FALSE(IsHermesSection1Text(bad)) << bad;
}
