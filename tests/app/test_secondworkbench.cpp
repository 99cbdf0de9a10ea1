// Two workbenches on one scenario, each a process started through the
// production start-up: the second open is refused and touches nothing, the
// first one's Exit -> No then discards what it edited; a killed holder's
// scenario opens at once; a batch run, Delete Scenario, Copy Scenario,
// Project P-Est, Save Project As and Delete Project leave a scenario open in
// another workbench alone and say so; a window whose new scenario another
// workbench took first leaves that workbench's files alone.
//
// The other workbench is this test program run again on one test
// (SecondWorkbenchChild), driven line by line through its standard input;
// it answers with lines beginning "@@ ".

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/projectsaveasdlg.h"
#include "app/scenariosaveasdlg.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "shared/runaside.h"
#include "estimation/projectpestsheet.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "runs/batchrundlg.h"
#include "shared/fileio.h"
#include "shared/filelock.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariolock.h"

#include "appfixture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

using namespace nivor;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

const char* const kChildEnv = "NIVOR_SECOND_WORKBENCH_PROJECT";

// Every file below folder (relative path -> bytes); {} when there is no folder.
Tree TreeOf(const std::string& folder)
{
    Tree tree;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            ReadFileBytes(it->path().string(), tree[fs::relative(it->path(), folder).string()]);
    return tree;
}

// The names whose bytes differ between two trees (or that only one holds):
// empty when they are the same, byte for byte.
std::vector<std::string> Differences(const Tree& a, const Tree& b)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names.push_back(name);
    return names;
}

Tree Without(Tree t, const std::string& name)
{
    t.erase(name);
    return t;
}

std::vector<std::string> Saved(const std::string& project)
{
    return FindFilesToList(project, ".~*.saved.*", FindKind::Both);
}

CProjectForm* Form() { return dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()); }

// Selects the scenario in the project window and presses a button of it.
void PressOn(const std::string& name, int button)
{
    auto* list = Form()->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == name)
            list->SetSelected(i);
    Form()->GetDlgItemAs<CButton>(button)->Click();
    QCoreApplication::processEvents();
}

// Iteration Control, two passes, OK: an edit written straight into the scenario's files.
void EditWithASheet() { SetPassesWithIterationControl("2"); }

void ExitAnswering(int answer)
{
    ScriptedPrompter script;
    script.expectMessage(answer, "Save before closing?");
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    apptest::PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
}

