/*
 * Drives the quick plant dialog through its grid and buttons and compares what it leaves on disk.
 * The dialog reads qckplnt.dat from the scenario folder and the presets from a database folder,
 * shows one crop per grid row, and writes the file on OK once something was edited. Deleting the
 * last row removes the file and the matching name list entries instead. Message boxes are answered
 * by a ScriptedPrompter, so its expectations must be set before the step that raises the box.
 */
#include "crops/qckcropedit.h"

#include "layoutchecks.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The temporary folder serves as the scenario, with the presets in db below it. No qckplnt.dat is
// put there: a test that needs one writes it before opening the dialog, and add mode opens without
// it.
class QuickPlantEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
        ASSERT_TRUE(nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/data/QckPlntInfo.qvq",
                                       dir.file("db/QckPlntInfo.qvq"), false).ok);
    }
    // Uses EXPECT because the ASSERT macros work only in functions returning void. A test in which
    // opening must fail builds the dialog itself.
    std::unique_ptr<CQckCropEdit> Open(bool addMode = false)
    {
        auto dlg = std::make_unique<CQckCropEdit>(kQckPlantEdit, dir.path(), dir.file("db"), addMode);
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }
    TempDir dir;
};

// The first value line is full: the season length and 13 reals. The second stops after 8 values,
// which fill grid columns 2 to 9. The blanks match what the writer puts out, so an untouched line
// stays identical even when the file is rewritten.
const char* const kTwoCrops = "= quick plants\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                              "  50  110  30  3.5  600  14  0  35  350  20  0  2.5  0  0.65  \n"
                              "  70  1.5  2  3  4  5  6  7  \n";

} // namespace

TEST_F(QuickPlantEditorTest, TwoCropsRoundTripAndAnUnknownIdKeepsItsEntry)
{
    dir.write("qckplnt.dat", kTwoCrops);
    auto dlg = Open();
    GridCore& g = dlg->Grid().Core();
    // Cells are addressed by column, then row, counted from 1. Column 1 holds the crop's entry
    // line and column 2 the season length.
    EXPECT_EQ(g.displayText(1, 1), "9002  Spinach");
    EXPECT_EQ(g.displayText(1, 2), "9123  Kept As Is");
    // Columns 10 to 15 take the defaults.
    EXPECT_EQ(std::stod(g.value(10, 2)), 0);
    EXPECT_EQ(std::stod(g.value(11, 2)), 50);
    EXPECT_EQ(std::stod(g.value(13, 2)), 4);
    // 0.7 has no exact binary form, so it is compared as a float with tolerance; the whole numbers
    // above can be compared exactly.
    EXPECT_FLOAT_EQ(std::stof(g.value(15, 2)), 0.7f);
    // Save with no edit leaves the file as it is.
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(dir.read("qckplnt.dat"), kTwoCrops);

    // After an edit the file is written whole, the defaults included.
    auto again = Open();
    // Column 3 is the first value after the season length, the 1.5 in the second crop's line.
    ASSERT_TRUE(again->Grid().EditCell(3, 2, "2.5"));
    again->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(again->GetResult(), IDOK);
    EXPECT_EQ(dir.read("qckplnt.dat"), "= quick plants\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                                       "  50  110  30  3.5  600  14  0  35  350  20  0  2.5  0  0.65  \n"
                                       "  70  2.5  2  3  4  5  6  7  0  50  0  4  0  0.7  \n");
}

