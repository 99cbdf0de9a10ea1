#include "app/estimationcommands.h"

#include "app/commandids.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "estimation/pesteditsheet.h"
#include "estimation/projectpestsheet.h"
#include "shared/workbenchdirs.h"

void RegisterEstimationCommands()
{
    CScenarioView::PlugCommand(ID_PEST_INPUT, [](CScenarioView& view) {
        // The settings are saved after OK and Cancel alike: the sheet writes some at once.
        RunPestDataEntrySheet(&view, g_strScenarioDir);
    });
    // The project window refuses it while the engine runs.
    CProjectForm::PlugCommand(ID_PROJECT_PEST, [](CProjectForm& form) { RunProjectPestSheet(&form, g_strProjectDir); });
}
