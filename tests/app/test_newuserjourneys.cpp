// A new user's paths through the workbench, each started the way the
// program starts (RegisterWorkbench, then InitInstance) and walked through
// the menus, the toolbar and the project window's buttons: projects made,
// opened, copied and deleted, a first scenario, a run of several passes.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectfile.h"
#include "app/projectform.h"
#include "app/projectnewdlg.h"
#include "app/projectsaveasdlg.h"
#include "app/scenarionewdlg.h"
#include "app/scenariosaveasdlg.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/outputcontrolsheet.h"
#include "input/sitedescriptionsheet.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/propertysheet.h"
#include "platform/settings.h"
#include "resources/nivorresources.h"
#include "runs/batchrundlg.h"
#include "runs/computedlg.h"
#include "runs/enginerun.h"
#include "shared/cmastero.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariolock.h"
#include "shared/scenarionames.h"
#include "shared/resultslight.h"
#include "shared/store.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

using namespace apptest;
using namespace nivor;

namespace {

const std::string kRepo = NIVOR_SOURCE_DIR;

std::string Placeholder(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->placeholderText().toStdString();
    if (auto* box = qobject_cast<QPlainTextEdit*>(edit))
        return box->placeholderText().toStdString();
    return "(not an edit)";
}

// The bytes of every file of a folder, sub-folders included, by relative path.
std::map<std::string, std::string> Contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), dir).string()] = Read(e.path().string());
    return out;
}

// The folder's entries, sub-folders included, as paths relative to it.
std::vector<std::string> Tree(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

// The workbench over a folder of projects (the test's current directory)
// holding a copy of the example project; it starts in one of them, as
// scripts/start does.
class NewUserJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterWorkbench();
        ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Project("Example")).ok);
    }
    // The example's scenario set to two passes, with the engine stand-in
    // slowed to dayMs a day so that a run can be met while it goes; gives
    // the output controls' image as stored.
    std::string TwoPassSlowExample(const char* dayMs)
    {
        const std::string dir = Scenario("Example");
        CMastero controls{};
        EXPECT_TRUE(LoadStore(controls, dir).ok);
        controls.numberOfPasses = 2;
        EXPECT_TRUE(SaveStore(controls, dir).ok);
        setenv("NIVOR_STANDIN_DAY_MS", dayMs, 1);
        return Read(JoinPath(dir, "qvzzzz.003"));
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        // The other suites of this program register what they test themselves.
        UndoWorkbenchRegistration();
    }

    std::string Project(const std::string& name) const { return JoinPath(Cwd(), name); }
    std::string Scenario(const std::string& project, const std::string& name = "Loam Maize") const
    {
        return JoinPath(Project(project), name);
    }
    bool StartIn(const std::string& dir, std::vector<std::string> args = {})
    {
        std::filesystem::current_path(dir);
        const bool ok = StartApp(std::move(args));
        QCoreApplication::processEvents();
        return ok;
    }

    CMainFrame* Frame() const { return theApp.m_pMainWnd; }
    bool Send(int id) const { return Frame()->SendCommand(id); }
    // A click on the project toolbar's button of `command`; false when it is disabled.
    bool ClickToolbar(int command) const
    {
        for (QAction* a : Frame()->GetToolBar(IDR_MAINFRAME)->actions()) {
            if (a->property("nivorCommand").toInt() != command)
                continue;
            Frame()->UpdateToolbarUI();
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
        ADD_FAILURE() << "no toolbar button " << command;
        return false;
    }
    // What "Project.qvp" of the project holds as its description.
    std::string DescriptionOf(const std::string& project) const
    {
        ProjectFileData data;
        return ReadProjectFile(Project(project), data) ? data.description : "(no project file)";
    }
    CProjectForm* Form() const { return dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()); }
    CListCtrl* List() const { return Form()->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST); }
    int Row(const std::string& name) const
    {
        for (int i = 0; i < List()->GetItemCount(); ++i)
            if (List()->GetItemText(i, 0) == name)
                return i;
        return -1;
    }
    CScenarioView* ScenarioView() const
    {
        CChildFrame* f = theApp.GetScenarioTemplate()->GetFirstFrame();
        return f ? qobject_cast<CScenarioView*>(f->GetActiveView()) : nullptr;
    }
    void ActivateProjectWindow() const
    {
        Frame()->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
        QCoreApplication::processEvents();
    }
    bool WaitScenarioClosed() const
    {
        return PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
    }
    // Selects the scenario in the project window and presses Open Scenario.
    CScenarioView* OpenScenario(const std::string& name = "Loam Maize")
    {
        List()->SetSelected(Row(name));
        Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
        QCoreApplication::processEvents();
        CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
        return frame ? qobject_cast<CScenarioView*>(frame->GetActiveView()) : nullptr;
    }
};

} // namespace

