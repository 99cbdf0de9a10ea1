/*
 * Exercises the dialog in which a user types sets of layer values for one soil property, mostly by
 * filling its grid, pressing OK or Cancel and then checking two results: the text of
 * "QVCustomDistribution.dat" and the set count in anCustomSets. The two must change together or
 * not at all, whether the entry is refused, cancelled, unchanged or cannot be saved. The last test
 * reaches the dialog through the water capacity page, which relies on that count. Message boxes
 * are answered by a ScriptedPrompter, with each answer queued before the action that raises it.
 */
#include "distinput/custdistdialog.h"
#include "distinput/distinputeditsheet.h"

#include "shared/workbenchdirs.h"

#include "distinputfixture.h"
#include "scripted_prompter.h"

namespace {

// Adds grid helpers to the three-horizon scenario. Column 0 and row 0 of the grid are titles, so
// values start at 1, 1.
class LayerEntryTest : public DistInputTest {
protected:
    void Type(CDISTINPUT_Edit_CustDist& d, int col, int row, const std::string& value)
    {
        d.Grid()->SetCol(col);
        d.Grid()->SetRow(row);
        d.Grid()->SetValue(value);
    }
    // Moves the grid's current cell as a side effect, just as Type does.
    std::string Cell(CDISTINPUT_Edit_CustDist& d, int col, int row)
    {
        d.Grid()->SetCol(col);
        d.Grid()->SetRow(row);
        return d.Grid()->GetValue();
    }
    // Two sets for the three layers, one per column.
    void TypeTwoSets(CDISTINPUT_Edit_CustDist& d)
    {
        const char* values[2][3] = {{"0.30", "0.28", "0.25"}, {"0.31", "0.27", "0.24"}};
        for (int s = 0; s < 2; ++s)
            for (int layer = 0; layer < 3; ++layer)
                Type(d, s + 1, layer + 1, values[s][layer]);
    }
    std::string File() { return m_dir.read("QVCustomDistribution.dat"); }
};

// The two sets as they appear in the file: one block per set, with the layer number and the value
// right-aligned and the value's digits kept as typed, so 0.30 does not become 0.3. The transposed
// entry must give this same text.
const char kSetLines[] = "=======\r\n\r\n      1         0.30\r\n      2         0.28\r\n      3         0.25\r\n\r\n"
                         "      1         0.31\r\n      2         0.27\r\n      3         0.24\r\n\r\n=====";

} // namespace

TEST_F(LayerEntryTest, OkSavesTheSetsAndCountsThem)
{
    // The second argument picks the property and is also the index into anCustomSets; 0 is the
    // field capacity at 1/3 bar.
    CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    EXPECT_EQ(dialog.GetWindowText(), "Field capacity (1/3 bar)");
    EXPECT_EQ(dialog.Grid()->GetMaxRows(), 3);
    // The column count is the room for sets, not the number entered; OK counts only the columns
    // that are filled.
    EXPECT_GT(dialog.Grid()->GetMaxCols(), 10);
    dialog.Grid()->SetCol(0);
    dialog.Grid()->SetRow(2);
    EXPECT_EQ(dialog.Grid()->GetText(), "Layer 2");
    TypeTwoSets(dialog);
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 2);
    EXPECT_NE(File().find(kSetLines), std::string::npos);
    EXPECT_EQ(File().rfind("Field capacity (15 bar)") > File().find(kSetLines), true);

    // Reopening shows set s in column s.
    CDISTINPUT_Edit_CustDist again(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(again.InitForTest());
    EXPECT_EQ(Cell(again, 2, 3), "0.24");
    EXPECT_EQ(Cell(again, 1, 1), "0.30");
}

