/*
 * Checks the reader and writer of HERMES.dat, mostly by writing crops, looking at the lines of
 * single sections and reading the text back. The file has 26 sections, each a group of header
 * lines containing "=" followed by data lines. Section 1 holds the crop count and one line per
 * crop, and each later section holds one line per crop in the same order. The writer takes its
 * header lines from a template text, for which most tests use the database's own file.
 */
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

// The crops of a text the reader must take.
std::vector<CHERMESCrop> Read(const std::string& text)
{
    std::vector<CHERMESCrop> crops;
    const HermesRead r = CHermesCropFile().ReadCrops(text, "HERMES.dat", crops);
    EXPECT_TRUE(r.ok) << r.error;
    return crops;
}

// `text` with its line `from` (the whole line) replaced by `to`.
std::string ReplaceLine(std::string text, const std::string& from, const std::string& to)
{
    // The search text includes the line ends on both sides, so "2" matches only a line that is
    // exactly "2" and not a digit inside another line. The first line of the text cannot match, as
    // no line end comes before it. Both arguments may span several lines, which lets a case remove
    // or insert a line.
    const std::size_t at = text.find("\n" + from + "\r\n");
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at + 1, from.size(), to);
}

// The data lines of section `s` in a written file (lines between its header
// group and the next one).
std::vector<std::string> SectionData(const std::string& text, int s)
{
    std::vector<std::string> data;
    int section = 0;
    bool inHeader = false;
    for (const std::string& line : Lines(text)) {
        const bool header = line.find('=') != std::string::npos;
        // Only the first line of a run of header lines starts a new section, so a header of three
        // lines still counts once.
        if (header && !inHeader)
            ++section;
        inHeader = header;
        if (!header && section == s)
            data.push_back(line);
    }
    return data;
}

// The lists disagree with the four phases: two temperature sums are too few, six growth stages too
// many, and only two partitioning lists are set, both short. Writing this crop thus shows both
// padding and cutting.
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
    std::vector<CHERMESCrop> crops;
    ASSERT_TRUE(file.ReadCrops(db, "HERMES.dat", crops).ok);
    ASSERT_EQ(crops.size(), 2u);
    EXPECT_EQ(file.m_nCropCount, 2);
    // The blank at the end belongs to the type. The file separates type and name by one more
    // blank, so both must survive for the text to be written back unchanged.
    EXPECT_EQ(crops[0].m_strType, "WH-Winter Wheat ");
    EXPECT_EQ(crops[0].m_strName, "WW1");
    EXPECT_EQ(crops[1].m_nTempType, 2);
    EXPECT_EQ(crops[0].m_vvDeathRate.size(), 5u);
    // With the file as its own template, the result must match byte for byte, line ends and number
    // formats included.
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
    for (const std::string& none : {text, std::string(), std::string("= only\r\n= headers\r\n\r\n")}) {
        // Starts with one crop in the list, to show that a text without crops empties it rather
        // than leaving old entries behind.
        std::vector<CHERMESCrop> crops{CHERMESCrop{}};
        EXPECT_TRUE(file.ReadCrops(none, "HERMES.dat", crops).ok);
        EXPECT_TRUE(crops.empty());
    }
}