TEST_F(QuickPlantEditorTest, ValueCellsTakeNumbersOnlyAndPresetsSharingAnIdKeepTheirOwnLine)
{
    // Two presets with id 9002: the second is chosen, its values fill the
    // row and its line is saved.
    dir.write("db/QckPlntInfo.qvq", "= presets\n9002  Spinach early\n  40  100  30  3  600  14  0  35  350\n"
                                    "9002  Spinach late\n  60  120  31  4  610  15  0  36  360\n");
    auto dlg = Open(true);
    CSpreadSheet3& grid = dlg->Grid();
    // The list holds one item more than the preset file has presets.
    ASSERT_EQ(dlg->PresetItems().size(), 3u);
    { // told: the column, the text and why; a float cell refuses what is no number
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        // A comma separates values in the file, but in a cell it is refused, so 1,5 becomes
        // neither 1 nor 1.5.
        EXPECT_FALSE(grid.EditCell(3, 1, "1,5"));
    }
    { // told: the column, the text and why
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(grid.EditCell(4, 1, "abc"));
    }
    // The whole line picks the preset. Going by the id 9002 alone could fill in the first preset's
    // 40 and 100 in place of 60 and 120.
    ASSERT_TRUE(grid.EditCell(1, 1, "9002  Spinach late"));
    EXPECT_EQ(std::stod(grid.Core().value(2, 1)), 60);
    EXPECT_EQ(std::stod(grid.Core().value(3, 1)), 120);
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    const std::string text = dir.read("qckplnt.dat");
    EXPECT_NE(text.find("\n9002  Spinach late\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  60  120  31  4  610"), std::string::npos) << text;

    // Reopened, the file's line chooses its own preset, not the last with the id.
    dir.write("qckplnt.dat", "= q\n1\n9002  Spinach early\n= v\n  40  100  30  3  600  14  0  35  350  \n");
    auto again = Open();
    EXPECT_EQ(again->Grid().Core().displayText(1, 1), "9002  Spinach early");
}

// Add is refused while the last row is still empty, which keeps blank crops out of the list. Once
// a preset has filled the row, the same click takes the grid from one row to two.
TEST_F(QuickPlantEditorTest, PresetFillsTheRowAndAddNeedsAFilledLastRow)
{
    auto dlg = Open(true);
    CSpreadSheet3& grid = dlg->Grid();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You must fill the last plant in the list\nbefore adding a new plant");
        dlg->GetDlgItemAs<CButton>(kQckPlantEdit.addId)->Click();
    }
    EXPECT_EQ(grid.GetMaxRows(), 1);
    ASSERT_TRUE(grid.EditCell(1, 1, "9003  Sweet Corn"));
    // Compared as text: the season length is shown as a whole number, without decimals.
    EXPECT_EQ(grid.Core().value(2, 1), "90");
    EXPECT_EQ(std::stod(grid.Core().value(4, 1)), 220);
    dlg->GetDlgItemAs<CButton>(kQckPlantEdit.addId)->Click();
    EXPECT_EQ(grid.GetMaxRows(), 2);
}

TEST_F(QuickPlantEditorTest, DeletingEveryRowRemovesTheFileAndTheNameListEntries)
{
    dir.write("qckplnt.dat", "= h\n1\n9002  Spinach\n= v\n  50  1  2  3  4  5  6  7  \n");
    dir.write("plname.qvq", "3\n0001  CORN (MAIZE)\n9002  Spinach\n9500  Apple\n");
    auto dlg = Open();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You must first select which quick plants to delete");
        dlg->GetDlgItemAs<CButton>(kQckPlantEdit.deleteId)->Click();
    }
    // -1 for both columns with row 1 at both ends selects the whole first row, which is what
    // Delete works on.
    dlg->Grid().SetSelection(-1, 1, -1, 1);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Deleting the last plant will\nremove quickplant from this scenario");
    dlg->GetDlgItemAs<CButton>(kQckPlantEdit.deleteId)->Click();
    // The dialog ends as cancelled although the deletion stands: no crop is left to save, and
    // saving would bring the file back.
    EXPECT_EQ(dlg->GetResult(), IDCANCEL);
    EXPECT_FALSE(nivor::PathExists(dir.file("qckplnt.dat")));
    // The tree entry 9500 goes together with the plant. The update drops the quick crop ids as a
    // group and adds back only the entries it is given, here none, so the count falls from 3 to 1.
    EXPECT_EQ(dir.read("plname.qvq"), "1\n0001  CORN (MAIZE)\n");
}

// The name list may change only after the file is really gone. Otherwise a failed deletion would
// leave crops in the scenario that the list no longer names.
TEST_F(QuickPlantEditorTest, AFileThatCannotBeDeletedKeepsThePlants)
{
    dir.write("qckplnt.dat", "= h\n1\n9002  Spinach\n= v\n  50  1  2  3  4  5  6  7  \n");
    const std::string names = "3\n0001  CORN (MAIZE)\n9002  Spinach\n9500  Apple\n";
    dir.write("plname.qvq", names);
    auto dlg = Open();
    // Read as a file, a folder by the time it is deleted.
    ASSERT_TRUE(nivor::DeleteOneFile(dir.file("qckplnt.dat")).ok);
    ASSERT_TRUE(nivor::MakeDirectory(dir.file("qckplnt.dat")).ok);
    dlg->Grid().SetSelection(-1, 1, -1, 1);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Deleting the last plant will\nremove quickplant from this scenario");
    script.expectMessage(IDOK, "The quick plants could not be deleted:\n" + dir.file("qckplnt.dat") + ": is a folder");
    dlg->GetDlgItemAs<CButton>(kQckPlantEdit.deleteId)->Click();
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dlg->Grid().GetDataRowCnt(), 1);
    EXPECT_EQ(dir.read("plname.qvq"), names);
}

