/*
 * Drives the project window through the running application and checks what reaches the screen and
 * the disk. A test lays out a project in the temporary current directory, starts the application,
 * then presses buttons, sends notices or routes commands, and compares the list rows, Project.qvp
 * and the folders with what it expects. Message boxes, menus and choosers are answered by a script
 * queued before the action that raises them, and modal dialogs by a hook that fills in the fields.
 * The application object, the current directory and the hook are shared state, so the fixture sets
 * them up and clears them around each test.
 */
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectfile.h"
#include "app/projectform.h"
#include "app/projectnewdlg.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/reportlist.h"
#include "runs/enginerun.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariolock.h"

#include "appfixture.h"
#include "examplescenario.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kRepo = NIVOR_SOURCE_DIR;

// Gives the header half of a project file, four lines without a scenario list, so a test can see
// the window add the list itself.
std::string ProjectHeader(const std::string& description)
{
    return "=================\n== Description ==\n=================\n" + description + "\n";
}

// Builds the five lines of a scenario file: name, description, modified stamp, executed stamp, and
// a status followed by a fixed 0. The stamps are plain text, so a test can pass a date, "0",
// nothing at all or something unreadable. ("x", "Oats", "", "", 2) gives "x", "Oats", two empty
// lines and "2   0".
std::string ScenarioQvp(const std::string& name, const std::string& desc, const std::string& modified,
                        const std::string& executed, int status)
{
    return name + "\n" + desc + "\n" + modified + "\n" + executed + "\n" + std::to_string(status) + "   0\n";
}

// Lets a test name a line by position. In Project.qvp index 3 is the description, 4 to 6 are the
// scenario heading and 7 is the first scenario.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    return lines;
}

// The scenario window is replaced by a plain widget that notes what it was handed, so these tests
// check the hand-over without building the real scenario view. Project files are normally written
// before StartApp, because the window reads the folder during the start; files written later show
// up after a rescan.
class ProjectWindow : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterProjectWindows();
        // The scenario window notes the folder the project window hands it.
        theApp.GetScenarioTemplate()->SetViewFactory([this](CDocTemplate&, const std::string& dir) {
            m_openedScenario = dir;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // overrideCursor() is null when no override is set, which is noted as -1. The member
            // starts at -2, so a factory that did not run can be told from one that ran without a
            // wait cursor.
            m_cursorWhileOpening = cursor ? cursor->shape() : -1;
            auto* view = new QWidget;
            view->setMinimumSize(480, 320);
            return view;
        });
    }
    // The view factory captures this fixture, and the tests' modal hooks often capture locals by
    // reference. Both are cleared here, since a later call through either would reach objects that
    // are gone.
    void TearDown() override
    {
        AppTest::TearDown();
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        RegisterProjectWindows(false);
        SetModalHook({});
    }
    // A project in the current directory (where the workbench starts).
    void MakeProject(const std::string& description = "Two fields")
    {
        // Writes the header only. The Meteorology folder matters as well: File Open refuses a
        // folder that has a Project.qvp but lacks it.
        m_cwd.dir().write("Project.qvp", ProjectHeader(description));
        fs::create_directories(Cwd() + "/Meteorology");
        fs::create_directories(Cwd() + "/Analysis");
    }
    // A complete scenario, loadable by the store.
    void MakeScenario(const std::string& folder, const std::string& description)
    {
        std::string message;
        // An ASSERT in a helper returns from the helper, not from the test. The failure is
        // recorded, but the calling test runs on without its scenario.
        ASSERT_TRUE(example::WriteScenario(Cwd() + "/" + folder, Cwd(), folder, description, message)) << message;
    }
    // Looked up afresh on each call, so after New, Save As or Open it gives the form of the
    // project now open. It is null if the first view is not a project form; List(), Rows() and
    // Select() use the result unchecked and so need the window to exist.
    CProjectForm* Form() const
    {
        return dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    }
    CListCtrl* List() const { return Form()->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST); }
    // Keeps the order of the list, so comparing the result with a vector checks the sorting as
    // well as the names.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List()->GetItemCount(); ++i)
            rows.push_back(List()->GetItemText(i, 0));
        return rows;
    }
    // A name that is not listed leaves the selection as it was and reports nothing. A test that
    // wants the window to react to the new selection sends the SelChange notice itself.
    void Select(const std::string& name)
    {
        for (int i = 0; i < List()->GetItemCount(); ++i)
            if (List()->GetItemText(i, 0) == name)
                List()->SetSelected(i);
    }
    std::string m_openedScenario; // the last folder a scenario window was opened on
    int m_cursorWhileOpening = -2; // the pointer's shape then; -1 for none
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ProjectWindow, ListsScenarioFoldersWithStatusAndWritesTheProjectFile)
{
    MakeProject();
    const TempDir& d = m_cwd.dir();
    d.write("Wheat/Scenario.qvp", ScenarioQvp("x", "Winter wheat  ", "Dec 16, 2023  12:30:00 AM",
                                              "Dec 16, 2023  12:30:00 PM", 1));
    d.write("Barley/Scenario.qvp", ScenarioQvp("x", "Spring barley", "Dec 16, 2023  12:30:00 AM", "0", 0));
    d.write("Oats/Scenario.qvp", ScenarioQvp("x", "Oats", "", "", 2));
    // Working copies: left out once both stamps are set, listed otherwise.
    d.write("~Wheat/Scenario.qvp", ScenarioQvp("x", "backup", "Dec 16, 2023  12:30:00 AM", "0", 1));
    // An executed stamp of "0" counts as set and an empty one does not. So ~Wheat, with "0", is
    // left out, while ~Rye, with an empty stamp, is listed.
    d.write("~Rye/Scenario.qvp", ScenarioQvp("x", "Rye backup", "Dec 16, 2023  12:30:00 AM", "", 1));
    // These two are left out for different reasons: Notes holds no Scenario.qvp, while .hidden
    // holds a valid one but has a name that begins with a dot.
    d.write("Notes/readme.txt", "not a scenario\n");
    d.write(".hidden/Scenario.qvp", ScenarioQvp("x", "hidden", "", "", 1));
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Form(), nullptr);

    // Four of the seven folders remain, sorted by name. "~" comes after the letters in ASCII,
    // which puts ~Rye last.
    EXPECT_EQ(Rows(), (Names{"Barley", "Oats", "Wheat", "~Rye"}));
    // The image is not the status number from the file: here status 0 gives image 2, status 2
    // gives image 1 and status 1 gives image 0.
    EXPECT_EQ(List()->GetItemImage(0), 2); // out of date
    EXPECT_EQ(List()->GetItemImage(1), 1); // not settled
    EXPECT_EQ(List()->GetItemImage(2), 0); // current
    EXPECT_EQ(List()->GetItemText(2, 1), "Dec 16, 2023  12:30:00 AM");
    EXPECT_EQ(List()->GetItemText(2, 2), "Dec 16, 2023  12:30:00 PM");
    EXPECT_EQ(List()->GetItemText(1, 1), "");
    EXPECT_EQ(List()->GetItemText(3, 2), "");
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_DESCRIPTION), "Two fields");
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_FOLDER), Cwd());
    // Barley is the first row. Its description shows from the start, although the test has
    // selected nothing yet.
    EXPECT_EQ(Form()->GetDlgItemText(IDC_SCENARIO_DESCRIPTION), "Spring barley");
    EXPECT_FALSE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());
    EXPECT_EQ(Form()->windowTitle().toStdString(), "Project-> " + Cwd());
    ASSERT_EQ(Form()->GetScenarioList().size(), 4u);

    nivor::ProjectFileData data;
    ASSERT_TRUE(nivor::ReadProjectFile(Cwd(), data));
    EXPECT_EQ(data.description, "Two fields");
    ASSERT_EQ(data.scenarios.size(), 4u);
    EXPECT_EQ(data.scenarios[2].name, "Wheat");
    // The scenario's own file has two blanks after "Winter wheat"; they are trimmed before the
    // line goes into the project file.
    EXPECT_EQ(data.scenarios[2].description, "Winter wheat");

    Select("Oats");
    Form()->SendNotify(Notify::SelChange, IDC_SCENARIO_LIST);
    EXPECT_EQ(Form()->GetDlgItemText(IDC_SCENARIO_DESCRIPTION), "Oats");
}

