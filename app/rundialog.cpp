/*
 * Both ways of opening the run dialog end in one function that completes the context from the run
 * and the application's folders.
 */
#include "app/rundialog.h"

#include "app/nivor98app.h"
#include "platform/prompter.h"
#include "runs/computedlg.h"
#include "shared/runstate.h"

CComputeDlg* OpenRunDialog(QWidget* parent, nivor::RunState& run, std::function<void()> finished)
{
    ComputeDlgContext ctx;
    ctx.finished = std::move(finished);
    return OpenRunDialog(parent, run, std::move(ctx));
}

CComputeDlg* OpenRunDialog(QWidget* parent, nivor::RunState& run, ComputeDlgContext ctx)
{
    // Overwrites whatever the caller put in these fields, so the queue must be set on the run
    // beforehand.
    ctx.settings.dirs = run.Queue();
    ctx.settings.startupDir = theApp.Dirs().startup;
    ctx.settings.executableDir = theApp.Dirs().executable;
    ctx.settings.databaseDir = theApp.Dirs().database;
    // Only the address is kept, so the run must outlive the dialog.
    ctx.run = &run;
    // A cancel left over from an earlier run must not end this one.
    run.CancelEvent().Reset();
    auto* dlg = new CComputeDlg(std::move(ctx));
    dlg->Create(parent);
    return dlg;
}

bool RefuseWhileRunning(QWidget* parent, const nivor::RunState& run, const std::string& scenarioDir)
{
    // Without a folder any run going refuses the command; with one, a run that does not hold that
    // folder lets it through.
    if (!(scenarioDir.empty() ? run.Going() : run.Holds(scenarioDir)))
        return false;
    NivorMessageBox(parent, kModelRunningText, "NIVOR2", MB_OK | MB_ICONERROR);
    return true;
}