TEST(HermesFile, RecordRoundTripsWithPhaseLinesPaddedAndCut)
{
    const CHERMESCrop c = Sample();
    CHermesCropFile file;
    const std::string text = file.WriteCrops(DatabaseHermes(), {c});
    EXPECT_EQ(SectionData(text, 1), (std::vector<std::string>{"1", "WH-Winter Wheat  (WW1)"}));
    // The fifth value, 7, comes from m_nSection2Value5, and the tenth is the number of phases, 4,
    // which sets the length of the phase lines below.
    EXPECT_EQ(SectionData(text, 2), std::vector<std::string>{"40.5 2 1e-05 0 7 1 1 0 0 4 5 1 6 1"});
    EXPECT_EQ(SectionData(text, 3), std::vector<std::string>{"1 0 1 0 720 100 0 1 25 50"});
    EXPECT_EQ(SectionData(text, 4), std::vector<std::string>{"1 2 3 4 5 "});
    // Two sums for four phases: the missing ones are written as 0.0.
    EXPECT_EQ(SectionData(text, 6), std::vector<std::string>{"100 200 0.0 0.0 "});
    // Of the six growth stages only the first four are written, so both 9s are lost.
    EXPECT_EQ(SectionData(text, 16), std::vector<std::string>{"1 2 3 0 "});
    EXPECT_EQ(SectionData(text, 18), std::vector<std::string>{"0.25 0.75 0.0 0.0 "});
    // Lists that the crop does not have at all are still written, one full line of zeros each,
    // since each section needs its line for the crop.
    for (int s : {19, 20, 21, 22, 26})
        EXPECT_EQ(SectionData(text, s), std::vector<std::string>{"0.0 0.0 0.0 0.0 "}) << s;

    const std::vector<CHERMESCrop> back = Read(text);
    ASSERT_EQ(back.size(), 1u);
    // What comes back is not the sample itself but its padded and cut form, with all lists four
    // values long.
    CHERMESCrop expected = c;
    expected.m_vTempSum = {100, 200, 0, 0};
    expected.m_vGrowthStage = {1, 2, 3, 0};
    // The loop leaves out the first and the last phase list, so it does not overwrite the
    // temperature sums and growth stages set above.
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
        const char* type; // nullptr: refused
        const char* name;
    };
    // The last blank before the opening parenthesis is the separator and belongs to neither part,
    // so " (NoType)" gives an empty type, while "(MZ1)" is refused for lack of it. Parentheses
    // inside the name are dropped: "MZ(1)" reads as "MZ1".
    const Case cases[] = {
        {"WH-Winter Wheat  (WW1)", "WH-Winter Wheat ", "WW1"},
        {"Maize (MZ(1))", "Maize", "MZ1"},
        {" (NoType)", "", "NoType"},
        {"NoParenthesis", nullptr, nullptr},
        {"Maize(MZ1)", nullptr, nullptr}, // reading would drop the "e" of the type
        {"(MZ1)", nullptr, nullptr},
        {"Maize (MZ1) later", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    // The short type and name give the line "T (N)", which is then easy to find and replace by the
    // line of each case.
    CHERMESCrop crop;
    crop.m_strType = "T";
    crop.m_strName = "N";
    const std::string text = CHermesCropFile().WriteCrops(DatabaseHermes(), {crop});
    for (const Case& c : cases) {
        std::vector<CHERMESCrop> crops;
        const HermesRead r = CHermesCropFile().ReadCrops(ReplaceLine(text, "T (N)", c.line), "HERMES.dat", crops);
        ASSERT_EQ(r.ok, c.type != nullptr) << c.line << ": " << r.error;
        if (!r.ok) {
            EXPECT_EQ(r.error.rfind("HERMES.dat:4: a crop line holds", 0), 0u) << r.error;
            continue;
        }
        ASSERT_EQ(crops.size(), 1u) << c.line;
        EXPECT_EQ(crops[0].m_strType, c.type) << c.line;
        EXPECT_EQ(crops[0].m_strName, c.name) << c.line;
    }
}

TEST(HermesFile, ADamagedFileIsRefusedWithItsLineAndTheCropsKept)
{
    const std::string db = DatabaseHermes();
    const std::vector<std::string> lines = Lines(db);
    const auto cut = [&](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += lines[i] + "\r\n";
        return text;
    };
    const std::string s2 = "40 1 0 150 1 1 1 5.5 2 6 5 1 6 0";
    const std::string s3 = "1 1 1 0 720 100 0 0 100 50";
    const std::string phases = "160 180 500 300 250 400 ";
    struct Case {
        std::string name;
        std::string text;
        const char* message; // what the refusal starts with, after "HERMES.dat:"
    };
    const Case cases[] = {
        {"cut after 30 of 80 lines", cut(30), "30: the file ends in section 10, after 0 of its 2 lines"},
        {"cut inside a section", cut(31), "31: the file ends in section 10, after 1 of its 2 lines"},
        {"cut between sections", cut(29), "29: the file ends before section 10 of 26"},
        {"a line missing", ReplaceLine(db, s3 + "\r\n1 1 1 0 720 100 0 0 250 60", s3),
         "11: section 3 has 1 of its 2 lines (one per crop of section 1)"},
        {"decimal comma", ReplaceLine(db, s2, "40 1 0 150 1 1 1 5,5 2 6 5 1 6 0"),
         "7: section 2, start N in shoots: expected a number, found \"5,5\" (crop 1)"},
        {"too few values", ReplaceLine(db, s2, "40 1"), "7: section 2 holds 14 values per crop, found 2 (crop 1)"},
        {"a word", ReplaceLine(db, s3, "1 1 abc 0 720 100 0 0 100 50"),
         "10: section 3, ears: expected 0 or 1, found \"abc\" (crop 1)"},
        {"a flag of 2", ReplaceLine(db, s3, "1 1 1 0 720 100 2 0 100 50"), "10: section 3, perennial: expected 0 or 1"},
        {"a real where an int belongs", ReplaceLine(db, s2, "40 1.5 0 150 1 1 1 5.5 2 6 5 1 6 0"),
         "7: section 2, temperature dependency type: expected a whole number, found \"1.5\" (crop 1)"},
        {"a phase count beyond any crop", ReplaceLine(db, s2, "40 1 0 150 1 1 1 5.5 2 1000 5 1 6 0"),
         "7: section 2, number of phases: \"1000\" is not within 0 to 999"},
        {"a phase too many", ReplaceLine(db, phases, phases + "7 "),
         "19: section 6 holds one value per development phase (6), found 7 (crop 1)"},
        {"an infinite value", ReplaceLine(db, phases, "160 180 1e39 300 250 400 "), "19: section 6, value 3: "},
        {"a line too many", ReplaceLine(db, s3, s3 + "\r\n" + s3),
         "12: section 3 has more than its 2 lines (one per crop of section 1)"},
        {"data after the last section", db + "1 2 3\r\n", "81: a data line after the last of the 26 sections"},
        {"a count that is no number", ReplaceLine(db, "2", "two"), "3: the number of crops: expected a number"},
        {"data but no crops", "= a\r\n0\r\n= b\r\n1 2\r\n", "4: a data line, but section 1 lists no crops"},
    };
    for (const Case& c : cases) {
        CHERMESCrop kept;
        kept.m_strName = "KEPT";
        // The list holds a marked crop beforehand, so a reader that filled or cleared it before
        // finding the damage would be caught.
        std::vector<CHERMESCrop> crops{kept};
        const HermesRead r = CHermesCropFile().ReadCrops(c.text, "HERMES.dat", crops);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error.rfind(std::string("HERMES.dat:") + c.message, 0), 0u) << c.name << ": " << r.error;
        EXPECT_EQ(crops, std::vector<CHERMESCrop>{kept}) << c.name;
    }
    // The count is not checked against the crop lines, and blank lines may
    // end the file: neither loses anything.
    EXPECT_EQ(Read(ReplaceLine(db, "2", "3")).size(), 2u);
    EXPECT_EQ(Read(db + "\r\n  \r\n").size(), 2u);
}

