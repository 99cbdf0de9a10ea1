// Cultivar templates, the initial values read back, the default Brooks-Corey method and the
// model-input template's refusals.

#include "estimationfixtures.h"
#include "notifycapture.h"

#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/pestsettings.h"
#include "shared/recordutil.h"

#include <gtest/gtest.h>

namespace {

// Second line of the writer's refusals: the first line names the cause, this one says that the
// template was given up.
const char kNotWritten[] = "\n       cul.tpl can not be written.";

// A cultivar line: code and name in 24 characters, the ecotype in 6, a blank, the values.
std::string CultivarLine(std::string name, const std::string& values)
{
    // resize pads a short name and would cut a long one, so the ecotype starts at offset 24 either
    // way: "SG0001 ONE" has 10 characters and gets 14 blanks.
    name.resize(24, ' ');
    return name + "IB0001 " + values + "\n";
}

// The scenario is built anew before a test. A test that loops over cases and changes files calls
// SetUpScenario again itself.
class CultivarFiles : public ::testing::Test {
protected:
    // Declared ahead of writer, which is constructed from two of its members; members are
    // initialised in declaration order. The tests change settings here and the writer acts on
    // them, and the values it reads come back here too.
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    void SetUp() override { SetUpScenario(dir, records, writer); }
};

TEST_F(CultivarFiles, NoCalibratedCropWritesNothing)
{
    records.pest.CalibrateCrop[0] = records.pest.CalibrateCrop[1] = records.pest.CalibrateCrop[2] = 0;
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("QVCropSel.qvq")).ok);
    NotifyCapture notes;
    PestResult r;
    EXPECT_TRUE(writer.WriteCultivarTemplates(&r).empty());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_TRUE(PestFiles(dir).empty());
}

// The same text must reach the caller in r.error and the user as one notification, and the pest
// folder must stay empty.
TEST_F(CultivarFiles, RefusalsLeaveNoTemplates)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string message;
    };
    const Case cases[] = {
        {"no crop selection", [&] { EXPECT_TRUE(nivor::DeleteOneFile(dir.file("QVCropSel.qvq")).ok); },
         std::string("Error: Couldn't open file QVCropSel.qvq") + kNotWritten},
        {"no cultivar file", [&] { EXPECT_TRUE(nivor::DeleteOneFile(dir.file("whcer040.cul")).ok); },
         std::string("Error: Couldn't open file whcer040.cul") + kNotWritten},
        {"every marker character taken",
         [&] { dir.write("whcer040.cul", "*WHEAT\n@VAR# $ ~ | %\nWH0001 WINTER HARD RED  USWH01 1 2 3 4 5 6 7\n"); },
         std::string("whcer040.cul:2: the line holds \"@\" and every other marker character") + kNotWritten},
    };
    for (const Case& c : cases) {
        // Restores the files that the previous case deleted or overwrote. The change has to
        // follow, or it would be undone.
        SetUpScenario(dir, records, writer);
        // The writer keeps the crop list once it is read. Emptying it makes this case read
        // QVCropSel.qvq again instead of using an earlier case's list.
        writer.m_strCropList.clear();
        c.change();
        NotifyCapture notes;
        PestResult r;
        EXPECT_TRUE(writer.WriteCultivarTemplates(&r).empty()) << c.name;
        EXPECT_EQ(r.error, c.message) << c.name;
        EXPECT_EQ(notes.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(PestFiles(dir).empty()) << c.name;
    }
}

TEST_F(CultivarFiles, TheCultivarPageGetsEntriesAndValuesWithoutFiles)
{
    // An entry is a file name followed by one number for each cultivar line: the slot that
    // calibrates it, or -1 for none. "mzcer040.cul 0 -1 2" gives the first maize line to slot 0
    // and the third to slot 2, which is why G3Initial[2] is filled.
    CultivarTemplateSet set;
    ASSERT_TRUE(writer.BuildCultivarTemplates(set).ok);
    EXPECT_EQ(set.entries, (std::vector<std::string>{"whcer040.cul 1 -1", "mzcer040.cul 0 -1 2"}));
    EXPECT_EQ(records.pest.G3Initial[2], 8.7);
    EXPECT_TRUE(PestFiles(dir).empty());
}