// A large project is listed whole as the start ends, from the read made
// while the windows were built; its rows shown as the list paints them:
// lights and stamps as a later refresh shows them, and the name column as
// wide as the longest name painted.
TEST_F(ProjectWindow, LargeProjectIsListedWholeAndItsNamesFitWhenFirstPainted)
{
    MakeProject("Many fields");
    const TempDir& d = m_cwd.dir();
    const std::string wide = "A much longer field name than any other, for the widest row";
    Names expected = {wide};
    // Numbering from 1000 keeps four digits in every name, so sorting as text gives the order of
    // the loop. The wide name begins with "A" and sorts before them all, which is why it heads the
    // expected list.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Field " + std::to_string(1000 + i);
        expected.push_back(name);
        // Every fourth scenario has "0" for its executed stamp and the others a time on Dec 17,
        // while the status runs through 0, 1 and 2. For i = 5 that is "Dec 17, 2023  05:30:00 PM"
        // with status 2, so neighbouring rows differ in stamps and lights.
        d.write(name + "/Scenario.qvp", ScenarioQvp(name, "Field", "Dec 16, 2023  12:30:00 AM",
                                                    i % 4 ? "Dec 17, 2023  0" + std::to_string(i % 10) + ":30:00 PM" : "0",
                                                    i % 3));
    }
    d.write(wide + "/Scenario.qvp", ScenarioQvp(wide, "Widest", "Dec 16, 2023  12:30:00 AM", "0", 1));
    ASSERT_TRUE(StartApp());
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Form()->GetScenarioList().size(), expected.size());
    EXPECT_EQ(Form()->GetDlgItemText(IDC_SCENARIO_DESCRIPTION), "Widest");
    nivor::ProjectFileData data;
    ASSERT_TRUE(nivor::ReadProjectFile(Cwd(), data));
    EXPECT_EQ(data.scenarios.size(), expected.size());

    auto* view = qobject_cast<ReportListView*>(List()->widget());
    ASSERT_NE(view, nullptr);
    theApp.m_pMainWnd->show();
    QApplication::processEvents();
    // Grabbing paints the view. The column width is checked after this, because it is fitted to
    // the names as they are painted.
    EXPECT_FALSE(view->grab().isNull());
    const int need = view->fontMetrics().horizontalAdvance(QString::fromStdString(wide)) + 16 + 8;
    EXPECT_GE(view->columnWidth(0), need);
    EXPECT_EQ(List()->GetColumnWidth(0), view->columnWidth(0));

    // What the list shows, row by row, is what a later refresh shows.
    const auto shown = [&] {
        std::vector<std::string> rows;
        // Read from the model the view paints from, so the comparison covers what a user sees.
        // Only the image number is taken from the list control.
        const QAbstractItemModel* m = view->model();
        for (int i = 0; i < m->rowCount(); ++i)
            rows.push_back(m->index(i, 0).data().toString().toStdString() + "|" +
                           m->index(i, 1).data().toString().toStdString() + "|" +
                           m->index(i, 2).data().toString().toStdString() + "|" +
                           std::to_string(List()->GetItemImage(i)) +
                           (m->index(i, 0).data(Qt::DecorationRole).value<QIcon>().isNull() ? "" : "|light"));
        return rows;
    };
    const std::vector<std::string> atStart = shown();
    // Row 1 is the scenario made with i = 0. Its executed stamp is "0", which is shown as an empty
    // cell, hence the two bars with nothing between them.
    EXPECT_EQ(atStart[1], "Field 1000|Dec 16, 2023  12:30:00 AM||" + std::to_string(List()->GetItemImage(1)) + "|light");
    // These rows have status 0 and 1. Without a difference between them, the comparison after the
    // refresh could pass with one light used for all rows.
    EXPECT_NE(List()->GetItemImage(1), List()->GetItemImage(2));
    ASSERT_TRUE(Form()->RefreshScenarioList());
    EXPECT_EQ(shown(), atStart);

    // A later list reads the folder as it is then, never the start's read again.
    d.write("Field 1000/Scenario.qvp", ScenarioQvp("Field 1000", "Edited", "", "", 1));
    ASSERT_TRUE(Form()->RefreshScenarioList());
    EXPECT_EQ(List()->GetItemText(1, 1), "");
    EXPECT_EQ(Form()->GetScenarioList()[1].description, "Edited");
}

