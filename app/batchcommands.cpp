#include "app/batchcommands.h"

#include "app/commandids.h"
#include "app/globals.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/rundialog.h"
#include "runs/batchrundlg.h"

#include <string>
#include <vector>

void RegisterBatchCommands()
{
    CProjectForm::PlugCommand(ID_BATCH_SIMULATIONS, [](CProjectForm& form) {
        std::vector<std::string> names;
        for (const nivor::CScenInfo& info : g_arrScenInfo)
            names.push_back(info.name);
        CBatchRun dlg(g_strProjectDir, names,
                      [](const std::string& dir) { CNIVOR98App::UpdateDatabaseLocationsIn(dir); }, &form);
        if (dlg.DoModal() != IDOK || dlg.queue.empty())
            return;
        g_astrBatchDirs = dlg.queue;
        // The batch names no scenario current: an open scenario window keeps
        // its own, and the run passes each folder to what it starts.
        OpenRunDialog(&form, [] { RefreshProjectWindow(); });
    });
}
