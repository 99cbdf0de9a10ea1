/*
 * Registers a command that opens the export dialog on the project current when it runs.
 */
#include "app/exportcommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "export/projectexportdlg.h"

void RegisterExportCommands()
{
    theApp.OnCommand(ID_EXPORT_VAXO, [] {
        CProjectExport dlg(theApp.Project().GetFolder(), theApp.Project().GetMetDir(), 1, nullptr);
        dlg.DoModal();
    });
}
