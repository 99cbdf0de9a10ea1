#include "estimation/uncertaintypage.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/parallelrunnote.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunresults.h"
#include "estimation/runsheetnav.h"
#include "estimation/uncertaintyruns.h"
#include "platform/prompter.h"
#include "runs/scenariorunstamp.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

const DialogTemplate kUncertaintyPage{"Uncertainty Analysis Control", {
    {IDC_STATIC, Ctl::GroupBox, "Prepare Uncertainty"},
    {IDC_STATIC, Ctl::Static, "STEP 1: Generate jacobian matrix"},
    {CPEST_Run_Uncertainty::IDC_JACOBIAN, Ctl::Button, "Generate", Sty::SameRow},
    {IDC_STATIC, Ctl::Static, "STEP 2: Generate covariance matrix"},
    {CPEST_Run_Uncertainty::IDC_COVARIANCE, Ctl::Button, "Generate", Sty::SameRow | Sty::Disabled},
    {IDC_STATIC, Ctl::Static, "STEP 3: Choose uncertainty analysis type"},
    {1912, Ctl::GroupBox, "Uncertainty Type"},
    {CPEST_Run_Uncertainty::IDC_NONLINEAR, Ctl::Radio, "Non-Linear", Sty::Group | Sty::Disabled},
    {CPEST_Run_Uncertainty::IDC_LINEAR, Ctl::Radio, "Linear", Sty::SameRow | Sty::Disabled},
}};

bool pestFileExists(const std::string& scenarioDir, const char* name)
{
    return nivor::PathExists(nivor::PestFile(scenarioDir, name));
}

void clearSteps(CPestSettings& s, int from)
{
    for (int k = from; k <= 7; ++k)
        s.StepDone[k] = 0;
}

} // namespace

CPEST_Run_Uncertainty::CPEST_Run_Uncertainty(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir)
    : CPropertyPage(IDD, kUncertaintyPage), m_records(records), m_settings(records.pest), m_runner(runner),
      m_scenarioDir(std::move(scenarioDir))
{
}

bool CPEST_Run_Uncertainty::OnInitDialog()
{
    OnClicked(IDC_JACOBIAN, [this] { OnJacobian(); });
    OnClicked(IDC_COVARIANCE, [this] { OnCovariance(); });
    OnClicked(IDC_NONLINEAR, [this] { OnNonLinear(); });
    OnClicked(IDC_LINEAR, [this] { OnLinear(); });
    CPropertyPage::OnInitDialog();
    RefreshSteps();
    return true;
}

bool CPEST_Run_Uncertainty::OnSetActive()
{
    CPropertyPage::OnSetActive();
    DisableSteps();
    RefreshSteps();
    return true;
}

void CPEST_Run_Uncertainty::DisableSteps()
{
    EnableItem(IDC_COVARIANCE, false);
    EnableItem(IDC_NONLINEAR, false);
    EnableItem(IDC_LINEAR, false);
    if (m_sheet)
        m_sheet->RemovePagesFrom(2);
}

void CPEST_Run_Uncertainty::RefreshSteps()
{
    if (m_settings.StepDone[3])
        EnableItem(IDC_COVARIANCE, true);
    if (m_settings.StepDone[4]) {
        // A linear analysis has no page content, so its choice is never offered.
        EnableItem(IDC_NONLINEAR, true);
        if (m_settings.LinearUncertainty) {
            CheckRadioButton(IDC_NONLINEAR, IDC_LINEAR, IDC_LINEAR);
            if (m_sheet)
                m_sheet->AddLinearPage();
        }
        if (m_settings.NonLinearUncertainty) {
            CheckRadioButton(IDC_NONLINEAR, IDC_LINEAR, IDC_NONLINEAR);
            if (m_sheet)
                m_sheet->AddNonlinearPage();
        }
    }
    if (m_sheet && m_settings.StepDone[5])
        m_sheet->AddRmseResultsPage();
    if (m_sheet && m_settings.StepDone[6])
        m_sheet->AddOutputResultsPage();
}

void CPEST_Run_Uncertainty::ChooseAnalysis(bool linear)
{
    if (m_sheet) {
        m_sheet->RemovePagesFrom(2);
        if (linear)
            m_sheet->AddLinearPage();
        else
            m_sheet->AddNonlinearPage();
    }
    m_settings.LinearUncertainty = linear ? 1 : 0;
    m_settings.NonLinearUncertainty = linear ? 0 : 1;
    if (m_sheet)
        m_sheet->ActivatePage(2);
}

void CPEST_Run_Uncertainty::OnNonLinear()
{
    ChooseAnalysis(false);
}

void CPEST_Run_Uncertainty::OnLinear()
{
    ChooseAnalysis(true);
}

bool CPEST_Run_Uncertainty::ConfirmImported()
{
    if (NivorMessageBox(this, "Have all optimized values been imported using the Import feature?", "NIVOR2",
                        MB_YESNO) == IDYES)
        return true;
    NivorMessageBox(this,
                    "The optimized values must be imported before uncertainty can be used.\n"
                    "Import values and run before continuing.",
                    "NIVOR2", MB_OK);
    return false;
}

