/*
 * Drives the quick turf dialog, which combines a preset list, fields for the turf values and a
 * grid of cuttings, and checks qckturf.dat afterwards. Choosing a preset fills the fields and the
 * grid; OK checks the fields before it writes, and the chosen turf is stored as a line starting
 * with "=*". On reopening, the turf is taken from that line or, failing that, from the name list.
 * Deleting the last cutting removes the file.
 */
#include "crops/qckturfedit.h"

#include "layoutchecks.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Unlike add mode, editing needs a turf file, so the data folder's qckturf.dat is copied into the
// scenario along with the presets. Tests that need other contents write over it.
class QuickTurfEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
        ASSERT_TRUE(nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/data/QckTurfInfo.qvq",
                                       dir.file("db/QckTurfInfo.qvq"), false).ok);
        ASSERT_TRUE(nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/data/qckturf.dat", dir.file("qckturf.dat"),
                                       false).ok);
    }
    std::unique_ptr<CQckTurfEdit> Open(bool addMode)
    {
        auto dlg = std::make_unique<CQckTurfEdit>(dir.path(), dir.file("db"), addMode);
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }
    // The selection is set first so that it is already in place when the change notification is
    // handled; the notification is what makes the dialog load the preset.
    static void Choose(CQckTurfEdit& dlg, int index)
    {
        dlg.GetDlgItemAs<CComboBox>(CQckTurfEdit::IDC_PRESET)->SetCurSel(index);
        dlg.SendNotify(Notify::SelChange, CQckTurfEdit::IDC_PRESET);
    }
    // Compares whole lines, so trailing blanks count as a difference and a longer line containing
    // the text is not counted.
    static int Count(const std::string& text, const std::string& line)
    {
        int n = 0;
        for (const std::string& l : nivor::SplitLines(text))
            n += l == line;
        return n;
    }
    TempDir dir;
};

} // namespace

TEST_F(QuickTurfEditorTest, SavedTwiceKeepsOneChosenLineAndCutDaysAreSorted)
{
    auto dlg = Open(true);
    Choose(*dlg, 0);
    EXPECT_EQ(dlg->GetDlgItemText(1063), "90");
    CSpreadSheet3& grid = dlg->Grid();
    // The preset brings one cutting, on day 1. Column 1 is the day, the key the cuttings are
    // sorted by.
    EXPECT_EQ(std::stod(grid.Core().value(1, 1)), 1);
    grid.Core().setValue(1, 1, "200");
    dlg->GetDlgItemAs<CButton>(CQckTurfEdit::IDC_ADD)->Click();
    EXPECT_EQ(grid.GetMaxRows(), 2);
    // The copied values do not make the new row complete: until its day is entered, a second Add
    // is refused.
    EXPECT_EQ(std::stod(grid.Core().value(2, 2)), 150); // copied from the row above
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You must fill the last cutting in the list");
        dlg->GetDlgItemAs<CButton>(CQckTurfEdit::IDC_ADD)->Click();
    }
    grid.Core().setValue(1, 2, "150");
    // The rows stand as 200, 150 before the call and must change places.
    dlg->SortCuttings();
    EXPECT_EQ(std::stod(grid.Core().value(1, 1)), 150);
    EXPECT_EQ(std::stod(grid.Core().value(1, 2)), 200);
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);

    auto again = Open(false);
    EXPECT_EQ(again->Grid().GetMaxRows(), 2);
    ASSERT_TRUE(again->Grid().EditCell(2, 1, "12.5")); // an edit, so that Save writes again
    again->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(again->GetResult(), IDOK);
    // The second save starts from a file that already holds a chosen line and a separator. It has
    // to replace them; adding them again would make the file grow with each save.
    const std::string text = dir.read("qckturf.dat");
    EXPECT_EQ(Count(text, "=* 8001  Kentucky Bluegrass"), 1);
    EXPECT_EQ(Count(text, kTurfSeparator), 1);
}

