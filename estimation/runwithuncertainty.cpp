/*
 * Runs the open scenario's parameter sets behind a modal progress dialog.
 * RunScenariosWithUncertainty checks for the parameter file, asks whether to keep the case files
 * and opens the dialog; showEvent then posts RunAllSets, which describes the run, sets up a runner
 * and blocks until the run ends. Meanwhile the progress and waiting callbacks keep the dialog
 * handling events, which is how a press on Cancel gets through. Cancel sets m_cancel, which both
 * the run and the runner watch, and m_bRunning keeps the dialog from closing until they return.
 */
#include "estimation/runwithuncertainty.h"

#include "estimation/pestrunner.h"
#include "estimation/uncertaintycaseruns.h"
#include "platform/busywait.h"
#include "platform/controls_ranges.h"
#include "platform/prompter.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/workbenchdirs.h"

#include <QShowEvent>


namespace {

const DialogTemplate kRunDlg{"Run With Uncertainty", {
    {CRunWithUncertainty::IDC_TITLE, Ctl::Static, "PLEASE WAIT\nRunning Simulations"},
    {CRunWithUncertainty::IDC_MESSAGE, Ctl::Static, ""},
    {CRunWithUncertainty::IDC_PROGRESS, Ctl::Progress, ""},
    {IDOK, Ctl::Button, "Ok"},
    {IDCANCEL, Ctl::Button, "Cancel", Sty::SameRow},
}};

// Finds the file whatever the case of its name. An empty result means there is none, which
// CanRunWithUncertainty relies on.
std::string paramsPath(const std::string& scenarioDir)
{
    return nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "params.unc"));
}

} // namespace

CRunWithUncertainty::CRunWithUncertainty(ScenarioRecords& records, std::string scenarioDir, std::string scenarioName,
                                         std::string projectDir, std::string metDir, std::string executableDir,
                                         int answer, QWidget* parent)
    : CDialog(IDD, kRunDlg, parent), m_nSaveCaseFiles(answer), m_records(records), m_scenarioDir(std::move(scenarioDir)),
      m_scenarioName(std::move(scenarioName)), m_projectDir(std::move(projectDir)), m_metDir(std::move(metDir)),
      m_executableDir(std::move(executableDir))
{
}

bool CRunWithUncertainty::OnInitDialog()
{
    CDialog::OnInitDialog();
    setMinimumWidth(360);
    m_bStarted = false;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    m_nSets = CountParameterSets();
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        // The range follows the count: 25 sets give 1 to 26.
        bar->SetRange32(1, m_nSets + 1);
        bar->SetStep(1);
    }
    return true;
}

void CRunWithUncertainty::OnOK()
{
    if (!m_bRunning)
        EndDialog(0);
}

void CRunWithUncertainty::OnCancel()
{
    if (!m_bRunning) {
        EndDialog(0);
        return;
    }
    // exchange returns the old value, so only the first press shows the message and disables the
    // button. The dialog stays open because RunAllSets is still using its members.
    if (m_cancel.exchange(true))
        return;
    SetDlgItemText(IDC_MESSAGE, "Cancelling: stopping the parameter sets that are running");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(false);
}

// Returns 0, after telling the user, when the file cannot be read. If the search found nothing,
// the plain path is tried so that the read still reports an error.
int CRunWithUncertainty::CountParameterSets()
{
    // The file the menu item found, in whatever spelling it was found.
    const std::string found = paramsPath(m_scenarioDir);
    std::string text;
    if (const nivor::FileResult r =
            nivor::ReadFileBytes(found.empty() ? nivor::PestFile(m_scenarioDir, "params.unc") : found, text);
        !r.ok) {
        NivorMessageBox(this, "Could not read " + r.error + ".\nRun uncertainty with PEST before continuing.", "NIVOR2",
                        MB_OK);
        return 0;
    }
    return nivor::CountParameterSets(text);
}

