/*
 * Drives the dialog that manages a scenario's custom crops through its own controls, then checks
 * the screen, the crops in memory and the plgen.dat it leaves behind. Each test works in its own
 * temporary folder. Dialogs opened by a click are handled by a ModalHookScope and message boxes by
 * a ScriptedPrompter; either must exist before the action that brings up the window. Values typed
 * into the fields reach the crop when the dialog takes them over, for example on a change of tab,
 * and reach the file only on a successful save.
 */
#include "crops/mnggenericcrop.h"

#include "crops/addgenericcrop.h"
#include "crops/gencropdetailedsheets.h"
#include "crops/genericcropopener.h"
#include "cropfixtures.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using M = CMngGenericCrop;

namespace {

// A database folder with our PLGEN.DAT and a scenario folder whose plgen.dat
// holds the custom crops 1000-1002.
class GenericCropManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before the database file can be copied into it.
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
        ASSERT_TRUE(nivor::CopyOneFile(DatabaseFile(), Db(), false).ok);
        WriteCropFile(Scenario(), {SampleCrop("1000  CORN (EARLY)", 0.25f), SampleCrop("1001  WHEAT (LATE)", 0.5f),
                                   SampleCrop("1002  CORN (SWEET)", 0.75f)});
        // Keeps the file's text, so that tests of refused or cancelled saves can show that nothing
        // was written.
        saved = dir.read("plgen.dat");
    }

    std::string Db() const { return dir.file("db/PLGEN.DAT"); }
    std::string Scenario() const { return dir.file("plgen.dat"); }

    // Reads the files as they are at this moment, so a test that needs another plgen.dat writes it
    // before calling this.
    std::unique_ptr<M> Open()
    {
        auto dlg = std::make_unique<M>(Db(), Scenario());
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }

    static std::vector<std::string> Tabs(M& dlg)
    {
        std::vector<std::string> tabs;
        auto* t = dlg.GetDlgItemAs<CTabCtrl>(M::IDC_CROP_TAB);
        for (int i = 0; i < t->GetItemCount(); ++i)
            tabs.push_back(t->GetItemText(i));
        return tabs;
    }

    static void ChooseSpecies(M& dlg, const std::string& species)
    {
        auto* combo = dlg.GetDlgItemAs<CComboBox>(M::IDC_SPECIES);
        combo->SetCurSel(combo->FindStringExact(-1, species));
        // Selecting an entry from code sends no notification, unlike a choice by the user, so it
        // is sent by hand. Without it the dialog would not list the base crops of the new species.
        dlg.SendNotify(Notify::SelChange, M::IDC_SPECIES);
    }

    // Steps 1 to 3 as the user takes them, the name typed into "Add New Crop".
    static void AddCrop(M& dlg, const std::string& species, const std::string& base, const std::string& name)
    {
        // The species comes first, because choosing it fills the list in which the base crop is
        // then looked up.
        ChooseSpecies(dlg, species);
        auto* combo = dlg.GetDlgItemAs<CComboBox>(M::IDC_BASE_CROP);
        combo->SetCurSel(combo->FindStringExact(-1, base));
        // The hook must be in place before the click, which opens the name dialog and returns only
        // when that has closed. The hook types the name and presses OK, and it ends with this
        // function.
        ModalHookScope hook([&](CDialog& d) {
            ASSERT_EQ(d.GetDlgId(), CAddGenericCrop::IDD);
            d.SetDlgItemText(CAddGenericCrop::IDC_NAME, name);
            d.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        dlg.GetDlgItemAs<CButton>(M::IDC_ADD_CROP)->Click();
    }

    static void ClickTab(M& dlg, int index)
    {
        // Works on the Qt tab bar itself, which reports a changed index even when code sets it, so
        // the dialog reacts as it does to a click. Setting the index that is already current
        // reports nothing.
        qobject_cast<QTabBar*>(dlg.GetDlgItem(M::IDC_CROP_TAB)->widget())->setCurrentIndex(index);
    }

    static void Press(M& dlg, int id) { dlg.GetDlgItemAs<CButton>(id)->Click(); }

    static bool Shown(M& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }

    TempDir dir;
    std::string saved;
};

} // namespace

