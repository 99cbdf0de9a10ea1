#ifndef APP_WORKBENCHSERVICES_H
#define APP_WORKBENCHSERVICES_H

// Every process-wide hook the workbench installs, in one value. A folder
// below app/ that must reach up declares what it needs in its own header,
// in one shape: a value set with Set...(value), which returns the previous
// one (so a test can put it back), and read where it is used. None holds a
// scenario's state: that stays with the scenario, sheet or run that made it.
//
//   member            declared in                    what the workbench gives
//   scenarios         shared/scenarioservices.h      legacy import, Save As, a copy's retargeting,
//                                                    new cultivar files put in place
//   inputPageDialogs  input/inputpagedialogs.h       the CO2, head gate and node browser dialogs
//   managementPages   management/managementpages.h   the management sheet's pages
//   chartWindows      runs/plotfiledisplay.h         charts as plot windows of the main frame
//   notify            shared/notify.h                messages of the plain C++ code as message boxes
//   suiteLauncher     estimation/pestrunner.h        the calibration suite's programs in output windows,
//                                                    the windows kept painted meanwhile
//   suiteWaiter       estimation/pestrunner.h        the parallel master and agents in a progress window
//
// Not here: the prompter (platform/prompter.h), whose program instance is
// the QtPrompter that CurrentPrompter() falls back to (tests install a
// script with SetPrompter); the text viewer opener (platform/textviewer.h),
// which the main frame installs for its own life, as text windows go into
// its MDI area (CMainFrame::LoadFrame and its destructor); and the windows'
// commands, app/'s own tables
// (CScenarioView::PlugCommand, CProjectForm::PlugCommand), which the
// Register...Commands functions of app/*commands.cpp fill from
// RegisterWorkbench (app/workbenchstartup.cpp).

#include "estimation/pestrunner.h"
#include "input/inputpagedialogs.h"
#include "management/managementpages.h"
#include "runs/plotfiledisplay.h"
#include "shared/notify.h"
#include "shared/scenarioservices.h"

#include <array>

struct WorkbenchServices {
    nivor::ScenarioServices scenarios;
    InputPageDialogs inputPageDialogs;
    std::array<ManagementPageFactory, kManagementPageSlots> managementPages;
    ChartWindowOpener chartWindows;
    nivor::NotifySink notify;
    nivor::ToolLauncher suiteLauncher;
    nivor::ProcessWaiter suiteWaiter;
};

// What the workbench installs at start-up.
WorkbenchServices MakeWorkbenchServices();

// Installs each member in its folder (an empty one: nothing, or the
// folder's plain default). Tests put the hooks back by installing the
// value they had before.
void InstallWorkbenchServices(WorkbenchServices services);

#endif