// An empty or blank name never makes the projects folder a project, and a
// folder holding projects is never trashed as one.
TEST_F(NewUserJourney, BlankProjectNamesAreRefusedAndAFolderOfProjectsIsNeverDeleted)
{
    const std::vector<std::string> blanks = {"", "   ", "\t"};
    ASSERT_TRUE(StartIn(Project("Example")));
    ScriptedPrompter script;
    for (std::size_t i = 0; i < 2 * blanks.size(); ++i)
        script.expectMessage(IDOK, "The field \"Name\" is empty.");
    SetModalHook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectNew&>(dlg);
        EXPECT_EQ(d.GetDlgItemText(1219), Cwd());
        for (const std::string& name : blanks) {
            d.SetDlgItemText(1455, name);
            d.OnOK();
            EXPECT_FALSE(d.IsEnded());
        }
    });
    EXPECT_TRUE(Send(ID_FILE_NEW));
    SetModalHook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        for (const std::string& name : blanks) {
            d.SetDlgItemText(1457, name);
            d.OnOK();
            EXPECT_FALSE(d.IsEnded());
        }
    });
    EXPECT_TRUE(Send(ID_PROJECT_SAVE_AS));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "Project.qvp")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "Meteorology")));
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Example"));
    theApp.ExitInstance();

    // A projects folder that an earlier version made a project.
    WriteFileAtomic(JoinPath(Cwd(), "Project.qvp"), "=================\n== Description ==\n=================\n\n");
    MakeDirectory(JoinPath(Cwd(), "Meteorology"));
    ASSERT_TRUE(StartIn(Cwd()));
    script.expectMessage(IDOK, "holds the project \"Example\"");
    EXPECT_TRUE(ClickToolbar(ID_DELETE_PROJECT));
    EXPECT_TRUE(IsDirectory(Project("Example")));
    EXPECT_FALSE(PathExists(TrashFolder()));
}

// With no project window the project's toolbar buttons do nothing: they
// follow the menu shown, which has no Save As or Delete Project then.
TEST_F(NewUserJourney, ProjectButtonsFollowTheMenuOnceTheProjectIsClosed)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "Delete Current Project?\n" + Project("Example"));
        EXPECT_TRUE(ClickToolbar(ID_DELETE_PROJECT));
    }
    EXPECT_TRUE(Send(ID_FILE_CLOSE));
    ASSERT_TRUE(PumpUntil([] { return theApp.GetProjectTemplate()->GetFirstFrame() == nullptr; }, 5000));
    // No box, no dialog, nothing trashed: the strict prompter and the hook fail on any.
    SetModalHook([](CDialog&) { ADD_FAILURE() << "a project dialog opened"; });
    for (int id : {ID_DELETE_PROJECT, ID_PROJECT_SAVE_AS, ID_FILE_SAVE, ID_FILE_CLOSE})
        EXPECT_FALSE(ClickToolbar(id)) << id;
    EXPECT_FALSE(Send(ID_DELETE_PROJECT));
    EXPECT_TRUE(IsDirectory(Project("Example")));
    EXPECT_FALSE(PathExists(TrashFolder()));
    // New and Open stay: they are on the menu shown.
    Frame()->UpdateToolbarUI();
    for (QAction* a : Frame()->GetToolBar(IDR_MAINFRAME)->actions()) {
        if (const int id = a->property("nivorCommand").toInt(); id == ID_FILE_NEW || id == ID_FILE_OPEN) {
            EXPECT_TRUE(a->isEnabled()) << id;
        }
    }
}

// A blank project gets its first scenario from the project window's button.
TEST_F(NewUserJourney, ABlankProjectGetsItsFirstScenario)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectNew&>(dlg);
        // The description starts empty; its hint is not text.
        EXPECT_EQ(d.GetDlgItemText(1062), "");
        EXPECT_EQ(Placeholder(d.GetDlgItem(1062)->widget()), "Enter project description here");
        d.CheckRadioButton(1112, 1110, 1110);
        d.SetDlgItemText(1455, "Fields");
        d.OnOK();
    });
    ScriptedPrompter script; // the folder asked for is made without a question
    EXPECT_TRUE(Send(ID_FILE_NEW));
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Fields"));
    EXPECT_EQ(DescriptionOf("Fields"), "");
    // The old project window goes after the new one came: the status bar keeps the new name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Frame()->OnUpdateClock();
    EXPECT_EQ(Frame()->GetPaneText(0).toStdString(), "PROJECT ==> Fields");
    EXPECT_EQ(List()->GetItemCount(), 0);

    CWnd* create = Form()->GetDlgItem(IDC_CREATE_SCENARIO);
    ASSERT_TRUE(create->IsWindowVisible());
    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CScenarioNew&>(dlg);
        d.SetDlgItemText(CScenarioNew::IDC_NAME, "North Field");
        d.OnOK();
    });
    Form()->GetDlgItemAs<CButton>(IDC_CREATE_SCENARIO)->Click();
    ASSERT_EQ(Row("North Field"), 0);
    EXPECT_FALSE(create->IsWindowVisible());
    EXPECT_EQ(OpenScenarioName(), ""); // made, not open
    EXPECT_TRUE(PathExists(JoinPath(Scenario("Fields", "North Field"), "qvzzzz.000")));
    // It opens, with the project's own folders (still without weather files).
    for (const char* missing : {"No daily or hourly meteorology files", "No breakpoint rainfall files", "No Snow files"})
        script.expectMessage(IDOK, missing);
    CScenarioView* view = OpenScenario("North Field");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OpenScenarioDir(), Scenario("Fields", "North Field"));
    EXPECT_EQ(view->GetMetDir(), JoinPath(Project("Fields"), "Meteorology"));
}