TEST_F(ProjectWindow, BadStampShowsAsUnreadableAndTheScanGoesOn)
{
    MakeProject();
    m_cwd.dir().write("Alpha/Scenario.qvp", ScenarioQvp("x", "a", "0", "0", 1));
    m_cwd.dir().write("Beta/Scenario.qvp", ScenarioQvp("x", "b", "Feb 30, 2023  99:00:00 AM", "0", 1));
    // Alpha's two "0" stamps are the readable case. Beta has a bad modified stamp and Gamma a bad
    // executed one, so the two columns are tried separately.
    m_cwd.dir().write("Gamma/Scenario.qvp", ScenarioQvp("x", "c", "0", "67768004603225304", 1));
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Rows(), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(List()->GetItemText(1, 1), "unreadable");
    EXPECT_EQ(List()->GetItemText(2, 2), "unreadable");
    // Ten lines are three of heading, one description, three of heading and three scenarios: a bad
    // stamp does not cost a scenario its place in the project file.
    EXPECT_EQ(Lines(Cwd() + "/Project.qvp").size(), 10u);
}

TEST_F(ProjectWindow, DescriptionOverSeveralLinesIsWrittenAsOneLine)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    ASSERT_TRUE(StartApp());
    Form()->SetDlgItemText(IDC_PROJECT_DESCRIPTION, "First line\r\nsecond line");
    // The description is saved when its field loses the focus. Setting the text from code moves no
    // focus, so the test sends the notice itself.
    Form()->SendNotify(Notify::KillFocus, IDC_PROJECT_DESCRIPTION);
    const auto lines = Lines(Cwd() + "/Project.qvp");
    // Four header lines, three heading lines and one scenario. A line break kept in the
    // description would make it nine and move the scenario away from index 7.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "First line second line");
    EXPECT_EQ(lines[7], "Loam=Loam field");
}

TEST_F(ProjectWindow, OpenScenarioOpensTheScenarioWindowOnce)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    // The first row's description is on show after the start, but that does not count as a
    // selection: Open still asks for one.
    script.expectMessage(IDOK, "You must first select a scenario");
    Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
    EXPECT_FALSE(theApp.IsScenarioOpen());

    Select("Loam");
    Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_EQ(m_openedScenario, Cwd() + "/Loam");
    // The wait cursor while the scenario opens, gone once it is open.
    EXPECT_EQ(m_cursorWhileOpening, int(Qt::WaitCursor));
    // Qt keeps override cursors on a stack for the whole application, so one that is set and not
    // restored would leave the wait cursor over every window.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(theApp.Project().GetScenarioDir(), Cwd() + "/Loam");
    EXPECT_EQ(fs::current_path(), fs::path(Cwd())); // the window is given its folder; none is made current
    CChildFrame* scenario = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->windowTitle().toStdString(), "Scenario-> Loam");

    script.expectMessage(IDOK, "A Scenario is Open!");
    Form()->SendNotify(Notify::DblClk, IDC_SCENARIO_LIST);
    // The double click takes the same way as the button and ends at the warning; the count shows
    // that no second scenario window was made behind it.
    EXPECT_EQ(theApp.GetScenarioTemplate()->GetFrames().size(), 1u);
    EXPECT_EQ(script.messages().back().style, unsigned(MB_OK | MB_ICONWARNING));

    // No scenario is deleted while one is open.
    script.expectMessage(IDOK, "Cannot delete scenarios while a scenario is open");
    Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
    EXPECT_TRUE(fs::exists(Cwd() + "/Loam/Scenario.qvp"));

    // Nor created: the open scenario keeps its records and folder.
    script.expectPopup(ID_LIST_NEW_SCENARIO).expectMessage(IDOK, "Cannot create scenarios while a scenario is open");
    Form()->OnScenarioListRightClick();
    EXPECT_EQ(theApp.Project().GetScenarioDir(), Cwd() + "/Loam");

    // Closing the scenario window lets another scenario open.
    scenario->ForceClose();
    // A deferred delete waits for the event loop, which the test is not running. Sending those
    // events by hand lets the closed window go before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(theApp.IsScenarioOpen());
}

// A listed scenario whose folder went away meanwhile: the box names the
// folder and what to do, and no scenario opens.
TEST_F(ProjectWindow, OpenScenarioOfAFolderThatIsGoneSaysWhichAndWhatToDo)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    ASSERT_TRUE(StartApp());
    Select("Loam");
    // Removed after the start and the selection, so the list still holds the row while the folder
    // behind it is gone.
    fs::remove_all(Cwd() + "/Loam");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Directory for selected scenario does not exist:\n" + Cwd() +
                                   "/Loam\nIt may have been moved, renamed or deleted. Put the folder back, or "
                                   "delete the scenario from the project");
    Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
}

TEST_F(ProjectWindow, ActivationRescansTheProject)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    ASSERT_TRUE(StartApp());
    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    Select("Loam");
    Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
    CChildFrame* scenario = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_NE(scenario, nullptr);
    // Opening the scenario has made its window the active one. Activating the project window below
    // is therefore a real change, and that change is what sets off the rescan.
    EXPECT_EQ(project->mdiArea()->activeSubWindow(), scenario);
    m_cwd.dir().write("Sand/Scenario.qvp", ScenarioQvp("x", "Sand", "", "", 1));
    project->mdiArea()->setActiveSubWindow(project);
    EXPECT_EQ(Rows(), (Names{"Loam", "Sand"}));
    EXPECT_EQ(Lines(Cwd() + "/Project.qvp").back(), "Sand=Sand");

    // The scenario window's notice rescans too.
    m_cwd.dir().write("Clay/Scenario.qvp", ScenarioQvp("x", "Clay", "", "", 1));
    // Called directly while the project window is already active, so the new row comes from this
    // call and not from an activation.
    RefreshProjectWindow();
    EXPECT_EQ(Rows(), (Names{"Clay", "Loam", "Sand"}));

    // A rescan that finds the project as it was leaves its file alone (a
    // write would replace the file, so its inode would change).
    struct stat before {}, after {};
    ASSERT_EQ(::stat((Cwd() + "/Project.qvp").c_str(), &before), 0);
    RefreshProjectWindow();
    // Goes away and back so that the rescan on activation is covered too, besides the direct call
    // above.
    project->mdiArea()->setActiveSubWindow(scenario);
    project->mdiArea()->setActiveSubWindow(project);
    ASSERT_EQ(::stat((Cwd() + "/Project.qvp").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // While the engine runs, activation only hides Open and Delete.
    theApp.Run().engine.Begin();
    // The project window is active at this point, so it has to lose its place first; activating
    // the window that is already active would change nothing.
    project->mdiArea()->setActiveSubWindow(scenario);
    project->mdiArea()->setActiveSubWindow(project);
    EXPECT_FALSE(Form()->GetDlgItem(IDC_OPEN_SCENARIO)->IsWindowVisible());
    EXPECT_FALSE(Form()->GetDlgItem(IDC_DELETE_SCENARIO)->IsWindowVisible());
    // The run state belongs to the application object, not to this test, so the Begin above is
    // paired with an End before the teardown.
    theApp.Run().engine.End();
}

TEST_F(ProjectWindow, StartedOnAScenarioFolderOpensThatScenario)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    // The argument names the scenario's file, not its folder. The scenario is the folder that
    // holds the file, and the project is the folder one level above that.
    ASSERT_TRUE(StartApp({Cwd() + "/Loam/Scenario.qvp"}));
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_EQ(theApp.Project().GetFolder(), Cwd());
    EXPECT_EQ(m_openedScenario, Cwd() + "/Loam");
    ASSERT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    // The command line keeps only the scenario window.
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
}

