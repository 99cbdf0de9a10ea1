#include "estimation/uncertaintypage.h"

#include "estimation/parallelrunnote.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "estimation/runsheetnav.h"
#include "estimation/uncertaintyruns.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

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
    // it this time.
    m_settings.StepDone[3] = 0;
    clearSteps(m_settings, 4);
    const JacobianRun run = ComputeJacobian();
    m_settings.StepDone[3] = run.made ? 1 : 0;
    if (!run.message.empty())
        NivorMessageBox(this, run.message, "NIVOR2", MB_OK);
    DisableSteps();
    RefreshSteps();
}

CPEST_Run_Uncertainty::JacobianRun CPEST_Run_Uncertainty::ComputeJacobian()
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
    if (!run.ok || !pestFileExists(m_scenarioDir, "main.jco"))
        return {false, "PEST did not write the jacobian matrix " + jco + ".\nCheck its run record (main.rec) and try again." +
                           (run.ok ? std::string() : "\n" + run.message)};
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