TEST_F(QuickTurfEditorTest, OutOfRangeFieldIsRefusedBeforeAnythingIsWritten)
{
    const std::string before = dir.read("qckturf.dat");
    auto dlg = Open(true);
    // The preset puts acceptable values in the other fields, so the 301 set next, one above the
    // limit of 300, is the only reason for the refusal.
    Choose(*dlg, 1);
    dlg->SetDlgItemText(1495, "301");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Maximum depth of root structure (cm): please enter a number from 0 to 300.");
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dir.read("qckturf.dat"), before);
}

TEST_F(QuickTurfEditorTest, WithoutAChosenLineTheTurfComesFromTheNameList)
{
    // A "=*" line that comes first in the file is not taken as the choice, so the turf has to come
    // from the name list written below. The cutting line gives six of eight values; the last two
    // default to 0 and 50, which is the 50 read from column 8.
    dir.write("qckturf.dat", "=* 8002  Tall Fescue\n5  5  1  90  40\n= h\n1\n150  1  2  3  4  5  \n");
    dir.write("plname.qvq", "2\n8002  Tall Fescue\n0001  CORN\n");
    auto dlg = Open(false);
    auto* combo = dlg->GetDlgItemAs<CComboBox>(CQckTurfEdit::IDC_PRESET);
    ASSERT_GE(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "8002  Tall Fescue");
    EXPECT_EQ(std::stod(dlg->Grid().Core().value(8, 1)), 50);
}

// Deleting the last cutting takes the file away; one that cannot be deleted
// is named, and the editor stays open on it.
TEST_F(QuickTurfEditorTest, DeletingTheLastCuttingRemovesTheFileOrSaysWhyNot)
{
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays);
        ASSERT_TRUE(nivor::RemoveIfPresent(dir.file("qckturf.dat")).ok);
        dir.write("qckturf.dat", "=* 8002  Tall Fescue\n5  5  1  90  40\n= h\n1\n150  1  2  3  4  5  \n");
        dir.write("plname.qvq", "2\n8002  Tall Fescue\n0001  CORN\n");
        auto dlg = Open(false);
        if (stays) {
            // Read as a file, a folder by the time it is deleted.
            ASSERT_TRUE(nivor::DeleteOneFile(dir.file("qckturf.dat")).ok);
            ASSERT_TRUE(nivor::MakeDirectory(dir.file("qckturf.dat")).ok);
        }
        // Selects the whole of row 1, the only cutting, so Delete asks about removing the file.
        dlg->Grid().SetSelection(-1, 1, -1, 1);
        ScriptedPrompter script;
        // The confirmation comes first in both rounds. The second message is expected only where
        // the deletion then fails.
        script.expectMessage(IDYES, "Deleting the last plant will\nremove quickturf from this scenario");
        if (stays)
            script.expectMessage(IDOK, "The quick turf could not be deleted:\n" + dir.file("qckturf.dat") + ": is a folder");
        dlg->GetDlgItemAs<CButton>(CQckTurfEdit::IDC_DELETE)->Click();
        // The editor closes only when the deletion worked; after a failure it stays on the
        // cutting.
        EXPECT_EQ(dlg->IsEnded(), !stays);
        EXPECT_EQ(nivor::PathExists(dir.file("qckturf.dat")), stays);
        if (stays) {
            ASSERT_TRUE(nivor::DeleteFolderTree(dir.file("qckturf.dat")).ok);
        }
    }
}

TEST_F(QuickTurfEditorTest, ThePresetHasALabelAndEveryTitleIsShown)
{
    auto dlg = Open(true);
    ExpectLabelsClear(*dlg);
    ExpectHeaderTitlesFit(dlg->Grid());
    ExpectColumnsVisible(dlg->Grid());
    // A label counts when it ends left of the list box, overlaps it vertically and has text. In
    // Qt, geometry() is relative to the parent widget, so the comparison holds for labels that
    // share the list box's parent.
    const QRect combo = dlg->GetDlgItem(CQckTurfEdit::IDC_PRESET)->widget()->geometry();
    bool labelled = false;
    for (const QLabel* label : dlg->findChildren<QLabel*>())
        labelled |= label->geometry().right() < combo.left() && label->geometry().top() < combo.bottom() &&
                    label->geometry().bottom() > combo.top() && !label->text().isEmpty();
    EXPECT_TRUE(labelled);
}
