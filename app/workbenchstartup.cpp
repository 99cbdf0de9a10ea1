#include "app/workbenchstartup.h"

#include "app/batchcommands.h"
#include "app/chartwindows.h"
#include "app/distinputrangecommands.h"
#include "app/distinputruncommands.h"
#include "app/estimationcommands.h"
#include "app/exportcommands.h"
#include "app/importscenario.h"
#include "app/inputcommands.h"
#include "app/observedcommands.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/scenariosheets.h"
#include "app/summarycommands.h"
#include "app/weathercommands.h"
#include "app/workbenchservices.h"
#include "shared/guardlauncher.h"

void RegisterWorkbench()
{
    // The programs' launcher readies itself while the rest starts up.
    nivor::StartGuardLauncher();
    // Window kinds before start-up: a scenario named on the command line opens at once.
    InstallWorkbenchServices(MakeWorkbenchServices());
    RegisterProjectWindows();
    InstallScenarioWindow();
    RegisterInputCommands();
    RegisterObservedCommands();
    RegisterEstimationCommands();
    RegisterDistInputRangeCommands();
    RegisterImportCommand();
    RegisterScenarioSheets();
    RegisterSummaryCommands();
    RegisterBatchCommands();
    RegisterWeatherCommands();
    RegisterExportCommands();
    RegisterDistInputRunCommands();
}
