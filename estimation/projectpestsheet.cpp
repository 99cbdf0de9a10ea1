/*
 * Puts the joint calibration of several scenarios on one dialog page and turns its buttons into
 * calls on the writer and the run-folder functions. Write hands the selected names to m_writer,
 * which keeps the records that Run later takes its copy names from; Check and Run lend m_runner to
 * the functions that work in a folder of their own. The order of the steps is guided by enabling
 * buttons, first from the files found in the project calibration folder, then by what each handler
 * has just done. m_reportIsCurrent is set before the two pestchek fields are filled, since it
 * decides whether they read the folder's report or an empty path.
 */
#include "estimation/projectpestsheet.h"

#include "estimation/pestrunresults.h"
#include "estimation/projectpestrunfolder.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "platform/textviewer.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"

namespace {

// The button for the whole report starts hidden; ShowPestchekErrors and ShowPestchekWarnings show
// it when a section comes back as tooLong for its field.
const DialogTemplate kScenarioSelection{
    "Scenario Selection",
    {
        {IDC_STATIC, Ctl::GroupBox, "Project Scenarios (Choose two or more)", 0, Cell(0, 0, 1, 2)},
        {IDC_PROJECT_SCENARIOS, Ctl::List, "", Sty::MultiSel | Sty::Sorted, Cell(1, 0, 9, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Options", 0, Cell(0, 2, 1, 2)},
        {IDC_BALANCE_WEIGHTS, Ctl::CheckBox, "Balance Weights (PWTADJ1)", 0, Cell(1, 2, 1, 2)},
        {IDC_SAME_SOIL, Ctl::CheckBox, "Use Same Soil Parameters across Scenarios", 0, Cell(2, 2, 1, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Run PEST", 0, Cell(3, 2, 1, 2)},
        {IDC_STATIC, Ctl::Static, "STEP 1: Write PEST files", 0, Cell(4, 2)},
        {IDC_PROJECT_WRITE, Ctl::Button, "Write", 0, Cell(4, 3)},
        {IDC_STATIC, Ctl::Static, "STEP 2: Run PESTCHEK", 0, Cell(5, 2)},
        {IDC_PROJECT_CHECK, Ctl::Button, "Check", 0, Cell(5, 3)},
        {IDC_STATIC, Ctl::Static, "STEP 3: Run PEST", 0, Cell(6, 2)},
        {IDC_PROJECT_RUN, Ctl::Button, "Run", 0, Cell(6, 3)},
        {IDC_STATIC, Ctl::Static, "STEP 4: View Run Record", 0, Cell(7, 2)},
        {IDC_PROJECT_VIEW_RECORD, Ctl::Button, "View Record", 0, Cell(7, 3)},
        {IDC_STATIC, Ctl::GroupBox, "Pestchek", 0, Cell(10, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Errors:", 0, Cell(11, 0)},
        {IDC_PESTCHEK_ERRORS, Ctl::Edit, "Run pestchek to view errors.", Sty::MultiLine | Sty::ReadOnly, Cell(11, 1, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Warnings:", 0, Cell(12, 0)},
        {IDC_PESTCHEK_WARNINGS, Ctl::Edit, "Run pestchek to view warnings.", Sty::MultiLine | Sty::ReadOnly,
         Cell(12, 1, 1, 3)},
        {IDC_VIEW_PESTCHEK, Ctl::Button, "View pstchk.txt", Sty::Hidden, Cell(13, 3)},
    }};

} // namespace

// m_writer gets a copy of executableDir because the body still needs the string: it is moved into
// m_runner there. Moving it in the initializer list would leave the runner with no usable program
// folder.
CProjectPEST_ScenarioSel::CProjectPEST_ScenarioSel(std::string projectDir, std::string executableDir)
    : CPropertyPage(IDD_PROJECT_PEST, kScenarioSelection), m_writer(std::move(projectDir), executableDir)
{
    m_runner.SetExecutableDir(std::move(executableDir));
    // The writer asks this while OnWrite runs. No is the default button, and an answer other than
    // Yes makes the writer set `declined` and stop.
    m_writer.askUnprotected = [this](const std::string& text) {
        return NivorMessageBox(this, text, "NIVOR2", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    };
    OnClicked(IDC_PROJECT_WRITE, [this] { OnWrite(); });
    OnClicked(IDC_PROJECT_CHECK, [this] { OnCheck(); });
    OnClicked(IDC_PROJECT_RUN, [this] { OnRun(); });
    OnClicked(IDC_PROJECT_VIEW_RECORD, [this] { OnViewRecord(); });
    OnClicked(IDC_VIEW_PESTCHEK, [this] { OnViewPestchek(); });
}

// Only the two check boxes are exchanged, so OnWrite and OnRun call UpdateData(true) before they
// read m_sameSoil or m_balanceWeights. The scenario selection and the pestchek fields are read and
// set directly.
void CProjectPEST_ScenarioSel::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BALANCE_WEIGHTS, m_balanceWeights);
    DDX_Check(pDX, IDC_SAME_SOIL, m_sameSoil);
}

bool CProjectPEST_ScenarioSel::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LoadScenarioList();
    UpdateButtons();
    return true;
}

// The list is emptied first, so a second call does not double the names. Refused names are
// gathered into one message after the usable ones are in; a project file that cannot be read gives
// an empty list and no message.
void CProjectPEST_ScenarioSel::LoadScenarioList()
{
    auto* list = GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
    list->ResetContent();
    const nivor::ProjectScenarioNames names = nivor::ReadProjectScenarioNames(m_writer.ProjectDir());
    for (const std::string& name : names.names)
        list->AddString(name);
    if (!names.refused.empty()) {
        std::string text = "These scenario names of Project.qvp cannot stand as folder names and are left out:";
        for (const std::string& name : names.refused)
            text += "\n  \"" + name + "\"";
        ShowError(text);
    }
}

void CProjectPEST_ScenarioSel::enable(int id, bool on)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

// Sets the buttons from what lies on disk when the page opens. After a Write that was never run
// there is main.pst but no main.rec, so Check is offered while Run waits for OnCheck to enable it;
// after a complete run all three are on.
void CProjectPEST_ScenarioSel::UpdateButtons()
{
    const std::string pest = nivor::PestFolder(folder());
    const bool record = nivor::PathExists(nivor::JoinPath(pest, "main.rec"));
    enable(IDC_PROJECT_RUN, record);
    enable(IDC_PROJECT_VIEW_RECORD, record);
    enable(IDC_PROJECT_CHECK, nivor::PathExists(nivor::JoinPath(pest, "main.pst")));
}

void CProjectPEST_ScenarioSel::ShowError(const std::string& message)
{
    // A notice: there is nothing to choose, so OK is its only button.
    NivorMessageBox(this, "Error: " + message, "NIVOR2", MB_ICONERROR | MB_OK);
}

void CProjectPEST_ScenarioSel::OnWrite()
{
    UpdateData(true);
    auto* list = GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
    std::vector<std::string> selected;
    // The order of the selection matters: the first name becomes the base of the joined control
    // file, and the position gives each scenario its number.
    for (int index : list->GetSelItems())
        selected.push_back(list->GetText(index));
    const std::string error = m_writer.OnWrite(selected, m_sameSoil);
    // The user has just answered No to the writer's own question, so there is nothing more to
    // tell, and the buttons keep their state because no files were written.
    if (m_writer.declined)
        return;
    if (!error.empty()) {
        ShowError(error);
        return;
    }
    if (!m_writer.notes.empty()) {
        std::string told;
        for (const std::string& note : m_writer.notes)
            told += (told.empty() ? "" : "\n\n") + note;
        NivorMessageBox(this, told, "NIVOR2", MB_ICONINFORMATION | MB_OK);
    }
    // The folder has been replaced by a new one without a run record, so viewing is off, and Run
    // stays off until Check has been pressed.
    enable(IDC_PROJECT_CHECK, true);
    enable(IDC_PROJECT_RUN, false);
    enable(IDC_PROJECT_VIEW_RECORD, false);
}

// Sets the field even when the text is empty, unlike the warnings. After a check that wrote no
// report the path is empty, so an earlier check's errors are not read.
void CProjectPEST_ScenarioSel::ShowPestchekErrors()
{
    const nivor::PestchekText t = nivor::PestchekErrors(reportPath());
    if (CWnd* button = GetDlgItem(IDC_VIEW_PESTCHEK))
        button->ShowWindow(t.tooLong ? SW_SHOW : SW_HIDE);
    if (CWnd* field = GetDlgItem(IDC_PESTCHEK_ERRORS))
        field->SetWindowText(t.text);
}

void CProjectPEST_ScenarioSel::ShowPestchekWarnings()
{
    const nivor::PestchekText t = nivor::PestchekWarnings(reportPath());
    // Without a warnings section the field and the button stay as they are.
    if (t.text.empty())
        return;
    if (CWnd* button = GetDlgItem(IDC_VIEW_PESTCHEK))
        button->ShowWindow(t.tooLong ? SW_SHOW : SW_HIDE);
    if (CWnd* field = GetDlgItem(IDC_PESTCHEK_WARNINGS))
        field->SetWindowText(t.text);
}

void CProjectPEST_ScenarioSel::OnCheck()
{
    if (const std::string notRun = m_writer.CopiesNotRun(); !notRun.empty()) {
        ShowError(notRun);
        return;
    }
    // pestchek works in a folder of its own; its report reaches the
    // folder only when it wrote one this time, and an earlier report that
    // stays is not shown as this check's.
    const nivor::ProjectPestCheck r = nivor::CheckProjectPest(folder(), m_runner);
    // Must be set before the two Show calls below, which choose their path through reportPath().
    m_reportIsCurrent = r.reported;
    if (!r.report.ok)
        ShowError(r.report.message);
    else if (!r.report.message.empty())
        NivorMessageBox(this, r.report.message, "NIVOR2", MB_ICONINFORMATION | MB_OK);
    ShowPestchekWarnings();
    ShowPestchekErrors();
    // Run becomes available whatever pestchek found: its errors are shown on the page and the user
    // decides whether to go on.
    enable(IDC_PROJECT_RUN, true);
    enable(IDC_PROJECT_VIEW_RECORD, false);
}

void CProjectPEST_ScenarioSel::OnRun()
{
    UpdateData(true);
    if (const std::string notRun = m_writer.CopiesNotRun(); !notRun.empty()) {
        ShowError(notRun);
        return;
    }
    // The suite works in a folder of its own: the project calibration
    // folder changes only when the run completes, by the publish of what it
    // wrote (its record, its estimates, pestchek's report of its control
    // file); a cancel or failure changes nothing there.
    const nivor::ProjectPestRun run = nivor::RunProjectPest(m_writer, m_runner, m_balanceWeights);
    // Notes are shown before the result and also when the run failed, since they can tell of an
    // earlier run's folder that was settled first. Two notes "a" and "b" become one text with a
    // blank line between them.
    std::string told;
    for (const std::string& note : run.notes)
        told += (told.empty() ? "" : "\n\n") + note;
    if (!told.empty())
        NivorMessageBox(this, told, "NIVOR2", MB_ICONINFORMATION | MB_OK);
    // A completed run has published its own pestchek report, so the fields may read it. A failed
    // one leaves the flag as the last check set it.
    if (!run.report.ok)
        ShowError(run.report.message);
    else
        m_reportIsCurrent = true;
    ShowPestchekWarnings();
    ShowPestchekErrors();
    // The record of this run, or of the last complete one, when there is one.
    enable(IDC_PROJECT_VIEW_RECORD, nivor::PathExists(nivor::PestFile(folder(), "main.rec")));
}

void CProjectPEST_ScenarioSel::viewOrSay(const std::string& path, const std::string& whatToDo)
{
    ViewFileOrSay(path, this, whatToDo);
}

void CProjectPEST_ScenarioSel::OnViewRecord()
{
    viewOrSay(nivor::PestFile(folder(), "main.rec"), "Run PEST (step 3) to write the run record.");
}

void CProjectPEST_ScenarioSel::OnViewPestchek()
{
    viewOrSay(nivor::PestFile(folder(), "pestcheck.txt"), "Run PESTCHEK (step 2) to write the report.");
}

// The page belongs to m_page; AddPage is given only a plain pointer to it, so the page lives as
// long as the sheet's members do.
CProjectPEST_MainSheet::CProjectPEST_MainSheet(const std::string& caption, CPestSettings* settings,
                                               const std::string& projectDir, const std::string& executableDir,
                                               QWidget* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage), m_settings(settings), m_strProjectDir(projectDir),
      m_page(std::make_unique<CProjectPEST_ScenarioSel>(projectDir, executableDir))
{
    AddPage(m_page.get());
}

CProjectPEST_MainSheet::~CProjectPEST_MainSheet() = default;

void RunProjectPestSheet(QWidget* parent, const std::string& projectDir, const std::string& executableDir,
                         nivor::OpenHere openHere)
{
    // Declared before the sheet, which keeps its address, so it is destroyed after the sheet.
    CPestSettings settings;
    CProjectPEST_MainSheet sheet("PEST", &settings, projectDir, executableDir, parent, 0);
    // Set before DoModal, because OnWrite passes openHere on when it takes hold of the scenarios.
    sheet.Page().m_writer.openHere = std::move(openHere);
    sheet.DoModal();
}