TEST_F(LayerEntryTest, ZeroEmptyOrLettersInTheUsedRangeAreRefused)
{
    // "0.2x" is in the list because a value that merely begins with a number must be refused too.
    for (const char* bad : {"0", "", "abc", "0.2x"}) {
        SCOPED_TRACE(bad);
        CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 1, m_records->distInput, m_records->masterp, nullptr);
        ASSERT_TRUE(dialog.InitForTest());
        TypeTwoSets(dialog);
        // Set 2, layer 2 lies inside the block just filled, so the gap cannot pass for the end of
        // the data.
        Type(dialog, 2, 2, bad);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error: one or more of the supplied horizons is less than the number of horizons.");
        dialog.OnOK();
        EXPECT_FALSE(dialog.IsEnded());
        EXPECT_EQ(m_dir.read("QVCustomDistribution.dat"), "");
        EXPECT_EQ(m_records->distInput.anCustomSets[1], 0);
    }
}

TEST_F(LayerEntryTest, CancelChangesNeitherFileNorCount)
{
    // A count that matches neither the grid nor the missing file, so any recount would show.
    m_records->distInput.anCustomSets[0] = 7;
    CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    TypeTwoSets(dialog);
    dialog.OnCancel();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 7);
    EXPECT_FALSE(m_dir.read("QVCustomDistribution.dat").size());
}

TEST_F(LayerEntryTest, TransposedSetsAreSavedRowByRow)
{
    CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    ScriptedPrompter script;
    // Cancelling the warning leaves the orientation alone; the second click, answered with OK,
    // turns the grid.
    script.expectMessage(IDCANCEL, "Data will be lost performing this action!");
    dialog.SendNotify(Notify::Clicked, CDISTINPUT_Edit_CustDist::kTransposeId);
    EXPECT_TRUE(dialog.IsNormalOrientation());
    script.expectMessage(IDOK, "Data will be lost");
    dialog.SendNotify(Notify::Clicked, CDISTINPUT_Edit_CustDist::kTransposeId);
    EXPECT_FALSE(dialog.IsNormalOrientation());
    EXPECT_EQ(dialog.Grid()->GetMaxCols(), 3);
    const char* values[2][3] = {{"0.30", "0.28", "0.25"}, {"0.31", "0.27", "0.24"}};
    // Sets are now rows and layers columns, so the two indexes change places against TypeTwoSets.
    for (int s = 0; s < 2; ++s)
        for (int layer = 0; layer < 3; ++layer)
            Type(dialog, layer + 1, s + 1, values[s][layer]);
    dialog.OnOK();
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 2);
    EXPECT_NE(File().find(kSetLines), std::string::npos);
}

TEST_F(LayerEntryTest, DeleteKeyClearsAndRightClickOpensTheGridMenu)
{
    CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    TypeTwoSets(dialog);
    // Column 2, rows 1 to 3: the whole second set.
    dialog.Grid()->SetSelection(2, 1, 2, 3);
    ASSERT_TRUE(dialog.Grid()->onKeyDown);
    // 46 is the key code of Delete.
    dialog.Grid()->onKeyDown(46, 0);
    EXPECT_EQ(Cell(dialog, 2, 2), "");
    EXPECT_EQ(Cell(dialog, 1, 2), "0.28");
    ScriptedPrompter script;
    script.expectPopup(0);
    dialog.Grid()->onRightClick(0, 1, 1, 10, 10);
    ASSERT_EQ(script.popupRequests().size(), 1u);
    EXPECT_EQ(script.popupRequests()[0].menuId, 206);
    dialog.OnOK();
    // An entirely empty last set lies outside the used range, so OK accepts it and counts one set,
    // whereas a single empty cell within a set is refused.
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 1);
}

TEST_F(LayerEntryTest, AFailedSaveKeepsTheCount)
{
    m_records->distInput.anCustomSets[0] = 3;
    // This folder is never created, so the dialog opens without a file and the save has nowhere to
    // write.
    CDISTINPUT_Edit_CustDist dialog(m_dir.path() + "/gone", 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    TypeTwoSets(dialog);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Error saving the updated data");
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsEnded()); // the sets stay for another try or Cancel
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 3);
}

