#include "app/estimationcommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioholds.h"
#include "app/scenarioview.h"
#include "estimation/pesteditsheet.h"
#include "estimation/projectpestsheet.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "estimation/runwithuncertainty.h"
#include "platform/busywait.h"
#include "platform/outputwindow.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool OnGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The suite's programs: a shown one writes into an output window (kept open
// for the keep switch); the others run with the windows kept painted. Workers
// of the uncertainty loops just wait. The run's stop flag (a Cancel) ends
// the program.
nivor::RunResult LaunchSuiteProgram(const nivor::ProcessSpec& spec, const nivor::ToolStart& start)
{
    nivor::ProcessSpec s = spec;
    if (OnGuiThread() && start.shown)
        return RunInOutputWindow(std::move(s), nivor::PathName(spec.program), start.keepOpen);
    if (s.out == nivor::StreamTarget::Inherit)
        s.out = nivor::StreamTarget::Null;
    if (s.err == nivor::StreamTarget::Inherit)
        s.err = nivor::StreamTarget::Null;
    if (!OnGuiThread())
        return nivor::RunAndWait(s, -1, {}, start.stop);
    // Under a dialog with a Cancel that dialog keeps taking its input.
    return start.tick ? nivor::RunAndWait(s, -1, start.tick, start.stop) : RunAndWaitKeepingPainted(s);
}

// The parallel calibration's master and agents: a progress window whose
// Cancel terminates the process waited for (the agents of a stopped master
// are ended by the runner).
void WaitForSuiteProgram(nivor::Process& process)
{
    if (OnGuiThread())
        WaitInProgressWindow(process, "PEST with agents");
    else
        process.Wait(-1);
}

} // namespace

void RegisterEstimationCommands()
{
    CPestRunner::SetLauncher(LaunchSuiteProgram);
    CPestRunner::SetWaiter(WaitForSuiteProgram);
    CScenarioView::PlugCommand(ID_PEST_INPUT, [](CScenarioView& view) {
        // The settings are saved after OK and Cancel alike: the sheet writes some at once.
        RunPestDataEntrySheet(&view, view.GetScenarioDir(), view.GetScenario().Records());
    });
    CScenarioView::PlugCommand(ID_PEST_RUN, [](CScenarioView& view) {
        // Saved after OK and Cancel alike: the steps change the settings as they go.
        RunPestRunSheet(&view, view.GetScenarioDir(), view.GetScenarioName(), view.GetProjectDir(),
                        view.GetMetDir(), view.GetScenario().Records(), theApp.Run().calibration);
        // Import may have made the estimates the scenario's input, and a set
        // run may have left outputs not of its own input (its stale stamp):
        // the light says so.
        CScenarioView::OnRunsFinished({view.GetScenarioDir()});
        RefreshProjectWindow();
    });
    // Greyed until an uncertainty run has left "pest/params.unc".
    CScenarioView::PlugCommand(
        ID_RUN_WITH_UNCERTAINTY,
        [](CScenarioView& view) {
            RunScenariosWithUncertainty(&view, view.GetScenarioDir(), view.GetScenarioName(), view.GetProjectDir(),
                                        view.GetMetDir(), view.GetScenario().Records(), theApp.Dirs().executable);
        },
        [](const CScenarioView& view) { return CanRunWithUncertainty(view.GetScenarioDir()); });
    // The project window refuses it while the engine runs.
    CProjectForm::PlugCommand(ID_PROJECT_PEST, [](CProjectForm& form) {
        RunProjectPestSheet(&form, theApp.Project().GetFolder(), theApp.Dirs().executable, IsOpenInThisWorkbench);
    });
}