// Save Project As starts with the project's description and copies the
// project's data only: no working backup, no version-control placeholder.
TEST_F(NewUserJourney, SaveProjectAsKeepsTheDescriptionAndCopiesOnlyProjectData)
{
    const std::string stale = JoinPath(Project("Example"), "~Loam Maize");
    ASSERT_TRUE(MakeDirectory(stale).ok);
    WriteFileAtomic(JoinPath(stale, "Scenario.qvp"), "Loam Maize\r\nold\r\n0\r\n0\r\n2   0\r\n");
    // The mark every working backup carries: the workbench's own.
    WriteFileAtomic(JoinPath(stale, ".working-backup"), "NIVOR2 working backup of the scenario \"Loam Maize\"\n");
    ASSERT_TRUE(PathExists(JoinPath(Project("Example"), "Analysis/.gitkeep")));
    ASSERT_TRUE(StartIn(Project("Example")));
    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        EXPECT_EQ(d.GetDlgItemText(1458), "Example project: one field of loam under maize for 2021");
        EXPECT_EQ(Placeholder(d.GetDlgItem(1458)->widget()), "Enter project description here");
        d.SetDlgItemText(1457, "Copy");
        d.OnOK();
    });
    EXPECT_TRUE(Send(ID_PROJECT_SAVE_AS));
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Copy"));
    EXPECT_EQ(DescriptionOf("Copy"), "Example project: one field of loam under maize for 2021");
    EXPECT_FALSE(PathExists(JoinPath(Project("Copy"), "~Loam Maize")));
    EXPECT_FALSE(PathExists(JoinPath(Project("Copy"), "Analysis/.gitkeep")));
    EXPECT_TRUE(IsDirectory(JoinPath(Project("Copy"), "Analysis")));
    EXPECT_TRUE(PathExists(JoinPath(Scenario("Copy"), "qvzzzz.000")));
    EXPECT_EQ(Row("Loam Maize"), 0);
}

// A project copied or made where its scenarios' folders would pass what a
// run takes is asked about first: No leaves nothing made and the dialog
// open; a copy whose scenario folder is at the limit is made without a word.
TEST_F(NewUserJourney, AProjectWhoseScenarioFoldersPassTheRunsPathLimitIsAskedAbout)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    // The project's name that puts `scenario` at the limit, plus `past`.
    auto name = [&](char c, const std::string& scenario, std::size_t past) {
        return std::string(nivor::kLongestRunPath - Cwd().size() - 2 - scenario.size() + past, c);
    };
    struct Case {
        int command;
        int nameId;
        std::string name;
        std::string scenario;
        const char* question; // nullptr: no box, and the project is made
    } cases[] = {
        {ID_PROJECT_SAVE_AS, 1457, name('a', "Loam Maize", 1), "Loam Maize", "Copy the project all the same?"},
        {ID_FILE_NEW, 1455, name('b', "New Scenario", 1), "New Scenario", "Make the project all the same?"},
        {ID_PROJECT_SAVE_AS, 1457, name('c', "Loam Maize", 0), "Loam Maize", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.name.size(), 255u);
        ScriptedPrompter script;
        const std::string dir = JoinPath(Project(c.name), c.scenario);
        if (c.question)
            script.expectMessage(IDNO, "The scenario's folder would be " + dir + ", " +
                                           std::to_string(nivor::kLongestRunPath + 1) +
                                           " characters long: the engine takes a folder of at most " +
                                           std::to_string(nivor::kLongestRunPath) +
                                           ", so every run of this scenario would be refused until the project "
                                           "moves to a shorter path.\n" + c.question);
        bool ended = false;
        SetModalHook([&](CDialog& dlg) {
            dlg.SetDlgItemText(c.nameId, c.name);
            dlg.OnOK();
            ended = dlg.IsEnded();
            if (!ended)
                dlg.OnCancel();
        });
        EXPECT_TRUE(Send(c.command)) << c.name.size();
        SetModalHook({});
        EXPECT_EQ(ended, c.question == nullptr) << c.name.size();
        EXPECT_EQ(PathExists(Project(c.name)), c.question == nullptr) << c.name.size();
        if (!c.question) {
            EXPECT_EQ(theApp.Project().GetFolder(), Project(c.name));
        }
    }
}

// Opening a project (File > Open) or starting on a scenario of another
// project sets every folder of that project at once.
TEST_F(NewUserJourney, OpeningAProjectSetsAllItsFoldersAtOnce)
{
    ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Project("Other")).ok);
    ASSERT_TRUE(StartIn(Project("Example")));
    EXPECT_EQ(AnalysisDirOf(theApp.Project().GetFolder()), JoinPath(Project("Example"), "Analysis"));
    {
        ScriptedPrompter script;
        script.expectFiles({JoinPath(Project("Other"), "Project.qvp")});
        EXPECT_TRUE(Send(ID_FILE_OPEN));
    }
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Other"));
    EXPECT_EQ(theApp.Project().GetMetDir(), JoinPath(Project("Other"), "Meteorology"));
    EXPECT_EQ(AnalysisDirOf(theApp.Project().GetFolder()), JoinPath(Project("Other"), "Analysis"));
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_FOLDER), Project("Other"));

    // The first scenario opened there writes the project's own Analysis
    // folder into its run-file list.
    CScenarioView* view = OpenScenario();
    ASSERT_NE(view, nullptr);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        EXPECT_TRUE(Send(ID_SAVE_SCENARIO));
    }
    EXPECT_EQ(Lines(JoinPath(Scenario("Other"), "ipnames.dat")).at(7),
              JoinPath(JoinPath(Project("Other"), "Analysis"), "Loam Maize.ana"));
    EXPECT_EQ(Lines(JoinPath(Scenario("Other"), "ipnames.dat")).at(2),
              JoinPath(JoinPath(Project("Other"), "Meteorology"), "Example.met"));
    // Ended without its windows closing, as a kill would end it: the
    // backup stays, and the next open removes it and names it.
    theApp.ExitInstance();

    // A scenario given on the command line, another project remembered.
    WriteProfileString("ProjectRootDir", Project("Example"));
    WriteProfileString("MetDir", JoinPath(Project("Example"), "Meteorology"));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "What an earlier session left of a working backup of the scenario \"Loam Maize\" was "
                               "removed: " + JoinPath(Project("Other"), "~Loam Maize") + ".");
    ASSERT_TRUE(StartIn(Cwd(), {JoinPath(Scenario("Other"), "Scenario.qvp")}));
    EXPECT_EQ(OpenScenarioDir(), Scenario("Other"));
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Other"));
    EXPECT_EQ(theApp.Project().GetMetDir(), JoinPath(Project("Other"), "Meteorology"));
    EXPECT_EQ(AnalysisDirOf(theApp.Project().GetFolder()), JoinPath(Project("Other"), "Analysis"));
}