TEST_F(ProjectWindow, DeleteScenarioRemovesFolderAndAnalysisThenShowsCreate)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    MakeScenario("Sand", "Sand field");
    m_cwd.dir().write("Analysis/Loam.ana", "summary\n");
    // A folder of its backup's name and mark is the workbench's by those
    // alone: the question names it before it goes with the scenario.
    m_cwd.dir().write("~Loam/.working-backup", "marked\n");
    m_cwd.dir().write("~Loam/notes.txt", "notes\n");
    // So is the user's files a run's put-back moved out beside it.
    m_cwd.dir().write(".~Loam.added.Ab12Cd/notes.txt", "notes\n");
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    Select("Loam");
    // Cancel comes first, to show that the question alone removes nothing. The text must name both
    // neighbouring folders by their full path, since they hold notes that would go with the
    // scenario.
    script.expectMessage(IDCANCEL, "Delete selected scenario \"Loam\"?\n\nThese folders beside it go with it:\n" + Cwd() +
                                       "/.~Loam.added.Ab12Cd\n" + Cwd() + "/~Loam");
    Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
    EXPECT_TRUE(fs::exists(Cwd() + "/Loam"));
    EXPECT_TRUE(fs::exists(Cwd() + "/~Loam/notes.txt"));

    Select("Loam");
    // Two questions in this order: the folder, then the summary file in Analysis. They are
    // answered separately, so a user can drop the scenario and keep its summary, as the second
    // half of the test does.
    script.expectMessage(IDOK, "Delete selected scenario \"Loam\"?").expectMessage(IDYES, "Delete .ana File?");
    Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
    EXPECT_FALSE(fs::exists(Cwd() + "/Loam"));
    EXPECT_FALSE(fs::exists(Cwd() + "/~Loam"));
    EXPECT_FALSE(fs::exists(Cwd() + "/.~Loam.added.Ab12Cd"));
    EXPECT_FALSE(fs::exists(Cwd() + "/Analysis/Loam.ana"));
    // The window has rescanned by itself after the deletion: the row is gone here, and the line in
    // Project.qvp below.
    EXPECT_EQ(Rows(), (Names{"Sand"}));
    EXPECT_EQ(Lines(Cwd() + "/Project.qvp").back(), "Sand=Sand field");
    EXPECT_FALSE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());

    // The last one, through the list's popup menu; the summary file stays.
    m_cwd.dir().write("Analysis/Sand.ana", "summary\n");
    Select("Sand");
    script.expectPopup(ID_LIST_DELETE_SCENARIO)
        .expectMessage(IDOK, "Delete selected scenario \"Sand\"?")
        .expectMessage(IDNO, "Delete .ana File?");
    Form()->OnScenarioListRightClick();
    EXPECT_FALSE(fs::exists(Cwd() + "/Sand"));
    EXPECT_TRUE(fs::exists(Cwd() + "/Analysis/Sand.ana"));
    EXPECT_TRUE(Rows().empty());
    // The Create button is shown only while the project has no scenario. It was still hidden
    // above, with Sand left in the list.
    EXPECT_TRUE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());
}

TEST_F(ProjectWindow, CreateScenarioFromTheDefaultScenario)
{
    MakeProject();
    TempDir startup;
    std::string message;
    ASSERT_TRUE(example::WriteScenario(startup.path(), startup.path(), "Default", "Default scenario", message));
    ASSERT_TRUE(StartApp());
    // Only the startup folder is exchanged; the other two are passed back as they were. The
    // default scenario lies directly in that folder, not in one below it.
    theApp.SetDirs({theApp.Dirs().executable, startup.path(), theApp.Dirs().database});
    EXPECT_TRUE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());
    // No scenario is open: "Create from current scenario" is grey, and its
    // field does not show the program's own folder.
    std::string source = "unread";
    // These start as the opposite of what is expected, and source as "unread", so the checks after
    // the click fail if the hook did not run.
    bool current = true, fromDefault = false;
    // Runs while Click() below is still being handled. The locals it captures by reference are
    // therefore alive, and hold the dialog's state by the time the click returns.
    SetModalHook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CScenarioNew&>(dlg);
        source = d.GetDlgItemText(CScenarioNew::IDC_SOURCE);
        current = d.GetDlgItem(CScenarioNew::IDC_FROM_CURRENT)->IsWindowEnabled();
        fromDefault = d.GetCheckedRadioButton(CScenarioNew::IDC_FROM_DEFAULT, CScenarioNew::IDC_FROM_CURRENT) ==
                      CScenarioNew::IDC_FROM_DEFAULT;
        d.SetDlgItemText(CScenarioNew::IDC_NAME, "Made");
        d.OnOK();
    });
    Form()->GetDlgItemAs<CButton>(IDC_CREATE_SCENARIO)->Click();
    EXPECT_EQ(source, "");
    EXPECT_FALSE(current);
    EXPECT_TRUE(fromDefault);
    EXPECT_EQ(Rows(), (Names{"Made"}));
    EXPECT_FALSE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());
}

TEST_F(ProjectWindow, PopupMenuIsMenu209AndRefusedWhileTheModelRuns)
{
    MakeProject();
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    // Escape chooses nothing, so nothing is refused; a chosen command is.
    script.expectPopup(0);
    script.expectPopup(ID_LIST_COPY_SCENARIO).expectMessage(IDOK, "Simulation model is executing try later");
    theApp.Run().engine.Begin();
    Form()->OnScenarioListRightClick();
    // Checked between the two right clicks: the first has used up the Escape answer, and even with
    // the engine running it must raise no box.
    EXPECT_TRUE(script.messages().empty());
    Form()->OnScenarioListRightClick();
    theApp.Run().engine.End();
    const PopupRequest& r = script.popupRequests().at(0);
    EXPECT_EQ(r.menuId, 209);
    ASSERT_EQ(r.items.size(), 7u);
    EXPECT_EQ(r.items[0].command, ID_LIST_NEW_SCENARIO);
    EXPECT_EQ(r.items[6].command, ID_LIST_SET_DEFAULT_SCENARIO);
    EXPECT_FALSE(r.items[6].enabled);
    // The refusal comes before the folder chooser, so a user is not made to pick a folder for a
    // copy that cannot take place.
    EXPECT_TRUE(script.folderRequests().empty());
}