// A file written elsewhere: LF line ends, a note after a value. OK with no
// edit leaves it and the count as they were; an edit keeps its line ends and
// asks before the note goes.
TEST_F(LayerEntryTest, AFileFromElsewhereIsKeptUnlessEditedAndItsNotesAreAskedFor)
{
    const std::string file = "= Field capacity (1/3 bar)\n=====\n\n      1   0.30   measured 2019\n"
                             "      2   0.28\n      3   0.25\n\n=====\n";
    m_dir.write("QVCustomDistribution.dat", file);
    // The file holds one set, so a count still at 5 after OK shows that an unedited dialog skips
    // the recount as well as the save.
    m_records->distInput.anCustomSets[0] = 5;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "1 value or note could not be read");
        CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
        ASSERT_TRUE(dialog.InitForTest());
        EXPECT_EQ(Cell(dialog, 1, 1), "0.30");
        dialog.OnOK();
        EXPECT_TRUE(dialog.IsEnded());
    }
    EXPECT_EQ(File(), file);
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 5);

    ScriptedPrompter script;
    // Queued before InitForTest, which reads the file and reports the note.
    script.expectMessage(IDOK, "could not be read");
    CDISTINPUT_Edit_CustDist dialog(m_dir.path(), 0, m_records->distInput, m_records->masterp, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    Type(dialog, 1, 2, "0.29");
    // Answering no leaves the dialog open and the file untouched, so the same edit can be saved by
    // the second OK.
    script.expectMessage(IDNO, "Save anyway?");
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(File(), file);
    script.expectMessage(IDYES, "Save anyway?");
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsEnded());
    // The edited value is in, the note is gone and the columns are realigned, but the line ends
    // are still LF.
    EXPECT_EQ(File(), "= Field capacity (1/3 bar)\n=====\n\n      1         0.30\n      2         0.29\n"
                      "      3         0.25\n\n=====\n");
    // One set of three layers, so the count drops from 5 to 1.
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 1);
}

TEST_F(LayerEntryTest, WaterCapacityPageUsesSuppliedSetsOnlyOnceThereAreSome)
{
    CDISTINPUT_EditRunSheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR,
                                  "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(3));
    CDISTINPUT_Edit_WaterCap& page = *sheet.m_waterCap;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "No supplied sets.\nPlease supply sets before attemping to use.");
        // Setting the check does not run the page's handler; the notification after it does. With
        // no sets supplied the handler takes the check off again.
        page.CheckDlgButton(1678, 1);
        page.SendNotify(Notify::Clicked, 1678);
        EXPECT_FALSE(page.IsDlgButtonChecked(1678));
    }
    int opened = 0;
    // Stands in for the user while the entry dialog is open. A failed ASSERT_NE leaves only this
    // lambda, before opened is raised, so the count checked afterwards also catches a wrong
    // dialog.
    SetModalHook([&](CDialog& d) {
        auto* entry = dynamic_cast<CDISTINPUT_Edit_CustDist*>(&d);
        ASSERT_NE(entry, nullptr);
        ++opened;
        TypeTwoSets(*entry);
        entry->OnOK();
    });
    page.SendNotify(Notify::Clicked, 2236);
    // The hook refers to local variables and must not outlast this test.
    SetModalHook(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_records->distInput.anCustomSets[0], 2);
    page.CheckDlgButton(1678, 1);
    page.SendNotify(Notify::Clicked, 1678);
    EXPECT_TRUE(page.IsDlgButtonChecked(1678));
    // With supplied sets in use, this control of the page is disabled.
    EXPECT_FALSE(page.GetDlgItem(2034)->IsWindowEnabled());
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    // OK on the sheet stores the page's choice and also sets the general flag for custom
    // distributions.
    EXPECT_EQ(m_records->distInput.bCustom3Bar, 1);
    EXPECT_EQ(m_records->distInput.bCustomDistribution, 1);
}