// The other workbench, a process of its own.
class OtherWorkbench {
public:
    explicit OtherWorkbench(const std::string& project)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::setenv(kChildEnv, project.c_str(), 1);
            ::execl("/proc/self/exe", "test_app", "--gtest_filter=SecondWorkbenchChild.DISABLED_Serves",
                    "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~OtherWorkbench()
    {
        if (m_pid > 0) {
            Say("quit");
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            int status = 0;
            while (::waitpid(m_pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    Kill();
                    break;
                }
                ::usleep(20000);
            }
        }
        if (m_in >= 0)
            ::close(m_in);
        if (m_out >= 0)
            ::close(m_out);
    }
    OtherWorkbench(const OtherWorkbench&) = delete;
    OtherWorkbench& operator=(const OtherWorkbench&) = delete;

    // Sends a command and returns its answer lines (without "@@ "), up to "end".
    std::vector<std::string> Do(const std::string& command)
    {
        Say(command);
        std::vector<std::string> lines;
        std::string line;
        while (ReadLine(line)) {
            if (line.rfind("@@ ", 0) != 0)
                continue;
            if (line == "@@ end")
                return lines;
            lines.push_back(line.substr(3));
        }
        lines.push_back("<no answer>");
        return lines;
    }
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    void Say(const std::string& command)
    {
        const std::string text = command + "\n";
        if (m_in >= 0)
            (void)!::write(m_in, text.data(), text.size());
    }
    bool ReadLine(std::string& line)
    {
        line.clear();
        for (;;) {
            const std::size_t nl = m_buffer.find('\n');
            if (nl != std::string::npos) {
                line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return true;
            }
            pollfd p{m_out, POLLIN, 0};
            if (m_out < 0 || ::poll(&p, 1, 120000) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

// Answers every box of the other workbench, recording it: No to "Save
// before closing?" when asked to, OK to the rest.
class AnsweringPrompter : public StrictPrompter {
public:
    int messageBox(const MessageRequest& r) override
    {
        std::string text = r.text;
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;)
            text.replace(at, 1, "\\n");
        boxes.push_back(text);
        if (r.text.find("Save before closing?") != std::string::npos)
            return IDNO;
        return IDOK;
    }
    std::vector<std::string> boxes;
};

class SecondWorkbench : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        m_backup = JoinPath(Cwd(), "~Loam Maize");
        RegisterWorkbench();
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }
    bool Start()
    {
        const bool ok = StartApp();
        QCoreApplication::processEvents();
        return ok && Form();
    }
    std::string m_scenario, m_backup;
};

const std::string kRefused = "The scenario \"Loam Maize\" is open elsewhere: another NIVOR2 workbench has it open, or is "
                             "running, copying or deleting it.\nIt was not opened here, and nothing in it was changed. "
                             "Close it there (Exit), then open it again.";

} // namespace

// The other workbench: started by the tests below, never on its own.
class SecondWorkbenchChild : public SecondWorkbench {};

TEST_F(SecondWorkbenchChild, DISABLED_Serves)
{
    const char* project = std::getenv(kChildEnv);
    if (!project)
        GTEST_SKIP() << "started by the two-workbench tests";
    fs::current_path(project);
    ASSERT_TRUE(Start());
    AnsweringPrompter boxes;
    Prompter* strict = SetPrompter(&boxes);
    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        boxes.boxes.clear();
        if (command == "open") {
            PressOn("Loam Maize", IDC_OPEN_SCENARIO);
            std::cout << "@@ window " << (theApp.IsScenarioOpen() ? 1 : 0) << "\n";
        } else if (command == "sheet") {
            EditWithASheet();
        } else if (command == "exit") {
            ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
            apptest::PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
            std::cout << "@@ window " << (theApp.IsScenarioOpen() ? 1 : 0) << "\n";
        }
        for (const std::string& b : boxes.boxes)
            std::cout << "@@ box " << b << "\n";
        std::cout << "@@ end" << std::endl;
    }
    SetPrompter(strict);
}

// Workbench 2 (the other process) holds the scenario with an edit; this
// one's open is refused and changes nothing; Exit -> No there then discards
// the edit, and the scenario opens here.
TEST_F(SecondWorkbench, AnOpenInAnotherWorkbenchRefusesTheOpenHere)
{
    const Tree original = TreeOf(m_scenario);
    OtherWorkbench other(Cwd());
    EXPECT_EQ(other.Do("open"), std::vector<std::string>{"window 1"});
    EXPECT_EQ(other.Do("sheet"), std::vector<std::string>{});
    const Tree edited = TreeOf(m_scenario), backup = TreeOf(m_backup);
    ASSERT_FALSE(Differences(Without(edited, "Scenario.qvp"), Without(original, "Scenario.qvp")).empty());
    ASSERT_FALSE(backup.empty());

    ASSERT_TRUE(Start());
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, kRefused);
        PressOn("Loam Maize", IDC_OPEN_SCENARIO);
        EXPECT_EQ(script.messages().at(0).text, kRefused);
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_FALSE(theApp.IsScenarioOpen());
    // Byte for byte: no backup taken aside or made again, no temporary removed.
    EXPECT_EQ(Differences(TreeOf(m_scenario), edited), std::vector<std::string>{});
    EXPECT_EQ(Differences(TreeOf(m_backup), backup), std::vector<std::string>{});
    EXPECT_TRUE(Saved(Cwd()).empty());

    EXPECT_EQ(other.Do("exit"), (std::vector<std::string>{"window 0", "box Save before closing?"}));
    EXPECT_EQ(Differences(Without(TreeOf(m_scenario), "Scenario.qvp"), Without(original, "Scenario.qvp")),
              std::vector<std::string>{});
    EXPECT_FALSE(PathExists(m_backup));
    EXPECT_FALSE(PathExists(ScenarioLockPath(m_scenario)));

    // Let go there, it opens here, and nothing is said of a session that ended.
    PressOn("Loam Maize", IDC_OPEN_SCENARIO);
    EXPECT_TRUE(theApp.IsScenarioOpen());
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
}

