#include "estimation/nonlinearcompute.h"

#include "estimation/parametersetruns.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "platform/busywait.h"
#include "platform/controls_ranges.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/pestfolder.h"
#include "shared/runaside.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

namespace {

const DialogTemplate kComputeDlg{"", {
    {CPEST_Run_Nonlinear_Compute::IDC_TITLE, Ctl::Static, "PLEASE WAIT\nRunning PEST Simulations"},
    {CPEST_Run_Nonlinear_Compute::IDC_STATUS, Ctl::Static, ""},
    {IDOK, Ctl::Button, "Ok", Sty::Hidden},
    {IDCANCEL, Ctl::Button, "Cancel", Sty::SameRow},
}};

// The grid's rows marked "Use" (column 1 a non-zero integer), in grid order:
// the set number of column 2 and the phi of column 3.
std::vector<nivor::SelectedSet> markedSets(CSpreadSheet3& grid)
{
    std::vector<nivor::SelectedSet> sets;
    const int rows = grid.GetDataRowCnt();
    for (int r = 1; r <= rows; ++r) {
        grid.SetRow(r);
        grid.SetCol(1);
        int use = 0;
        if (ParseInt(grid.GetValue(), use) != NumberStatus::Ok || use == 0)
            continue;
        nivor::SelectedSet s;
        grid.SetCol(2);
        if (ParseInt(grid.GetValue(), s.id) != NumberStatus::Ok)
            continue;
        grid.SetCol(3);
        ParseFloat(grid.GetValue(), s.phi);
        sets.push_back(s);
    }
    return sets;
}

} // namespace

CPEST_Run_Nonlinear_Compute::CPEST_Run_Nonlinear_Compute(ScenarioRecords& records, CPestRunner& runner,
                                                         std::string scenarioDir, CSpreadSheet3* grid, QWidget* parent)
    : CDialog(IDD, kComputeDlg, parent), m_records(records), m_runner(runner), m_scenarioDir(std::move(scenarioDir)),
      m_grid(grid)
{
}

CPEST_Run_Nonlinear_Compute::CPEST_Run_Nonlinear_Compute(ScenarioRecords& records, CPestRunner& runner,
                                                         std::string scenarioDir, QWidget* parent)
    : CDialog(IDD, kComputeDlg, parent), m_records(records), m_runner(runner), m_scenarioDir(std::move(scenarioDir))
{
}

bool CPEST_Run_Nonlinear_Compute::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddControl({IDC_PROGRESS, Ctl::Progress, ""});
    // Wide enough for the Cancel message beside its button.
    setMinimumWidth(520);
    m_started = false;
    const int top = (m_grid ? CountSelectedSets() : m_records.pest.NumParameterSets) + 1;
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        bar->SetRange32(1, top);
        bar->SetStep(1);
    }
    m_result = IDOK;
    // The runs start from the event loop, once the box is on the screen.
    PostCall([this] { StartRuns(); });
    return true;
}

void CPEST_Run_Nonlinear_Compute::OnOK()
{
    EndDialog(m_result);
}

void CPEST_Run_Nonlinear_Compute::OnCancel()
{
    if (m_finished) {
        EndDialog(m_result);
        return;
    }
    if (!m_started || m_cancel.exchange(true))
        return;
    SetDlgItemText(IDC_STATUS, "Cancelling: stopping the parameter sets that are running");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(false);
}

int CPEST_Run_Nonlinear_Compute::CountSelectedSets()
{
    m_selected = m_grid ? static_cast<int>(markedSets(*m_grid).size()) : 0;
    if (m_selected == 0)
        NivorMessageBox(this, "No sets were selected!", "NIVOR2", MB_OK);
    return m_selected;
}

void CPEST_Run_Nonlinear_Compute::ShowProgress(int position, const std::string& status)
{
    if (!m_cancel)
        SetDlgItemText(IDC_STATUS, status);
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS))
        bar->SetPos(position);
    KeepDialogResponsive(this);
}

void CPEST_Run_Nonlinear_Compute::Finish(const std::string& text)
{
    SetDlgItemText(IDC_STATUS, "");
    SetDlgItemText(IDC_TITLE, text);
    ShowItem(IDCANCEL, false);
    ShowItem(IDOK, true);
    m_finished = true;
}

