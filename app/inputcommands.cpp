/*
 * Ties three commands of the scenario window to the sheets that edit its scenario; each handler
 * asks for a status refresh only when its sheet returns IDOK.
 */
#include "app/inputcommands.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "input/sitesheetopener.h"
#include "platform/prompter.h"

#include <string>

void RegisterInputCommands()
{
    CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, [](CScenarioView& view) {
        // The text comes from the window's control, and is put back there only after OK.
        std::string description = view.GetDlgItemText(CScenarioView::IDC_DESCRIPTION);
        if (RunSiteDescriptionSheet(view.GetScenario(), description) == IDOK) {
            view.SetDlgItemText(CScenarioView::IDC_DESCRIPTION, description);
            view.PostRefreshStatus();
        }
    });
    CScenarioView::PlugCommand(ID_INITIAL_STATE, [](CScenarioView& view) {
        if (RunInitialStateSheet(view.GetScenario()) == IDOK)
            view.PostRefreshStatus();
    });
    CScenarioView::PlugCommand(ID_RESIDUE_STATE, [](CScenarioView& view) {
        if (RunResidueConditionSheet(view.GetScenario()) == IDOK)
            view.PostRefreshStatus();
    });
}