TEST_F(CultivarFiles, TheCropListIsReadOncePerWriter)
{
    // Two entries for three crops, because crops of one file share an entry. The second call still
    // succeeds after the selection file is gone, so it must work from the list the writer kept.
    ASSERT_EQ(writer.WriteCultivarTemplates().size(), 2u);
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("QVCropSel.qvq")).ok);
    EXPECT_EQ(writer.WriteCultivarTemplates().size(), 2u);
    // The grass line and the empty field between the doubled tabs drop out; the other two come
    // back sorted, 7001 ahead of 7003 although it stood last.
    EXPECT_EQ(CPestFileWriter::SortedDssatCropLines("1002  grass\t7003  wheat W\t\t7001  maize M\t"),
              (std::vector<std::string>{"7001  maize M", "7003  wheat W"}));
}

TEST_F(CultivarFiles, PotatoThirdFieldIsAFixedFiveCharacterValue)
{
    // The decimals give way to keep five characters: 0.85 loses its leading zero, 25 gets two
    // decimals and 150 gets one. A negative value is written as zero.
    const std::pair<const char*, const char*> cases[] = {
        {"0.85", ".8500"}, {"25", "25.00"}, {"150", "150.0"}, {"0", "0.000"}, {"-3", "0.000"}};
    for (const auto& [g4, fixed] : cases) {
        SetUpScenario(dir, records, writer);
        writer.m_strCropList.clear();
        dir.write("QVCropSel.qvq", "1\n7005  potato IB0001 MAJESTIC\n");
        dir.write("ptsub040.cul",
                  "*POTATO\n" + CultivarLine("IB0001 MAJESTIC", std::string("2000 22.0 ") + g4 + " 0.80 0.6 17.0 ! tail"));
        CPestSettings& s = records.pest;
        // One crop, taken from index 0 of the list, the potato line written above. Its slot 0
        // becomes the prefix 1 in the parameter names, as in @1g2@.
        s.NumCalibratedCrops = 1;
        s.CropListIndex[0] = 0;
        const auto entries = writer.WriteCultivarTemplates();
        ASSERT_EQ(entries, std::vector<std::string>{"ptsub040.cul 0"}) << g4;
        // Five of the six values become markers; the third stays a plain number, so a run can't
        // vary it. The text behind the values is carried over unchanged.
        EXPECT_EQ(dir.read("pest/cul1.tpl"), std::string("ptf @\n*POTATO\nIB0001 MAJESTIC         IB0001 @1g2@ @1g3@ ") +
                                                 fixed + " @1pd@ @1p2@ @1tc@ ! tail\n")
            << g4;
        EXPECT_EQ(s.CropModelType[0], 6);
    }
}

TEST_F(CultivarFiles, InitialValuesComeFromTheLinesTheEntryNames)
{
    // The heading and the comment line don't count as cultivar lines, so the entry's first number
    // belongs to SG0001. In "-1 -1 0 -1 1" the third number sends SG0003 to slot 0 and the fifth
    // sends SG0005 to slot 1.
    dir.write("sgcer040.cul", "*SORGHUM\n! comment\n" + CultivarLine("SG0001 ONE", "1 2 3 4 5 6 7") +
                                  CultivarLine("SG0002 TWO", "11 12 13 14 15 16 17") +
                                  CultivarLine("SG0003 THREE", "21 22 23 24 25 26 27") +
                                  CultivarLine("SG0004 FOUR", "31 32 33 34 35 36 37") +
                                  CultivarLine("SG0005 FIVE", "41 42 x 44 45 46 47"));
    CPestSettings& s = records.pest;
    s.CropModelType[0] = s.CropModelType[1] = 4;
    // A value the file doesn't hold, so that an untouched field can be told from one that was read
    // or zeroed.
    s.P5Initial[1] = -1;
    EXPECT_TRUE(writer.ReadCultivarCoefficients({"sgcer040.cul -1 -1 0 -1 1"}).ok);
    EXPECT_EQ(s.P1Initial[0], 21);
    EXPECT_EQ(s.PHINTInitial[0], 27);
    EXPECT_EQ(s.P1Initial[1], 41);
    EXPECT_EQ(s.P2OInitial[1], 42);
    EXPECT_EQ(s.P5Initial[1], -1); // the text that is no number ends the line's values

    NotifyCapture notes;
    EXPECT_FALSE(writer.ReadCultivarCoefficients({"gone.cul 0"}).ok);
    EXPECT_EQ(notes.texts(), std::vector<std::string>{"Error: Couldn't open file gone.cul"});
}

