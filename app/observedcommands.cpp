#include "app/observedcommands.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "observed/expdatasheet.h"
#include "platform/prompter.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

#include <QApplication>

void RegisterObservedCommands()
{
    CScenarioView::PlugCommand(ID_EDIT_EXPERIMENTAL_DATA, [](CScenarioView& view) {
        observed::ExpDataSheet sheet(view.GetScenarioDir(), view.GetScenario().Records(), "Experimental Data",
                                     QApplication::activeWindow(), 0);
        if (sheet.DoModal() == IDOK)
            view.PostRefreshStatus();
    });
    CScenarioView::PlugCommand(ID_DELETE_EXPERIMENTAL_DATA, [](CScenarioView& view) {
        if (AfxMessageBox("Ok to delete Experimental data file?", MB_YESNO) != IDYES)
            return;
        // "expdata.tmp" goes too: Run Scenario would otherwise copy a left-over
        // of an unfinished save back over the deleted data.
        for (const char* name : {"expdata.dat", "expdata.tmp", "Comp2Exp.Out"}) {
            const std::string path = nivor::FindPathNoCase(nivor::JoinPath(view.GetScenarioDir(), name));
            if (path.empty() || nivor::IsDirectory(path))
                continue;
            if (const nivor::FileResult r = nivor::DeleteOneFile(path); !r.ok) {
                AfxMessageBox("Unable to delete the experimental data file.\n" + r.error, MB_OK | MB_ICONERROR);
                return;
            }
        }
    });
}
