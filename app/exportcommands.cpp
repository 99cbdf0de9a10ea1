#include "app/exportcommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "export/projectexportdlg.h"
#include "shared/workbenchdirs.h"

void RegisterExportCommands()
{
    theApp.OnCommand(ID_EXPORT_VAXO, [] {
        CProjectExport dlg(g_strProjectDir, g_strMetDir, 1, nullptr);
        dlg.DoModal();
    });
}
