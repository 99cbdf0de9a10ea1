/*
 * Checks the reading and writing of plgen.dat crop files: whole files must survive a round trip,
 * small layout differences are accepted, and broken files are refused with a file name and line.
 * Most tests build their text with FormatCropFile, alter it through the helpers here and pass it
 * to ParseCropFile. A refused parse leaves the target as it was, whereas reading an absent file
 * succeeds and empties it.
 */
#include "crops/plgenfile.h"

#include "cropfixtures.h"
#include "shared/fileio.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// One crop, two sections of comments shown; the other sections hold a row each.
std::string OneCropFile(const std::string& header, const std::string& idLine)
{
    const CCustomCrop crop = SampleCrop(idLine);
    CropFile file;
    file.header = {header};
    file.crops = {crop};
    // Sections count from 1, so entry 0 of comments is left alone. One comment line per section
    // keeps the line numbers in the error tests easy to work out.
    for (int s = 1; s <= kCropSections; ++s)
        file.comments[std::size_t(s)] = {"= section " + std::to_string(s)};
    return FormatCropFile(file);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first match only. When nothing matches, the failure is recorded and replace()
    // then throws out_of_range, so a test cannot go on with unaltered text.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

std::string DropLine(const std::string& text, int number)
{
    // Lines count from 1, and the text must hold at least that many lines, each ended by a
    // newline.
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i)
        begin = text.find('\n', begin) + 1;
    return text.substr(0, begin) + text.substr(text.find('\n', begin) + 1);
}

} // namespace

TEST(PlgenFile, AWholeFileReadsBackAndWritesTheSameText)
{
    CropFile file = DatabaseLayout();
    file.crops = {SampleCrop("1000  CORN (EARLY)", 0.25f, true), SampleCrop("1001  WHEAT (LATE)", 0.5f, false)};
    const std::string text = FormatCropFile(file);

    // Compared in both directions: the parsed parts equal the originals, and formatting them again
    // gives the same text.
    CropFile read;
    ASSERT_TRUE(ParseCropFile(text, "plgen.dat", read).ok);
    EXPECT_EQ(read.crops, file.crops);
    EXPECT_EQ(read.header, file.header);
    EXPECT_EQ(read.comments, file.comments);
    EXPECT_EQ(FormatCropFile(read), text);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n"); // ends with one empty line
}

TEST(PlgenFile, TheDatabaseFileHoldsTheFourBaseCropsInOurLayout)
{
    std::string bytes;
    ASSERT_TRUE(nivor::ReadFileBytes(DatabaseFile(), bytes).ok);
    CropFile db;
    ASSERT_TRUE(ParseCropFile(bytes, "PLGEN.DAT", db).ok);
    ASSERT_EQ(db.crops.size(), 4u);
    const char* species[] = {"CORN", "SOYBEAN", "COTTON", "WHEAT"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CropId(db.crops[std::size_t(i)].m_idLine), i + 1);
        EXPECT_EQ(db.crops[std::size_t(i)].m_idLine.substr(0, 6), "000" + std::to_string(i + 1) + "  ");
        EXPECT_EQ(CropSpecies(db.crops[std::size_t(i)].m_idLine), species[i]);
    }
    for (int s = 1; s <= kCropSections; ++s)
        EXPECT_FALSE(db.comments[std::size_t(s)].empty()) << s;
    // Byte equality means that rewriting an unchanged database file alters nothing, including
    // spacing and line ends.
    EXPECT_EQ(FormatCropFile(db), bytes);
}

TEST(PlgenFile, LayoutVariantsThatStillReadEveryCrop)
{
    // Each variant alters this text in one respect, and all must give the same single crop.
    const std::string plain = OneCropFile("= crops", "1000  corn (x)");
    const std::string variants[] = {
        Replace(plain, "= crops\n", "= crops\n\n"),                      // blank line before the count
        Replace(plain, "= crops\n", ""),                                 // count on the first line
        Replace(plain, "= section 7\n", "= section 7\n\n"),              // blank line before a row
        [&] {                                                            // CR LF line ends
            std::string crlf;
            for (char c : plain)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return crlf;
        }(),
    };
    for (const std::string& text : variants) {
        CropFile file;
        const CropFileRead r = ParseCropFile(text, "plgen.dat", file);
        ASSERT_TRUE(r.ok) << r.error << "\n" << text;
        ASSERT_EQ(file.crops.size(), 1u);
        EXPECT_EQ(file.crops[0], SampleCrop("1000  CORN (X)")); // written in capitals
    }
}

TEST(PlgenFile, AFileOutOfLayoutIsRefusedWithFileAndLine)
{
    const std::string plain = OneCropFile("= crops", "1000  CORN (X)");
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "plgen.dat:1: the number of crops is missing"},
        {"= only comments\n", "plgen.dat:1: the number of crops is missing"},
        {Replace(plain, "\n1\n", "\nmany\n"), "plgen.dat:2: expected the number of crops: expected a number"},
        {Replace(plain, "\n1\n", "\n-1\n"), "plgen.dat:2: the number of crops is negative"},
        {Replace(plain, "\n1\n", "\n2\n"), "plgen.dat:5: expected the line of crop 2 of 2, found a comment"},
        {Replace(plain, "=     +", "+"), "plgen.dat:3: expected the separator line"},
        // Section 7's row is missing: its comment and section 8's are taken
        // as one block, and the rows slip until one does not fit its section.
        {DropLine(plain, 18), "plgen.dat:21: section 8 holds 3 values, expected 4"},
        {Replace(plain, "27.2500", "27.25x"), "plgen.dat:18: value 3 of section 7: expected a number, found \"27.25x\""},
        {plain.substr(0, plain.find("= section 18")), "plgen.dat:38: the file ends in section 18, which has 0 of 1 rows"},
    };
    for (const Case& c : cases) {
        CropFile file;
        // The target starts with a crop of its own, so a parse that cleared or partly filled it
        // before failing would show.
        file.crops = {SampleCrop("9")};
        const CropFileRead r = ParseCropFile(c.text, "plgen.dat", file);
        EXPECT_FALSE(r.ok) << c.text;
        // Only the beginning is compared, as a message may go on to quote the text it found.
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << r.error;
        EXPECT_EQ(file.crops, std::vector<CCustomCrop>{SampleCrop("9")}) << "the target is kept";
    }
}

TEST(PlgenFile, AMissingFileReadsAsNoCrops)
{
    TempDir dir;
    CropFile file;
    // Filled beforehand to show that an absent file empties the target, unlike a refused one.
    file.crops = {SampleCrop("1")};
    const CropFileRead r = ReadCropFile(dir.file("plgen.dat"), file);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.missing);
    EXPECT_TRUE(file.crops.empty());

    // Written in capitals but opened in lower case, which on a case-sensitive file system works
    // only if the name is looked up without regard to case.
    dir.write("PLGEN.DAT", OneCropFile("= x", "1000  CORN (X)"));
    EXPECT_EQ(ReadCrops(dir.file("plgen.dat")).size(), 1u) << "found whatever its case";
}
