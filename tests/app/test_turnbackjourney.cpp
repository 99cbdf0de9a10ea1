// A user who turns back: New Scenario -> No -> Cancel, Save As after a run
// made with edits, a Save that cannot write the run-file list, and Exit on a
// read-only folder, walked from the production start-up on the example
// project. What the window holds is what the folder holds, or it is marked
// unsaved; the window can always be closed.

#include "app/commandids.h"
#include "app/projectform.h"
#include "app/scenarionewdlg.h"
#include "app/scenariosaveasdlg.h"
#include "app/scenarioview.h"
#include "app/scenariofile.h"
#include "app/workingbackup.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include "examplejourney.h"
#include "scripted_prompter.h"
#include "smallfs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace nivor;

namespace {

std::string Bytes(const std::string& path)
{
    std::string b;
    ReadFileBytes(path, b);
    return b;
}

// The example project, opened from the project window.
class TurnBackJourney : public ExampleJourney {
protected:
    void Open(const std::string& projectDir)
    {
        m_scenario = JoinPath(projectDir, "Loam Maize");
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
        m_view = OpenScenarioView();
        ASSERT_NE(m_view, nullptr);
    }
    // A sheet's OK: the records changed and their images saved.
    void EditArea(float area)
    {
        m_view->GetScenario().Records().masterp.area = area;
        ASSERT_TRUE(SaveStores(m_scenario, m_view->GetScenario().Records().masterp).ok);
    }
    void WaitClosed()
    {
        for (int i = 0; i < 50 && OpenScenarioView(); ++i)
            QCoreApplication::processEvents();
    }
    std::string m_scenario;
    CScenarioView* m_view = nullptr;
};

class TurnBackOnSmallDisk : public TurnBackJourney {
protected:
    void SetUp() override
    {
        TurnBackJourney::SetUp();
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", fs.path()).ok);
        std::filesystem::current_path(fs.path());
    }
    void TearDown() override
    {
        if (fs.Mounted()) {
            fs.SetReadOnly(false);
            fs.Free();
        }
        TurnBackJourney::TearDown();
    }
    SmallFs fs{"2m"};
};

} // namespace

// New Scenario, No, then Cancel in its dialog: the folder goes back to its
// backup and the window's records are read again from it, so that a sheet's
// OK with no edit writes back nothing of the dropped edit.
TEST_F(TurnBackJourney, NewScenarioNoThenCancelLeavesTheWindowWithTheSavedRecords)
{
    Open(Cwd());
    const float savedArea = m_view->GetScenario().Records().masterp.area;
    const std::string saved = Bytes(JoinPath(m_scenario, "qvzzzz.000"));
    EditArea(savedArea + 19.0f);
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before creating a new scenario?");
        ModalHook old = SetModalHook([](CDialog& dlg) { dlg.EndDialog(IDCANCEL); });
        ChooseScenarioMenuItem(ID_NEW_SCENARIO);
        SetModalHook(old);
    }
    ASSERT_EQ(OpenScenarioView(), m_view);
    EXPECT_EQ(Bytes(JoinPath(m_scenario, "qvzzzz.000")), saved);
    EXPECT_EQ(m_view->GetScenario().Records().masterp.area, savedArea);
    // The sheet's OK with no edit.
    ASSERT_TRUE(SaveStores(m_scenario, m_view->GetScenario().Records().masterp).ok);
    EXPECT_EQ(Bytes(JoinPath(m_scenario, "qvzzzz.000")), saved);
    EXPECT_FALSE(m_view->HasUnsavedChanges());
}

// Save As after a run made with unsaved edits: the old scenario gets its
// saved inputs back and its results, which belong to the edits, are marked
// out of date (red, stale), as Exit and New Scenario mark them.
TEST_F(TurnBackJourney, SaveAsAfterARunWithEditsLeavesTheOldScenarioRed)
{
    Open(Cwd());
    EditArea(m_view->GetScenario().Records().masterp.area + 1.0f);
    // What a run leaves: a new control file (a minute after the backup's
    // stamp) and its stamp in "Scenario.qvp".
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "cntrl.dat"), "control\n").ok);
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1);
    std::filesystem::last_write_time(JoinPath(m_scenario, "cntrl.dat"), later);
    ASSERT_TRUE(UpdateScenarioRunStamp(m_scenario).ok);
    {
        ScriptedPrompter script;
        ModalHook old = SetModalHook([](CDialog& dlg) {
            auto& d = dynamic_cast<CScenarioSaveAs&>(dlg);
            d.SetDlgItemText(CScenarioSaveAs::IDC_NAME, "Copy B");
            d.OnOK();
        });
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO_AS);
        SetModalHook(old);
    }
    ScenarioFileData old;
    ASSERT_TRUE(ReadScenarioFile(m_scenario, old));
    // Not green: red, or yellow until a results check where it was never settled.
    EXPECT_NE(old.status, kResultsCurrent);
    EXPECT_EQ(old.stale, 1);
    EXPECT_FALSE(PathExists(BackupFolder(Cwd(), "Loam Maize")));
}