void CRunWithUncertainty::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored, and does not start the run.
    CDialog::showEvent(event);
    // After the window is on screen, so the count is seen while the sets run.
    if (!m_bStarted && !event->spontaneous())
        PostCall([this] { RunAllSets(); });
}

void CRunWithUncertainty::RunAllSets()
{
    // Tested again here, since two show events could each post a call before the first one runs.
    if (m_bStarted)
        return;
    m_bStarted = true;
    m_bRunning = true;
    auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS);
    nivor::UncertaintyCaseRun run;
    run.paramsFile = paramsPath(m_scenarioDir);
    run.keepCaseFiles = m_nSaveCaseFiles == IDYES;
    run.workers = m_nWorkers;
    run.progress = [this, bar](const std::string& message, int position) {
        // After a cancel the count no longer replaces the "Cancelling" text, though the bar still
        // moves.
        if (!m_cancel)
            SetDlgItemText(IDC_MESSAGE, message);
        if (bar)
            bar->SetPos(position);
        KeepDialogResponsive(this);
    };
    run.waiting = [this] { KeepDialogResponsive(this); };
    run.cancel = &m_cancel;
    CPestRunner runner;
    runner.SetExecutableDir(m_executableDir);
    runner.SetScenario(m_scenarioDir, m_scenarioName);
    runner.SetProject(m_projectDir, m_metDir);
    runner.SetStop({&m_cancel, [this] { KeepDialogResponsive(this); }});
    const nivor::UncertaintyCaseRunResult r = nivor::RunAllUncertaintySets(run, runner, m_records);
    // Cleared before the message boxes, so that from here on OK and Cancel close the dialog.
    m_bRunning = false;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    // The sets that failed, or why nothing ran, first; then the statistics.
    if (!r.message.empty())
        NivorMessageBox(this, r.message, "NIVOR2",
                        MB_OK | ((r.ran && r.failedSets.empty()) || r.cancelled ? 0u : MB_ICONWARNING));
    if (r.statisticsFailed)
        NivorMessageBox(this,
                        "Error running statisical analysis." +
                            (r.statisticsDetail.empty() ? std::string() : "\n\n" + r.statisticsDetail),
                        "NIVOR2", MB_OK | MB_ICONWARNING);
    // "Run Complete" only for a run whose every set gave its outputs.
    const bool complete = r.ran && r.failedSets.empty();
    SetDlgItemText(IDC_MESSAGE, r.ran ? r.coverage : "");
    // Cancellation is tested first, so it names the outcome even if some sets ran or failed. With
    // 2 of 10 sets failed and no cancel, ran is true and complete is false, which gives "Run
    // finished with errors".
    SetDlgItemText(IDC_TITLE, r.cancelled ? "Run Cancelled" : !r.ran ? "Error in run" : complete ? "Run Complete"
                                                                                     : "Run finished with errors");
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_SHOW);
}

bool CanRunWithUncertainty(const std::string& scenarioDir)
{
    return !scenarioDir.empty() && !paramsPath(scenarioDir).empty();
}

void RunScenariosWithUncertainty(QWidget* parent, const std::string& scenarioDir, const std::string& scenarioName,
                                 const std::string& projectDir, const std::string& metDir, ScenarioRecords& records,
                                 const std::string& executableDir)
{
    if (!CanRunWithUncertainty(scenarioDir)) {
        NivorMessageBox(parent, "Can not find " + nivor::PestFile(scenarioDir, "params.unc") +
                                    ".\nRun uncertainty with PEST before continuing.",
                        "NIVOR2", MB_OK);
        return;
    }
    // Cancel, like anything other than Yes or No, starts no run.
    const int answer = NivorMessageBox(parent, "Run With Uncertainty:\nSave Individual Case Output Files?", "NIVOR2",
                                       MB_YESNOCANCEL);
    if (answer != IDYES && answer != IDNO)
        return;
    CRunWithUncertainty dlg(records, scenarioDir, scenarioName, projectDir, metDir, executableDir, answer, nullptr);
    dlg.DoModal();
}