// A scenario of another project is not merged into one of the same name.
TEST_F(NewUserJourney, CopyingInAScenarioOfAnExistingNameIsRefused)
{
    ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Project("Other")).ok);
    WriteFileAtomic(JoinPath(Scenario("Other"), "notes.dat"), "from the other project\n");
    const std::vector<std::string> before = Tree(Scenario("Example"));
    const std::string store = Read(JoinPath(Scenario("Example"), "qvzzzz.000"));
    ASSERT_TRUE(StartIn(Project("Example")));
    ScriptedPrompter script;
    script.expectPopup(ID_LIST_COPY_SCENARIO)
        .expectFolder(Scenario("Other"))
        .expectMessage(IDOK, "This project already has a scenario \"Loam Maize\"");
    Form()->OnScenarioListRightClick();
    EXPECT_EQ(Tree(Scenario("Example")), before);
    EXPECT_EQ(Read(JoinPath(Scenario("Example"), "qvzzzz.000")), store);
    EXPECT_TRUE(script.fileRequests().empty());
}

// A scenario name that begins with "~" or "." is refused wherever one is
// given, with one box that says why, and nothing is made: typed in New
// Scenario and Save As (where "~Loam Maize" is the open scenario's working
// backup), or the folder name of a scenario copied in.
TEST_F(NewUserJourney, ScenarioNamesBeginningWithTildeOrDotAreRefusedWhereverTheyAreGiven)
{
    ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Project("Other")).ok);
    ASSERT_TRUE(RenameFile(Scenario("Other"), Scenario("Other", "~Old Field")).ok);
    ASSERT_TRUE(StartIn(Project("Example")));
    const std::vector<std::string> listed = {"Loam Maize"};
    {
        ScriptedPrompter script;
        script.expectPopup(ID_LIST_COPY_SCENARIO)
            .expectFolder(Scenario("Other", "~Old Field"))
            .expectMessage(IDOK, ReservedScenarioNameReason("~Old Field") + "\nNothing was copied: rename the "
                                     "folder " + Scenario("Other", "~Old Field") + ", then copy it again.");
        Form()->OnScenarioListRightClick();
        EXPECT_TRUE(script.fileRequests().empty());
    }
    EXPECT_FALSE(PathExists(Scenario("Example", "~Old Field")));

    ASSERT_NE(OpenScenario(), nullptr);
    const std::map<std::string, std::string> backup = Contents(Scenario("Example", "~Loam Maize"));
    struct Case {
        int command;
        std::vector<std::string> names;
        const char* caption;
    } cases[] = {
        {ID_NEW_SCENARIO, {"~Loam Maize", ".Loam Maize"}, "Create New Scenario"},
        {ID_SAVE_SCENARIO_AS, {"~Field B", ".Field B"}, "Scenario Save As"},
    };
    for (const Case& c : cases) {
        ScriptedPrompter script;
        for (const std::string& name : c.names)
            script.expectMessage(IDOK, ReservedScenarioNameMessage(name));
        SetModalHook([&c](CDialog& d) {
            const int field =
                c.command == ID_NEW_SCENARIO ? int(CScenarioNew::IDC_NAME) : int(CScenarioSaveAs::IDC_NAME);
            for (const std::string& name : c.names) {
                d.SetDlgItemText(field, name);
                d.OnOK();
            }
            d.EndDialog(IDCANCEL);
        });
        ChooseScenarioMenuItem(c.command);
        SetModalHook({});
        for (const ScriptedMessage& m : script.messages())
            EXPECT_EQ(m.caption, c.caption);
    }
    EXPECT_EQ(OpenScenarioDir(), Scenario("Example"));
    EXPECT_EQ(Contents(Scenario("Example", "~Loam Maize")), backup);
    for (const char* made : {".Loam Maize", "~Field B", ".Field B"})
        EXPECT_FALSE(PathExists(Scenario("Example", made))) << made;
    ActivateProjectWindow();
    EXPECT_EQ(Row("Loam Maize"), 0);
    EXPECT_EQ(List()->GetItemCount(), 1);
}

