#include "estimation/pestrunmain.h"

#include "estimation/calibrationimport.h"
#include "estimation/calibrationrunfolder.h"
#include "estimation/pestadvsheet.h"
#include "estimation/parallelrunnote.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunresults.h"
#include "estimation/projectpestwrite.h"
#include "estimation/runsheetnav.h"
#include "platform/ddx.h"
#include "platform/textviewer.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

namespace {

DialogTemplate RunMainTemplate()
{
    return {"Run PEST:",
        {
            {IDC_STATIC, Ctl::GroupBox, "Options"},
            {1685, Ctl::CheckBox, "Balance Weights (PWTADJ1)"},
            {1714, Ctl::CheckBox, "Add Regularization (ADDREG1)"},
            {1715, Ctl::CheckBox, "Use BEOPEST (Parallel model runs)"},
            {IDC_STATIC, Ctl::Static, "NOPTMAX must be >0 to use BEOPEST", Sty::SameRow},
            {1716, Ctl::CheckBox, "Stop PEST when PHI falls below", Sty::Hidden | Sty::Disabled},
            {1944, Ctl::Edit, "", Sty::SameRow | Sty::Hidden | Sty::Disabled},
            {IDC_STATIC, Ctl::GroupBox, "Steps"},
            {IDC_STATIC, Ctl::Static, "STEP 1: Write PEST files"},
            {1923, Ctl::Button, "Write", Sty::SameRow | Sty::DefPush | Sty::Disabled},
            {IDC_STATIC, Ctl::Static, "STEP 2: Run PESTCHEK"},
            {1968, Ctl::Button, "Check", Sty::SameRow | Sty::Disabled},
            {IDC_STATIC, Ctl::Static, "STEP 3: Run PEST"},
            {1924, Ctl::Button, "Run", Sty::SameRow | Sty::Disabled},
            {IDC_STATIC, Ctl::Static, "STEP 4: View Run Record"},
            {1950, Ctl::Button, "View", Sty::SameRow | Sty::Disabled},
            {2017, Ctl::Static, "STEP 5: Import to NIVOR2"},
            {1951, Ctl::Button, "Import", Sty::SameRow | Sty::Disabled},
            {1945, Ctl::Button, "Advanced Utilities", Sty::Disabled},
            {1972, Ctl::Button, "TEST", Sty::SameRow | Sty::Hidden | Sty::Disabled},
            {IDC_STATIC, Ctl::GroupBox, "Pestchek"},
            {IDC_STATIC, Ctl::Static, "Errors:"},
            {1690, Ctl::Static, "Run pestchek to view errors.", Sty::MultiLine},
            {IDC_STATIC, Ctl::Static, "Warnings:"},
            {1662, Ctl::Static, "Run pestchek to view warnings.", Sty::MultiLine},
            {1952, Ctl::Button, "View pstchk.txt", Sty::Hidden},
        }};
}

} // namespace

CPEST_Run_Main::CPEST_Run_Main(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir)
    : CPropertyPage(304, RunMainTemplate()), m_records(records),
      m_BalanceWeights(records.pest.BalanceWeights ? 1 : 0),
      m_UseRegularisation(records.pest.UseRegularisation ? 1 : 0), m_UseBeoPest(records.pest.UseBeoPest ? 1 : 0),
      m_UsePhiStopThreshold(records.pest.UsePhiStopThreshold ? 1 : 0), m_PhiStopThreshold(records.pest.PHISTOPTHRESH),
      m_runner(runner), m_scenarioDir(std::move(scenarioDir))
{
}

CPEST_Run_Main::~CPEST_Run_Main() = default;

void CPEST_Run_Main::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, 1685, m_BalanceWeights);
    DDX_Check(pDX, 1714, m_UseRegularisation);
    DDX_Check(pDX, 1715, m_UseBeoPest);
    DDX_Check(pDX, 1716, m_UsePhiStopThreshold);
    DDX_Text(pDX, 1944, m_PhiStopThreshold);
}

