/*
 * Tests how DSSAT cultivar files are read, completed, checked and written. ParseCultivarLines
 * turns text into CCultivar objects, CloneWithDefaults brings their coefficients to what the
 * species needs, and WriteCultivarFiles writes a list of cultivars back, one file for each species
 * in it. A cultivar line has fixed columns for the name and the ecotype and free-form numbers
 * after them, so the padding in the texts below matters. The tests that touch files work in a
 * temporary folder.
 */
#include "crops/cultivar.h"
#include "crops/cultivarfiles.h"

#include "shared/cultivarlists.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const std::string kPc0001Name = "PC0001 2500-2600 GDD    "; // 24 characters
// Holds six coefficients, two fewer than a completed maize cultivar. The 8.50 is deliberate input
// for the write test: it comes back as 8.500, because a written coefficient is filled up to five
// characters.
const std::string kPc0001 = kPc0001Name + "IB0001 160.0 0.750 780.0 750.0 8.50 49.00";

// Uses EXPECT because a googletest ASSERT cannot stand in a function that returns a value. After a
// failed read the caller still gets the list, so callers check its size before indexing.
std::vector<CCultivar> Parse(const std::string& text, int species)
{
    std::vector<CCultivar> out;
    const CultivarRead r = ParseCultivarLines(text, "x.cul", species, out);
    EXPECT_TRUE(r.ok) << r.error;
    return out;
}

CCultivar WithValues(const std::string& name, int species, const std::vector<float>& values)
{
    // Pads the name to its 24-character column. A longer name must not be passed, since the
    // unsigned subtraction would wrap around.
    CCultivar c(name + std::string(24 - name.size(), ' '), "IB0001", species);
    for (float v : values)
        c.AddCoefficient(v);
    return c;
}

} // namespace

TEST(Cultivar, MaizeLineIsReadCompletedAndWrittenBackExactly)
{
    const std::vector<CCultivar> read =
        Parse("*MAIZE GENOTYPE COEFFICIENTS\n! note\n@VAR# VRNAME\n" + kPc0001 + "\n", 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].GetName(), kPc0001Name);
    EXPECT_EQ(read[0].GetEcotype(), "IB0001");
    EXPECT_EQ(read[0].GetCount(), 6);
    EXPECT_FLOAT_EQ(read[0].GetCoefficient(2), 780.0f);

    // The line gives coefficients 1 to 6, so the seventh and eighth are taken from the maize
    // defaults.
    const CCultivar done = CloneWithDefaults(read[0]);
    EXPECT_EQ(done.GetCount(), 8);
    EXPECT_FLOAT_EQ(done.GetCoefficient(6), 244.6f);
    EXPECT_FLOAT_EQ(done.GetCoefficient(7), 43.07f);
    // Each number is followed by a space, the last one included, so the expected line ends in a
    // blank.
    EXPECT_EQ(done.BuildCultivarLine(),
              kPc0001Name + "IB0001 160.0 0.750 780.0 750.0 8.500 49.00 244.6 43.07 ");
}

TEST(Cultivar, CoefficientTexts)
{
    // The column has room for five characters, and decimals give way as the whole part grows: 0.75
    // becomes 0.750, 1234.5 becomes 1235. with a bare point, and 12345 has no room for the point.
    // A value does not fit when its text is longer, as 123456, or when it is not zero but would be
    // written as zero, as 0.0001. Width is judged after rounding, so 99999.6 turns into 100000 and
    // is too wide.
    const struct {
        float value;
        const char* text;
        bool fits;
    } cases[] = {
        {0.75f, "0.750", true},   {8.5f, "8.500", true},   {-1.5f, "-1.50", true}, {-99.0f, "-99.0", true},
        {0.0001f, "0.000", false}, {1234.5f, "1235.", true}, {12345.0f, "12345", true},
        {-1234.0f, "-1234", true}, {123456.0f, "123456", false}, {-12345.0f, "-12345", false},
        // Rounded, not cut: 35.51 is 35.509998 in single precision.
        {35.51f, "35.51", true},   {9.9996f, "10.00", true}, {1234.7f, "1235.", true}, {9999.7f, "10000", true},
        {12345.6f, "12346", true}, {-1234.5f, "-1235", true}, {-0.00004f, "0.000", false}, {0.0f, "0.000", true}, {0.0005f, "0.001", true},
        {1234.56f, "1235.", true}, {99999.6f, "100000", false}, {-9999.5f, "-10000", false},
    };
    for (const auto& c : cases) {
        // The text is checked for values that do not fit as well: they come out at full length
        // instead of being cut to the column.
        EXPECT_EQ(CCultivar::FormatCoefficient(c.value), c.text) << c.value;
        EXPECT_EQ(CCultivar::CoefficientFits(c.value), c.fits) << c.value;
    }
}

