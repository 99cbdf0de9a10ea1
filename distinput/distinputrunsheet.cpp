/*
 * Edits the settings of a distributed-input run on a page and starts the run from there in a modal
 * progress dialog. RunDistributedInputSheet hands the sheet a copy of the scenario's records; the
 * page keeps its own values and passes them into that copy when applied, and the progress dialog
 * reads the copy by reference. The run is called from the dialog's own event handling, so its
 * callbacks have to keep the dialog responsive while it lasts. The atomic m_cancel carries a
 * cancel from the dialog to the run.
 */
#include "distinput/distinputrunsheet.h"

#include "platform/busywait.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "platform/runsheet.h"
#include "shared/randomseed.h"
#include "shared/scenario.h"
#include "shared/store.h"

#include <QShowEvent>

#include <memory>
#include <utility>

namespace {

using M = CDISTINPUT_Run_Main;
using C = CDISTINPUT_Run_Compute;

// The ids of each radio pair are consecutive because InitControls selects a button by the range
// from first to last id. A control placed between two of them in the enum would fall into that
// range.
DialogTemplate MainTemplate()
{
    return {"Distributed Input Main",
        {
            {IDC_STATIC, Ctl::GroupBox, "Sampling Method"},
            {M::IDC_RANDOM, Ctl::Radio, "Random", Sty::Group},
            {M::IDC_LHS, Ctl::Radio, "Latin Hypercube (LHS)", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Number of parameter sets:"},
            {M::IDC_SETS, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::GroupBox, "Use Custom Seed?"},
            {IDC_STATIC, Ctl::Static, "  (Recommended)"},
            {M::IDC_SEED_YES, Ctl::Radio, "Yes", Sty::Group},
            {M::IDC_SEED_NO, Ctl::Radio, "No", Sty::SameRow},
            {M::IDC_SEED_LABEL, Ctl::Static, "Sampling start seed:"},
            {M::IDC_SEED, Ctl::Edit, "", Sty::SameRow},
            {M::IDC_RANDOMIZE, Ctl::Button, "Randomize Seed", Sty::SameRow},
            {IDC_STATIC, Ctl::GroupBox, "Save Individual Case Output Files?"},
            {M::IDC_SAVE_YES, Ctl::Radio, "Yes", Sty::Group},
            {M::IDC_SAVE_NO, Ctl::Radio, "No", Sty::SameRow},
            {M::IDC_RUN, Ctl::Button, "Run Distributed Input"},
        }};
}

// Ok and Cancel take turns: OnInitDialog hides Ok, and RunDistributedInput swaps the two once the
// run has ended.
const DialogTemplate kComputeTemplate{"Run Distributed Input", {
    {C::IDC_LABEL, Ctl::Static, "PLEASE WAIT\nRunning Distributed Input"},
    {C::IDC_STATUS, Ctl::Static, ""},
    {C::IDC_PROGRESS, Ctl::Progress, ""},
    {IDOK, Ctl::Button, "Ok"},
    {IDCANCEL, Ctl::Button, "Cancel", Sty::SameRow},
}};

} // namespace

CDISTINPUT_Run_Main::CDISTINPUT_Run_Main(std::string scenarioDir, std::string scenarioName, std::string projectDir,
                                         std::string metDir, ScenarioRecords& records, std::string executableDir)
    : CPropertyPage(IDD, MainTemplate()), m_values(RunMainValuesFrom(records.distInput)),
      m_scenarioDir(std::move(scenarioDir)), m_scenarioName(std::move(scenarioName)),
      m_projectDir(std::move(projectDir)), m_metDir(std::move(metDir)), m_records(records),
      m_executableDir(std::move(executableDir))
{
}

// Only the two number fields are exchanged here. The radio buttons reach m_values through their
// click handlers (seed) or in OnApply (sampling method, saving of outputs).
void CDISTINPUT_Run_Main::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SETS, m_values.sets);
    DDX_Text(pDX, IDC_SEED, m_values.seed);
}

bool CDISTINPUT_Run_Main::OnInitDialog()
{
    OnClicked(IDC_SEED_YES, [this] { OnCustomSeedYes(); });
    OnClicked(IDC_SEED_NO, [this] { OnCustomSeedNo(); });
    OnClicked(IDC_RANDOMIZE, [this] { OnRandomizeSeed(); });
    OnClicked(IDC_RUN, [this] { OnRunDistributedInput(); });
    OnKillFocus(IDC_SEED, [this] { OnKillFocusSeed(); });
    // InitControls follows the base class, so that the radio buttons and the visibility of the
    // seed row, which DoDataExchange does not cover, are set from m_values.
    CPropertyPage::OnInitDialog();
    InitControls();
    return true;
}

// Hiding leaves the number in the field, and UpdateData goes on reading it while it is out of
// sight.
void CDISTINPUT_Run_Main::showSeedControls(bool show)
{
    for (int id : {IDC_SEED_LABEL, IDC_SEED, IDC_RANDOMIZE}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(show);
            w->ShowWindow(show ? SW_SHOW : SW_HIDE);
        }
    }
}