TEST_F(ProjectWindow, CopyScenarioFromAnotherProject)
{
    MakeProject();
    TempDir other;
    std::string message;
    ASSERT_TRUE(example::WriteScenario(other.path() + "/Clay", other.path(), "Clay", "Clay field", message));
    ASSERT_TRUE(example::WriteWeather(other.path() + "/Meteorology", message));
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;

    // A cancelled browser ends the command: nothing is copied from the
    // folder that happens to be current (here the project itself).
    script.expectPopup(ID_LIST_COPY_SCENARIO).expectFolder("");
    // The empty path in the script stands for Cancel in the folder chooser.
    Form()->OnScenarioListRightClick();
    EXPECT_TRUE(Rows().empty());

    // A project (its path typed into the chooser), a folder whose only
    // "*.qvp" is no scenario's, a folder with none, and a scenario whose
    // folder name ends with a blank are refused and named; one whose name
    // would make its folder too long for a run here is asked about, and No
    // ends it: nothing is copied in, nothing held (no lock file beside it),
    // no weather asked for.
    ASSERT_TRUE(nivor::WriteFileAtomic(other.path() + "/Project.qvp", "Other\r\n").ok);
    ASSERT_TRUE(nivor::MakeDirectory(other.path() + "/Notes").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(other.path() + "/Notes/draft.qvp", "not a scenario\n").ok);
    ASSERT_TRUE(nivor::CopyFolderTree(other.path() + "/Clay", other.path() + "/Clay ").ok);
    // With a limit of 100 and a project path of 30 characters, the name would be 70 long and the
    // whole path 30 + 1 + 70 = 101. The subtraction is unsigned, so the project path must be
    // shorter than the limit.
    const std::string longName(nivor::kLongestRunPath - Cwd().size(), 'L'); // one past the limit with its "/"
    ASSERT_TRUE(nivor::CopyFolderTree(other.path() + "/Clay", other.path() + "/" + longName).ok);
    // One row for each refused folder: the folder chosen, the text the box must begin with, and
    // the button pressed. The last row is a question rather than a plain refusal, so it is
    // answered with No.
    const struct {
        std::string folder, told;
        int answer;
    } refused[] = {
        {other.path(),
         "\"" + other.path() + "\" is a project (it holds Project.qvp), not a scenario, so nothing was copied.\nTo copy "
         "one of its scenarios, choose that scenario's own folder inside it: the folder that holds its Scenario.qvp.",
         IDOK},
        {other.path() + "/Notes",
         "\"" + other.path() + "/Notes\" holds no Scenario.qvp, so it is not a scenario, and nothing was copied.\n"
         "Choose a scenario's own folder: the folder that holds its Scenario.qvp.",
         IDOK},
        {other.path() + "/Meteorology",
         "\"" + other.path() + "/Meteorology\" holds no Scenario.qvp, so it is not a scenario, and nothing was "
         "copied.",
         IDOK},
        {other.path() + "/Clay ",
         "The scenario name \"Clay \" ends with a blank, which no list shows: it would look the same as the name "
         "without it.\nNothing was copied: rename the folder " + other.path() + "/Clay , then copy it again.",
         IDOK},
        {other.path() + "/" + longName,
         "The scenario's folder would be " + Cwd() + "/" + longName + ", " +
             std::to_string(nivor::kLongestRunPath + 1) + " characters long",
         IDNO},
    };
    for (const auto& c : refused) {
        script.expectPopup(ID_LIST_COPY_SCENARIO).expectFolder(c.folder).expectMessage(c.answer, c.told);
        Form()->OnScenarioListRightClick();
        // The box's text is cut to the length of the expected one before comparing. The expected
        // text must open the message exactly, while what follows it is left free, as in the
        // shorter Meteorology row.
        EXPECT_EQ(script.messages().back().text.substr(0, c.told.size()), c.told);
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(fs::exists(nivor::ScenarioLockPath(c.folder)));
    }
    // Had the whole project been taken for a scenario, it would have been copied here under its
    // own folder name.
    EXPECT_FALSE(fs::exists(Cwd() + "/" + nivor::PathName(other.path())));
    EXPECT_FALSE(fs::exists(Cwd() + "/Clay "));
    EXPECT_FALSE(fs::exists(Cwd() + "/" + longName));
    ASSERT_TRUE(nivor::DeleteOneFile(other.path() + "/Project.qvp").ok);

    // After the box with the instructions, the command asks for the climate files one at a time.
    // Two are chosen and the third request is cancelled, so the closing box reports that not all
    // were copied; the scenario and the two chosen files stay.
    script.expectPopup(ID_LIST_COPY_SCENARIO)
        .expectFolder(other.path() + "/Clay")
        .expectMessage(IDOK, "1. BROWSE up a directory to Meteorology")
        .expectFiles({other.path() + "/Meteorology/Example.met"})
        .expectFiles({other.path() + "/Meteorology/Example.brk"})
        .expectFiles({})
        .expectMessage(IDOK, "!All Climate Files Not Copied!");
    Form()->OnScenarioListRightClick();
    EXPECT_EQ(Rows(), (Names{"Clay"}));
    EXPECT_TRUE(fs::exists(Cwd() + "/Clay/qvzzzz.000"));
    EXPECT_TRUE(fs::exists(Cwd() + "/Meteorology/Example.met"));
    EXPECT_TRUE(fs::exists(Cwd() + "/Meteorology/Example.brk"));
    // The first request starts in the scenario's own folder, which is why the instructions tell
    // the user to go up a directory to reach Meteorology.
    EXPECT_EQ(script.fileRequests().at(0).initialDir, other.path() + "/Clay");
    EXPECT_EQ(script.fileRequests().at(1).title, "Select Break Point (BRK) File");
    EXPECT_EQ(script.fileRequests().at(1).initialDir, other.path() + "/Meteorology"); // where the last choice was
    EXPECT_EQ(fs::current_path(), fs::path(Cwd()));
}

