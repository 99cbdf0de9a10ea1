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
#include "runs/batchrundlg.h"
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
        CBatchRun dlg(project.GetFolder(), std::move(scenarios),
                      [](const std::string& dir) { theApp.UpdateDatabaseLocationsOrTell(dir); }, &form);
        // Each scenario is held from before its run's preparation writes
        // into it until the batch ends; one that another workbench holds is
        // left out, and the user is told.
        auto held = std::make_shared<nivor::ScenarioHolds>();
        dlg.holdScenario = [held](const std::string& dir) {
            nivor::ScenarioHolds one = HoldForCommand({dir});
            held->elsewhere.insert(held->elsewhere.end(), one.elsewhere.begin(), one.elsewhere.end());
            for (nivor::ScenarioLock& lock : one.locks)
                held->locks.push_back(std::move(lock));
            return one.elsewhere.empty();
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
        OpenRunDialog(&form, run, [dirs = queue, held] {
            held->locks.clear();
            RefreshProjectWindow();
            CScenarioView::OnRunsFinished(dirs);
            // A failed folder is told by the run itself and a cancel by the
            // user; a whole batch that ran says so, or nothing shows it ended.
            for (const std::string& dir : dirs)
                if (nivor::IsScenarioUpToDate(dir) == 0)
                    return;
            NivorMessageBox(theApp.m_pMainWnd,
                            nivor::StrFormat("Batch Simulations complete: %d scenario%s ran.", int(dirs.size()),
                                             dirs.size() == 1 ? "" : "s"),
                            "NIVOR2", MB_OK | MB_ICONINFORMATION);
        });
    });
}
