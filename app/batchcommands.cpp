#include "app/batchcommands.h"

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/resultsstatus.h"
#include "app/rundialog.h"
#include "app/scenarioholds.h"
#include "app/scenarioview.h"
#include "platform/prompter.h"
#include "runs/batchprepare.h"
#include "runs/batchrundlg.h"
#include "runs/computedlg.h"
#include "shared/casescenariofile.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

void RegisterBatchCommands()
{
    CProjectForm::PlugCommand(ID_BATCH_SIMULATIONS, [](CProjectForm& form) {
        // The lights as the scenario window would show them now: a weather
        // file changed outside the workbench turns them as well. A scenario
        // whose "Scenario.qvp" cannot be read gets no row.
        std::vector<CBatchRun::Scenario> scenarios;
        const CProjectDoc& project = theApp.Project();
        for (const nivor::CScenInfo& info : form.GetScenarioList()) {
            const int status =
                nivor::CurrentResultsStatus(nivor::JoinPath(project.GetFolder(), info.name), project.GetMetDir());
            if (status >= 0)
                scenarios.push_back({info.name, status});
        }
        CBatchRun dlg(project.GetFolder(), std::move(scenarios), &form);
        // Each scenario is held from the batch's choice until the batch
        // ends; one that another workbench holds is left out, and the user
        // is told; one that cannot be held at all runs only if the user says so.
        auto held = std::make_shared<nivor::ScenarioHolds>();
        dlg.holdScenario = [held, &dlg](const std::string& dir) {
            nivor::ScenarioHolds one = HoldForCommand({dir});
            const bool go = one.elsewhere.empty() &&
                            GoAheadUnprotected(&dlg, one,
                                               "If it is open there, the run changes the files that workbench is "
                                               "working with. Run it anyway?");
            held->Add(std::move(one));
            return go;
        };
        const bool chosen = dlg.DoModal() == IDOK;
        if (!held->elsewhere.empty())
            NivorMessageBox(&form,
                            nivor::HeldElsewhereText(*held, dlg.queue.empty()
                                                                ? std::string("Nothing was run.")
                                                                : std::string("The batch runs without ") +
                                                                      nivor::ItOrThem(held->elsewhere) + "."),
                            "NIVOR2", MB_OK | MB_ICONWARNING);
        if (!chosen || dlg.queue.empty())
            return;
        // The list was chosen while nothing ran; a run started meanwhile keeps its queue.
        nivor::RunState& run = theApp.Run().engine;
        if (RefuseWhileRunning(&form, run))
            return;
        const std::vector<std::string> queue = dlg.queue;
        run.SetQueue(queue);
        CScenarioView::OnRunsStarting(queue);
        // The batch names no scenario current: an open scenario window keeps
        // its own, and the run passes each folder to what it starts.
        ComputeDlgContext ctx;
        // Readied when its turn comes: a cancel leaves the rest as they were.
        ctx.calls.prepare = [](const std::string& dir) {
            const BatchPrepareResult r = PrepareBatchScenario(dir, nivor::PathName(dir));
            if (r.accepted)
                theApp.UpdateDatabaseLocationsOrTell(dir);
            return r.message;
        };
        // Each scenario's light as its run leaves it, while the batch goes on.
        ctx.directoryFinished = [](const std::string&, bool) { RefreshProjectWindow(); };
        ctx.finished = [dirs = queue, held] {
            held->locks.clear();
            RefreshProjectWindow();
            CScenarioView::OnRunsFinished(dirs);
        };
        // Told once the run's dialog has gone: a batch that ran whole says
        // so, or nothing shows it ended; one with failures names them.
        ctx.closed = [dirs = queue](const std::vector<nivor::RunFailure>& failures, bool cancelled) {
            if (!failures.empty()) {
                NivorMessageBox(theApp.m_pMainWnd, nivor::RunFailureText(failures, dirs.size()), "NIVOR2",
                                MB_OK | MB_ICONERROR);
                return;
            }
            // A cancel is the user's own; a scenario refused on its way was
            // told with its reason when the batch came to it.
            if (cancelled)
                return;
            std::vector<std::string> notCurrent;
            for (const std::string& dir : dirs)
                if (nivor::IsScenarioUpToDate(dir) != 1)
                    notCurrent.push_back(nivor::PathName(dir));
            const int ran = int(dirs.size() - notCurrent.size());
            std::string text = nivor::StrFormat("Batch Simulations complete: %d scenario%s ran.", ran, ran == 1 ? "" : "s");
            if (!notCurrent.empty()) {
                text = nivor::StrFormat("Batch Simulations complete: %d of %d scenarios ran; the results of these "
                                        "are not current:", ran, int(dirs.size()));
                for (const std::string& name : notCurrent)
                    text += "\n" + name;
            }
            NivorMessageBox(theApp.m_pMainWnd, text, "NIVOR2",
                            MB_OK | (notCurrent.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
        };
        OpenRunDialog(&form, run, std::move(ctx));
    });
}