TEST(Cultivar, LinesNotReadAreCountedAndNonNumbersRefuseTheFile)
{
    const std::string name = "AB0001 FIRST            ";
    // Two numbers, then a note: the note ends the coefficients.
    std::vector<CCultivar> read = Parse(name + "IB0001 1.5,2.5\t! 3 4\n", 1);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].GetCount(), 2);

    std::string many = name + "IB0001"; // 16 numbers: one more than a species without a model keeps
    for (int i = 1; i <= 16; ++i)
        many += " " + std::to_string(i);
    const struct {
        std::string text;
        int species;
        std::size_t read;
        // Counts cultivar lines left out for whatever reason: refused themselves, or standing
        // after the end of the list.
        int unread;
        const char* error; // how the first line not read is named
    } cases[] = {
        // A blank line ends the cultivars: those after it are counted, comments and blanks are not.
        {kPc0001 + "\n" + kPc0001 + "\n\n" + kPc0001 + "\n! note\n   \n" + kPc0001 + "\n", 0, 2, 2,
         "x.cul:4: a cultivar line after the blank line 3 is not read"},
        // So does a line of 30 characters, which is not read either.
        {kPc0001 + "\n" + kPc0001Name + "IB0001\n" + kPc0001 + "\n", 0, 1, 2,
         "x.cul:2: a line of 30 characters or fewer"},
        // An over-long line is not read; reading goes on after it.
        {kPc0001 + " " + std::string(240, '1') + "\n" + kPc0001 + "\n", 0, 1, 1,
         "x.cul:1: a line longer than 259 characters is not read"},
        // More coefficients than the species keeps: the line is not read.
        {many + "\n" + name + "IB0001 ,,  \n", 1, 1, 1, "x.cul:1: \"AB0001 FIRST            \" holds 16 coefficients; its species keeps 15"},
        {kPc0001 + " 1 2 3\n", 0, 0, 1, "x.cul:1: \"PC0001 2500-2600 GDD    \" holds 9 coefficients; its species keeps 8"},
        {kPc0001 + " 1 2\n", 0, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<CCultivar> out;
        const CultivarRead r = ParseCultivarLines(c.text, "x.cul", c.species, out);
        // Lines left out do not fail the read. The caller learns of them from the count and the
        // message while ok stays true.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(out.size(), c.read);
        EXPECT_EQ(r.unread, c.unread);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test and the rest of the message may change freely.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }

    std::vector<CCultivar> out{CCultivar("kept", "", 0)};
    const CultivarRead bad = ParseCultivarLines("*T\n" + kPc0001 + "\n" + name + "IB0001 1.0 abc\n", "mz.cul", 0, out);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error.rfind("mz.cul:3: coefficient 2", 0), 0u) << bad.error;
    EXPECT_EQ(out.size(), 1u) << "nothing of a refused file is taken";

    // A name of 30 characters is cut to the 24 of its column.
    EXPECT_EQ(CCultivar(std::string(30, 'n'), "", 0).GetName().size(), 24u);
}

