#include "app/estimationcommands.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "estimation/pesteditsheet.h"
#include "estimation/pestrunner.h"
#include "estimation/runwithuncertainty.h"
#include "platform/busywait.h"
#include "shared/workbenchdirs.h"

void RegisterEstimationCommands()
{
    // The suite's programs wait with the windows painted when started on the
    // GUI thread (a worker of the parallel loops just waits).
    CPestRunner::SetLauncher(
        [](const nivor::ProcessSpec& spec, const nivor::ToolStart&) { return RunAndWaitKeepingPainted(spec); });
    CScenarioView::PlugCommand(ID_PEST_INPUT, [](CScenarioView& view) {
        // The settings are saved after OK and Cancel alike: the sheet writes some at once.
        RunPestDataEntrySheet(&view, g_strScenarioDir);
    });
    // Greyed until an uncertainty run has left "pest/params.unc".
    CScenarioView::PlugCommand(
        ID_RUN_WITH_UNCERTAINTY, [](CScenarioView& view) { RunScenariosWithUncertainty(&view, g_strScenarioDir); },
        [] { return CanRunWithUncertainty(g_strScenarioDir); });
}