// ---------------------------------------------------------------- nivor.dat

TEST_F(CultivarFiles, DefaultBrooksCoreyMethod)
{
    // The method is the number that opens the horizon's values line; text after it is ignored. In
    // the first case "3" stands where the horizon's name belongs, so the result is 2. Without the
    // heading, or without a number in that place, the result is 0.
    const std::pair<const char*, int> cases[] = {
        {"x\n=  SOIL HORIZON PHYSICAL PROPERTIES\n= a\n= b\n3\n2 1.4\n", 2},
        {"=  SOIL HORIZON PHYSICAL PROPERTIES\n\n\n   4 x\n", 4},
        {"=  SOIL HORIZON PHYSICAL PROPERTIES\nHorizon\n", 0},
        {"no title\n1\n1\n", 0},
        {"=  SOIL HORIZON PHYSICAL PROPERTIES\nHorizon\nx1\n", 0},
    };
    for (const auto& [text, method] : cases) {
        dir.write("NIVOR.DAT", text);
        NotifyCapture notes;
        EXPECT_EQ(writer.ReadBrooksCoreyMethods(), method) << text;
        EXPECT_TRUE(notes.messages.empty());
    }
    // A missing file gives 0 as well, but with a message, while a file without a usable method
    // gives 0 silently.
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("NIVOR.DAT")).ok);
    NotifyCapture notes;
    EXPECT_EQ(writer.ReadBrooksCoreyMethods(), 0);
    EXPECT_EQ(notes.texts(), std::vector<std::string>{"Error: Couldn't open file " + dir.file("nivor.dat") +
                                                      ": the file does not exist\nDefault Brooks-Corey method cannot "
                                                      "be determined"});
}

// A horizon's name is any text: a name holding "=", or beginning with it, is still the line
// before the horizon's values, in a minimum-input scenario as in any other.
TEST_F(CultivarFiles, HorizonNamesHoldingEqualsKeepTheMethodAndTheMarkersInPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Clay=loam", "Sand"},
        {"=Clay loam over sand", "=Sandy loam with gravel"}, // four words: a shifted line would take the markers
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(first);
        // The names go into the records before NivorDat builds the text from them, so file and
        // scenario agree.
        SetRecordText(records.site.horizonName[0], first);
        SetRecordText(records.site.horizonName[1], second);
        dir.write("NIVOR.DAT", NivorDat(records.site, 1));
        NotifyCapture notes;
        EXPECT_EQ(writer.ReadBrooksCoreyMethods(), 1);
        ASSERT_TRUE(writer.WritePar2ParFiles().ok);
        ASSERT_TRUE(writer.WriteModelInputTemplate().ok);
        EXPECT_EQ(notes.texts(), std::vector<std::string>{});
        const std::string in = dir.read("pest/par2par.in");
        // The number behind the underscore is the horizon's, so the list covers both horizons.
        for (const char* line : {"\nwr_1 = 0\n", "\nws_1 = 0\n", "\nn2_1 = 0\n", "\nc2_2 = 0\n"})
            EXPECT_NE(in.find(line), std::string::npos) << line << in;
        const std::string tpl = dir.read("pest/qvdat.tpl");
        // The search text spans the name and the line below it, so markers set one line off can't
        // match. Method and particle density stay plain numbers; bulk density and porosity become
        // markers, their names padded to 12 characters.
        EXPECT_NE(tpl.find(std::string(first) + "\n1  2.65  @bd_1        @  @por_1       @  0.4  "), std::string::npos)
            << tpl;
        EXPECT_NE(tpl.find(std::string(second) + "\n1  2.65  @bd_2        @  @por_2       @  0.4  "), std::string::npos)
            << tpl;
    }
}

