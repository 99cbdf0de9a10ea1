#include "app/rundialog.h"

#include "app/globals.h"
#include "runs/computedlg.h"
#include "shared/cancelevent.h"

CEvent g_evCancelRun;

CComputeDlg* OpenRunDialog(QWidget* parent, std::function<void()> finished)
{
    ComputeDlgContext ctx;
    ctx.settings.dirs = g_astrBatchDirs;
    ctx.settings.startupDir = g_strStartupDir;
    ctx.settings.executableDir = g_strExecutableDir;
    ctx.settings.databaseDir = g_strDatabaseDir;
    ctx.cancel = &g_evCancelRun;
    ctx.modelRunning = &g_bModelRunning;
    ctx.finished = std::move(finished);
    // A cancel left over from an earlier run must not end this one.
    g_evCancelRun.Reset();
    auto* dlg = new CComputeDlg(std::move(ctx));
    dlg->Create(parent);
    return dlg;
}
