#include "app/summarycommands.h"

#include "app/commandids.h"
#include "app/projectform.h"
#include "runs/analysissummarypage.h"
#include "shared/fileops.h"
#include "shared/workbenchdirs.h"

void RegisterSummaryCommands()
{
    CProjectForm::PlugCommand(ID_PROJECT_SUMMARY, [](CProjectForm&) {
        // The summary charts' column files are written in the current folder:
        // the Analysis folder while the dialog is open.
        const std::string before = nivor::GetCurrentDir();
        nivor::SetCurrentDir(g_strAnalysisDir);
        CAnalysisSummaryPage dlg(g_strAnalysisDir);
        dlg.DoModal();
        if (!before.empty())
            nivor::SetCurrentDir(before);
    });
}