// Folders of names the workbench keeps for itself, made by hand or by an
// earlier version that let a user give a scenario such a name, are nobody's
// backup or copy: the open and Delete of their namesake leave each whole.
// With "~Loam Maize" in the way the open keeps no backup, and says why.
TEST_F(NewUserJourney, FoldersOfTheWorkbenchsOwnNamesAreLeftWholeByTheirNamesake)
{
    const std::vector<std::string> names = {"~Loam Maize", ".Loam Maize", ".~Loam Maize.saved.a1b2c3",
                                            ".scenariocopy.a1b2c3"};
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const std::string& name : names) {
        ASSERT_TRUE(CopyFolderTree(Scenario("Example"), Scenario("Example", name)).ok);
        before[name] = Contents(Scenario("Example", name));
    }
    ASSERT_TRUE(StartIn(Project("Example")));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The working backup of the scenario could not be made:\n" +
                                       Scenario("Example", "~Loam Maize") +
                                       ": this is not a working backup made by the workbench");
        CScenarioView* view = OpenScenario();
        ASSERT_NE(view, nullptr);
        // Changes cannot be discarded: Exit offers only to save them.
        view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "edited");
        script.expectMessage(IDCANCEL, "The changes to this scenario cannot be discarded: its working backup could "
                                       "not be made.");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
        EXPECT_NE(ScenarioView(), nullptr);
        script.expectMessage(IDOK, "The changes to this scenario cannot be discarded");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
        ASSERT_TRUE(WaitScenarioClosed());
    }
    for (const std::string& name : names)
        EXPECT_EQ(Contents(Scenario("Example", name)), before[name]) << name;
    ActivateProjectWindow();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Delete selected scenario \"Loam Maize\"?"); // no analysis file: no question about one
        List()->SetSelected(Row("Loam Maize"));
        Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
    }
    EXPECT_FALSE(PathExists(Scenario("Example")));
    for (const std::string& name : names)
        EXPECT_EQ(Contents(Scenario("Example", name)), before[name]) << name;
    EXPECT_EQ(List()->GetItemCount(), 0);
}

// A scenario never run shows no stamps; one made from the open scenario
// has no results, so it is not shown as current or as run.
TEST_F(NewUserJourney, ANewScenarioFromTheOpenOneIsNotShownAsRun)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    const int example = Row("Loam Maize");
    ASSERT_GE(example, 0);
    EXPECT_EQ(List()->GetItemText(example, 1), "");
    EXPECT_EQ(List()->GetItemText(example, 2), "");
    EXPECT_EQ(List()->GetItemImage(example), 1);

    CScenarioView* view = OpenScenario();
    ASSERT_NE(view, nullptr);
    // An edit not saved: New Scenario asks, and No drops it.
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "edited, not saved");
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Save before creating a new scenario?");
    AnswerNewScenarioFromCurrent("Field B");
    EXPECT_TRUE(Send(ID_NEW_SCENARIO));
    QCoreApplication::processEvents();
    const std::string dir = Scenario("Example", "Field B");
    ASSERT_EQ(OpenScenarioDir(), dir);
    EXPECT_EQ(view->GetLightBitmap(), 202);
    const std::vector<std::string> stamp = Lines(JoinPath(dir, "Scenario.qvp"));
    ASSERT_EQ(stamp.size(), 5u);
    EXPECT_EQ(stamp[3], "0");
    EXPECT_EQ(stamp[4], "2   0");
    EXPECT_TRUE(FindPathNoCase(JoinPath(dir, "cntrl.dat")).empty());
    // The project list has the new scenario at once: not run, no run stamp.
    const int row = Row("Field B");
    ASSERT_GE(row, 0);
    EXPECT_EQ(List()->GetItemImage(row), 1);
    EXPECT_NE(List()->GetItemText(row, 1), "");
    EXPECT_EQ(List()->GetItemText(row, 2), "");
}

// Each dialog opens with its suggested name selected in the focused field:
// the name the user types replaces it (Save Project As and New Project from
// the project window; New Scenario and Save Scenario As from the scenario's
// menu).
TEST_F(NewUserJourney, TheNameTypedInANamingDialogReplacesTheSuggestion)
{
    struct Case {
        int command;
        int nameId;
        std::string suggested;
        const char* typed;
        bool confirm;
    };
    auto walk = [](const Case& c) {
        std::string suggested, typed;
        bool focused = false;
        SetModalHook([&](CDialog& dlg) {
            QWidget* name = dlg.GetDlgItem(c.nameId)->widget();
            focused = dlg.focusWidget() == name;
            suggested = dlg.GetDlgItemText(c.nameId);
            QTest::keyClicks(name, c.typed);
            typed = dlg.GetDlgItemText(c.nameId);
            if (c.confirm)
                dlg.OnOK();
            else
                dlg.OnCancel();
        });
        if (c.nameId == CScenarioNew::IDC_NAME || c.nameId == CScenarioSaveAs::IDC_NAME)
            ChooseScenarioMenuItem(c.command);
        else
            EXPECT_TRUE(theApp.m_pMainWnd->SendCommand(c.command)) << c.command;
        SetModalHook({});
        EXPECT_TRUE(focused) << c.command;
        EXPECT_EQ(suggested, c.suggested) << c.command;
        EXPECT_EQ(typed, c.typed) << c.command;
    };
    ASSERT_TRUE(StartIn(Project("Example")));
    walk({ID_PROJECT_SAVE_AS, 1457, "NIVOR2-Project", "Copied", false});
    walk({ID_FILE_NEW, 1455, "NIVOR2-Project", "Fresh", false});
    ASSERT_NE(OpenScenario(), nullptr);
    // Typed and confirmed, the name is the new scenario's.
    walk({ID_NEW_SCENARIO, CScenarioNew::IDC_NAME, "New Scenario", "Full One", true});
    EXPECT_EQ(OpenScenarioDir(), Scenario("Example", "Full One"));
    walk({ID_SAVE_SCENARIO_AS, CScenarioSaveAs::IDC_NAME, "Full One", "Full Two", false});
}

