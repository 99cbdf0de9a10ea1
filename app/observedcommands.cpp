/*
 * Hooks a scenario window command to a modal sheet working on that view's own folder and records.
 */
#include "app/observedcommands.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "observed/expdatasheet.h"

#include <QApplication>

void RegisterObservedCommands()
{
    CScenarioView::PlugCommand(ID_EDIT_EXPERIMENTAL_DATA, [](CScenarioView& view) {
        observed::ExpDataSheet sheet(view.GetScenarioDir(), view.GetScenario().Records(), "Experimental Data",
                                     QApplication::activeWindow(), 0);
        // Any ending other than OK posts no status refresh.
        if (sheet.DoModal() == IDOK)
            view.PostRefreshStatus();
    });
}