// An engine input that no longer agrees with the scenario (written before the first horizon was
// renamed) is refused with the horizon and its name, never marked one line off.
TEST_F(CultivarFiles, AHorizonLineOutOfPlaceIsRefusedByTheHorizonsName)
{
    SetRecordText(records.site.horizonName[0], "=Clay loam over sand");
    // Taken before the rename, so the file still holds the old name while the records hold "Loam".
    // The message points to the line where the values were expected and quotes what stands there.
    const std::string before = NivorDat(records.site, 0);
    SetRecordText(records.site.horizonName[0], "Loam");
    dir.write("NIVOR.DAT", before);
    NotifyCapture notes;
    EXPECT_FALSE(writer.WriteModelInputTemplate().ok);
    EXPECT_EQ(notes.texts(),
              std::vector<std::string>{"nivor.dat:7: horizon 1 (\"Loam\"): expected its input method, particle "
                                       "density, bulk density and porosity in the \"SOIL HORIZON PHYSICAL PROPERTIES\" "
                                       "section, found \"Horizon 2\".\nqvdat.tpl was not written."});
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/qvdat.tpl")));
}

TEST_F(CultivarFiles, ModelInputTemplateRefusesWhatItCannotFollow)
{
    const std::string full = NivorDat(records.site, 0);
    auto without = [&full](const std::string& title) {
        std::string text = full;
        // The title must occur in the text: find would otherwise return npos and replace would
        // throw. Only its first occurrence is renamed, in a copy, so the cases don't affect each
        // other.
        text.replace(text.find(title), title.size(), "RENAMED");
        return text;
    };
    // A section that is absent and one that is cut short get different messages. The empty file is
    // reported by the soil horizon section alone, as the writer stops at its first failure.
    const std::pair<std::string, std::string> cases[] = {
        {without("REACTION RATE CONSTANTS"),
         "Error: nivor.dat has no \"REACTION RATE CONSTANTS\" section.\nqvdat.tpl was not written."},
        {without("P E S T I C I D E S "),
         "Error: nivor.dat has no \"P E S T I C I D E S \" section.\nqvdat.tpl was not written."},
        {full.substr(0, full.find("Horizon 2")),
         "Error: nivor.dat ends inside its \"SOIL HORIZON PHYSICAL PROPERTIES\" section.\nqvdat.tpl was not "
         "written."},
        {"", "Error: nivor.dat has no \"SOIL HORIZON PHYSICAL PROPERTIES\" section.\nqvdat.tpl was not written."},
    };
    for (const auto& [text, message] : cases) {
        dir.write("NIVOR.DAT", text);
        NotifyCapture notes;
        const PestResult r = writer.WriteModelInputTemplate();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(notes.texts(), std::vector<std::string>{message});
        EXPECT_FALSE(nivor::PathExists(dir.file("pest/qvdat.tpl")));
    }
    // A file that doesn't exist is told apart from an empty one: the user is asked to save the
    // project, and no section is named.
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("NIVOR.DAT")).ok);
    NotifyCapture notes;
    EXPECT_FALSE(writer.WriteModelInputTemplate().ok);
    EXPECT_EQ(notes.texts(),
              std::vector<std::string>{"Error: Unable to find nivor.dat file!\nPlease Save your project and try again."});
}

} // namespace