TEST_F(GenericCropManagerTest, RemovingAndAddingRenumbersTheSavedCropsInTabOrder)
{
    auto dlg = Open();
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"(CORN) EARLY", "(WHEAT) LATE", "(CORN) SWEET"}));
    // The sample crops differ by an offset that shows in R1: 0.25 gives 1.25 for EARLY and 0.5
    // gives 1.5 for LATE. The field thus tells which crop is on screen.
    EXPECT_EQ(dlg->GetDlgItemText(2269), "1.25"); // R1 of the first crop
    Press(*dlg, M::IDC_REMOVE_CROP);
    EXPECT_EQ(dlg->GetDlgItemText(2269), "1.5"); // the first tab left is current
    AddCrop(*dlg, "Corn", "MAIZE", "Mixed Case");
    AddCrop(*dlg, "Wheat", "LATE", "second");
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"(WHEAT) LATE", "(CORN) SWEET", "(CORN) Mixed Case",
                                                     "(WHEAT) second"}));
    // An added crop goes to the end and becomes the current tab.
    EXPECT_EQ(dlg->GetDlgItemAs<CTabCtrl>(M::IDC_CROP_TAB)->GetCurSel(), 3);
    EXPECT_EQ(dlg->GetDlgItemText(2269), "1.5") << "copied from LATE";

    Press(*dlg, IDOK);
    ASSERT_TRUE(dlg->IsEnded());
    EXPECT_EQ(dlg->GetResult(), IDOK);
    const std::vector<CCustomCrop> crops = ReadCrops(Scenario());
    ASSERT_EQ(crops.size(), 4u);
    EXPECT_EQ(crops[0].m_idLine, "1000  WHEAT (LATE)");
    EXPECT_EQ(crops[1].m_idLine, "1001  CORN (SWEET)");
    // Names are put in upper case on saving. The open dialog shows "Mixed Case" as typed, and only
    // the reopened one shows the saved form.
    EXPECT_EQ(crops[2].m_idLine, "1002  CORN (MIXED CASE)");
    EXPECT_EQ(crops[3].m_idLine, "1003  WHEAT (SECOND)");
    EXPECT_EQ(crops[2].R(1), DatabaseLayout().crops[0].R(1)) << "copied from the database's maize";

    // The file is written under the database's comment lines.
    const std::string text = dir.read("plgen.dat");
    // The scenario's own header lines are thus replaced by those of the database file.
    EXPECT_EQ(text.substr(0, text.find('\n')), DatabaseLayout().header[0]);

    auto reopened = Open();
    EXPECT_EQ(Tabs(*reopened)[2], "(CORN) MIXED CASE");
}

TEST_F(GenericCropManagerTest, BaseCropsOfASpeciesAndTheCustomCropChoice)
{
    auto dlg = Open();
    auto* species = dlg->GetDlgItemAs<CComboBox>(M::IDC_SPECIES);
    ASSERT_EQ(species->GetCount(), 4);
    EXPECT_EQ(species->GetLBText(0), "Corn");
    EXPECT_EQ(species->GetLBText(3), "Wheat");
    ChooseSpecies(*dlg, "Corn");
    auto* base = dlg->GetDlgItemAs<CComboBox>(M::IDC_BASE_CROP);
    ASSERT_EQ(base->GetCount(), 4);
    EXPECT_EQ(base->GetLBText(0), "<Custom Crop>");
    EXPECT_EQ(base->GetLBText(1), "EARLY");
    EXPECT_EQ(base->GetLBText(3), "MAIZE");
    // Choosing a species leaves no base crop selected, which is what makes the next press of Add
    // Crop ask for one.
    EXPECT_EQ(base->GetCurSel(), -1);

    // Add Crop without a base crop asks for one.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Please choose a crop, enter a customized name (if desired), and try again.");
    Press(*dlg, M::IDC_ADD_CROP);
    EXPECT_EQ(Tabs(*dlg).size(), 3u);

    AddCrop(*dlg, "Corn", "<Custom Crop>", "from first");
    // The custom choice copies the first corn of the database, although the scenario's EARLY
    // stands above it in the list. The ids 1000 to 1002 are taken, so the new crop gets 1003, and
    // its name keeps its case until it is saved.
    CCustomCrop expected = DatabaseLayout().crops[0];
    expected.m_idLine = "1003  CORN (from first)";
    EXPECT_EQ(dlg->Crops().CustomCrops().back(), expected);
}