// The other order: this workbench holds the scenario with an edit; the
// other's open is refused there, with the same words, and changes nothing;
// Exit -> No here discards the edit.
TEST_F(SecondWorkbench, AnOpenHereRefusesTheOpenInAnotherWorkbench)
{
    const Tree original = TreeOf(m_scenario);
    ASSERT_TRUE(Start());
    PressOn("Loam Maize", IDC_OPEN_SCENARIO);
    ASSERT_TRUE(theApp.IsScenarioOpen());
    EditWithASheet();
    const Tree edited = TreeOf(m_scenario), backup = TreeOf(m_backup);
    ASSERT_FALSE(Differences(Without(edited, "Scenario.qvp"), Without(original, "Scenario.qvp")).empty());

    {
        OtherWorkbench other(Cwd());
        std::string refused = kRefused;
        for (std::size_t at = 0; (at = refused.find('\n', at)) != std::string::npos;)
            refused.replace(at, 1, "\\n");
        EXPECT_EQ(other.Do("open"), (std::vector<std::string>{"window 0", "box " + refused}));
    }
    EXPECT_EQ(Differences(TreeOf(m_scenario), edited), std::vector<std::string>{});
    EXPECT_EQ(Differences(TreeOf(m_backup), backup), std::vector<std::string>{});
    EXPECT_TRUE(Saved(Cwd()).empty());

    ExitAnswering(IDNO);
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_EQ(Differences(Without(TreeOf(m_scenario), "Scenario.qvp"), Without(original, "Scenario.qvp")),
              std::vector<std::string>{});
    EXPECT_FALSE(PathExists(m_backup));
}

// On a file system without locks: the other workbench holds the scenario
// with an edit, and the open here, which cannot lock, opens as a window
// that holds nothing and says why. Nothing of the other's is changed: no
// backup kept aside or made again, no temporary removed, at the open or
// at Exit here; Exit -> No there then discards the edit.
TEST_F(SecondWorkbench, AnOpenThatCannotLockChangesNothingOfTheHoldersFiles)
{
    const Tree original = TreeOf(m_scenario);
    OtherWorkbench other(Cwd());
    ASSERT_EQ(other.Do("open"), std::vector<std::string>{"window 1"});
    other.Do("sheet");
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "run.TMP"), "the other's temporary").ok);
    const Tree edited = TreeOf(m_scenario), backup = TreeOf(m_backup);
    ASSERT_FALSE(backup.empty());

    ASSERT_TRUE(Start());
    struct NoLocks {
        NoLocks() { SetFlockCallForTests([](int, int) { errno = ENOLCK; return -1; }); }
        ~NoLocks() { SetFlockCallForTests(nullptr); }
    } noLocks;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" cannot be protected from a second workbench:\n");
        PressOn("Loam Maize", IDC_OPEN_SCENARIO);
        const std::string& told = script.messages().at(0).text;
        EXPECT_NE(told.find("this window leaves the folder as it found it: it finishes no step a crash may have cut "
                            "and makes no working backup. Changes made here cannot be discarded"),
                  std::string::npos)
            << told;
    }
    ASSERT_TRUE(theApp.IsScenarioOpen());
    EXPECT_EQ(Differences(TreeOf(m_scenario), edited), std::vector<std::string>{});
    EXPECT_EQ(Differences(TreeOf(m_backup), backup), std::vector<std::string>{});
    EXPECT_TRUE(Saved(Cwd()).empty());
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO); // nothing edited here: nothing to ask
    apptest::PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_EQ(Differences(TreeOf(m_scenario), edited), std::vector<std::string>{});
    EXPECT_EQ(Differences(TreeOf(m_backup), backup), std::vector<std::string>{});
    EXPECT_TRUE(Saved(Cwd()).empty());

    EXPECT_EQ(other.Do("exit"), (std::vector<std::string>{"window 0", "box Save before closing?"}));
    EXPECT_EQ(Differences(Without(Without(TreeOf(m_scenario), "Scenario.qvp"), "run.TMP"),
                          Without(original, "Scenario.qvp")),
              std::vector<std::string>{});
}