void CPEST_Run_Nonlinear_Compute::StartRuns()
{
    if (m_started || IsEnded())
        return;
    m_started = true;
    if (m_grid && markedSets(*m_grid).empty()) {
        m_result = 0;
        Finish(nivor::kErrorInRun);
        return;
    }
    // The chosen sets work in a folder of their own, their control file
    // included.
    if (m_grid) {
        RunSelectedSets();
        return;
    }
    // All sets run only in the folder of the run they are part of.
    if (m_workDir.empty()) {
        m_result = 0;
        Finish(nivor::kErrorInRun);
        return;
    }
    // The sets' control file: their NOPTMAX and the phi stop threshold, the settings unchanged.
    const int32_t noptmax = m_records.pest.RefineSets ? 1 : 0;
    CPestFileWriter writer(m_records.pest, m_records.masterp);
    writer.m_strScenarioDir = m_workDir;
    writer.m_strExecutableDir = m_runner.ExecutableDir();
    const bool written = writer.WriteControlFile(writer.WriteCultivarTemplates(), {noptmax, true}).ok;
    // Without this run's control file the sets would run on an old one.
    if (!written) {
        m_result = 0;
        Finish(nivor::kErrorInRun);
    } else {
        RunAllSetsParallel();
    }
}

void CPEST_Run_Nonlinear_Compute::RunAllSetsParallel()
{
    const CPestRunner::Stop before = m_runner.SetStop({&m_cancel, [this] { KeepDialogResponsive(this); }});
    // The agents' copies are made from the run's folder; what PEST wrote
    // about a set that failed is kept beside the scenario all the same.
    const std::string runnersScenario = m_runner.ScenarioDir();
    m_runner.SetScenario(m_workDir, m_runner.ScenarioName());
    const nivor::ParameterSetOutcome out = nivor::RunAllSetsThroughSuite(
        m_runner, m_records.pest.NumParameterSets,
        [this](int position, const std::string& status) { ShowProgress(position, status); }, &m_cancel,
        m_scenarioDir);
    m_runner.SetScenario(runnersScenario, m_runner.ScenarioName());
    m_runner.SetStop(before);
    EndWith(out);
}

void CPEST_Run_Nonlinear_Compute::RunSelectedSets()
{
    const CPestRunner::Stop before = m_runner.SetStop({&m_cancel, [this] { KeepDialogResponsive(this); }});
    const nivor::ParameterSetOutcome out = nivor::RunSelectedSetsThroughSuite(
        m_runner, markedSets(*m_grid), m_records.pest.PHISTOPTHRESH, m_records.pest.UseBeoPest != 0,
        [this](const std::string& runDir) {
            // The sets' control file: their NOPTMAX and the phi stop
            // threshold, the settings unchanged. The writer tells its own
            // failures.
            CPestFileWriter writer(m_records.pest, m_records.masterp);
            writer.m_strScenarioDir = runDir;
            writer.m_strExecutableDir = m_runner.ExecutableDir();
            return writer.WriteControlFile(writer.WriteCultivarTemplates(), {3, true}).ok;
        },
        [this](int position, const std::string& status) { ShowProgress(position, status); }, &m_cancel);
    m_runner.SetStop(before);
    EndWith(out);
}

void CPEST_Run_Nonlinear_Compute::EndWith(const nivor::ParameterSetOutcome& out)
{
    m_completed = out.finalText == nivor::kRunComplete || out.finalText == nivor::kBadSetsFound;
    const bool cancelled = out.finalText == nivor::kRunCancelled;
    if (cancelled) {
        // The box goes first: the caller tells all of it in one box once
        // the run's folder is gone.
        m_cancelledNote = nivor::JoinToldTexts(out.messages);
        m_result = 0;
        Finish(out.finalText);
        EndDialog(m_result);
        return;
    }
    // Published first, told after: a workbench that ends while a box waits
    // keeps the complete run.
    Published published{true, {}};
    if (m_completed && m_publish)
        published = m_publish();
    m_completed = m_completed && published.made;
    for (const std::string& m : out.messages)
        NivorMessageBox(this, m, "NIVOR2", MB_OK);
    if (!published.said.empty())
        NivorMessageBox(this, published.said, "NIVOR2", MB_OK | (published.made ? 0u : MB_ICONWARNING));
    m_result = out.result && published.made ? IDOK : 0;
    Finish(published.made ? out.finalText : nivor::kErrorInRun);
}