// Other scenarios of the project may run on a climate file of the same
// name: a different one replaces it only on Yes; the same bytes are not
// asked about; another case is another file.
TEST_F(ProjectWindow, CopiedScenarioReplacesTheProjectsClimateFileOnlyWhenAsked)
{
    MakeProject();
    TempDir other;
    std::string message;
    for (const char* name : {"Clay", "Sand"})
        ASSERT_TRUE(example::WriteScenario(other.path() + "/" + name, other.path(), name, name, message));
    ASSERT_TRUE(example::WriteWeather(other.path() + "/Meteorology", message));
    const std::string met = Cwd() + "/Meteorology/";
    nivor::WriteFileAtomic(met + "Example.met", "the project's own daily weather\n");
    // The same bytes as in the other project. The script below has no answer for a question about
    // this file, as none may be asked.
    fs::copy_file(other.path() + "/Meteorology/Example.brk", met + "Example.brk");
    // This name differs from the Example.sno copied below only in its first letter. Both must
    // exist side by side at the end, which needs a file system that tells upper from lower case.
    nivor::WriteFileAtomic(met + "example.sno", "another file: names differ in case\n");
    const std::string otherSnow = other.path() + "/Meteorology/Example.sno";
    nivor::WriteFileAtomic(otherSnow, "snow of the other project\n");
    // Both ran in their project: their results are current there.
    for (const char* name : {"Clay", "Sand"})
        nivor::WriteFileAtomic(other.path() + "/" + name + "/Scenario.qvp",
                               std::string(name) + "\r\nran\r\n1700000000\r\n1700000000\r\n1   0\r\n");
    ASSERT_TRUE(StartApp());

    struct Case {
        const char* scenario;
        int answer;
        const char* metAfter;
    };
    // The order matters. Clay comes first with No and leaves the project's own weather in place,
    // so Sand still meets a different file and is asked. After a Yes the bytes would be the same
    // and the second question would not come. A null metAfter means that the other project's
    // weather is expected.
    const Case cases[] = {{"Clay", IDNO, "the project's own daily weather\n"}, {"Sand", IDYES, nullptr}};
    std::string otherMet;
    nivor::ReadFileBytes(other.path() + "/Meteorology/Example.met", otherMet);
    for (const Case& c : cases) {
        ScriptedPrompter script;
        // Only Example.met gets a question between the file requests. On the second pass
        // Example.sno is already there from the first, but with the same bytes, so it is replaced
        // or kept without asking.
        script.expectPopup(ID_LIST_COPY_SCENARIO)
            .expectFolder(other.path() + "/" + c.scenario)
            .expectMessage(IDOK, "1. BROWSE up a directory to Meteorology")
            .expectFiles({other.path() + "/Meteorology/Example.met"})
            .expectMessage(c.answer, "Example.met already exists in")
            .expectFiles({other.path() + "/Meteorology/Example.brk"})
            .expectFiles({otherSnow})
            .expectFiles({})
            .expectMessage(IDOK, "!Required Files Copied");
        Form()->OnScenarioListRightClick();
        // Index 1 is the question, after the instructions at index 0. The second button, No in a
        // Yes/No box, must be the default, so that a hasty Enter keeps the project's file.
        EXPECT_EQ(script.messages().at(1).style & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << c.scenario;
        std::string metNow;
        nivor::ReadFileBytes(met + "Example.met", metNow);
        EXPECT_EQ(metNow, c.metAfter ? std::string(c.metAfter) : otherMet) << c.scenario;
    }
    // Clay's results came from weather this project does not hold: out of
    // date until it runs here. Sand's weather came with it.
    EXPECT_EQ(Lines(Cwd() + "/Clay/Scenario.qvp").at(4), "0   1");
    // Both scenario files said "1   0" before the copy. Clay's status line was changed to "0   1"
    // because its weather was declined, while Sand's was carried over as it stood.
    EXPECT_EQ(Lines(Cwd() + "/Sand/Scenario.qvp").at(4), "1   0");
    std::string snow;
    nivor::ReadFileBytes(met + "example.sno", snow);
    EXPECT_EQ(snow, "another file: names differ in case\n");
    nivor::ReadFileBytes(met + "Example.sno", snow);
    EXPECT_EQ(snow, "snow of the other project\n");
}

TEST_F(ProjectWindow, SaveProjectSavesTheSettings)
{
    MakeProject();
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Saving Project Information");
    CChildFrame* frame = theApp.GetProjectTemplate()->GetFirstFrame();
    // The command is sent to the view's target alone, so it is the project window itself that must
    // handle Save.
    ASSERT_TRUE(RouteCommand({frame->GetViewTarget()}, ID_FILE_SAVE));
    EXPECT_EQ(script.messages().at(0).caption, "Save Project");
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONINFORMATION));
    // Subsystems not built yet: their commands stay disabled.
    for (int id : {ID_BATCH_SIMULATIONS, ID_PROJECT_SUMMARY, ID_PROJECT_PEST})
        EXPECT_FALSE(RouteCommandUI({frame->GetViewTarget(), frame, &theApp}, id).m_bEnabled) << id;
}

// New, save-as and open: the project dialogs through theApp's commands.
namespace {

// Prepares the answers for the New Project dialog before the command that opens it. Type 0 checks
// button 1112, the project with an example scenario; any other value checks 1110, the blank one.
void NewProjectAnswers(const std::string& name, const std::string& location, int type)
{
    // Captures by value, because the hook runs after this function has returned and its parameters
    // are gone.
    SetModalHook([=](CDialog& dlg) {
        dlg.SetDlgItemText(1455, name);
        dlg.SetDlgItemText(1062, "A new project");
        dlg.SetDlgItemText(1219, location);
        dlg.CheckRadioButton(1110, 1112, type == 0 ? 1112 : 1110);
        dlg.OnOK();
    });
}

} // namespace