void CPEST_Run_Uncertainty::OnJacobian()
{
    if (!ConfirmImported())
        return;
    if (m_runner.IsScenarioCurrent() != 1) {
        NivorMessageBox(this, nivor::NotCurrentMessage("the uncertainty analysis"), "NIVOR2", MB_OK);
        return;
    }
    // The control file changes from here on: the covariance and everything
    // after it must be redone, and the Jacobian counts only once PEST wrote
    // it this time. A step that does not complete puts the calibration
    // files back, and with them the steps that followed the last Jacobian.
    uint8_t stepsBefore[8];
    std::copy(std::begin(m_settings.StepDone), std::end(m_settings.StepDone), stepsBefore);
    m_settings.StepDone[3] = 0;
    clearSteps(m_settings, 4);
    const JacobianRun run = ComputeJacobian();
    if (run.made)
        m_settings.StepDone[3] = 1;
    else if (run.earlierKept)
        std::copy(std::begin(stepsBefore), std::end(stepsBefore), m_settings.StepDone);
    if (!run.message.empty())
        NivorMessageBox(this, run.message, "NIVOR2", MB_OK);
    DisableSteps();
    RefreshSteps();
}

CPEST_Run_Uncertainty::JacobianRun CPEST_Run_Uncertainty::ComputeJacobian()
{
    // The step's programs work in a folder of their own, on copies of the
    // scenario and its calibration folder. Its model runs perturb the
    // scenario's inputs and rewrite its outputs and the project's analysis
    // file there only; the calibration files it wrote reach the scenario,
    // by the publish, only when PEST wrote the matrix this time.
    // An entry of the matrix's name that is no file (a folder) cannot take
    // the new matrix: nothing runs.
    if (const std::string jco = nivor::PestFile(m_scenarioDir, "main.jco");
        nivor::EntryPresent(jco) && !nivor::IsRealFile(jco))
        return {false, "PEST was not run: the jacobian matrix of an earlier run could not be removed:\n" + jco +
                           (nivor::IsRealFolder(jco) ? ": is a folder" : ": is not a file"),
                true};
    nivor::RunFolder folder;
    if (const nivor::FileResult made = nivor::MakeCalibrationRunFolder(folder, m_scenarioDir, m_runner.ProjectDir(),
                                                                       nivor::ModelRuns::Scratch);
        !made.ok)
        return {false, "The jacobian matrix was not computed: the folder its runs work in could not be made.\n" +
                           made.error, true};
    const std::string runnersScenario = m_runner.ScenarioDir();
    m_runner.SetScenario(folder.Path(), m_runner.ScenarioName());
    m_workDir = folder.Path();
    JacobianRun run = RunJacobianSteps();
    // What the suite wrote about its failure is kept under a name of its own.
    if (run.pestFailed)
        run.message += nivor::FailedRunRecordsText(
            nivor::KeepFailedRunRecords(m_scenarioDir, nivor::ReadFailedRunRecords(m_workDir, "main"), "jacobian"), ".", run.message);
    m_runner.SetScenario(runnersScenario, m_runner.ScenarioName());
    m_workDir = m_scenarioDir;
    std::vector<std::string> notes;
    nivor::FileResult ended{true, {}};
    bool notCurrent = false;
    if (run.made) {
        nivor::KeepSuiteScratchFromPublish(folder, m_scenarioDir);
        nivor::KeepModelRunsFromPublish(folder, m_scenarioDir);
        const nivor::PublishResult published = folder.Publish();
        ended = {published.ok, published.error};
        // Published but not one run's whole set, or of inputs changed
        // meanwhile: no matrix of this run is offered.
        notCurrent = published.ok && !published.AllPublished();
        if (!published.AllPublished()) {
            run.made = false;
            if (!published.ok && !folder.Path().empty())
                (void)folder.Discard(); // refused before its journal: nothing was changed
        }
    } else {
        ended = folder.Discard();
    }
    // Only a publish cut after its journal, or one made but not current,
    // leaves the calibration folder other than before.
    run.earlierKept = !run.made && !notCurrent && nivor::RunFoldersLeftBeside(m_scenarioDir).empty();
    if (!ended.ok)
        notes.push_back(ended.error);
    if (!folder.Told().empty())
        notes.push_back(folder.Told());
    if (run.cancelled)
        run.message = "The jacobian matrix was not computed: PEST was stopped by Cancel.";
    if (run.earlierKept && !run.message.empty())
        run.message += "\nThe scenario's inputs and results and the calibration files are as they were before the "
                       "step; the last complete jacobian matrix is kept.";
    for (const std::string& note : notes)
        run.message += (run.message.empty() ? "" : "\n\n") + note;
    return run;
}