TEST_F(GenericCropManagerTest, TheNameDialogRefusesEmptyAndCommentNames)
{
    CAddGenericCrop add;
    ASSERT_TRUE(add.InitForTest());
    ScriptedPrompter script;
    // The messages are expected in this order: a name of blanks counts as empty, and one with "="
    // would make the crop's id line look like a comment line of the file.
    script.expectMessage(IDOK, "Please enter a new crop name");
    script.expectMessage(IDOK, "The crop name may not contain \"=\".");
    for (const char* name : {"   ", "a=b"}) {
        add.SetDlgItemText(CAddGenericCrop::IDC_NAME, name);
        add.GetDlgItemAs<CButton>(IDOK)->Click();
        // A refused name leaves the dialog open, so that the user can correct it.
        EXPECT_FALSE(add.IsEnded()) << name;
    }
    EXPECT_EQ(add.GetDlgItemAs<CEdit>(CAddGenericCrop::IDC_NAME)->GetLimitText(), 15);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
}

TEST_F(GenericCropManagerTest, RemovingTheLastCropHidesTheControlsAndSavesAnEmptyList)
{
    WriteCropFile(Scenario(), {SampleCrop("1000  CORN (ONLY)")});
    auto dlg = Open();
    EXPECT_TRUE(Shown(*dlg, 2269));
    Press(*dlg, M::IDC_REMOVE_CROP);
    // With no crop left, -1 stands for the current crop, and the controls that edit a crop have
    // nothing to show.
    EXPECT_EQ(dlg->CurrentCrop(), -1);
    for (int id : M::CropControlIds())
        EXPECT_FALSE(Shown(*dlg, id)) << id;
    EXPECT_EQ(M::CropControlIds().size(), 49u);
    // Adding must stay possible, or an empty list could not be filled again.
    EXPECT_TRUE(Shown(*dlg, M::IDC_ADD_CROP));

    Press(*dlg, IDOK);
    ASSERT_TRUE(dlg->IsEnded());
    CropFile file;
    ASSERT_TRUE(ParseCropFile(dir.read("plgen.dat"), "plgen.dat", file).ok);
    EXPECT_TRUE(file.crops.empty());
    // An empty list is still written as a full file with its header and comment lines, and it
    // reads back without an error.
    EXPECT_EQ(file.header, DatabaseLayout().header);
    const std::string text = dir.read("plgen.dat");
    // The count of 0 is followed at once by the next comment line, with no crop data in between.
    EXPECT_NE(text.find("\n0\n=     ++++"), std::string::npos);
    EXPECT_NE(text.find(DatabaseLayout().comments[18].back()), std::string::npos);

    // Opening without custom crops starts with the controls hidden.
    auto empty = Open();
    EXPECT_FALSE(Shown(*empty, 2269));
    EXPECT_EQ(empty->CurrentCrop(), -1);
}