// A workbench killed with its scenario open never blocks: the open here
// takes the scenario at once, and finds the edits the killed one left.
TEST_F(SecondWorkbench, AKilledWorkbenchsScenarioOpensAtOnce)
{
    OtherWorkbench other(Cwd());
    ASSERT_EQ(other.Do("open"), std::vector<std::string>{"window 1"});
    other.Do("sheet");
    other.Kill();
    ASSERT_TRUE(Start());
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The scenario \"Loam Maize\" holds changes that may not have been saved");
    PressOn("Loam Maize", IDC_OPEN_SCENARIO);
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_EQ(Saved(Cwd()).size(), 1u);
}

// Commands that work on scenarios from outside their windows leave one open
// in another workbench alone, and say so.
TEST_F(SecondWorkbench, CommandsLeaveAScenarioOpenElsewhereAlone)
{
    ASSERT_TRUE(CopyFolderTree(m_scenario, JoinPath(Cwd(), "Second")).ok);
    OtherWorkbench other(Cwd());
    ASSERT_EQ(other.Do("open"), std::vector<std::string>{"window 1"});
    const Tree held = TreeOf(m_scenario);
    ASSERT_TRUE(Start());
    const std::string openElsewhere = OpenElsewhereText({"Loam Maize"});

    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, openElsewhere + "\nIt was not deleted.");
        PressOn("Loam Maize", IDC_DELETE_SCENARIO);
        EXPECT_EQ(script.messages().at(0).caption, "Delete Scenario");
    }
    EXPECT_TRUE(IsDirectory(m_scenario));
    {
        ScriptedPrompter script;
        script.expectPopup(ID_LIST_COPY_SCENARIO)
            .expectFolder(m_scenario)
            .expectMessage(IDOK, openElsewhere + "\nNothing was copied: the copy could take changes not saved there. "
                                                 "Close it there, then copy it again.");
        Form()->OnScenarioListRightClick();
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    // Chosen through a link to it, the copy is refused all the same, and
    // the scenario is named: the hold is the folder's, not the link's.
    TempDir elsewhere;
    const std::string link = elsewhere.file("link-to-scenario");
    fs::create_directory_symlink(m_scenario, link);
    {
        ScriptedPrompter script;
        script.expectPopup(ID_LIST_COPY_SCENARIO)
            .expectFolder(link)
            .expectMessage(IDOK, openElsewhere + "\nNothing was copied: the copy could take changes not saved there. "
                                                 "Close it there, then copy it again.");
        Form()->OnScenarioListRightClick();
    }
    EXPECT_FALSE(PathExists(elsewhere.file(".~link-to-scenario.lock")));

    // A batch of it alone runs nothing; a batch of both runs without it.
    AnswerBatchChoosing({"Loam Maize"});
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, openElsewhere + "\nNothing was run.");
        ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
    }
    EXPECT_FALSE(theApp.Run().engine.Going());
    AnswerBatchChoosing({"Loam Maize", "Second"});
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, openElsewhere + "\nThe batch runs without it.");
        script.expectMessage(IDOK, "Batch Simulations complete: 1 scenario ran.");
        ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
        ASSERT_TRUE(WaitForRunEnd(120000));
    }
    EXPECT_TRUE(PathExists(JoinPath(JoinPath(Cwd(), "Second"), "cntrl.dat")));

    SetModalHook([](CDialog& d) {
        auto& sheet = dynamic_cast<CProjectPEST_MainSheet&>(d);
        CProjectPEST_ScenarioSel& page = sheet.Page();
        auto* list = page.GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
        for (int i = 0; i < list->GetCount(); ++i)
            list->ClickItem(i);
        page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
        sheet.EndDialog(IDCANCEL);
    });
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error: " + openElsewhere + "\nNo PEST files were written: close it there first.");
        ChooseProjectMenuItem(ID_PROJECT_PEST);
    }
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "ProjectPEST")));

    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        d.SetDlgItemText(1457, "Copy");
        d.OnOK();
        d.EndDialog(IDCANCEL);
    });
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, openElsewhere + "\nThe project was not copied: close it there first.");
        ChooseProjectMenuItem(ID_PROJECT_SAVE_AS);
    }
    SetModalHook({});
    EXPECT_FALSE(PathExists(JoinPath(PathFolder(Cwd()), "Copy")));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, openElsewhere + "\nThe project was not deleted.");
        theApp.m_pMainWnd->SendCommand(ID_DELETE_PROJECT);
    }
    EXPECT_TRUE(IsDirectory(m_scenario));
    EXPECT_EQ(Differences(TreeOf(m_scenario), held), std::vector<std::string>{});
}