void CDISTINPUT_Run_Main::InitControls()
{
    SetDlgItemInt(IDC_SEED, m_values.seed);
    SetDlgItemInt(IDC_SETS, m_values.sets);
    CheckRadioButton(IDC_SEED_YES, IDC_SEED_NO, m_values.customSeed ? IDC_SEED_YES : IDC_SEED_NO);
    showSeedControls(m_values.customSeed);
    // With any other stored method neither button is set here; OnApply then finds none checked and
    // keeps the stored number until the user picks one.
    if (m_values.samplingMethod == 0 || m_values.samplingMethod == 1)
        CheckRadioButton(IDC_RANDOM, IDC_LHS, m_values.samplingMethod == 0 ? IDC_RANDOM : IDC_LHS);
    CheckRadioButton(IDC_SAVE_YES, IDC_SAVE_NO, m_values.saveCaseOutputs ? IDC_SAVE_YES : IDC_SAVE_NO);
}

void CDISTINPUT_Run_Main::OnCustomSeedYes()
{
    m_values.customSeed = true;
    showSeedControls(true);
    if (m_values.seed <= 0) {
        NivorMessageBox(this, "Error: Seed cannot be less than 1.\nResetting to default", "NIVOR2",
                        MB_OK | MB_ICONWARNING);
        // The default goes into the records at once as well as into the page, without waiting for
        // OnApply.
        m_records.distInput.nSeed = m_values.seed = m_nDefaultSeed;
        SetDlgItemInt(IDC_SEED, m_values.seed);
    }
}

// The seed number itself is kept, so going back to "Yes" shows it again.
void CDISTINPUT_Run_Main::OnCustomSeedNo()
{
    m_values.customSeed = false;
    showSeedControls(false);
}

void CDISTINPUT_Run_Main::OnRandomizeSeed()
{
    m_values.seed = nivor::RandomizeSeed();
    SetDlgItemInt(IDC_SEED, m_values.seed);
}

// The typed text has to be fetched by UpdateData before the test, which would otherwise judge the
// previous value. Typing -5, for instance, brings the message and then kDefaultSeed in the field.
void CDISTINPUT_Run_Main::OnKillFocusSeed()
{
    UpdateData(true);
    if (m_values.seed <= 0) {
        NivorMessageBox(this, "Seed must be a positive integer.", "NIVOR2", MB_OK);
        m_values.seed = m_nDefaultSeed;
        SetDlgItemInt(IDC_SEED, m_values.seed);
    }
}

// Returns false when the number of sets is refused, which also keeps OnRunDistributedInput from
// opening the progress dialog. The custom seed choice is not read here, as its click handlers have
// already stored it.
bool CDISTINPUT_Run_Main::OnApply()
{
    UpdateData(true);
    if (IsDlgButtonChecked(IDC_RANDOM))
        m_values.samplingMethod = 0;
    else if (IsDlgButtonChecked(IDC_LHS))
        m_values.samplingMethod = 1;
    m_values.saveCaseOutputs = IsDlgButtonChecked(IDC_SAVE_YES) != 0;
    switch (ApplyRunMainValues(m_records.distInput, m_values)) {
    case ApplyOutcome::NegativeSets:
        NivorMessageBox(this, "Error: The number of parameter sets cannot be negative.", "NIVOR2",
                        MB_OK | MB_ICONERROR);
        return false;
    case ApplyOutcome::CutToCustomSets:
        NivorMessageBox(this,
                        "Error: Cannot use more than the provided number of sets when using a custom distribution.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
        // The field is refilled from m_values, and false is returned, so a run does not start with
        // a number of sets the user has not yet seen.
        SetDlgItemInt(IDC_SETS, m_values.sets);
        return false;
    case ApplyOutcome::Applied:
        break;
    }
    return CPropertyPage::OnApply();
}

void CDISTINPUT_Run_Main::OnRunDistributedInput()
{
    // Refused as a calibration is: no progress dialog, nothing changed.
    if (const std::string refusal = DistRunRefusal(m_scenarioDir); !refusal.empty()) {
        NivorMessageBox(this, refusal, "NIVOR2", MB_OK);
        return;
    }
    // Must come before the dialog is made: the run takes its settings from m_records, not from the
    // controls or m_values.
    if (!OnApply())
        return;
    CDISTINPUT_Run_Compute compute(m_scenarioDir, m_scenarioName, m_projectDir, m_metDir, m_records, m_executableDir,
                                   this);
    compute.DoModal();
}

CDISTINPUT_RunSheet::CDISTINPUT_RunSheet(ScenarioRecords& records, const std::string& scenarioDir,
                                         const std::string& scenarioName, const std::string& projectDir,
                                         const std::string& metDir, const std::string& executableDir,
                                         const std::string& title, QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage),
      m_mainPage(scenarioDir, scenarioName, projectDir, metDir, records, executableDir)
{
    // The page is a member of the sheet, so the address given here stays valid for as long as the
    // sheet exists.
    AddPage(&m_mainPage);
}

CDISTINPUT_Run_Compute::CDISTINPUT_Run_Compute(std::string scenarioDir, std::string scenarioName,
                                               std::string projectDir, std::string metDir,
                                               const ScenarioRecords& records, std::string executableDir,
                                               QWidget* parent)
    : CDialog(IDD, kComputeTemplate, parent), m_scenarioDir(std::move(scenarioDir)),
      m_scenarioName(std::move(scenarioName)), m_projectDir(std::move(projectDir)), m_metDir(std::move(metDir)),
      m_records(records), m_executableDir(std::move(executableDir))
{
}

bool CDISTINPUT_Run_Compute::OnInitDialog()
{
    CDialog::OnInitDialog();
    setMinimumWidth(380);
    m_bStarted = false;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        // One position more than there are sets: 100 sets give the range 1 to 101, which is 100
        // steps. A negative number counts as 0 and gives 1 to 1.
        bar->SetRange32(1, std::max(m_records.distInput.nParameterSets, 0) + 1);
        bar->SetStep(1);
    }
    return true;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and must not start anything. The run is posted instead of called so that this event
// can finish before the long work begins.
void CDISTINPUT_Run_Compute::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    if (!m_bStarted && !event->spontaneous())
        PostCall([this] { RunDistributedInput(); });
}