bool CPEST_Run_Main::OnInitDialog()
{
    OnClicked(1923, [this] { OnWrite(); });
    OnClicked(1968, [this] { OnCheck(); });
    OnClicked(1924, [this] { OnRun(); });
    OnClicked(1950, [this] { OnView(); });
    OnClicked(1952, [this] { OnViewPestchek(); });
    OnClicked(1951, [this] { OnImport(); });
    OnClicked(1945, [this] { OnAdvancedUtilities(); });
    OnClicked(1972, [this] { OnTestAllSteps(); });
    for (int id : {1685, 1714, 1716})
        OnClicked(id, [this] { OnOptionChanged(); });
    OnEditChange(1944, [this] { OnOptionChanged(); });
    CPropertyPage::OnInitDialog();
    if (m_records.pest.NOPTMAX <= 0)
        EnableItem(1715, false);
    UpdateButtons();
    activateWindow();
    return true;
}

bool CPEST_Run_Main::OnApply()
{
    UpdateData(true);
    m_records.pest.BalanceWeights = m_BalanceWeights ? 1 : 0;
    m_records.pest.UseRegularisation = m_UseRegularisation ? 1 : 0;
    m_records.pest.UseBeoPest = m_UseBeoPest ? 1 : 0;
    m_records.pest.UsePhiStopThreshold = m_UsePhiStopThreshold ? 1 : 0;
    return CPropertyPage::OnApply();
}

void CPEST_Run_Main::Tell(const std::string& text, unsigned style)
{
    NivorMessageBox(this, text, "NIVOR2", MB_OK | style);
}

// ---------------------------------------------------------------- the steps

bool CPEST_Run_Main::CheckPestInputs()
{
    const std::string problem = nivor::PestInputProblem(m_scenarioDir, m_records.pest);
    if (problem.empty())
        return true;
    Tell(problem);
    return false;
}

void CPEST_Run_Main::WritePestFiles(int32_t noptmax)
{
    // The writers report their own failures; what they could write stays.
    nivor::MakeDirectory(nivor::PestFolder(m_workDir));
    CPestFileWriter writer(m_records.pest, m_records.masterp);
    writer.m_strScenarioDir = m_workDir;
    writer.m_strExecutableDir = m_runner.ExecutableDir();
    writer.WritePar2ParFiles();
    m_cultivarTemplates = writer.WriteCultivarTemplates();
    writer.WriteControlFile(m_cultivarTemplates, {noptmax, std::nullopt});
    writer.WriteModelInputTemplate();
    // The control file's model command names this argument file: with it
    // the command also runs by hand from the scenario folder.
    if (const nivor::FileResult args = m_runner.WritePestArgsFile(-1, m_workDir, m_workDir); !args.ok)
        nivor::Notify("The model's argument file could not be written:\n" + args.error, nivor::NotifyIcon::Warning);
    if (m_UseRegularisation == 1) {
        const nivor::PestRunReport r = m_runner.RunAddreg1();
        if (!r.ok)
            Tell(r.message);
    }
}

void CPEST_Run_Main::OnWrite()
{
    OnApply();
    m_records.pest.UsePhiStopThreshold = 0;
    if (!CheckPestInputs())
        return;
    WritePestFiles(m_records.pest.NOPTMAX);
    // Write counts as done only when the control and instruction files are there.
    const bool written = nivor::PestInputSetWritten(m_scenarioDir);
    for (int k = 0; k < 8; ++k)
        m_records.pest.StepDone[k] = 0;
    m_records.pest.StepDone[0] = written ? 1 : 0;
    ResetPestchekDisplay();
    UpdateButtons();
}

void CPEST_Run_Main::OnCheck()
{
    const nivor::PestRunReport r = m_runner.RunPestchek(nivor::PestRelative(m_scenarioDir, "pstchk.txt"));
    if (!r.ok)
        Tell(r.message);
    // Checked only when pestchek left its report.
    if (r.ok && nivor::PathExists(nivor::PestFile(m_scenarioDir, "pstchk.txt")))
        m_records.pest.StepDone[1] = 1;
    ShowPestchekErrors();
    ShowPestchekWarnings();
    UpdateButtons();
}