// Here flock fails (a file system whose lock manager does not answer)
// while the other workbench holds the scenario with an edit and a
// calibration going (its inputs set aside, one rewritten): every command
// that works on it from outside asks first, Enter or No changes nothing,
// and a copy made on Yes takes it as it is: nothing of the holder's is put
// back or cleaned, here or in the copy's making.
TEST_F(SecondWorkbench, CommandsThatCannotLockAskFirstAndLeaveTheHoldersFilesAlone)
{
    ASSERT_TRUE(CopyFolderTree(m_scenario, JoinPath(Cwd(), "Second")).ok);
    OtherWorkbench other(Cwd());
    ASSERT_EQ(other.Do("open"), std::vector<std::string>{"window 1"});
    other.Do("sheet");
    RunAside calibration;
    ASSERT_TRUE(calibration.SetAside(m_scenario).ok);
    const std::vector<std::string> inputs = FindFilesToList(m_scenario, "*.dat", FindKind::Files);
    ASSERT_FALSE(inputs.empty());
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, inputs.front()), "rewritten by a model run").ok);
    const Tree held = TreeOf(m_scenario), backup = TreeOf(m_backup);
    ASSERT_FALSE(backup.empty());
    // A copy holds the calibration's state as it was: the inputs set aside
    // and the one rewritten (its other files are pointed at the copy).
    const std::string aside = PathName(calibration.Folder());
    const auto takenAsItWas = [&](const std::string& copyDir) {
        Tree mid;
        for (const auto& [name, bytes] : held)
            if (name.rfind(aside + "/", 0) == 0 || name == inputs.front())
                mid[name] = bytes;
        Tree inCopy = TreeOf(copyDir);
        std::erase_if(inCopy, [&mid](const auto& e) { return !mid.count(e.first); });
        return mid.size() > 1 && Differences(inCopy, mid).empty();
    };

    ASSERT_TRUE(Start());
    struct NoLocks {
        NoLocks() { SetFlockCallForTests([](int, int) { errno = ENOLCK; return -1; }); }
        ~NoLocks() { SetFlockCallForTests(nullptr); }
    } noLocks;
    const std::string unheld = "The scenario \"Loam Maize\" cannot be protected from a second workbench:\nthe file "
                               "system of " + fs::canonical(Cwd()).string() + " does not lock files (" +
                               std::strerror(ENOLCK) + ")\nAnother NIVOR2 workbench may have it open without this "
                               "one knowing.\n";
    {
        ScriptedPrompter script;
        script.expectEnter(unheld + "If it is open there, deleting it takes that workbench's unsaved changes and "
                                    "working backup with it. Delete it anyway?");
        PressOn("Loam Maize", IDC_DELETE_SCENARIO);
        EXPECT_EQ(script.messages().at(0).caption, "Delete Scenario");
    }
    AnswerBatchChoosing({"Loam Maize"});
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, unheld + "If it is open there, the run changes the files that workbench is "
                                            "working with. Run it anyway?");
        ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
    }
    EXPECT_FALSE(theApp.Run().engine.Going());
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "The scenarios \"Loam Maize\" and \"Second\" cannot be protected from a second "
                                   "workbench:\nthe file system of " + fs::canonical(Cwd()).string() +
                                   " does not lock files (" + std::strerror(ENOLCK) + ")\nAnother NIVOR2 workbench "
                                   "may have them open without this one knowing.\nIf one is open there, deleting the "
                                   "project takes that workbench's unsaved changes with it. Delete the project "
                                   "anyway?");
        theApp.m_pMainWnd->SendCommand(ID_DELETE_PROJECT);
    }
    SetModalHook([](CDialog& d) {
        auto& sheet = dynamic_cast<CProjectPEST_MainSheet&>(d);
        auto* list = sheet.Page().GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
        for (int i = 0; i < list->GetCount(); ++i)
            list->ClickItem(i);
        sheet.Page().GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
        sheet.EndDialog(IDCANCEL);
    });
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "The scenarios \"Loam Maize\" and \"Second\" cannot be protected from a second "
                                   "workbench:");
        ChooseProjectMenuItem(ID_PROJECT_PEST);
        EXPECT_NE(script.messages().at(0).text.find("Write the PEST files anyway?"), std::string::npos);
    }
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "ProjectPEST")));
    EXPECT_EQ(Differences(TreeOf(m_scenario), held), std::vector<std::string>{});

    // Save Project As: No, then Yes; the copy opens, and its scenarios are
    // copied as they were.
    TempDir location;
    SetModalHook([&location](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        d.SetDlgItemText(1457, "Copy");
        d.SetDlgItemText(1459, location.path());
        d.OnOK();
        d.OnOK();
        if (!d.IsEnded())
            d.EndDialog(IDCANCEL);
    });
    const std::string copyAs = "Copy the project anyway? Those scenarios are copied as they are, and nothing in them "
                               "is changed.";
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, copyAs).expectMessage(IDYES, copyAs);
        ChooseProjectMenuItem(ID_PROJECT_SAVE_AS);
    }
    SetModalHook({});
    const std::string copy = JoinPath(location.path(), "Copy");
    ASSERT_EQ(theApp.Project().GetFolder(), copy);
    EXPECT_TRUE(takenAsItWas(JoinPath(copy, "Loam Maize")));
    EXPECT_EQ(Differences(TreeOf(m_scenario), held), std::vector<std::string>{});

    // In the copy: Delete on Yes; then Copy Scenario of the held one, No,
    // then Yes: copied as it is.
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Delete it anyway?")
            .expectMessage(IDOK, "Delete selected scenario \"Loam Maize\"?"); // no analysis file: no question
        PressOn("Loam Maize", IDC_DELETE_SCENARIO);
    }
    ASSERT_FALSE(PathExists(JoinPath(copy, "Loam Maize")));
    const std::string copyIt = unheld + "If it is open there, the copy may take changes not saved there. Copy it as it "
                                        "is anyway? Nothing in it is changed.";
    {
        ScriptedPrompter script;
        script.expectPopup(ID_LIST_COPY_SCENARIO).expectFolder(m_scenario).expectMessage(IDNO, copyIt);
        Form()->OnScenarioListRightClick();
    }
    EXPECT_FALSE(PathExists(JoinPath(copy, "Loam Maize")));
    {
        ScriptedPrompter script;
        script.expectPopup(ID_LIST_COPY_SCENARIO)
            .expectFolder(m_scenario)
            .expectMessage(IDYES, copyIt)
            .expectMessage(IDOK, "1. BROWSE")
            .expectFiles({})
            .expectMessage(IDOK, "!All Climate Files Not Copied!");
        Form()->OnScenarioListRightClick();
    }
    EXPECT_TRUE(takenAsItWas(JoinPath(copy, "Loam Maize")));

    // The holder's files as it left them: its edit, its backup and its
    // calibration's inputs set aside.
    EXPECT_EQ(Differences(TreeOf(m_scenario), held), std::vector<std::string>{});
    EXPECT_EQ(Differences(TreeOf(m_backup), backup), std::vector<std::string>{});
    EXPECT_TRUE(calibration.PutBack().ok);
}