TEST_F(ProjectWindow, NewProjectWithExampleScenarioOpensItsWindow)
{
    MakeProject();
    TempDir startup, where;
    std::string message;
    // The startup folder supplies three things, and each goes to its own place in the new project:
    // the scenario to the folder "New Scenario", the weather to Meteorology and the summary to
    // Analysis.
    ASSERT_TRUE(example::WriteScenario(startup.path(), startup.path(), "Default", "Default scenario", message));
    ASSERT_TRUE(example::WriteWeather(startup.path(), message));
    startup.write("New Scenario.ana", "summary\n");
    ASSERT_TRUE(StartApp());
    theApp.SetDirs({theApp.Dirs().executable, startup.path(), theApp.Dirs().database});
    ScriptedPrompter script; // the project's folder is made without a question
    NewProjectAnswers("Field 9", where.path(), 0);
    ASSERT_TRUE(RouteCommand({&theApp}, ID_FILE_NEW));
    const std::string project = where.path() + "/Field 9";
    EXPECT_EQ(theApp.Project().GetFolder(), project);
    EXPECT_EQ(theApp.Project().GetName(), "Field 9");
    EXPECT_TRUE(fs::exists(project + "/Meteorology/Example.met"));
    EXPECT_TRUE(fs::exists(project + "/Analysis/New Scenario.ana"));
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFrames().size(), 1u);
    EXPECT_EQ(Rows(), (Names{"New Scenario"}));
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_DESCRIPTION), "A new project");
    // The folder is called "New Scenario", but the description comes from the scenario that was
    // copied.
    EXPECT_EQ(Lines(project + "/Project.qvp").back(), "New Scenario=Default scenario");
}

TEST_F(ProjectWindow, NewBlankProjectShowsCreateScenario)
{
    MakeProject();
    TempDir where;
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    // Type 1 asks for the blank project, so this test prepares no startup folder. The Analysis
    // folder must be made all the same.
    NewProjectAnswers("Blank", where.path(), 1);
    RouteCommand({&theApp}, ID_FILE_NEW);
    EXPECT_EQ(theApp.Project().GetFolder(), where.path() + "/Blank");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Form()->GetDlgItem(IDC_CREATE_SCENARIO)->IsWindowVisible());
    EXPECT_TRUE(fs::is_directory(where.path() + "/Blank/Analysis"));
}

TEST_F(ProjectWindow, NewProjectRefusals)
{
    MakeProject();
    TempDir where;
    where.write("Used/Project.qvp", ProjectHeader("used"));
    ASSERT_TRUE(StartApp());
    // The dialog is used without a modal loop. One instance serves every case, so a refused OK has
    // to leave it open and usable, and each case sets both name and location again.
    CProjectNew dlg;
    ASSERT_TRUE(dlg.InitForTest());
    // The proposed location is the parent of the open project, which puts a new project beside it;
    // a location inside it would be refused, as the "Inside" case shows.
    EXPECT_EQ(dlg.GetDlgItemText(1219), fs::path(Cwd()).parent_path().string());
    EXPECT_EQ(dlg.GetDlgItemText(1455), "NIVOR2-Project");
    EXPECT_EQ(dlg.GetCheckedRadioButton(1110, 1112), 1112);
    ScriptedPrompter script;
    struct Case {
        std::string name, location;
        std::vector<std::pair<int, std::string>> boxes; // answer, text
    };
    // A case may raise several boxes, queued in order: "a?b*" gets one for "?" and then one for
    // "*". In the "Nowhere" case the box is a question, answered with No, so the missing location
    // must not be created.
    const std::vector<Case> cases = {
        {"a?b*", where.path(), {{IDOK, "illegal character \"?\""}, {IDOK, "illegal character \"*\""}}},
        {"Inside", Cwd(), {{IDOK, "within an \nexisting workspace"}}},
        {"Used", where.path(), {{IDOK, "already in use"}}},
        {"Nowhere", where.path() + "/missing", {{IDNO, "Does NOT exist!"}}},
        // A blank at the end looks like the name without; a dot hides the folder.
        {"Trail ", where.path(),
         {{IDOK, "New Project Directory: \"Trail \" ends with a blank, which no list shows: it would look the same "
                 "as the name without it.\n  Please remove the blank from the end of the name"}}},
        {".x", where.path(),
         {{IDOK, "New Project Directory: \".x\" begins with \".\", which hides the project's folder: folder lists "
                 "and choosers would not show it.\n  Please choose a name that begins with another character"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [answer, text] : c.boxes)
            script.expectMessage(answer, text);
        dlg.SetDlgItemText(1455, c.name);
        dlg.SetDlgItemText(1219, c.location);
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded()) << c.name;
        // The refused field is selected: what is typed next replaces it.
        const int field = c.location == where.path() + "/missing" ? 1219 : 1455;
        QTest::keyClicks(dlg.GetDlgItemAs<CEdit>(field)->widget(), "Z");
        EXPECT_EQ(dlg.GetDlgItemText(field), "Z") << c.name;
    }
    EXPECT_FALSE(fs::exists(where.path() + "/Trail "));
    EXPECT_FALSE(fs::exists(where.path() + "/.x"));
    EXPECT_EQ(script.messages().at(0).caption, "Create New Project Directory");
    EXPECT_FALSE(fs::exists(where.path() + "/missing"));
    EXPECT_FALSE(fs::exists(Cwd() + "/Inside/Project.qvp"));
}

TEST_F(ProjectWindow, BrowseFillsTheLocationAndCancelChangesNothing)
{
    MakeProject();
    TempDir where;
    ASSERT_TRUE(StartApp());
    CProjectNew dlg;
    ASSERT_TRUE(dlg.InitForTest());
    const std::string before = dlg.GetDlgItemText(1219);
    ScriptedPrompter script;
    // An empty path is the script's Cancel. It must not be taken for a choice, or the location
    // field would be emptied.
    script.expectFolder("");
    dlg.GetDlgItemAs<CButton>(1456)->Click();
    EXPECT_EQ(dlg.GetDlgItemText(1219), before);
    EXPECT_EQ(script.folderRequests().at(0).title, "Choose a directory");
    script.expectFolder(where.path());
    dlg.GetDlgItemAs<CButton>(1456)->Click();
    EXPECT_EQ(dlg.GetDlgItemText(1219), where.path());
}

TEST_F(ProjectWindow, SaveAsCopiesTheProjectAndOpenReopensIt)
{
    MakeProject("Original");
    MakeScenario("Loam", "Loam field");
    TempDir where;
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    SetModalHook([&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgId(), 146);
        dlg.SetDlgItemText(1457, "Copy");
        dlg.SetDlgItemText(1458, "The copy");
        dlg.SetDlgItemText(1459, where.path());
        dlg.OnOK();
    });
    ASSERT_TRUE(RouteCommand({&theApp}, ID_PROJECT_SAVE_AS));
    const std::string copy = where.path() + "/Copy";
    EXPECT_EQ(theApp.Project().GetFolder(), copy);
    // Save As moves the application over to the copy, and no scenario is carried along as the
    // current one.
    EXPECT_TRUE(theApp.Project().GetScenarioDir().empty());
    EXPECT_TRUE(fs::exists(copy + "/Loam/qvzzzz.000"));
    EXPECT_EQ(Rows(), (Names{"Loam"}));
    auto lines = Lines(copy + "/Project.qvp");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "The copy");
    EXPECT_EQ(lines[7], "Loam=Loam field");
    // The new description goes into the copy alone; the project it was made from keeps its own.
    EXPECT_EQ(Lines(Cwd() + "/Project.qvp")[3], "Original");

    // Reopen the original through File Open.
    script.expectFiles({Cwd() + "/Project.qvp"});
    ASSERT_TRUE(RouteCommand({&theApp}, ID_FILE_OPEN));
    EXPECT_EQ(theApp.Project().GetFolder(), Cwd());
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_DESCRIPTION), "Original");
    EXPECT_EQ(Rows(), (Names{"Loam"}));
    const FileRequest& r = script.fileRequests().at(0);
    EXPECT_EQ(r.title, "Open Project File");
    EXPECT_EQ(r.okLabel, "Open Project");
    // The chooser starts in the folder of the project open at that moment, which is the copy and
    // not the project about to be reopened.
    EXPECT_EQ(r.initialDir, copy);
}

