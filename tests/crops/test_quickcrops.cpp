/*
 * Checks the quick plant, tree and turf files as plain text and parsed values, without a dialog.
 * The parsers return false with an error when a file's structure is broken, while a short or
 * unreadable value line only adds a warning and reads as zeros and defaults. The writers take an
 * existing file as template, keep its headers and replace the count, entries and values. For this
 * reason several tests use written text twice, as input to the parser and as template for the next
 * write. The last test covers the wrapper that prepares the file for an editor.
 */
#include "crops/quickcrops.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A file that cannot be read is recorded as a failure here, but the test goes on with whatever
// bytes were returned.
std::string DataFile(const char* name)
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/" + name, bytes).ok) << name;
    return bytes;
}

// Adds up exact line matches, so a chosen line written twice, or left over from an earlier save,
// shows in the count.
int Count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (const std::string& l : nivor::SplitLines(text))
        n += l == line;
    return n;
}

} // namespace

TEST(QuickCrops, PresetFilesHoldTheirFamiliesIds)
{
    struct Case {
        const char* file;
        int lo, hi;
    };
    for (const Case& c : {Case{"QckPlntInfo.qvq", 9000, 9499}, Case{"QckTreeInfo.qvq", 9500, 9699},
                          Case{"QckTurfInfo.qvq", 8000, 8999}}) {
        const auto presets = ParseQuickPresets(DataFile(c.file));
        ASSERT_GE(presets.size(), 2u) << c.file;
        for (const QuickPreset& p : presets) {
            // A fresh list for each preset ties a warning to the id line printed with the failure.
            std::vector<std::string> warnings;
            // Turf presets have a value layout of their own and are range checked as well; plant
            // and tree presets share one parser.
            if (c.lo == 8000) {
                QuickTurf t;
                ParseTurfPreset(p.valueLine, c.file, t, warnings);
                EXPECT_TRUE(CheckTurfValues(t.turf).empty()) << p.idLine;
            } else
                ParseQuickValues(p.valueLine, c.file, warnings);
            EXPECT_TRUE(warnings.empty()) << p.idLine;
        }
    }
    const auto plants = ParseQuickPresets(DataFile("QckPlntInfo.qvq"));
    // Checked with ASSERT because the next line uses the pointer, and an id that is not in the
    // list gives null, as 9400 shows.
    ASSERT_NE(FindPreset(plants, 9002), nullptr);
    EXPECT_EQ(FindPreset(plants, 9002)->idLine, "9002  Spinach");
    EXPECT_EQ(FindPreset(plants, 9400), nullptr);
}

