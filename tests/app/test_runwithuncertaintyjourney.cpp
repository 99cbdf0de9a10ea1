// Runs with uncertainty from start-up: the scenario window's command stays
// grey until an uncertainty run has left "pest/params.unc", then runs the
// scenario once per parameter set through the suite (here a launcher that
// leaves what the engine would) and keeps the per-set files when asked.

#include "appfixture.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "estimation/pestrunner.h"
#include "estimation/runwithuncertainty.h"
#include "modalhookscope.h"
#include "tests/estimation/fakecaseruns.h"
#include "platform/controls.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace nivor;

namespace {

class RunWithUncertaintyJourney : public AppTest {};

// Finds the command in the scenario window's menu and reads its state as a user opening the menu
// would see it. A command that is not in the menu counts as disabled, so a lost menu entry makes
// the ASSERT_TRUE on this fail rather than crash.
bool CommandEnabled(int command)
{
    CMainFrame* frame = theApp.m_pMainWnd;
    QAction* item = frame->FindMenuAction(IDR_SCENARIO, command);
    if (!item)
        return false;
    // The popup update has to come before isEnabled, because it is what brings the item's state in
    // line with the files on disk. Without it the answer could be left over from before params.unc
    // was written.
    frame->UpdateMenuPopup(qobject_cast<QMenu*>(item->parent()));
    return item->isEnabled();
}

TEST_F(RunWithUncertaintyJourney, TheCommandRunsEverySetAndKeepsTheFilesOnYes)
{
    RegisterWorkbench();
    ASSERT_TRUE(StartApp());
    ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
    // The launcher is state shared by the whole process, not by this test, so it is put back to an
    // empty one at the end.
    CPestRunner::SetLauncher(FakeCaseRunSuite("Loam Maize"));
    const std::string scenario = OpenScenarioDir();
    // Checked before pest/params.unc exists. The same call after the file is written must give
    // true, so the pair shows that the file is what makes the difference.
    EXPECT_FALSE(CommandEnabled(ID_RUN_WITH_UNCERTAINTY));
    // The shipped run list names the folder the example was made in; Save
    // writes it for this copy, as the worker copies need.
    {
        // The block ends this script before the one for the run is made, so each prompter covers
        // its own command only.
        ScriptedPrompter saving;
        saving.expectMessage(IDOK, "Saving Scenario Information");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }

    // The five lines are name, description, input time, run time, and then status and stale flag,
    // so "1   0" means status 1 and not stale.
    WriteFileAtomic(JoinPath(scenario, "Scenario.qvp"), "Loam Maize\r\nx\r\n0\r\n0\r\n1   0\r\n");
    MakeDirectory(JoinPath(scenario, "pest"));
    // The set IDs have gaps, so files named by position (1, 2, 3) instead of by ID (4, 9, 17)
    // would show up in the listing below. Each ID needs its own pest/case<ID>.par beside this
    // table.
    WriteFileAtomic(JoinPath(scenario, "pest/params.unc"), "Set-ID,bd_1,\n4,1.4,\n9,1.5,\n17,1.6,\n");
    for (int set : {4, 9, 17})
        WriteFileAtomic(JoinPath(scenario, StrFormat("pest/case%d.par", set)), "single point\n");
    ASSERT_TRUE(CommandEnabled(ID_RUN_WITH_UNCERTAINTY));

    ScriptedPrompter script;
    script.expectMessage(IDYES, "Save Individual Case Output Files?");
    // The example was never run: the control-file writer warns of the missing comparison.
    script.expectMessage(IDOK, "comp2exp.out file");
    // Set only inside the hook. A failed ASSERT there leaves just the lambda, and a hook that is
    // never called reports nothing, so these flags carry either case out to the checks below.
    bool completed = false, okShown = false;
    {
        ModalHookScope hook([&](CDialog& dlg) {
            auto* run = dynamic_cast<CRunWithUncertainty*>(&dlg);
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->m_nSets, 3);
            dlg.show();
            // Events are pumped while waiting, since the dialog has to go on working during the
            // run. The OK button showing is the sign that the run has ended, and only then is the
            // title final; the wait gives up after 60000 ms.
            ASSERT_TRUE(apptest::PumpUntil([&] { return dlg.GetDlgItem(IDOK)->IsWindowVisible(); }, 60000));
            completed = dlg.GetDlgItemText(CRunWithUncertainty::IDC_TITLE) == "Run Complete";
            okShown = true;
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        ChooseScenarioMenuItem(ID_RUN_WITH_UNCERTAINTY);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(okShown);
    // Two files for each of three sets. The order is that of text compared without regard to case:
    // "case17" comes before "case4", and ".ana" before ".PLT".
    EXPECT_EQ(FindFilesToList(JoinPath(scenario, "UncFiles/casedata"), "*", FindKind::Files),
              (std::vector<std::string>{"case17.ana", "case17.PLT", "case4.ana", "case4.PLT", "case9.ana", "case9.PLT"}));
    EXPECT_TRUE(PathExists(JoinPath(scenario, "UncFiles/LAYER_MEAN.plt")));
    EXPECT_TRUE(PathExists(JoinPath(scenario, "UncFiles/ANALYSIS_STDDEV.ana")));
    // The working copies are made under the project folder and must be gone once the run is over.
    EXPECT_FALSE(PathExists(JoinPath(theApp.Project().GetFolder(), "NIVOR2_slaves")));
    CPestRunner::SetLauncher({});
    UndoWorkbenchRegistration();
}

// A second run cancelled while its sets run: the first run's statistics and
// kept files stay byte for byte, nothing of the second is left (no results
// folder of its own, no working copies), and the light is as it was: the
// runs never touched the scenario's own outputs.
TEST_F(RunWithUncertaintyJourney, ACancelledRunKeepsTheLastCompleteResults)
{
    RegisterWorkbench();
    ASSERT_TRUE(StartApp());
    ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
    const std::string scenario = OpenScenarioDir();
    {
        ScriptedPrompter saving;
        saving.expectMessage(IDOK, "Saving Scenario Information");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    const std::string qvp = "Loam Maize\r\nx\r\n0\r\n0\r\n1   0\r\n";
    WriteFileAtomic(JoinPath(scenario, "Scenario.qvp"), qvp);
    MakeDirectory(JoinPath(scenario, "pest"));
    WriteFileAtomic(JoinPath(scenario, "pest/params.unc"), "Set-ID,bd_1,\n4,1.4,\n9,1.5,\n17,1.6,\n");
    for (int set : {4, 9, 17})
        WriteFileAtomic(JoinPath(scenario, StrFormat("pest/case%d.par", set)), "single point\n");
    const ToolLauncher suite = FakeCaseRunSuite("Loam Maize");
    // Atomic, so the launcher can read it on whatever thread it is called while the test changes
    // it between runs.
    std::atomic<int> delayMs{0};
    // Wraps the fake suite with a delay that can be changed without a new launcher. It holds
    // references to the locals suite and delayMs, so it must be taken off before they go out of
    // scope.
    CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        return suite(s, start);
    });
    // Does one whole run from the menu command to the closing OK and returns the title the dialog
    // ended with. Both kinds of run share the first two messages; a cancelled one must also report
    // that the old results are kept.
    const auto runOnce = [&](bool cancel) {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Save Individual Case Output Files?");
        script.expectMessage(IDOK, "comp2exp.out file");
        if (cancel)
            script.expectMessage(IDOK, "The run was cancelled: the results of the last complete run in UncFiles are kept.");
        std::string title;
        bool clicked = false;
        ModalHookScope hook([&](CDialog& dlg) {
            // The run keeps the dialog taking its input while the sets run:
            // Cancel is pressed once the first set shows.
            QTimer watch;
            if (cancel) {
                // The rfind with position 0 tests for a prefix, so Cancel waits until a set is
                // really running. The clicked flag keeps later ticks from pressing it again.
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (!clicked &&
                        dlg.GetDlgItemText(CRunWithUncertainty::IDC_MESSAGE).rfind("Running parameter set", 0) == 0) {
                        clicked = true;
                        dlg.GetDlgItemAs<CButton>(IDCANCEL)->Click();
                    }
                });
                // A tick every 20 ms against a 300 ms delay per launch leaves about 15 chances to
                // see the message before a launch goes on.
                watch.start(20);
            }
            dlg.show();
            // A cancelled run also ends by showing OK, so one wait serves both cases and only the
            // title tells them apart.
            ASSERT_TRUE(apptest::PumpUntil([&] { return dlg.GetDlgItem(IDOK)->IsWindowVisible(); }, 60000));
            title = dlg.GetDlgItemText(CRunWithUncertainty::IDC_TITLE);
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        ChooseScenarioMenuItem(ID_RUN_WITH_UNCERTAINTY);
        // Guards against a cancelled run that finished before the watch could press the button.
        EXPECT_EQ(clicked, cancel);
        return title;
    };
    ASSERT_EQ(runOnce(false), "Run Complete");
    // Maps each file's path to its bytes, so one comparison finds files that were added, lost or
    // changed.
    std::map<std::string, std::string> complete;
    for (const char* folder : {"UncFiles", "UncFiles/casedata"})
        for (const std::string& name : FindFilesToList(JoinPath(scenario, folder), "*", FindKind::Files))
            complete[std::string(folder) + "/" + name] = apptest::Read(JoinPath(JoinPath(scenario, folder), name));
    // The three sets give six files in casedata, which leaves six in UncFiles itself. The count
    // also keeps the later comparison from passing on two empty maps.
    ASSERT_EQ(complete.size(), 12u);

    // Raised only now, so the complete run goes at full speed and the second is slow enough to be
    // cancelled.
    delayMs = 300;
    EXPECT_EQ(runOnce(true), "Run Cancelled");
    std::map<std::string, std::string> after;
    for (const char* folder : {"UncFiles", "UncFiles/casedata"})
        for (const std::string& name : FindFilesToList(JoinPath(scenario, folder), "*", FindKind::Files))
            after[std::string(folder) + "/" + name] = apptest::Read(JoinPath(JoinPath(scenario, folder), name));
    EXPECT_EQ(after, complete);
    EXPECT_TRUE(FindFilesToList(scenario, ".UncFiles*", FindKind::Both).empty());
    EXPECT_FALSE(PathExists(JoinPath(theApp.Project().GetFolder(), "NIVOR2_slaves")));
    const std::vector<std::string> stamp = apptest::Lines(JoinPath(scenario, "Scenario.qvp"));
    ASSERT_EQ(stamp.size(), 5u);
    EXPECT_EQ(stamp[4], "1   0");
    CPestRunner::SetLauncher({});
    UndoWorkbenchRegistration();
}

// Cancel at the question about output files must end the command before its dialog opens. No
// launcher is set and no .par files are written, as nothing should get far enough to need them.
TEST_F(RunWithUncertaintyJourney, CancelRunsNothing)
{
    RegisterWorkbench();
    ASSERT_TRUE(StartApp());
    ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
    MakeDirectory(JoinPath(OpenScenarioDir(), "pest"));
    WriteFileAtomic(JoinPath(OpenScenarioDir(), "pest/params.unc"), "Set-ID,bd_1,\n4,1.4,\n");
    ScriptedPrompter script;
    script.expectMessage(IDCANCEL, "Save Individual Case Output Files?");
    ModalHookScope hook([&](CDialog&) { ADD_FAILURE() << "no dialog after Cancel"; });
    ChooseScenarioMenuItem(ID_RUN_WITH_UNCERTAINTY);
    EXPECT_FALSE(PathExists(JoinPath(OpenScenarioDir(), "UncFiles")));
    UndoWorkbenchRegistration();
}

} // namespace