TEST_F(GenericCropManagerTest, TheGddBoxChoosesDegreeDaysOrDays)
{
    auto dlg = Open(); // the first crop does not use degree days
    // Asks the control afresh at each call, so the same check serves before and after the box is
    // pressed.
    auto enabled = [&](int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); };
    for (int i = 0; i < 5; ++i) {
        // The five degree-day fields have consecutive ids, and so do the five day fields. Just one
        // of the two groups can be edited at a time.
        EXPECT_FALSE(enabled(M::IDC_FIRST_GDD + i));
        EXPECT_TRUE(enabled(M::IDC_FIRST_DAYS + i));
    }
    Press(*dlg, M::IDC_USE_GDD);
    // The box changes the crop in memory at once, without waiting for a save or a change of tab.
    EXPECT_TRUE(dlg->Crops().CustomCrops()[0].m_bUseGdd);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(enabled(M::IDC_FIRST_GDD + i));
        EXPECT_FALSE(enabled(M::IDC_FIRST_DAYS + i));
    }
    Press(*dlg, M::IDC_VERNALIZATION);
    EXPECT_TRUE(dlg->Crops().CustomCrops()[0].m_bVernalization);
    Press(*dlg, M::IDC_USE_GDD);
    EXPECT_FALSE(dlg->Crops().CustomCrops()[0].m_bUseGdd);
    EXPECT_TRUE(enabled(M::IDC_FIRST_DAYS));
}

TEST_F(GenericCropManagerTest, EditsSurviveAddingAndChangingTabs)
{
    auto dlg = Open();
    // This changes only the text of the field. Adding a crop switches to another tab, so the
    // dialog must take the values over before it shows the new crop. All the numbers used here are
    // exact as floats, so they can be compared for equality.
    dlg->SetDlgItemText(2269, "7.5");  // R1 of EARLY
    dlg->SetDlgItemText(1389, "0.125"); // R28
    AddCrop(*dlg, "Soybean", "SOYBEAN", "bean");
    ClickTab(*dlg, 0);
    EXPECT_EQ(dlg->GetDlgItemText(2269), "7.5");
    dlg->SetDlgItemText(2264, "9"); // R72
    // The second way out of a tab: R72 must be taken over by a plain change of tab, just as R1 was
    // by adding a crop.
    ClickTab(*dlg, 3);
    EXPECT_EQ(dlg->GetDlgItemAs<CTabCtrl>(M::IDC_CROP_TAB)->GetCurSel(), 3);
    Press(*dlg, IDOK);
    const std::vector<CCustomCrop> crops = ReadCrops(Scenario());
    ASSERT_EQ(crops.size(), 4u);
    EXPECT_EQ(crops[0].R(1), 7.5f);
    EXPECT_EQ(crops[0].R(28), 0.125f);
    EXPECT_EQ(crops[0].R(72), 9.0f);
    EXPECT_EQ(crops[1], SampleCrop("1001  WHEAT (LATE)", 0.5f)) << "crops not edited are written unchanged";
}

TEST_F(GenericCropManagerTest, RefusedSavesKeepTheFileAndTheDialog)
{
    // One dialog goes through all the refusals and is saved at the end, which shows that a refused
    // save leaves it usable with its edits kept.
    auto dlg = Open();
    {
        // A value that is no number: nothing is written, not even in part.
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        dlg->SetDlgItemText(2270, "tall");
        Press(*dlg, IDOK);
        EXPECT_FALSE(dlg->IsEnded());
        EXPECT_EQ(dir.read("plgen.dat"), saved);
    }
    {
        // Leaving the crop's tab is refused too, so the value is not lost.
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        ClickTab(*dlg, 1);
        // The tab bar has already moved when the value is refused, so the dialog has to set it
        // back to the first tab.
        EXPECT_EQ(dlg->GetDlgItemAs<CTabCtrl>(M::IDC_CROP_TAB)->GetCurSel(), 0);
    }
    // Puts a valid number in the field, so that the next refusal can come only from the missing
    // database file.
    dlg->SetDlgItemText(2270, "3");
    {
        // The database file, the layout of the written file, is gone.
        ASSERT_TRUE(nivor::DeleteOneFile(Db()).ok);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "cannot be opened");
        Press(*dlg, IDOK);
        EXPECT_FALSE(dlg->IsEnded());
        EXPECT_EQ(dir.read("plgen.dat"), saved);
        // The style also holds the kind of buttons, so only the icon bits are compared.
        EXPECT_EQ(script.messages().at(0).style & MB_ICONMASK, unsigned(MB_ICONERROR));
    }
    // With the database file back, the same dialog saves, and R2 has the value typed before the
    // failed attempt.
    ASSERT_TRUE(nivor::CopyOneFile(DatabaseFile(), Db(), false).ok);
    Press(*dlg, IDOK);
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(ReadCrops(Scenario())[0].R(2), 3.0f);
}