void CPEST_Run_Main::OnRun()
{
    if (m_runner.IsScenarioCurrent() != 1) {
        Tell(nivor::NotCurrentMessage("running PEST"));
        return;
    }
    // A calibration without the backup of the inputs it changes is not started.
    if (const nivor::FileResult backup = nivor::BackupModelInputs(m_scenarioDir); !backup.ok) {
        Tell("The model inputs could not be backed up; PEST was not run.\n" + backup.error);
        return;
    }
    OnApply();
    // The suite, its model runs and the engine work in a folder of their
    // own, on a copy of the scenario and its calibration folder: the
    // user's folders change only when the run completes, by the publish of
    // what it wrote. A run that does not complete changes nothing there;
    // only the settings it changed (its steps, the weights) go back.
    nivor::RunFolder run;
    if (const nivor::FileResult made = nivor::MakeCalibrationRunFolder(run, m_scenarioDir, m_runner.ProjectDir());
        !made.ok) {
        Tell("PEST was not run: the folder it works in could not be made.\n" + made.error);
        return;
    }
    const CPestSettings settingsBefore = m_records.pest;
    const std::string runnersScenario = m_runner.ScenarioDir();
    m_workDir = run.Path();
    m_runner.SetScenario(run.Path(), m_runner.ScenarioName());
    const auto backToScenario = [&] {
        m_runner.SetScenario(runnersScenario, m_runner.ScenarioName());
        m_workDir = m_scenarioDir;
    };
    const auto notRun = [&](const std::string& why) {
        backToScenario();
        m_records.pest = settingsBefore;
        const nivor::FileResult gone = run.Discard();
        Tell(why + (gone.ok ? "" : "\n\n" + gone.error));
    };
    if (m_records.pest.StepDone[3] == 1) {
        if (!CheckPestInputs()) {
            notRun("PEST was not run; nothing was changed.");
            return;
        }
        WritePestFiles(m_records.pest.NOPTMAX);
    } else if (nivor::SetNoptmax(m_workDir, std::to_string(m_records.pest.NOPTMAX)).empty()) {
        // The calibration runs with the settings' NOPTMAX, whatever a run of
        // parameter sets or uncertainty steps left in the control file.
        notRun("NOPTMAX could not be set in " + nivor::PestFile(m_scenarioDir, "main.pst") +
               "; PEST was not run.\nWrite the PEST files again (step 1).");
        return;
    }
    // An earlier run's record must not pass for this run's (Import reads
    // it): the run's copy of it goes.
    const std::string record = nivor::PestFile(m_workDir, "main.rec");
    const auto removeRecord = [&] {
        const nivor::FileResult stale = nivor::RemoveIfPresent(record);
        if (!stale.ok)
            m_failure = "PEST was not run: the record of an earlier run could not be removed:\n" + stale.error;
        return stale.ok;
    };
    m_lastRun = RunOutcome::Failed;
    m_pestFailed = false;
    m_failure.clear();
    m_failedRecords.clear();
    std::string weightsNote;
    const bool finished = removeRecord() && (m_BalanceWeights != 1 || RunWithWeightAdjustment(weightsNote)) &&
                          removeRecord() && RunPestStep(0);
    nivor::FailedRunRecords failedRecords;
    nivor::FileResult ended{true, {}};
    // Published, but not one run's whole set (a file put beside the user's)
    // or made from inputs changed meanwhile: its estimates are not offered.
    bool notCurrent = false;
    if (finished) {
        // pestchek's report of the run's control file goes with the run's files.
        m_runner.RunPestchek(nivor::PestRelative(m_workDir, "pstchk.txt"));
        nivor::KeepSuiteScratchFromPublish(run, m_scenarioDir);
        backToScenario();
        const nivor::PublishResult published = run.Publish();
        ended = {published.ok, published.error};
        notCurrent = published.ok && !published.AllPublished();
        if (published.AllPublished())
            m_lastRun = RunOutcome::Finished;
        else if (!published.ok && !run.Path().empty())
            (void)run.Discard(); // refused before its journal: nothing was changed

    } else {
        // What the suite wrote about its failure is kept beside the
        // calibration folder under a name of its own; the rest goes with
        // the run's folder.
        if (m_pestFailed) {
            failedRecords =
                nivor::KeepFailedRunRecords(m_scenarioDir, nivor::ReadFailedRunRecords(m_workDir, "main"), "main");
            m_failedRecords = failedRecords.kept;
        }
        backToScenario();
        ended = run.Discard();
    }
    // Nothing of a run that did not complete reached the scenario; a
    // publish that failed before its journal changed nothing either, and
    // one cut after it is finished by the next open.
    m_earlierKept = m_lastRun != RunOutcome::Finished && !notCurrent &&
                    (!finished || nivor::RunFoldersLeftBeside(m_scenarioDir).empty());
    if (!finished && m_pestFailed)
        Tell(FailedRunText(failedRecords));
    else if (!finished && m_lastRun == RunOutcome::Cancelled)
        Tell("PEST was stopped by Cancel.\nThe scenario's inputs and results are as they were before the run, and "
             "so are the calibration files: View and Import show the last complete run's, if there is one." +
             (ended.ok ? std::string() : "\n\n" + ended.error));
    else if (!finished && !m_failure.empty())
        Tell(m_failure);
    if (!ended.ok && (finished || m_lastRun != RunOutcome::Cancelled))
        Tell(finished ? "PEST has finished running, but its files could not be published into the scenario:\n" +
                            ended.error
                      : ended.error);
    if (notCurrent)
        Tell("PEST has finished running and its files were published into the scenario, but its estimates are not "
             "offered for Import:\n" + run.Told());
    else if (!run.Told().empty())
        Tell(run.Told());
    ShowPestchekErrors();
    ShowPestchekWarnings();
    if (m_lastRun == RunOutcome::Finished) {
        Tell("PEST has finished running.\nPlease View to evaluate new parameters\n"
             "Use Import and Run to accept new parameters into NIVOR2." +
             (weightsNote.empty() ? std::string() : "\n\n" + weightsNote));
        m_records.pest.StepDone[2] = 1;
        for (int k = 3; k < 8; ++k)
            m_records.pest.StepDone[k] = 0;
    } else if (m_earlierKept) {
        // The last complete calibration is as it was, and with it the
        // steps that followed it.
        m_records.pest = settingsBefore;
    } else {
        // A publish cut short (the next open finishes it) or one that put a
        // file beside the user's: the calibration folder is not one run's.
        for (int k = 2; k < 8; ++k)
            m_records.pest.StepDone[k] = 0;
        ShowUncertaintyPages(false);
    }
    EnableItem(1951, false);
    UpdateButtons();
}