TEST(Cultivar, ModelDefaults)
{
    // Maize keeps its first 8 of 10 and its own non-zero values.
    CCultivar maize = CloneWithDefaults(WithValues("m", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The ninth and tenth values are dropped, and the eighth stays 8 because a default replaces
    // only what is missing or not usable.
    EXPECT_EQ(maize.GetCount(), 8);
    EXPECT_FLOAT_EQ(maize.GetCoefficient(7), 8.0f);
    // Sorghum: 0 and negative take the default, 120 stays.
    CCultivar sorghum = CloneWithDefaults(WithValues("s", 3, {1, 2, 3, 4, 5, 6, 7, 0, -1}));
    // Nine values go in and nine come out; the 0 in eighth place and the -1 in ninth are replaced
    // in position.
    EXPECT_EQ(sorghum.GetCount(), 9);
    EXPECT_FLOAT_EQ(sorghum.GetCoefficient(7), 93.14f);
    EXPECT_FLOAT_EQ(sorghum.GetCoefficient(8), 19.39f);
    EXPECT_FLOAT_EQ(CloneWithDefaults(WithValues("s", 3, {1, 2, 3, 4, 5, 6, 7, 120})).GetCoefficient(7), 120.0f);
    // Species without defaults keep their count and values.
    CCultivar soy = CloneWithDefaults(WithValues("b", 1, {0, 0, 3}));
    EXPECT_EQ(soy.GetCount(), 3);
    EXPECT_FLOAT_EQ(soy.GetCoefficient(0), 0.0f);
}

// googletest builds a new fixture object for each test, so no test sees the files of another.
class CultivarFiles : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CultivarFiles, SpeciesShareOneFileInTabOrderAndEmptySpeciesLoseTheirFiles)
{
    // The old files cover the cases to clean up: a name in capitals, a species no longer used, a
    // left-over temporary, an output file and control files with and without cultivars.
    dir.write("MZCER040.CUL", "old maize\n");
    dir.write("whcer040.cul", "old wheat\n");
    dir.write("x.culnew", "left over\n");
    dir.write("Comp2Exp.Out", "x\n");
    dir.write("whdssat.qvx", "wheat control\n");
    dir.write("mzdssat.qvx", "maize control\n");
    dir.write("dssat.qvx", "general\n");

    // The soybean cultivar stands between the two of maize, so the maize file must gather MZ1 and
    // MZ2 across it and keep their order.
    const std::vector<CCultivar> tabs = {WithValues("MZ1", 0, {1.5f}), WithValues("SB1", 1, {2}),
                                         WithValues("MZ2", 0, {3})};
    ASSERT_TRUE(WriteCultivarFiles(dir.path(), tabs).ok);

    const std::string maize = dir.read("mzcer040.cul");
    EXPECT_EQ(maize.rfind("*MAIZE GENOTYPE COEFFICIENTS\n!\n! This file was generated by the nivor-dssat model\n!\n"
                          "! P1 Thermal time",
                          0),
              0u);
    // The cultivars follow the header without a blank line, which would end the list when the file
    // is read again.
    EXPECT_NE(maize.find("(g/plant [<=100] OR kg/ha [>100]).\n!\nMZ1                     IB0001 1.500 \n"
                         "MZ2                     IB0001 3.000 \n"),
              std::string::npos)
        << maize;
    EXPECT_EQ(Parse(maize, 0).size(), 2u) << "the written file reads back";
    EXPECT_EQ(dir.read("sbgro040.cul").rfind("*SOYBEAN GENOTYPE COEFFICIENTS\n", 0), 0u);
    // The full listing proves the removals: wheat loses its cultivar and control file, while
    // maize's control file and the general dssat.qvx stay.
    EXPECT_EQ(nivor::FindFilesToList(dir.path(), "*", nivor::FindKind::Files),
              (std::vector<std::string>{"dssat.qvx", "mzcer040.cul", "mzdssat.qvx", "sbgro040.cul"}));

    // With no cultivars at all, the control file of maize goes too, and the general one still
    // stays.
    ASSERT_TRUE(WriteCultivarFiles(dir.path(), {}).ok);
    EXPECT_EQ(nivor::FindFilesToList(dir.path(), "*", nivor::FindKind::Files), (std::vector<std::string>{"dssat.qvx"}));
}

TEST_F(CultivarFiles, AFileThatCannotBeWrittenKeepsEveryOldFile)
{
    dir.write("mzcer040.cul", "old maize\n");
    dir.write("sbgro040.cul", "old soybean\n");
    // A folder in the way of the soybean file's temporary.
    ASSERT_TRUE(nivor::MakeDirectory(dir.file("sbgro040.culnew")).ok);
    // The maize file could be written, but the soybean file cannot. Neither old file may be
    // replaced then, or the scenario would hold a mix of old and new cultivars.
    const nivor::FileResult r =
        WriteCultivarFiles(dir.path(), {WithValues("MZ1", 0, {1}), WithValues("SB1", 1, {2})});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("sbgro040"), std::string::npos) << r.error;
    EXPECT_EQ(dir.read("mzcer040.cul"), "old maize\n");
    EXPECT_EQ(dir.read("sbgro040.cul"), "old soybean\n");
    // The temporary of the species that could be written is removed as well.
    EXPECT_FALSE(nivor::PathExists(dir.file("mzcer040.culnew")));
}

TEST(CultivarCheck, NamesTheCultivarAndCoefficientThatDoesNotFit)
{
    // 99999 and -9999 fill the five characters exactly and 0.5 is written as 0.500, so nothing is
    // reported.
    EXPECT_EQ(CheckCultivarsWritable({WithValues("MZ1", 0, {99999, -9999, 0.5f})}), "");
    // The message counts coefficients from 1 and gives the name without its padding, so 123456 is
    // coefficient 2 of "BIG ONE".
    const std::string m = CheckCultivarsWritable({WithValues("MZ1", 0, {1}), WithValues("BIG ONE", 0, {1, 123456})});
    EXPECT_NE(m.find("Coefficient 2 of cultivar \"BIG ONE\""), std::string::npos) << m;
}

// The species number is an index into several tables, which must stay in the same order. A row
// added to one of them alone would pair a species with another's file.
TEST(DssatSpeciesTable, FilesFollowTheCultivarListAndNamesMap)
{
    for (int s = 0; s < kDssatSpeciesRows; ++s) {
        EXPECT_EQ(DssatSpeciesRow(s).cultivarFile, DefaultCultivarFiles()[std::size_t(s)].file);
        if (s < kDssatNamedSpecies) {
            EXPECT_EQ(DssatSpeciesRow(s).name, DefaultCultivarFiles()[std::size_t(s)].crop);
        }
        // The first two letters tie a species' files together, as in mzcer040.cul and mzdssat.qvx.
        EXPECT_EQ(std::string(DssatSpeciesRow(s).controlFile).substr(0, 2),
                  std::string(DssatSpeciesRow(s).cultivarFile).substr(0, 2));
    }
    EXPECT_EQ(DssatSpeciesOfName("millet"), 5);
    EXPECT_EQ(DssatSpeciesOfName("apple"), 28);
    EXPECT_EQ(DssatSpeciesOfName(""), -1);
}