TEST(QuickCrops, TwoCropsRoundTripFromTheTemplate)
{
    std::vector<QuickCrop> crops(2);
    crops[0].idLine = "9001  Lettuce";
    crops[0].seasonDays = 60;
    crops[0].values = {90, 25, 3, 500, 15, 0, 30, 300, 20, 0, 2, 0, 0.7f};
    crops[1].idLine = "9402  Unknown to the presets";
    crops[1].seasonDays = 75;
    crops[1].values = {0.125f, 1e-05f, 123456789.f, 0, 0, 0, 0, 0, 50, 0, 4, 0, 0.7f};

    const std::string first = WriteQuickFile(DataFile("qckplnt.dat"), crops);
    const auto lines = nivor::SplitLines(first);
    // The eight lines are two template lines, the count, two entries, the second header and two
    // value lines.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "2");
    EXPECT_EQ(lines[3], "9001  Lettuce");
    EXPECT_EQ(lines[4], "9402  Unknown to the presets");
    // Reals are written with as many digits as they need to read back the same: 123456789 is held
    // as the float 123456792, and 1.2345679e+08 returns to it. Six digits, 1.23457e+08, would give
    // another number.
    EXPECT_EQ(lines[7], "  75  0.125  1e-05  1.2345679e+08  0  0  0  0  0  50  0  4  0  0.7  "); // as given

    QuickCropFile file;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseQuickCropFile(first, "qckplnt.dat", file, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(file.crops.size(), 2u);
    EXPECT_EQ(file.crops[1].idLine, "9402  Unknown to the presets");
    EXPECT_EQ(WriteQuickFile(first, file.crops), first); // headers kept, count replaced
}

TEST(QuickCrops, ShortValueLinesTakeTheDefaultsAndZerosWithAWarning)
{
    std::vector<std::string> warnings;
    // Tabs and commas separate values as blanks do. After the season length 60, seven reals are
    // enough for a line without warnings; the six that are missing take 0, 50, 0, 4, 0 and 0.7.
    const QuickCrop seven = ParseQuickValues("60\t1,2 3 4 5 6 7", "qckplnt.dat:5", warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(seven.seasonDays, 60);
    const std::array<float, kQuickPlantReals> expected{1, 2, 3, 4, 5, 6, 7, 0, 50, 0, 4, 0, 0.7f};
    EXPECT_EQ(seven.values, expected);

    // Reading stops at the word, so the 4 behind it is lost too. Reals 3 to 7 become 0, and those
    // from the eighth on still take their defaults.
    const QuickCrop shorter = ParseQuickValues("60 1 2 x 4", "qckplnt.dat:5", warnings);
    ASSERT_EQ(warnings.size(), 2u); // the word, then the short line
    // rfind with position 0 matches only at the start of the text, so this tests the prefix.
    EXPECT_EQ(warnings[0].rfind("qckplnt.dat:5: ", 0), 0u);
    const std::array<float, kQuickPlantReals> zeros{1, 2, 0, 0, 0, 0, 0, 0, 50, 0, 4, 0, 0.7f};
    EXPECT_EQ(shorter.values, zeros);

    warnings.clear();
    // A cutting has eight values, and six are accepted without a warning. The last two default to
    // 0 and 50.
    const auto cut = ParseCuttingLine("150 1 2 3 4 5", "qckturf.dat:9", warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(cut[6], 0);
    EXPECT_EQ(cut[7], 50);
}

TEST(QuickCrops, BrokenPlantFilesAreRefusedWithFileAndLine)
{
    QuickCropFile file;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(ParseQuickCropFile("= h\nx\n", "qckplnt.dat", file, error, warnings));
    EXPECT_EQ(error, "qckplnt.dat:2: expected the number of crops");
    EXPECT_FALSE(ParseQuickCropFile("= h\n2\n9001  A\n= h2\n", "qckplnt.dat", file, error, warnings));
    EXPECT_EQ(error, "qckplnt.dat:4: expected the entry of crop 2 of 2");
    // Value lines missing at the end read as short lines.
    ASSERT_TRUE(ParseQuickCropFile("= h\n1\n9001  A\n= h2\n", "qckplnt.dat", file, error, warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("qckplnt.dat:5: ", 0), 0u);
    // Value lines past the crops counted are not read, each counted unread (blanks and comments are no lines).
    const std::string values = "60 1 2 3 4 5 6 7 8 9 10 11 12 13\n";
    warnings.clear();
    ASSERT_TRUE(ParseQuickCropFile("= h\n1\n9001  A\n= h2\n" + values + values + "\n= end\n" + values,
                                   "qckplnt.dat", file, error, warnings));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "qckplnt.dat:6: a value line beyond the crops the file counts is not read",
                            "qckplnt.dat:9: a value line beyond the crops the file counts is not read"}));
    EXPECT_EQ(LinesWithWarnings(warnings), 2);
}

// The template goes straight from the entry to its values. The writer puts a header between them,
// which makes five lines, and writes the zeros of the new crop in place of the old 60 and 1.
TEST(QuickCrops, FileWithoutSecondHeaderGetsOne)
{
    QuickCrop c;
    c.idLine = "9001  Lettuce";
    const std::string text = WriteQuickFile("= h\n1\n9001  Lettuce\n  60  1\n", {c});
    const auto lines = nivor::SplitLines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3][0], '=');
    EXPECT_EQ(lines[4].rfind("  0  0  ", 0), 0u);
}

TEST(QuickTurf, SavedTwiceKeepsOneChosenLineAndOneSeparator)
{
    QuickTurf turf;
    turf.turf = {5, 6, 1.5f, 90, 40};
    turf.cuttings = {{150, 1, 2, 3, 4, 5, 0, 50}, {200, 1, 2, 3, 4, 5, 6, 7}};
    const std::string once = WriteQuickTurfFile(DataFile("qckturf.dat"), "  8001  Kentucky Bluegrass ", turf);
    // The first result is the template for the second save, with a different turf, so the old
    // chosen line has to give way to the new one.
    const std::string twice = WriteQuickTurfFile(once, "8002  Tall Fescue", turf);
    EXPECT_EQ(Count(twice, "=* 8002  Tall Fescue"), 1);
    EXPECT_EQ(Count(twice, "=* 8001  Kentucky Bluegrass"), 0);
    EXPECT_EQ(Count(twice, kTurfSeparator), 1);
    // The line of turf values ends without blanks, whereas a cutting line ends with two; the exact
    // match depends on it.
    EXPECT_EQ(Count(twice, "5  6  1.5  90  40"), 1);
    EXPECT_EQ(Count(twice, "200  1  2  3  4  5  6  7  "), 1);

    QuickTurf back;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseQuickTurfFile(twice, "qckturf.dat", back, error, warnings)) << error;
    EXPECT_EQ(back.chosen, "8002  Tall Fescue");
    EXPECT_EQ(back.turf, turf.turf);
    EXPECT_EQ(back.cuttings, turf.cuttings);
    EXPECT_TRUE(warnings.empty());
    // Writing back what was just parsed must not change the file.
    EXPECT_EQ(WriteQuickTurfFile(twice, "8002  Tall Fescue", back), twice);
}