bool CPEST_Run_Main::RunWithWeightAdjustment(std::string& note)
{
    const nivor::WeightAdjustmentReport r = nivor::RunWithWeightAdjustment(
        m_runner, m_records.pest.NOPTMAX, m_workDir, [this](int32_t noptmax) { WritePestFiles(noptmax); },
        [this](const std::string& group) { return CPestFileWriter::ReadObservationWeights(m_records.pest, group); });
    if (r.cancelled) {
        m_lastRun = RunOutcome::Cancelled;
        return false;
    }
    // PEST's own failure keeps its record as the main step's does.
    if (r.pestFailed) {
        NotePestFailure(r.message);
        m_failure = "The weights were not balanced, so the calibration did not run.\n" + m_failure;
        return false;
    }
    // A note (the weights were not balanced) is told with the run's end.
    if (!r.ok)
        Tell(r.message);
    else
        note = r.message;
    return r.ok;
}

bool CPEST_Run_Main::RunPestStep(int close)
{
    nivor::PestRunReport r;
    const bool parallel = m_UseBeoPest == 1 && close == 0 && m_records.pest.NOPTMAX > 0;
    if (parallel)
        r = m_runner.RunBeoPest(0, "main", false, true);
    else
        r = m_runner.RunPest(close, "main", false, m_workDir, -1, true);
    if (r.cancelled) {
        // Said once the inputs are back.
        m_lastRun = RunOutcome::Cancelled;
        return false;
    }
    if (!r.ok) {
        NotePestFailure(r.message);
        return false;
    }
    // Where the agents' port lock had to be kept instead, once it is over.
    if (const std::string note = nivor::ParallelRunNote(m_runner, parallel, r); !note.empty())
        Tell(note);
    return ReadRunRecord();
}

