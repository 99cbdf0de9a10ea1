#include "app/estimationcommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioholds.h"
#include "app/scenarioview.h"
#include "estimation/pesteditsheet.h"
#include "estimation/projectpestsheet.h"
#include "estimation/pestrunsheet.h"
#include "estimation/runwithuncertainty.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

void RegisterEstimationCommands()
{
    CScenarioView::PlugCommand(ID_PEST_INPUT, [](CScenarioView& view) {
        // The settings are saved after OK and Cancel alike: the sheet writes some at once.
        RunPestDataEntrySheet(&view, view.GetScenario());
    });
    CScenarioView::PlugCommand(ID_PEST_RUN, [](CScenarioView& view) {
        // Saved after OK and Cancel alike: the steps change the settings as they go.
        RunPestRunSheet(&view, view.GetScenario(), view.GetScenarioName(), view.GetProjectDir(), view.GetMetDir(),
                        theApp.Run().calibration);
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
                                        view.GetMetDir(), view.GetScenario().Records(), view.GetScenario().State().install.executable);
        },
        [](const CScenarioView& view) { return CanRunWithUncertainty(view.GetScenarioDir()); });
    // The project window refuses it while the engine runs.
    CProjectForm::PlugCommand(ID_PROJECT_PEST, [](CProjectForm& form) {
        RunProjectPestSheet(&form, theApp.Project().GetFolder(), theApp.Dirs().executable, IsOpenInThisWorkbench);
    });
}