TEST_F(GenericCropManagerTest, ExitWritesNothing)
{
    auto dlg = Open();
    // The added crop exists only in memory, so leaving by Exit drops it with no trace in the file.
    AddCrop(*dlg, "Corn", "MAIZE", "gone");
    Press(*dlg, IDCANCEL);
    EXPECT_EQ(dlg->GetResult(), IDCANCEL);
    EXPECT_EQ(dir.read("plgen.dat"), saved);
}

// Saving would renumber the crops 1000, 1005 to 1000, 1001 and rewrite the
// file in its own layout: without an edit, Save and Exit keeps both.
TEST_F(GenericCropManagerTest, SaveWithoutAnEditWritesNothingAndRenumbersNothing)
{
    WriteCropFile(Scenario(), {SampleCrop("1000  CORN (EARLY)", 0.25f), SampleCrop("1005  WHEAT (LATE)", 0.5f)});
    const std::string before = dir.read("plgen.dat") + "\n"; // a blank line the writer would drop
    dir.write("plgen.dat", before);
    // The time of the last change shows a rewrite even if it happened to produce the same text.
    const int64_t time = nivor::FileModTimeNs(Scenario());
    auto dlg = Open();
    // Changing tabs takes over the fields of the crop being left. Unchanged values must not count
    // as an edit, or the save below would rewrite the file.
    ClickTab(*dlg, 1);
    ClickTab(*dlg, 0);
    Press(*dlg, IDOK);
    EXPECT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(dir.read("plgen.dat"), before);
    EXPECT_EQ(nivor::FileModTimeNs(Scenario()), time);
    // Nothing was renumbered, so crop 1005 keeps its id and selections that name it stay valid.
    EXPECT_TRUE(dlg->SavedIdChanges().empty());
}

TEST_F(GenericCropManagerTest, AScenarioFileThatDoesNotReadIsNotOpenedForEditing)
{
    std::string broken = saved;
    // Replaces the first such number by text of the same length with two points in it, so the file
    // keeps its shape but one value cannot be read.
    broken.replace(broken.find("6.2500"), 6, "6.25.0");
    dir.write("plgen.dat", broken);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "plgen.dat:");
    // Open is not used here, as it expects the dialog to start. This one reports the error during
    // its start and ends at once as cancelled, so no save can overwrite the file.
    M dlg(Db(), Scenario());
    dlg.InitForTest();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(dir.read("plgen.dat"), broken);
}