TEST(HermesFile, RealsAreWrittenSoThatTheyReadBackTheSame)
{
    CHERMESCrop c = Sample();
    c.m_fCO2Assim = 160.1234f;
    c.m_fMinTemp = 0.1f;
    // Two phases match the two sums set below, so the list comes back neither padded nor cut and
    // can be compared directly.
    c.m_nPhases = 2;
    c.m_vTempSum = {3.14159274f, 1e-05f};
    const std::string text = CHermesCropFile().WriteCrops(DatabaseHermes(), {c});
    // Each real gets just the digits needed to read back the same float: 0.1f is written as 0.1,
    // while 160.1234f needs seven digits.
    EXPECT_EQ(SectionData(text, 2), std::vector<std::string>{"160.1234 2 0.1 0 7 1 1 0 0 2 5 1 6 1"});
    EXPECT_EQ(SectionData(text, 6), std::vector<std::string>{"3.1415927 1e-05 "});
    const std::vector<CHERMESCrop> back = Read(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].m_fCO2Assim, 160.1234f);
    EXPECT_EQ(back[0].m_vTempSum, c.m_vTempSum);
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
    // The template supplies 2 of the 26 header groups, which leaves 24 sections with a bare "=".
    EXPECT_EQ(bare, 24u);
    EXPECT_EQ(Read(text).size(), 1u);

    CHERMESCrop negative;
    // A negative phase count is written as no values at all, but the crop still gets its line,
    // which is empty.
    negative.m_nPhases = -3;
    EXPECT_EQ(SectionData(file.WriteCrops("", {negative}), 6), std::vector<std::string>{""});
}

// An "=" would turn the crop's line into a header line, and parentheses mark where the name begins
// and ends, so none of them may occur in the text.
TEST(HermesFile, SectionOneTextRefusesEqualsAndParentheses)
{
    EXPECT_TRUE(IsHermesSection1Text("WH-Winter Wheat "));
    for (const char* bad : {"a=b", "a(b", "a)"})
        EXPECT_FALSE(IsHermesSection1Text(bad)) << bad;
}
