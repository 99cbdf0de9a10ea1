#include "estimation/uncertaintypage.h"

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
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/runaside.h"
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
    // The last complete Jacobian and the calibration files it came with
    // (control file, derivation files, the run record Import reads) wait
    // aside from before the first of them is rewritten, and are back as
    // they were unless PEST writes the matrix this time.
    const std::string pest = nivor::PestFolder(m_scenarioDir);
    if (const nivor::FileResult made = nivor::MakeDirectory(pest); !made.ok)
        return {false, "The jacobian matrix was not computed: " + made.error};
    nivor::RunAside calibration;
    if (const nivor::FileResult aside = calibration.SetAside(pest, {{"*"}, nivor::AsideHow::Copy, m_scenarioDir, "",
                                                                        nivor::SuiteWrittenNames(), nivor::SuiteWrittenNames()});
        !aside.ok)
        return {false, "The calibration files could not be set aside; the jacobian matrix was not computed.\n" +
                           aside.error};
    // The suite's model runs rewrite the scenario's inputs and outputs, and
    // the project's analysis file, with perturbed values: all go back as
    // they were however the step ends, so that its results stay current.
    nivor::RunAside inputs;
    const std::string analysis = m_runner.ProjectDir().empty()
                                     ? ""
                                     : nivor::AnalysisFileOf(m_runner.ProjectDir(), m_runner.ScenarioName());
    // Not of the calibration's run: these go back however the step ends.
    nivor::FileResult kept = inputs.SetAside(m_scenarioDir, {{"*"}, nivor::AsideHow::Copy, "", analysis,
                                                             nivor::EngineWrittenNames(), nivor::ModelInputPatterns()});
    if (!kept.ok)
        kept.error = "The scenario's files could not be set aside; the jacobian matrix was not computed.\n" + kept.error;
    if (!kept.ok) {
        const nivor::FileResult back = calibration.PutBack();
        return {false, kept.error + (back.ok ? "" : "\n" + back.error), back.ok};
    }

    JacobianRun run = RunJacobianSteps();
    std::vector<std::string> notes;
    bool inputsBack = true;
    if (const nivor::FileResult back = inputs.PutBack(); !back.ok) {
        // Outputs of a perturbed model run are left: the light says so
        // until the scenario runs again.
        inputsBack = false;
        notes.push_back(back.error);
        std::string unmarked;
        notes.push_back(nivor::UpdateScenarioRunStamp(m_scenarioDir, false, &unmarked)
                            ? "The scenario's results are marked out of date: run the scenario again."
                            : "The scenario's results could not be marked as out of date:\n" + unmarked);
    }
    // What the suite wrote about its failure, before the put-back takes the
    // last complete run's record back over it (and after the scenario's,
    // which would remove a copy made in its folder).
    if (run.pestFailed)
        run.message += nivor::FailedRunRecordsText(nivor::KeepFailedRunRecords(m_scenarioDir, "main", "jacobian"),
                                                   ".", run.message);
    const nivor::FileResult calibrationBack = run.made ? calibration.Discard() : calibration.PutBack();
    run.earlierKept = !run.made && calibrationBack.ok;
    if (!calibrationBack.ok)
        notes.push_back(calibrationBack.error);
    if (const std::string told = nivor::JoinToldTexts({inputs.Told(), calibration.Told()}); !told.empty())
        notes.push_back(told);
    if (run.cancelled)
        run.message = "The jacobian matrix was not computed: PEST was stopped by Cancel.";
    if (run.earlierKept && !run.message.empty())
        run.message += inputsBack ? "\nThe scenario's inputs and results and the calibration files are as they were "
                                    "before the step; the last complete jacobian matrix is kept."
                                  : "\nThe calibration files are as they were before the step; the last complete "
                                    "jacobian matrix is kept.";
    for (const std::string& note : notes)
        run.message += (run.message.empty() ? "" : "\n\n") + note;
    return run;
}

CPEST_Run_Uncertainty::JacobianRun CPEST_Run_Uncertainty::RunJacobianSteps()
{
    // The writer tells its own failures.
    CPestFileWriter writer(m_records.pest, m_records.masterp);
    writer.m_strScenarioDir = m_scenarioDir;
    writer.m_strExecutableDir = m_runner.ExecutableDir();
    PestResult templates;
    const std::vector<std::string> entries = writer.WriteCultivarTemplates(&templates);
    if (!templates.ok || !writer.WriteControlFile(entries).ok || !writer.WritePar2ParFiles().ok)
        return {};
    // One after the other: PWTADJ2 only on what SUBREG1 made.
    for (nivor::PestRunReport (CPestRunner::*step)() : {&CPestRunner::RunSubreg1, &CPestRunner::RunPwtadj2})
        if (const nivor::PestRunReport r = (m_runner.*step)(); !r.ok)
            return {false, r.message};
    if (const UncertaintyResult set = SetControlFileJacobianOnly(m_scenarioDir); !set.ok)
        return {false, set.message + (set.detail.empty() ? "" : "\n" + set.detail)};
    // An old matrix must not pass for this run's.
    const std::string jco = nivor::PestFile(m_scenarioDir, "main.jco");
    if (const nivor::FileResult stale = nivor::RemoveIfPresent(jco); !stale.ok)
        return {false, "PEST was not run: the jacobian matrix of an earlier run could not be removed:\n" + stale.error};
    const bool parallel = m_settings.UseBeoPest != 0;
    const nivor::PestRunReport run = parallel ? m_runner.RunBeoPest(0, "main", false, true)
                                              : m_runner.RunPest(0, "main", false, m_scenarioDir, -1, true);
    if (run.cancelled)
        return {false, {}, false, true};
    if (!run.ok || !pestFileExists(m_scenarioDir, "main.jco"))
        return {false,
                "PEST did not write the jacobian matrix " + jco + "." +
                    (run.ok ? std::string() : "\n" + nivor::WithoutRecordPointer(run.message)),
                false, false, true};
    // Where the agents' port lock had to be kept instead, as Run Main tells it.
    return {true, nivor::ParallelRunNote(m_runner, parallel, run)};
}

void CPEST_Run_Uncertainty::OnCovariance()
{
    const UncertaintyResult r =
        RunPredunc7(MakeUncertaintySetup(m_settings, m_scenarioDir, m_runner.ExecutableDir()));
    const bool made = pestFileExists(m_scenarioDir, "cov.mat");
    m_settings.StepDone[4] = made ? 1 : 0;
    clearSteps(m_settings, 5);
    if (!made || !r.ok)
        NivorMessageBox(this, r.message.empty() ? "PREDUNC7 wrote no covariance matrix " + nivor::PestFile(m_scenarioDir, "cov.mat") +
                                                      ".\nCompute the Jacobian (step 1) again, then this step."
                                                : r.message,
                        "NIVOR2", MB_OK);
    DisableSteps();
    RefreshSteps();
}