TEST_F(ProjectWindow, SaveAsAndOpenRefusals)
{
    MakeProject("Original");
    MakeScenario("Loam", "Loam field");
    TempDir where;
    where.write("Full/file.txt", "x\n");
    where.write("Other/Project.qvp", ProjectHeader("other"));
    ASSERT_TRUE(StartApp());
    ScriptedPrompter script;
    struct Case {
        std::string name, location, message;
    };
    // Four different reasons to refuse. "Sub" and "Inner" both lie below the open project, where
    // the copy would become part of the folder being copied, yet they get different messages: one
    // is inside a scenario, the other in Analysis.
    const std::vector<Case> cases = {
        {"Full", where.path(), "already exists and is not empty"},
        {"Sub", Cwd() + "/Loam", "within an \nexisting workspace"},
        {"Inner", Cwd() + "/Analysis", "lies inside the current project"},
        {"Bad|Name", where.path(), "illegal character \"|\""},
    };
    for (const Case& c : cases) {
        script.expectMessage(IDOK, c.message);
        // Starts as true, so the check below also fails if the dialog did not open and the hook
        // did not run.
        bool ended = true;
        SetModalHook([&](CDialog& dlg) {
            dlg.SetDlgItemText(1457, c.name);
            dlg.SetDlgItemText(1459, c.location);
            dlg.OnOK();
            ended = dlg.IsEnded();
        });
        RouteCommand({&theApp}, ID_PROJECT_SAVE_AS);
        EXPECT_FALSE(ended) << c.name;
        EXPECT_EQ(theApp.Project().GetFolder(), Cwd());
    }
    // The folder held one file, and the first entry must still be that file.
    EXPECT_EQ(fs::directory_iterator(where.path() + "/Full")->path().filename(), "file.txt");
    EXPECT_FALSE(fs::exists(Cwd() + "/Analysis/Inner"));

    // Open: the exact file name, a folder with "Meteorology"; cancel says nothing.
    script.expectFiles({Cwd() + "/project.qvp"}).expectMessage(IDOK, "Can only open Project.qvp files...");
    // This folder has a correctly named Project.qvp but no Meteorology beside it, so it passes the
    // check of the name and fails the one of the structure.
    script.expectFiles({where.path() + "/Other/Project.qvp"}).expectMessage(IDOK, "Directory Structure Invalid.");
    script.expectFiles({});
    for (int i = 0; i < 3; ++i)
        RouteCommand({&theApp}, ID_FILE_OPEN);
    EXPECT_EQ(theApp.Project().GetFolder(), Cwd());
}

TEST_F(ProjectWindow, ScreenshotOfTheExampleProject)
{
    // A copy: the window rewrites "Project.qvp".
    fs::copy(kRepo + "/examples/Example", Cwd(), fs::copy_options::recursive);
    ASSERT_TRUE(StartApp());
    ASSERT_EQ(Rows(), (Names{"Loam Maize"}));
    EXPECT_EQ(List()->GetItemImage(0), 1);
    CChildFrame* frame = theApp.GetProjectTemplate()->GetFirstFrame();
    frame->resize(frame->sizeHint());
    // Lets Qt deliver the pending resize and layout events, so that the picture shows the window
    // at its new size.
    QCoreApplication::processEvents();
    const QPixmap shot = frame->grab();
    // Beside the other screenshots, out of the executable directory.
    const std::string dir = std::string(NIVOR_BIN_DIR) + "/../screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(shot.save(QString::fromStdString(dir + "/project_window.png")));
    // The picture is saved for people to look at and is not compared with a reference; the width
    // only shows that a window of a sensible size was drawn.
    EXPECT_GT(shot.width(), 400);
}

TEST_F(ProjectWindow, KeysMoveOnAndOpenAndStampsShowWhole)
{
    MakeProject();
    MakeScenario("Loam", "Loam field");
    ASSERT_TRUE(StartApp());
    // The window is shown because the test relies on keyboard focus and painting, and Qt gives the
    // focus only to widgets that are visible.
    theApp.m_pMainWnd->show();
    QApplication::processEvents();

    // Tab leaves the description instead of going into it (and into Project.qvp).
    auto* description = qobject_cast<QPlainTextEdit*>(Form()->GetDlgItem(IDC_PROJECT_DESCRIPTION)->widget());
    ASSERT_NE(description, nullptr);
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_FALSE(description->hasFocus());
    EXPECT_EQ(Form()->GetDlgItemText(IDC_PROJECT_DESCRIPTION), "Two fields");

    // Every stamp shows whole in its column once painted.
    auto* view = qobject_cast<ReportListView*>(List()->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_FALSE(view->grab().isNull());
    // The three columns are the name and the two stamps. Each must be at least as wide as its text
    // in the view's own font plus a margin of 8 pixels, so the check holds whatever font the
    // machine has.
    for (int col = 0; col < 3; ++col) {
        const QString text = QString::fromStdString(List()->GetItemText(0, col));
        EXPECT_GE(view->columnWidth(col), view->fontMetrics().horizontalAdvance(text) + 8) << text.toStdString();
    }

    // Enter on the list opens the selected scenario, as a double click does.
    Select("Loam");
    view->setFocus();
    // The key goes to the view, not to the form, so the way from the list widget through the
    // window to the open command is covered as a whole.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_EQ(m_openedScenario, Cwd() + "/Loam");
}
