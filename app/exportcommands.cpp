#include "app/exportcommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "export/projectexportdlg.h"

void RegisterExportCommands()
{
    theApp.OnCommand(ID_EXPORT_VAXO, [] {
        CProjectExport dlg(1, nullptr);
        dlg.DoModal();
    });
}