// A Save that cannot write the run-file list (here a folder stands in its
// way) fails as a whole: the new period stays unsaved and Exit asks.
TEST_F(TurnBackJourney, ASaveThatCannotWriteTheRunFileListLeavesThePeriodUnsaved)
{
    Open(Cwd());
    const std::string list = JoinPath(m_scenario, "ipnames.dat");
    ASSERT_TRUE(DeleteOneFile(list).ok);
    ASSERT_TRUE(MakeDirectory(JoinPath(list, "in the way")).ok);
    m_view->SetPeriodCellText(0, "01022021");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information").expectMessage(IDOK, "ipnames.dat");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    EXPECT_TRUE(m_view->HasUnsavedChanges());
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    EXPECT_EQ(OpenScenarioView(), m_view);
}

// A read-only folder after an edit of the form: Save and Yes are refused
// with the path and the reason, No closes (the folder already holds its
// saved files, nothing is put back), and the files stay byte for byte.
TEST_F(TurnBackOnSmallDisk, AReadOnlyFolderCanStillBeClosedWithNo)
{
    Open(fs.path());
    m_view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Never saved");
    ASSERT_TRUE(fs.SetReadOnly(true));
    const auto before = FolderContents(m_scenario);
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Save before closing?").expectMessage(IDOK, "Read-only file system");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    EXPECT_EQ(OpenScenarioView(), m_view);
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    WaitClosed();
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_TRUE(FolderContents(m_scenario) == before);
}

// Edited files in a folder that then became read-only: neither Yes nor No
// can be done. The user may still close, told that the folder keeps the
// changes and where the saved files are; that backup is kept.
TEST_F(TurnBackOnSmallDisk, WhenNeitherSaveNorDiscardCanBeDoneTheUserMayStillClose)
{
    Open(fs.path());
    EditArea(m_view->GetScenario().Records().masterp.area + 5.0f);
    ASSERT_TRUE(fs.SetReadOnly(true));
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?")
            .expectMessage(IDOK, "The changes could not be discarded")
            .expectMessage(IDNO, "keeps the changes. Close the scenario anyway?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    EXPECT_EQ(OpenScenarioView(), m_view);
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?")
            .expectMessage(IDOK, "The changes could not be discarded")
            .expectMessage(IDYES, "keeps the changes. Close the scenario anyway?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    WaitClosed();
    EXPECT_FALSE(theApp.IsScenarioOpen());
    const std::string saved = Bytes(BackupFolder(fs.path(), "Loam Maize") + "/qvzzzz.000");
    EXPECT_NE(saved, "");

    // Opened again: told that its folder keeps changes not saved, and where
    // the saved files are kept (not deleted with the old backup).
    ASSERT_TRUE(fs.SetReadOnly(false));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "holds changes that may not have been saved");
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    }
    const std::vector<std::string> kept = FindFilesToList(fs.path(), ".~Loam Maize.saved.*", FindKind::Folders);
    ASSERT_EQ(kept.size(), 1u);
    const std::string keptDir = JoinPath(fs.path(), kept[0]);
    EXPECT_EQ(Bytes(JoinPath(keptDir, "qvzzzz.000")), saved);

    // Closed and opened once more: the user is asked once whether to keep
    // the folder, and keeps it.
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    WaitClosed();
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "are kept in " + keptDir + " (a hidden folder");
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    }
    EXPECT_TRUE(PathExists(keptDir));
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    WaitClosed();

    // Delete Scenario takes it with the scenario.
    auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    ASSERT_NE(form, nullptr);
    form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->SetSelected(0);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Delete selected scenario \""); // no analysis file: no question about one
        form->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
    }
    EXPECT_FALSE(PathExists(m_scenario));
    EXPECT_FALSE(PathExists(keptDir));
}

// The disk full after an earlier save: a Save of a new period cannot write
// the run-file list and fails as a whole; Exit still asks.
TEST_F(TurnBackOnSmallDisk, ASaveOnAFullDiskLeavesThePeriodUnsaved)
{
    Open(fs.path());
    m_view->SetPeriodCellText(0, "01022021");
    fs.Fill(0);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information").expectMessage(IDOK, "No space left on device");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    EXPECT_TRUE(m_view->HasUnsavedChanges());
    fs.Free();
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
}