TEST(QuickTurf, ChosenLineFirstInTheFileIsNotTakenAndPlnameNamesTheTurf)
{
    QuickTurf turf;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseQuickTurfFile("=* 8001  Kentucky Bluegrass\n" + std::string(kTurfSeparator) +
                                       "\n5 5 1 90\n= h\n1\n150 1 2 3 4 5\n",
                                   "qckturf.dat", turf, error, warnings));
    EXPECT_EQ(turf.chosen, "");
    ASSERT_EQ(warnings.size(), 1u); // four turf values only
    EXPECT_EQ(warnings[0].rfind("qckturf.dat:3: ", 0), 0u);
    // The name list holds two turf entries, 8001 and 8002, and the later one wins. Its trailing
    // blanks are removed, so the result can be compared with a preset's line.
    EXPECT_EQ(TurfFromPlname({"0001  CORN", "8001  Kentucky Bluegrass", "8002  Tall Fescue  ", "9001  Lettuce"}),
              "8002  Tall Fescue");
    EXPECT_FALSE(ParseQuickTurfFile("= h\n", "qckturf.dat", turf, error, warnings));
    EXPECT_EQ(error, "qckturf.dat:2: expected the turf values");
}

TEST(QuickTurf, CuttingsSortByDayAndTurfValuesAreRangeChecked)
{
    // Rows whose day is empty or not a number go behind the sorted ones and keep their order among
    // themselves.
    std::vector<std::vector<std::string>> rows{{"200", "a"}, {"", "c"}, {"150", "b"}, {"x", "d"}};
    SortCuttings(rows);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"150", "b"}, {"200", "a"}, {"", "c"}, {"x", "d"}}));

    // These values are still accepted: the day may reach 366 and the root depth 300. Of five zeros
    // only the day is refused, since its range starts at 1.
    EXPECT_TRUE(CheckTurfValues({0, 999, 99, 366, 300}).empty());
    EXPECT_EQ(CheckTurfValues({0, 0, 0, 0, 0}),
              "Earliest day of the year (DOY) emerging from dormancy: please enter a number from 1 to 366.");
    EXPECT_NE(CheckTurfValues({1000, 0, 0, 1, 0}).find("Height of the turf after cutting (cm)"), std::string::npos);
}

// The template is copied only when the scenario has no file yet, and a cancelled editor then has
// to take the copy away. A file that was there before is opened for editing and survives a cancel.
TEST(QuickCrops, AddModeCopiesTheTemplateAndACancelRemovesItAgain)
{
    TempDir dir;
    dir.write("startup/qckplnt.dat", "= template\n0\n= second\n");
    struct Case {
        bool fileBefore;
        int result;
        bool addMode;
        bool fileAfter;
    };
    for (const Case& c : {Case{false, 1, true, true}, Case{false, 2, true, false}, Case{true, 2, false, true}}) {
        std::remove(dir.file("qckplnt.dat").c_str());
        if (c.fileBefore)
            dir.write("qckplnt.dat", "= mine\n0\n= second\n");
        bool seenAddMode = false;
        std::string seenText;
        std::string problem;
        // The 1 passed here is also the result of the case that keeps the copy; 2 stands for a
        // cancel. The file is read inside the callback because the template must be in place
        // before the editor starts.
        RunQuickEditorInAddMode(kQuickPlants, dir.path(), dir.file("startup"), 1, [&](bool addMode) {
            seenAddMode = addMode;
            seenText = dir.read("qckplnt.dat");
            return c.result;
        }, problem);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(seenAddMode, c.addMode);
        EXPECT_EQ(seenText, c.fileBefore ? "= mine\n0\n= second\n" : "= template\n0\n= second\n");
        EXPECT_EQ(nivor::PathExists(dir.file("qckplnt.dat")), c.fileAfter);
    }
}