TEST_F(QuickPlantEditorTest, AFailedWriteKeepsTheEditorOpen)
{
    dir.write("qckplnt.dat", kTwoCrops);
    ASSERT_TRUE(nivor::MakeDirectory(dir.file("missing")).ok);
    // The parent folder exists but nowhere does not, so the file cannot be created there. Add mode
    // lets the dialog open without a file to read.
    CQckCropEdit dlg(kQckPlantEdit, dir.file("missing/nowhere"), dir.file("db"), true);
    ASSERT_TRUE(dlg.InitForTest());
    // An edit is needed first, because OK without one has nothing to write.
    ASSERT_TRUE(dlg.Grid().EditCell(1, 1, "9001  Lettuce"));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The quick crops were not saved");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    // Staying open keeps what the user entered, so that saving can be tried again.
    EXPECT_FALSE(dlg.IsEnded());
}

// Both kinds run through the same dialog class with their own columns and titles, so a change to
// the layout has to suit both.
TEST_F(QuickPlantEditorTest, EveryColumnAndItsWholeTitleIsShown)
{
    for (const QuickEditorKind* kind : {&kQckPlantEdit, &kQckTreeEdit}) {
        CQckCropEdit dlg(*kind, dir.path(), dir.file("db"), true);
        ASSERT_TRUE(dlg.InitForTest());
        ExpectHeaderTitlesFit(dlg.Grid());
        ExpectColumnsVisible(dlg.Grid());
    }
}

// A damaged value line must not be lost without the user knowing. Cancel and an unedited OK close
// the editor and leave the file alone, with no question asked; after an edit, No keeps both the
// file and the open editor, and only Yes writes.
TEST_F(QuickPlantEditorTest, ValuesItCouldNotReadAreReplacedOnlyWhenTheUserAgrees)
{
    // The second crop's values hold a word: they read as 0 from it on.
    const std::string damaged = "= quick plants\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                                "  50  110  30  3.5  600  14  0  35  350  20  0  2.5  0  0.65  \n"
                                "  70  1.5  abc  3  4  5  6  7  \n";
    const char* const question = "1 value line could not be read and will be removed from qckplnt.dat. Save anyway?";
    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
        SCOPED_TRACE(int(step));
        dir.write("qckplnt.dat", damaged);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "qckplnt.dat:7: expected a number, found \"abc\"");
        auto dlg = Open();
        if (step == Step::EditedNo || step == Step::EditedYes) {
            // The edit is made to the intact first crop, turning 110 into 120, so the question
            // depends on the damaged line elsewhere in the file and not on the row edited.
            ASSERT_TRUE(dlg->Grid().EditCell(3, 1, "120"));
            script.expectMessage(step == Step::EditedYes ? IDYES : IDNO, question);
        }
        dlg->GetDlgItemAs<CButton>(step == Step::Cancel ? IDCANCEL : IDOK)->Click();
        EXPECT_EQ(dlg->IsEnded(), step != Step::EditedNo);
        if (step == Step::EditedYes)
            EXPECT_NE(dir.read("qckplnt.dat").find("  50  120  30"), std::string::npos);
        else
            EXPECT_EQ(dir.read("qckplnt.dat"), damaged); // byte for byte
    }

    // A file that does not read at all is not opened, and stays as it is.
    const std::string refused = "= quick plants\nmany\n9002  Spinach\n";
    dir.write("qckplnt.dat", refused);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "expected the number of crops");
    // Built here directly because Open expects initialization to succeed.
    CQckCropEdit dlg(kQckPlantEdit, dir.path(), dir.file("db"), false);
    EXPECT_FALSE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(dir.read("qckplnt.dat"), refused);
}
