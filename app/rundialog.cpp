#include "app/rundialog.h"

#include "app/globals.h"
#include "platform/prompter.h"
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

bool RefuseCloseWhileRunning(QWidget* parent)
{
    if (!g_bModelRunning)
        return false;
    NivorMessageBox(parent, "Simulation model is executing try later", "NIVOR2", MB_OK | MB_ICONINFORMATION);
    return true;
}