void CDISTINPUT_Run_Compute::RunDistributedInput()
{
    // Two show events can each post a call before the first one runs; the second ends here.
    if (m_bStarted)
        return;
    m_bStarted = true;
    // Set before the run begins, because OnOK and OnCancel may be called from within its callbacks
    // and decide by this flag.
    m_bRunning = true;
    m_cancel = false;
    DistRunCallbacks cb;
    cb.status = [this](const std::string& text) {
        // After a cancel the dialog keeps saying so until the run has ended.
        if (!m_cancel || text.empty() || text == "Removing the working copies")
            SetDlgItemText(IDC_STATUS, text);
        // A click on Cancel can only take effect during the run if the dialog gets to handle its
        // events, which is what this call in each callback is for.
        KeepDialogResponsive(this);
    };
    cb.progress = [this](int position) {
        if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS))
            bar->SetPos(position);
        KeepDialogResponsive(this);
    };
    cb.keepPainted = [this] { KeepDialogResponsive(this); };
    // The run holds a pointer to a member of this dialog. That works because OnOK and OnCancel do
    // not close the dialog while m_bRunning is set.
    cb.cancel = &m_cancel;
    // The leading :: picks the free function; without it the name would mean this method.
    const DistRunResult result = ::RunDistributedInput(
        {.scenarioDir = m_scenarioDir, .scenarioName = m_scenarioName, .projectDir = m_projectDir,
         .metDir = m_metDir, .executableDir = m_executableDir, .settings = m_records.distInput,
         .site = m_records.masterp},
        cb);
    // Cleared before the buttons are swapped, so that from here on Ok and Cancel close the dialog.
    m_bRunning = false;
    m_nSuccessful = result.successful;
    SetDlgItemText(IDC_LABEL, result.label);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->ShowWindow(SW_SHOW);
        ok->SetFocus();
    }
}

// Ok is hidden during the run, but the call could still come another way, such as from the
// keyboard, and is ignored then.
void CDISTINPUT_Run_Compute::OnOK()
{
    if (!m_bRunning)
        EndDialog(IDOK);
}

void CDISTINPUT_Run_Compute::OnCancel()
{
    if (!m_bRunning) {
        EndDialog(IDCANCEL);
        return;
    }
    // exchange returns the previous value, so only the first cancel goes on to change the text and
    // the button; later ones end here.
    if (m_cancel.exchange(true))
        return;
    // Stays visible because the status callback drops the run's ordinary messages once m_cancel is
    // set.
    SetDlgItemText(IDC_STATUS, "Cancelling: stopping the parameter sets that are running");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(false);
}

int RunDistributedInputSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName,
                             const std::string& projectDir, const std::string& metDir)
{
    const std::string& scenarioDir = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    const std::string& executableDir = scenario.State().install.executable;
    // The run writes no store image of the scenario: only the settings
    // have to follow what was saved.
    auto copy = std::make_unique<ScenarioRecords>(records);
    // The save compares the edited copy with the scenario's untouched settings, so records must
    // not be changed before the sheet has closed.
    const SavedSheetResult r = RunSheetSavingOnClose<CDISTINPUT_RunSheet>(
        [&] { return SaveStoreIfEdited(scenarioDir, copy->distInput, records.distInput); }, *copy, scenarioDir,
        scenarioName, projectDir, metDir, executableDir, "Run Distributed Input", parent, 0);
    // Only the distributed-input settings go back; the rest of the copy is dropped. The sheet's
    // result is returned whether or not the save succeeded.
    if (r.saved)
        records.distInput = copy->distInput;
    return r.result;
}