// New Scenario right after a run: nothing differs from the scenario as
// saved, so nothing is asked and nothing is copied back over the run; the
// new scenario's description is what the user types, and its Last Modified
// is its own.
TEST_F(NewUserJourney, NewScenarioAfterARunAsksNothingAndLeavesTheRunCurrent)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    CScenarioView* view = OpenScenario();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunScenarioFromMenu());
    const std::string dir = Scenario("Example");
    ASSERT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");
    // The example was last changed long ago; its results stay current.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const char* name : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.003", "qvzzzz.004", "cntrl.dat"})
        std::filesystem::last_write_time(FindPathNoCase(JoinPath(dir, name)), longAgo);
    const std::map<std::string, std::string> before = Contents(dir);
    const long long started = static_cast<long long>(std::time(nullptr)) - 1;

    {
        ScriptedPrompter script; // any question fails
        AnswerNewScenarioFromCurrent("Walk5");
        ChooseScenarioMenuItem(ID_NEW_SCENARIO);
        SetModalHook({});
    }
    ASSERT_EQ(OpenScenarioDir(), Scenario("Example", "Walk5"));
    // The old scenario: its files as the run left them, its results current.
    std::map<std::string, std::string> after = Contents(dir);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");
    // (Leaving a scenario deletes its temporary files; what stays is unchanged.)
    for (const auto& [name, bytes] : before) {
        if (name != "Scenario.qvp" && after.count(name)) {
            EXPECT_EQ(after[name], bytes) << name;
        }
    }
    const int row = Row("Loam Maize");
    ASSERT_GE(row, 0);
    EXPECT_EQ(List()->GetItemImage(row), 0);

    // The user describes the new scenario and saves it.
    auto* edit = view->GetDlgItem(CScenarioView::IDC_DESCRIPTION)->widget();
    edit->setFocus();
    QTest::keyClicks(edit, "Walk5");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    const std::vector<std::string> stamp = Lines(JoinPath(Scenario("Example", "Walk5"), "Scenario.qvp"));
    ASSERT_EQ(stamp.size(), 5u);
    EXPECT_EQ(stamp[1], "Walk5");
    EXPECT_GE(std::stoll(stamp[2]), started) << "Last Modified is the source's";
}

// After a sheet's OK the scenario window's light turns red; the project
// list shows the same light and the new Last Modified at once, not at its
// next refresh.
TEST_F(NewUserJourney, BothLightsAgreeAtOnceAfterASheet)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    CScenarioView* view = OpenScenario();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunScenarioFromMenu());
    QCoreApplication::processEvents();
    const int row = Row("Loam Maize");
    ASSERT_GE(row, 0);
    ASSERT_EQ(List()->GetItemImage(row), nivor::kLightGreen);
    const std::string modified = List()->GetItemText(row, 1);
    // Last Modified counts in seconds: the sheet's save lands in a later one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    SetPassesWithIterationControl("2");
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(List()->GetItemImage(Row("Loam Maize")), nivor::kLightRed);
    EXPECT_NE(List()->GetItemText(Row("Loam Maize"), 1), modified);
}

// A run of several passes works on its own copy of the scenario's output
// controls; what would leave or copy the running scenario waits, and the
// project list shows the result when the run ends.
TEST_F(NewUserJourney, ARunOfSeveralPassesKeepsItsScenarioUntilItEnds)
{
    const std::string dir = Scenario("Example");
    const std::string stored = TwoPassSlowExample("4");

    ASSERT_TRUE(StartIn(Project("Example")));
    CScenarioView* view = OpenScenario();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetScenario().State().simStartDayOfYear, DayOfYear(1, 1, 2021));
    view->SetPeriodCellText(0, " 3152021");
    ASSERT_TRUE(Send(ID_RUN_SCENARIO));
    EXPECT_EQ(view->GetScenario().State().simStartDayOfYear, DayOfYear(15, 3, 2021));
    ASSERT_TRUE(PumpUntil([] { return theApp.Run().engine.Going(); }, 10000));

    // What the run reads and what the user saved.
    const auto inputs = [&] {
        std::map<std::string, std::string> kept;
        for (const auto& [name, bytes] : Contents(dir))
            if (name.rfind("qvzzzz.", 0) == 0 || name.rfind("expdata.", 0) == 0 || name == "ipnames.dat" ||
                name.rfind("pest/", 0) == 0)
                kept[name] = bytes;
        return kept;
    };
    const std::map<std::string, std::string> before = inputs();
    // The working backup Exit -> No restores from.
    const std::string backup = JoinPath(Project("Example"), "~Loam Maize");
    const std::map<std::string, std::string> backupBefore = Contents(backup);
    {
        ScriptedPrompter script;
        SetModalHook([](CDialog&) { ADD_FAILURE() << "a dialog opened during the run"; });
        // Every command that changes the scenario's records, files or folder
        // waits for its run, with one message.
        int refused = 0;
        for (int id : {ID_NEW_SCENARIO, ID_SAVE_SCENARIO, ID_SAVE_SCENARIO_AS, ID_EXIT_SCENARIO, ID_RUN_SCENARIO,
                       ID_IMPORT_DAT_FILES, ID_SITE_DESCRIPTION, ID_INITIAL_STATE, ID_RESIDUE_STATE,
                       ID_MANAGEMENT_PRACTICES, ID_EDIT_DSSAT, ID_SELECT_OUTPUT, ID_BREAKTHROUGH_NODE,
                       ID_DEBUGGING_FLAGS, ID_SHUTDOWN_COMPONENTS, ID_ITERATION_CONTROL, ID_WHAT_IF,
                       ID_EDIT_EXPERIMENTAL_DATA, ID_DELETE_EXPERIMENTAL_DATA, ID_DELETE_DSSAT_FILES, ID_PEST_INPUT,
                       ID_PEST_RUN, ID_RUN_WITH_UNCERTAINTY, ID_DIST_INPUT_RANGE, ID_DIST_INPUT_RUN}) {
            // Greyed for a reason of its own (no uncertainty results yet).
            if (!Frame()->GetCommandUI(id).m_bEnabled)
                continue;
            script.expectMessage(IDOK, "Simulation model is executing try later");
            EXPECT_TRUE(Send(id)) << id;
            ++refused;
        }
        EXPECT_GE(refused, 24);
        for (const auto& m : script.messages()) {
            EXPECT_EQ(m.caption, "NIVOR2");
            EXPECT_EQ(m.style, unsigned(MB_OK | MB_ICONERROR));
        }
        EXPECT_TRUE(theApp.Run().engine.Going()) << "the run ended before the refusals were tried";
        // The window's own close box and the program's close ask Exit, which refuses.
        script.expectMessage(IDOK, "Simulation model is executing try later");
        script.expectMessage(IDOK, "Simulation model is executing try later");
        theApp.GetScenarioTemplate()->GetFirstFrame()->close();
        Frame()->close();
        EXPECT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_TRUE(theApp.Run().engine.Going()) << "the run ended before the refusals were tried";
        EXPECT_EQ(Contents(backup), backupBefore);
    }
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going(); }, 120000));
    unsetenv("NIVOR_STANDIN_DAY_MS");
    QCoreApplication::processEvents();
    // Nothing the refused commands would have changed did change; the run
    // kept its passes' restart settings out of the scenario's record.
    EXPECT_EQ(inputs(), before);

    for (int pass : {1, 2})
        EXPECT_NE(Read(JoinPath(dir, "NIVOR2-" + std::to_string(pass) + ".log")).find("normal end"),
                  std::string::npos)
            << pass;
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    EXPECT_EQ(OpenScenarioDir(), dir);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");
    // The project list follows the run without being activated again.
    const int row = Row("Loam Maize");
    EXPECT_EQ(List()->GetItemImage(row), 0);
    EXPECT_NE(List()->GetItemText(row, 2), "");
}

