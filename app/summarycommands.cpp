#include "app/summarycommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "platform/prompter.h"
#include "runs/comp2expgraphtools.h"
#include "runs/onetooneperformance.h"
#include "runs/timeseries.h"
#include "runs/analysissummarypage.h"
#include "shared/workbenchdirs.h"

namespace {

// Opens a graph dialog once the last run has left a complete comparison file:
// the dialog's own reading of the file answers, so the command reads it once.
template <class Dialog>
void OpenComparisonGraphs(CScenarioView& view)
{
    Dialog dlg(nullptr, view.GetScenarioDir());
    switch (dlg.State()) {
    case Comp2ExpState::Missing:
        AfxMessageBox(MissingComparisonText(view.GetScenarioDir()), MB_OK | MB_ICONWARNING);
        return;
    case Comp2ExpState::Incomplete:
        AfxMessageBox(IncompleteComparisonText(view.GetScenarioDir()), MB_OK | MB_ICONWARNING);
        return;
    case Comp2ExpState::Ready:
        break;
    }
    dlg.DoModal();
    view.PostRefreshStatus();
}

} // namespace

void RegisterSummaryCommands()
{
    CScenarioView::PlugCommand(ID_TIME_SERIES, OpenComparisonGraphs<CTimeSeries>);
    CScenarioView::PlugCommand(ID_ONE_TO_ONE, OpenComparisonGraphs<COneToOnePerformance>);
    CProjectForm::PlugCommand(ID_PROJECT_SUMMARY, [](CProjectForm&) {
        CAnalysisSummaryPage dlg(AnalysisDirOf(theApp.Project().GetFolder()), theApp.Dirs().executable);
        dlg.DoModal();
    });
}