TEST_F(GenericCropManagerTest, DetailedParametersChangeOnlyTheCurrentCrop)
{
    auto dlg = Open();
    ClickTab(*dlg, 1);
    dlg->SetDlgItemText(2269, "4.5"); // taken before the sheet opens
    // Counts the sheets that were opened. If a press opened none, the checks inside the hook would
    // not run and the test could pass without them.
    int opened = 0;
    {
        ModalHookScope hook([&](CDialog& d) {
            // Casting to a reference throws if another kind of dialog opens, so the hook cannot go
            // on with the wrong one.
            auto& sheet = dynamic_cast<CGenCrop_DetailedSheets&>(d);
            ++opened;
            EXPECT_EQ(sheet.GetWindowText(), "Detailed Generic Crop Parameters");
            // The sheet must start from the value just typed, not from the one last read from the
            // file.
            EXPECT_EQ(sheet.Crop().R(1), 4.5f);
            sheet.SetActivePage(&sheet.m_nitrogen);
            sheet.m_nitrogen.GetDlgItemAs<CButton>(CGenCrop_Nitrogen::IDC_N_FIXING)->Click();
            sheet.m_nitrogen.SetDlgItemText(2335, "0.0625"); // R12
            sheet.PressButton(PSBTN_OK);
        });
        Press(*dlg, M::IDC_DETAILED);
    }
    {
        ModalHookScope hook([&](CDialog& d) {
            auto& sheet = dynamic_cast<CGenCrop_DetailedSheets&>(d);
            ++opened;
            // This edit is cancelled, so 99 must not turn up in the saved crop, while the values
            // confirmed in the first sheet stay.
            sheet.m_phenology.SetDlgItemText(2303, "99");
            sheet.PressButton(PSBTN_CANCEL);
        });
        Press(*dlg, M::IDC_DETAILED);
    }
    EXPECT_EQ(opened, 2);
    Press(*dlg, IDOK);
    const std::vector<CCustomCrop> crops = ReadCrops(Scenario());
    // Starts from the crop as it was written and applies just the three confirmed changes, so the
    // comparison also finds any other value that moved.
    CCustomCrop expected = SampleCrop("1001  WHEAT (LATE)", 0.5f);
    expected.R(1) = 4.5f;
    expected.R(12) = 0.0625f;
    expected.m_bNFixing = true;
    EXPECT_EQ(crops[1], expected);
    EXPECT_EQ(crops[0], SampleCrop("1000  CORN (EARLY)", 0.25f));
    EXPECT_EQ(crops[2], SampleCrop("1002  CORN (SWEET)", 0.75f));
}

TEST_F(GenericCropManagerTest, TheOpenerUsesTheDatabaseFolderAndTheScenarioFolder)
{
    ASSERT_TRUE(nivor::DeleteOneFile(Scenario()).ok); // a scenario without generic crops yet
    int result = 0;
    {
        // This hook handles the manager itself. AddCrop sets a second hook inside it for the name
        // dialog, so the two are nested in the same way as the dialogs.
        ModalHookScope outer([&](CDialog& d) {
            auto& dlg = dynamic_cast<M&>(d);
            EXPECT_EQ(Tabs(dlg).size(), 0u);
            AddCrop(dlg, "Cotton", "UPLAND COTTON", "pima");
            Press(dlg, IDOK);
        });
        // Returns only after the manager has closed, with the manager's own result.
        result = RunGenericCropManager(dir.path(), dir.file("db"));
    }
    EXPECT_EQ(result, IDOK);
    const std::vector<CCustomCrop> crops = ReadCrops(Scenario());
    // The save creates the missing file, and numbering starts at 1000.
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_EQ(crops[0].m_idLine, "1000  COTTON (PIMA)");
}

TEST_F(GenericCropManagerTest, ScreenshotOfTheManagerWithTwoCrops)
{
    WriteCropFile(Scenario(), {SampleCrop("1000  CORN (EARLY)", 0.25f, true), SampleCrop("1001  WHEAT (LATE)", 0.5f)});
    auto dlg = Open();
    ChooseSpecies(*dlg, "Corn");
    dlg->resize(1240, 568);
    // Lets Qt handle the pending layout and paint events of the new size before the picture is
    // taken.
    QCoreApplication::processEvents();
    const QPixmap shot = dlg->grab();
    ASSERT_FALSE(shot.isNull());
    const QString shots = QStringLiteral(NIVOR_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    // The picture is for people to look at. The test requires only that it is not empty and can be
    // saved, and compares it with nothing.
    EXPECT_TRUE(shot.save(shots + "/genericcropmanager.png"));
}