// While a batch runs, the project window (its close box, File > Close
// Project) and the main window wait for it as the scenario window does: the
// closes come from the event loop, as a click or the window manager sends
// them, and the run then ends as it would have, stamped and restored.
TEST_F(NewUserJourney, ClosingWindowsDuringABatchWaitsForTheRun)
{
    const std::string dir = Scenario("Example");
    const std::string stored = TwoPassSlowExample("5");
    ASSERT_TRUE(StartIn(Project("Example")));

    SetModalHook([](CDialog& d) {
        auto& dlg = dynamic_cast<CBatchRun&>(d);
        auto* list = dlg.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        for (int r = 0; r < list->GetItemCount(); ++r)
            list->SetCheck(r, true);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ScriptedPrompter script;
    for (int i = 0; i < 3; ++i)
        script.expectMessage(IDOK, "Simulation model is executing try later");
    script.expectMessage(IDOK, "Batch Simulations complete: 1 scenario ran.");
    ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
    SetModalHook({});
    ASSERT_TRUE(PumpUntil([] { return theApp.Run().engine.Going(); }, 10000));

    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    ASSERT_NE(project, nullptr);
    QTimer::singleShot(0, project, [project] { project->close(); });
    QTimer::singleShot(0, Frame(), [this] { Frame()->windowHandle()->close(); });
    ChooseProjectMenuItem(ID_FILE_CLOSE);
    ASSERT_TRUE(PumpUntil([&script] { return script.messages().size() >= 3; }, 10000));
    EXPECT_TRUE(theApp.Run().engine.Going()) << "the run ended before the closes were tried";
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), project);
    EXPECT_TRUE(Frame()->isVisible());

    ASSERT_TRUE(WaitForRunEnd(120000));
    unsetenv("NIVOR_STANDIN_DAY_MS");
    QCoreApplication::processEvents();
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    // Nothing is refused once the run is over: the project window closes.
    ChooseProjectMenuItem(ID_FILE_CLOSE);
    EXPECT_TRUE(PumpUntil([] { return theApp.GetProjectTemplate()->GetFirstFrame() == nullptr; }, 5000));
}