CPEST_Run_Uncertainty::JacobianRun CPEST_Run_Uncertainty::RunJacobianSteps()
{
    // The writer tells its own failures.
    CPestFileWriter writer(m_records.pest, m_records.masterp);
    writer.m_strScenarioDir = m_workDir;
    writer.m_strExecutableDir = m_runner.ExecutableDir();
    PestResult templates;
    const std::vector<std::string> entries = writer.WriteCultivarTemplates(&templates);
    if (!templates.ok || !writer.WriteControlFile(entries).ok || !writer.WritePar2ParFiles().ok)
        return {};
    // One after the other: PWTADJ2 only on what SUBREG1 made.
    for (nivor::PestRunReport (CPestRunner::*step)() : {&CPestRunner::RunSubreg1, &CPestRunner::RunPwtadj2})
        if (const nivor::PestRunReport r = (m_runner.*step)(); !r.ok)
            return {false, r.message};
    if (const UncertaintyResult set = SetControlFileJacobianOnly(m_workDir); !set.ok)
        return {false, set.message + (set.detail.empty() ? "" : "\n" + set.detail)};
    // An old matrix must not pass for this run's.
    const std::string jco = nivor::PestFile(m_workDir, "main.jco");
    if (const nivor::FileResult stale = nivor::RemoveIfPresent(jco); !stale.ok)
        return {false, "PEST was not run: the jacobian matrix of an earlier run could not be removed:\n" + stale.error};
    const bool parallel = m_settings.UseBeoPest != 0;
    const nivor::PestRunReport run = parallel ? m_runner.RunBeoPest(0, "main", false, true)
                                              : m_runner.RunPest(0, "main", false, m_workDir, -1, true);
    if (run.cancelled)
        return {false, {}, false, true};
    if (!run.ok || !pestFileExists(m_workDir, "main.jco"))
        return {false,
                "PEST did not write the jacobian matrix " + nivor::PestFile(m_scenarioDir, "main.jco") + "." +
                    (run.ok ? std::string() : "\n" + nivor::WithoutRecordPointer(run.message)),
                false, false, true};
    // Where the agents' port lock had to be kept instead, as Run Main tells it.
    return {true, nivor::ParallelRunNote(m_runner, parallel, run)};
}

void CPEST_Run_Uncertainty::OnCovariance()
{
    // PREDUNC7 works in a folder of its own, on copies of the scenario and
    // its calibration folder: the matrix and the uncertainty files it feeds
    // reach the calibration folder together, by the publish, only when it
    // wrote the matrix this time. A failure leaves the last complete ones.
    nivor::RunFolder folder;
    if (const nivor::FileResult made = nivor::MakeCalibrationRunFolder(folder, m_scenarioDir, m_runner.ProjectDir(),
                                                                       nivor::ModelRuns::Scratch);
        !made.ok) {
        NivorMessageBox(this, "The covariance matrix was not computed: the folder PREDUNC7 works in could not be "
                              "made.\n" + made.error,
                        "NIVOR2", MB_OK);
        return;
    }
    UncertaintyResult r = RunPredunc7(MakeUncertaintySetup(m_settings, folder.Path(), m_runner.ExecutableDir()));
    nivor::FileResult ended{true, {}};
    bool allPublished = false;
    if (r.ok) {
        // The program reads the scenario; only the calibration folder's files are its results.
        nivor::KeepModelRunsFromPublish(folder, m_scenarioDir);
        const nivor::PublishResult published = folder.Publish();
        ended = {published.ok, published.error};
        allPublished = published.AllPublished();
        if (!published.ok && !folder.Path().empty())
            (void)folder.Discard(); // refused before its journal: nothing was changed
    } else {
        ended = folder.Discard();
    }
    // A matrix put beside the user's, or made from inputs changed meanwhile, is not this step's result.
    const bool made = r.ok && ended.ok && allPublished && pestFileExists(m_scenarioDir, "cov.mat");
    m_settings.StepDone[4] = made ? 1 : 0;
    clearSteps(m_settings, 5);
    std::string said;
    if (!r.ok)
        said = r.message.empty() ? "PREDUNC7 wrote no covariance matrix " + nivor::PestFile(m_scenarioDir, "cov.mat") +
                                       ".\nCompute the Jacobian (step 1) again, then this step."
                                 : r.message;
    else if (!ended.ok)
        said = "PREDUNC7 has written the covariance matrix, but it could not be published into the scenario:\n" +
               ended.error;
    else if (!allPublished)
        said = "PREDUNC7 has written the covariance matrix and it was published into the scenario, but it does not "
               "count as this step's result:";
    if (!r.ok && nivor::RunFoldersLeftBeside(m_scenarioDir).empty())
        said += "\nThe calibration files are as they were before the step.";
    if (!ended.ok && !r.ok)
        said += "\n\n" + ended.error;
    if (!folder.Told().empty())
        said += (said.empty() ? "" : "\n\n") + folder.Told();
    if (!said.empty())
        NivorMessageBox(this, said, "NIVOR2", MB_OK);
    DisableSteps();
    RefreshSteps();
}