void CPEST_Run_Main::NotePestFailure(const std::string& message)
{
    // Said once the run's folder is gone, with what the suite wrote about it.
    m_pestFailed = true;
    // "Check main.rmr": that file goes with the run's folder; the box names the
    // copy that stays.
    m_failure = nivor::WithoutRecordPointer(message);
    if (m_failure.rfind(nivor::kPestNotComplete, 0) == 0)
        m_failure.erase(0, std::string("Error: ").size());
}

bool CPEST_Run_Main::ReadRunRecord()
{
    std::string message;
    if (nivor::ReadRunRecord(m_workDir, m_records.pest, message))
        return true;
    // A record without the results: the run did not complete, and the
    // record says why.
    m_pestFailed = true;
    m_failure = "PEST did not run to completion.";
    return false;
}

std::string CPEST_Run_Main::FailedRunText(const nivor::FailedRunRecords& records) const
{
    const std::string text = m_failure + nivor::FailedRunRecordsText(records, "; View shows it.", m_failure);
    return text + "\nThe scenario's inputs and results are as they were before the run" +
           (m_earlierKept ? ", and so are the calibration files: View and Import show the last complete run's, "
                            "if there is one."
                          : ".");
}

void CPEST_Run_Main::ShowPestchekErrors()
{
    const nivor::PestchekText t = nivor::PestchekErrors(nivor::PestFile(m_scenarioDir, "pstchk.txt"));
    SetDlgItemText(1690, t.text);
    m_errorsTooLong = t.tooLong;
    ShowItem(1952, m_errorsTooLong || m_warningsTooLong);
}

void CPEST_Run_Main::ShowPestchekWarnings()
{
    const nivor::PestchekText t = nivor::PestchekWarnings(nivor::PestFile(m_scenarioDir, "pstchk.txt"));
    SetDlgItemText(1662, t.text);
    m_warningsTooLong = t.tooLong;
    ShowItem(1952, m_errorsTooLong || m_warningsTooLong);
}

bool CPEST_Run_Main::RunEndedWell() const
{
    // A run that did not end leaves the last complete one's record, when it
    // could put it back.
    if ((m_lastRun == RunOutcome::Failed || m_lastRun == RunOutcome::Cancelled) && !m_earlierKept)
        return false;
    double phi = 0;
    std::string message;
    return nivor::ReadRunRecordPhi(nivor::PestFile(m_scenarioDir, "main.rec"), phi, message);
}

void CPEST_Run_Main::OnView()
{
    const std::string path = nivor::PestFile(m_scenarioDir, "main.rec");
    const bool recorded = !nivor::FindPathNoCase(path).empty();
    if (m_lastRun == RunOutcome::Failed && !m_failedRecords.empty()) {
        // The failed run's own account, or the last complete run's record.
        const bool failed =
            !recorded || NivorMessageBox(this,
                                         "The last PEST run did not run to completion; what it wrote is kept as " +
                                             m_failedRecords[0] + (m_failedRecords.size() > 1 ? " and more" : "") +
                                             ".\nView that?\nNo views main.rec, the last complete run's record.",
                                         "NIVOR2", MB_YESNO) == IDYES;
        if (failed) {
            for (const std::string& kept : m_failedRecords)
                ViewFileOrSay(kept, this);
            EnableItem(1951, RunEndedWell());
            return;
        }
    }
    if (m_lastRun == RunOutcome::Cancelled && !m_earlierKept)
        Tell(std::string("The last PEST run was cancelled") +
             (recorded ? ": main.rec shows what it did before it was stopped." : " before it wrote its run record.") +
             "\nIts parameters cannot be imported.");
    if (recorded || m_lastRun != RunOutcome::Cancelled || m_earlierKept)
        ViewFileOrSay(path, this, "Run PEST (step 3) to write the run record.");
    // Only the estimates of a run that ended well can be imported.
    EnableItem(1951, RunEndedWell());
}