// Where the scenario cannot be locked, it opens, and the user is told.
TEST_F(SecondWorkbench, AScenarioThatCannotBeLockedOpensAndSaysSo)
{
    ASSERT_TRUE(MakeDirectory(ScenarioLockPath(m_scenario)).ok);
    ASSERT_TRUE(Start());
    ScriptedPrompter script;
    const std::string lock = ScenarioLockPath(m_scenario);
    script.expectMessage(IDOK, "The scenario \"Loam Maize\" cannot be protected from a second workbench:\n" + lock +
                                   " is a folder, where the scenario's lock file belongs, so the scenario cannot be "
                                   "locked. Remove " + lock + " (the workbench makes its lock file itself).\nIt is "
                                   "open here;");
    PressOn("Loam Maize", IDC_OPEN_SCENARIO);
    EXPECT_TRUE(theApp.IsScenarioOpen());
}

// New Scenario or Save As made a scenario that another workbench took
// before this window could hold it (here a lock held by the test): the
// window shows it and says so, and writes nothing of that workbench's in
// its folder: no working backup over its own, no results check that takes
// its run's progress file, and an Exit that leaves its backup,
// temporaries and outputs, though "delete output" is ticked. Its edits can
// be saved, not discarded.
TEST_F(SecondWorkbench, AWindowThatLostItsNewScenarioLeavesTheOthersFilesAlone)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        int command;
        ModalHook answer;
    };
    const Case cases[] = {
        {"Taken", ID_NEW_SCENARIO, {}},
        {"Taken As", ID_SAVE_SCENARIO_AS,
         [](CDialog& dlg) {
             auto& d = dynamic_cast<CScenarioSaveAs&>(dlg);
             d.SetDlgItemText(CScenarioSaveAs::IDC_NAME, "Taken As");
             d.OnOK();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressOn("Loam Maize", IDC_OPEN_SCENARIO);
        ASSERT_TRUE(theApp.IsScenarioOpen());
        const std::string made = JoinPath(Cwd(), c.name), madeBackup = JoinPath(Cwd(), std::string("~") + c.name);
        ScenarioLock other;
        ASSERT_EQ(other.Take(made), ScenarioLock::State::Held);
        // The other workbench's working backup, made before this window's move.
        ASSERT_TRUE(fs::create_directories(madeBackup));
        ASSERT_TRUE(WriteFileAtomic(JoinPath(madeBackup, "Scenario.qvp"), "the other's backup").ok);
        const Tree backup = TreeOf(madeBackup);
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, OpenElsewhereText({c.name}) +
                                           "\nThis window shows it as well: close one of the two before changing it.");
            if (c.answer)
                SetModalHook(c.answer);
            else
                AnswerNewScenarioFromCurrent(c.name);
            ChooseScenarioMenuItem(c.command);
            SetModalHook({});
        }
        ASSERT_EQ(OpenScenarioName(), c.name);
        EXPECT_EQ(Differences(TreeOf(madeBackup), backup), std::vector<std::string>{});
        // What the other workbench works with: a write temporary and a run going.
        const std::vector<std::string> others = {"run.TMP", "ZUVIZAV.OUT", "nutri.plt", "NIVOR2.LOG"};
        for (const std::string& f : others)
            ASSERT_TRUE(WriteFileAtomic(JoinPath(made, f), "the other's").ok);
        OpenScenarioView()->OnCheckResultsCurrent();
        EXPECT_TRUE(PathExists(JoinPath(made, "ZUVIZAV.OUT")));
        OpenScenarioView()->CheckDlgButton(CScenarioView::IDC_DELETE_OUTPUT, 1);

        // An edit here can only be saved: the backup is the other's.
        OpenScenarioView()->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "edited here");
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "cannot be discarded: another workbench has it open, and keeps its working "
                                       "backup.\nSave them?");
            ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
            apptest::PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
        }
        EXPECT_FALSE(theApp.IsScenarioOpen());
        EXPECT_EQ(apptest::Lines(JoinPath(made, "Scenario.qvp")).at(1), "edited here");
        for (const std::string& f : others)
            EXPECT_TRUE(PathExists(JoinPath(made, f))) << f;
        EXPECT_EQ(Differences(TreeOf(madeBackup), backup), std::vector<std::string>{});
        EXPECT_TRUE(PathExists(ScenarioLockPath(made)));
        // Loam Maize was let go when the window moved on.
        EXPECT_FALSE(PathExists(ScenarioLockPath(m_scenario)));
    }
}