// A scenario named at start that cannot be opened is named, with the reason;
// the last project opens instead. A relative name is taken from the folder the
// program was started in.
TEST_F(NewUserJourney, AScenarioNamedAtStartThatCannotBeOpenedIsNamedInAMessage)
{
    ASSERT_TRUE(MakeDirectory(JoinPath(Cwd(), "Folder/Scenario.qvp")).ok);
    ASSERT_TRUE(CopyFolderTree(Scenario("Example"), Scenario("Example", "~Loam Maize")).ok);
    const struct {
        std::string arg;
        std::string message;
    } cases[] = {
        {"nowhere/Scenario.qvp",
         "The scenario \"" + Cwd() + "/nowhere/Scenario.qvp\" cannot be opened: No such file or directory."},
        {"Folder/Scenario.qvp", "The scenario \"" + Cwd() + "/Folder/Scenario.qvp\" cannot be opened: it is a folder."},
        {"Example/Project.qvp", "\"Example/Project.qvp\" is not a scenario file"},
        {"Example/~Loam Maize/Scenario.qvp", "The scenario \"" + Cwd() + "/Example/~Loam Maize/Scenario.qvp\" cannot "
                                             "be opened.\n" + ReservedScenarioNameReason("~Loam Maize") +
                                             "\nRename its folder, then open it."},
    };
    for (const auto& c : cases) {
        WriteProfileString("ProjectRootDir", Project("Example"));
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        ASSERT_TRUE(StartIn(Cwd(), {c.arg}));
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
        EXPECT_EQ(theApp.Project().GetFolder(), Project("Example")) << c.arg;
        EXPECT_NE(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr) << c.arg;
        EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr) << c.arg;
        theApp.ExitInstance();
    }
    std::filesystem::remove_all(Scenario("Example", "~Loam Maize"));

    // One held by another workbench is refused; the project window names
    // its project, not the scenario's folder.
    {
        ScenarioLock other;
        ASSERT_EQ(other.Take(Scenario("Example")), ScenarioLock::State::Held);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" is open elsewhere");
        ASSERT_TRUE(StartIn(Cwd(), {"Example/Loam Maize/Scenario.qvp"}));
        auto* form = theApp.GetProjectTemplate()->GetFirstFrame();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle().toStdString(), "Project-> " + Project("Example"));
        EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
        theApp.ExitInstance();
    }

    // The same relative name that is there opens its scenario, without a word.
    ASSERT_TRUE(StartIn(Cwd(), {"Example/Loam Maize/Scenario.qvp"}));
    EXPECT_EQ(OpenScenarioDir(), Scenario("Example"));
    EXPECT_NE(ScenarioView(), nullptr);
}

// Cancel on a sheet left as it opened changes nothing, so Exit has nothing to
// ask; an edit of the form is asked about.
TEST_F(NewUserJourney, ExitAfterAnUnchangedSheetAsksNothing)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const auto before = Contents(Scenario("Example"));
    int sheets = 0;
    SetModalHook([&](CDialog& d) {
        auto& sheet = dynamic_cast<CMyPropertySheet&>(d);
        ++sheets;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            sheet.SetActivePage(i);
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
    SetModalHook({});
    ASSERT_EQ(sheets, 1);
    QCoreApplication::processEvents();
    ASSERT_NE(ScenarioView(), nullptr);
    EXPECT_FALSE(ScenarioView()->HasUnsavedChanges());

    // An edited description is something to save: the question comes, Cancel keeps the window.
    ScenarioView()->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Another description");
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    ASSERT_NE(ScenarioView(), nullptr);
    ScenarioView()->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Loam under maize, 2021");

    // Back as it was: the strict prompter fails on any box.
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    ASSERT_TRUE(WaitScenarioClosed());
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_FALSE(PathExists(JoinPath(Project("Example"), "~Loam Maize")));
    auto after = Contents(Scenario("Example"));
    // The results check stamps the scenario file; every other file is as it was.
    after.erase("Scenario.qvp");
    auto expected = before;
    expected.erase("Scenario.qvp");
    EXPECT_EQ(after, expected);
}

// Save Project As closes the open scenario without its Exit: the old project
// keeps no working backup of it, and the copy has none either.
TEST_F(NewUserJourney, SaveProjectAsLeavesNoWorkingBackupBehind)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(IsDirectory(JoinPath(Project("Example"), "~Loam Maize")));
    ActivateProjectWindow();
    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        d.SetDlgItemText(1457, "Copy");
        d.OnOK();
    });
    ChooseProjectMenuItem(ID_PROJECT_SAVE_AS);
    SetModalHook({});
    QCoreApplication::processEvents();
    EXPECT_EQ(theApp.Project().GetFolder(), Project("Copy"));
    EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    EXPECT_FALSE(PathExists(JoinPath(Project("Example"), "~Loam Maize")));
    EXPECT_FALSE(PathExists(JoinPath(Project("Copy"), "~Loam Maize")));
    EXPECT_TRUE(PathExists(JoinPath(Scenario("Example"), "qvzzzz.000")));
}

// The frame's title names the new scenario as soon as New Scenario ends, and
// a batch over the open scenario turns its light without another activation.
TEST_F(NewUserJourney, TitleAndLightFollowNewScenarioAndABatch)
{
    ASSERT_TRUE(StartIn(Project("Example")));
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    EXPECT_TRUE(Frame()->windowTitle().endsWith("Scenario-> Loam Maize")) << Frame()->windowTitle().toStdString();
    {
        ScriptedPrompter script;
        AnswerNewScenarioFromCurrent("Field B");
        ChooseScenarioMenuItem(ID_NEW_SCENARIO);
        SetModalHook({});
    }
    EXPECT_TRUE(Frame()->windowTitle().endsWith("Scenario-> Field B")) << Frame()->windowTitle().toStdString();
    QCoreApplication::processEvents();
    CScenarioView* view = ScenarioView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLightBitmap(), 202); // never run

    // The batch is chosen in the project window; the scenario window is not activated after it.
    ActivateProjectWindow();
    AnswerBatchChoosing({"Field B"});
    ScriptedPrompter done;
    done.expectMessage(IDOK, "Batch Simulations complete: 1 scenario ran.");
    ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
    SetModalHook({});
    ASSERT_TRUE(WaitForRunEnd(180000));
    ASSERT_TRUE(PumpUntil([view] { return view->GetLightBitmap() == 201; }, 2000)) << view->GetLightBitmap();
    EXPECT_EQ(Lines(JoinPath(JoinPath(Project("Example"), "Field B"), "Scenario.qvp")).at(4), "1   0");
}