void CPEST_Run_Main::OnViewPestchek()
{
    const std::string path = nivor::PestFile(m_scenarioDir, "pstchk.txt");
    ViewFileOrSay(path, this, "Run Pestchek (step 2) to write the report.");
}

void CPEST_Run_Main::OnImport()
{
    // What a cancelled or failed run left are trial values, not estimates.
    if (!RunEndedWell()) {
        Tell(std::string("There are no estimated parameters to import: the last PEST run ") +
             (m_lastRun == RunOutcome::Cancelled ? "was cancelled." : "did not run to completion.") +
             "\nRun PEST (step 3) to the end, then View and Import.");
        EnableItem(1951, false);
        return;
    }
    // The values the run estimated, as its last model run's input holds
    // them, replace the site record's; every other value stays as it is.
    CMasterp site = m_records.masterp;
    if (const std::string problem = ReadCalibrationEstimates(m_scenarioDir, site); !problem.empty()) {
        Tell("The estimated parameters could not be read; nothing was imported.\n" + problem);
        return;
    }
    if (const StoreResult saved = SaveStoreIfEdited(m_scenarioDir, site, m_records.masterp); !saved.ok) {
        Tell(saved.message + "\nNothing was imported.");
        return;
    }
    m_records.masterp = site;
    // The estimated cultivar coefficients wait as "*.culnew" beside the ".cul" files.
    const nivor::ScenarioServices& services = nivor::CurrentScenarioServices();
    if (services.promoteNewCultivarFiles) {
        if (const nivor::FileResult r = services.promoteNewCultivarFiles(m_scenarioDir); !r.ok) {
            Tell("The new cultivar files could not replace the old ones:\n" + r.error +
                 "\nThe other estimated parameters are the scenario's.");
            return;
        }
    }
    Tell("Import complete: the estimated parameters are now the scenario's.\n"
         "Run the scenario to see their results.",
         MB_ICONINFORMATION);
}

void CPEST_Run_Main::OnAdvancedUtilities()
{
    CPEST_AdvSheet sheet(m_runner, m_scenarioDir, "PEST - Advanced Utilities", this, 0);
    sheet.DoModal();
}

void CPEST_Run_Main::OnTestAllSteps()
{
    for (int k = 0; k < 8; ++k)
        m_records.pest.StepDone[k] = 1;
    UpdateButtons();
}

void CPEST_Run_Main::OnOptionChanged()
{
    ResetPestchekDisplay();
}

// ---------------------------------------------------------------- buttons and pages

void CPEST_Run_Main::UpdateButtons()
{
    if (!CheckPestInputs())
        return;
    const uint8_t* done = m_records.pest.StepDone;
    EnableItem(1923, true);
    if (done[0])
        EnableItem(1968, true);
    if (done[1]) {
        ShowPestchekWarnings();
        ShowPestchekErrors();
        EnableItem(1924, true);
    }
    // A run of this page that did not end well can still be viewed.
    if (done[2] || m_lastRun != RunOutcome::None)
        EnableItem(1950, true);
    if (done[2]) {
        EnableItem(1945, true);
        ShowUncertaintyPages(true);
    }
    if (m_pSheet) {
        if (done[4]) {
            if (m_records.pest.LinearUncertainty == 1)
                m_pSheet->AddLinearPage();
            else if (m_records.pest.NonLinearUncertainty == 1)
                m_pSheet->AddNonlinearPage();
        }
        if (done[5])
            m_pSheet->AddRmseResultsPage();
        if (done[6])
            m_pSheet->AddOutputResultsPage();
    }
}

void CPEST_Run_Main::ResetPestchekDisplay()
{
    for (int id : {1968, 1924, 1950, 1945})
        EnableItem(id, false);
    SetDlgItemText(1690, "Run pestchek to view errors.");
    SetDlgItemText(1662, "Run pestchek to view warnings.");
    m_errorsTooLong = m_warningsTooLong = false;
    ShowItem(1952, false);
    ShowUncertaintyPages(false);
}

void CPEST_Run_Main::ShowUncertaintyPages(bool show)
{
    if (!m_pSheet)
        return;
    if (show)
        m_pSheet->AddUncertaintyPage();
    else
        m_pSheet->RemovePagesFrom(1);
}
