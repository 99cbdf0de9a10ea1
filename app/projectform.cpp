#include "app/projectform.h"

#include "app/appsettings.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/projectnewdlg.h"
#include "app/projectopen.h"
#include "app/projectops.h"
#include "app/projectsaveasdlg.h"
#include "app/resultsstatus.h"
#include "app/rundialog.h"
#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "app/scenarioholds.h"
#include "app/scenarioscan.h"
#include "app/workingbackup.h"
#include "estimation/projectpestwrite.h"
#include "platform/busywait.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "platform/storemessage.h"
#include "resources/nivorresources.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/resultslight.h"
#include "shared/scenariorecords.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>
#include <memory>
#include <utility>

namespace {

const char* kCaption = "NIVOR2";

const DialogTemplate kProjectForm{"", {
    {IDC_STATIC, Ctl::Static, "Project Description", 0, At(12, 6, 300, 18)},
    {IDC_PROJECT_DESCRIPTION, Ctl::Edit, "", Sty::MultiLine, At(12, 26, 496, 54)},
    {IDC_PROJECT_FOLDER, Ctl::Edit, "", Sty::ReadOnly, At(12, 88, 496, 22)},
    // The list shows some ten scenarios at once; the window, its buttons
    // included, fits the main window's working area on a 1024x600 screen.
    {IDC_STATIC, Ctl::GroupBox, "Select  a scenario for current project", 0, At(6, 118, 508, 332)},
    {IDC_SCENARIO_LIST, Ctl::Report, "", 0, At(16, 140, 488, 220)},
    {IDC_STATIC, Ctl::Static, "Scenario Description", 0, At(16, 366, 240, 18)},
    {IDC_SCENARIO_DESCRIPTION, Ctl::Edit, "", Sty::ReadOnly, At(16, 384, 488, 22)},
    {IDC_OPEN_SCENARIO, Ctl::Button, "Open Scenario", Sty::DefPush, At(16, 414, 130, 26)},
    {IDC_DELETE_SCENARIO, Ctl::Button, "Delete Scenario", 0, At(156, 414, 130, 26)},
    {IDC_CREATE_SCENARIO, Ctl::Button, "Create Scenario", 0, At(374, 414, 130, 26)},
}, 520, 456};

std::map<int, CProjectForm::ProjectCommand>& PluggedProjectCommands()
{
    static std::map<int, CProjectForm::ProjectCommand> commands;
    return commands;
}

} // namespace

void CProjectForm::PlugCommand(int id, ProjectCommand handler)
{
    if (handler)
        PluggedProjectCommands()[id] = std::move(handler);
    else
        PluggedProjectCommands().erase(id);
}

CProjectForm::CProjectForm() : CFormView(IDR_PROJECT, kProjectForm)
{
    // The project's commands change its weather, scenarios or calibration
    // folder, or start a run: each waits for the run going to end.
    for (const auto& [id, handler] : PluggedProjectCommands())
        CCmdTarget::OnCommand(id, [this, h = handler] {
            if (!RefuseWhileRunning(this, theApp.Run().engine))
                h(*this);
        });
    OnClicked(IDC_OPEN_SCENARIO, [this] { OnOpenScenario(); });
    OnDblClk(IDC_SCENARIO_LIST, [this] { OnOpenScenario(); });
    OnClicked(IDC_DELETE_SCENARIO, [this] { OnDeleteScenario(); });
    OnClicked(IDC_CREATE_SCENARIO, [this] { OnCreateScenario(); });
    OnSelChange(IDC_SCENARIO_LIST, [this] { OnScenarioSelected(); });
    OnKillFocus(IDC_PROJECT_DESCRIPTION, [this] { OnDescriptionKillFocus(); });
    OnContextMenu(IDC_SCENARIO_LIST, [this](int, int) { OnScenarioListRightClick(); });
    CCmdTarget::OnCommand(ID_FILE_SAVE, [this] { OnSaveProject(); });
}

CProjectForm::~CProjectForm()
{
    ShutdownControls();
}

void CProjectForm::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_PROJECT_DESCRIPTION, m_strDescription); }

void CProjectForm::SetTitle() { setWindowTitle(ToQ("Project-> " + theApp.Project().GetFolder())); }

void CProjectForm::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CProjectDoc& project = theApp.Project();
    std::string scenario;
    // A folder without "Project.qvp" is a scenario folder given at start;
    // its parent is the project. A folder holding neither file is shown as
    // an (empty) project rather than opened as a scenario it is not.
    const nivor::ProjectFolder where = nivor::ResolveProjectFolder(project.GetFolder());
    if (!where.scenarioName.empty() &&
        !nivor::FindPathNoCase(nivor::JoinPath(project.GetFolder(), "Scenario.qvp")).empty()) {
        scenario = where.scenarioName;
        project.SetFolder(where.projectDir);
    }
    m_strShownProjectDir = project.GetFolder();
    // The project's own folder, also when the start named a scenario in it.
    SetTitle();
    SettleProjectSteps();
    std::string description;
    if (nivor::ReadProjectDescription(project.GetFolder(), description))
        m_strDescription = description;
    SetDlgItemText(IDC_PROJECT_DESCRIPTION, m_strDescription);

    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    list->SetStatusImages(nivor::kResultsLightImages);
    // The stamp columns are wider than 150: a full stamp must fit in the default font.
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 146);
    list->InsertColumn(1, "Last Modified", LVCFMT_LEFT, 172);
    list->InsertColumn(2, "Last Executed", LVCFMT_LEFT, 166);
    SetDlgItemText(IDC_PROJECT_FOLDER, project.GetFolder());
    FillScenarioList();

    if (!scenario.empty()) {
        m_strScenarioName = scenario;
        OpenScenario(nivor::JoinPath(project.GetFolder(), scenario));
    }
}

void CProjectForm::SettleProjectSteps()
{
    // The project calibration folder a crash left absent between its two
    // renames is back before anything reads it, not at its next write.
    std::vector<std::string> notes;
    const nivor::FileResult r = nivor::SettleProjectPestFolder(theApp.Project().GetFolder(), notes);
    if (!r.ok)
        notes.push_back(r.error);
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "\n\n") + note;
    if (!text.empty())
        NivorMessageBox(this, text, kCaption, MB_OK | (r.ok ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void CProjectForm::FillScenarioList()
{
    RefreshScenarioList();
    ShowCreateButton();
    if (!m_arrScenInfo.empty())
        SetDlgItemText(IDC_SCENARIO_DESCRIPTION, m_arrScenInfo.front().description);
}

void CProjectForm::showEvent(QShowEvent* event)
{
    CFormView::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || frame == m_pFrame)
        return;
    m_pFrame = frame;
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
        if ((now & Qt::WindowMinimized) && !(was & Qt::WindowMinimized)) {
            RefreshScenarioList();
            update();
        } else if ((now & Qt::WindowActive) && !(was & Qt::WindowActive)) {
            OnActivateView();
        }
    });
}

// Closing would end the engine with the run's end unrun.
bool CProjectForm::CanCloseFrame() { return !RefuseWhileRunning(this, theApp.Run().engine); }

void CProjectForm::OnActivateView()
{
    if (theApp.Run().engine.Going()) {
        ShowOpenDeleteButtons(false);
        return;
    }
    RefreshScenarioList();
    ShowCreateButton();
    ShowOpenDeleteButtons(true);
}

void CProjectForm::ShowCreateButton() { ShowItem(IDC_CREATE_SCENARIO, m_arrScenInfo.empty()); }

void CProjectForm::ShowOpenDeleteButtons(bool show)
{
    ShowItem(IDC_OPEN_SCENARIO, show);
    ShowItem(IDC_DELETE_SCENARIO, show);
}

bool CProjectForm::RefreshScenarioList()
{
    const bool scanned = ScanScenarioFolders();
    // Over an empty list there is nothing to open or delete.
    EnableItem(IDC_OPEN_SCENARIO, !m_arrScenInfo.empty());
    EnableItem(IDC_DELETE_SCENARIO, !m_arrScenInfo.empty());
    if (!scanned)
        return false;
    WriteProjectFile();
    return true;
}

bool CProjectForm::ScanScenarioFolders()
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    m_arrScenInfo.clear();
    list->DeleteAllItems();
    nivor::ScenarioScanResult scan = nivor::ScanScenarioFolders(theApp.Project().GetFolder());
    std::vector<ListRow> rows;
    rows.reserve(scan.entries.size());
    m_arrScenInfo.reserve(scan.entries.size());
    for (nivor::ScenarioListEntry& e : scan.entries) {
        rows.push_back({{e.info.name, std::move(e.modified), std::move(e.executed)}, e.image});
        m_arrScenInfo.push_back(std::move(e.info));
    }
    // The list keeps plain rows and makes what it shows as it paints them.
    list->InsertItems(std::move(rows));
    if (!scan.ok) {
        // The rows before the bad scenario stay; "Project.qvp" keeps its old list.
        NivorMessageBox(this, scan.error, kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CProjectForm::WriteProjectFile()
{
    const std::string& projectDir = theApp.Project().GetFolder();
    if (m_strShownProjectDir != projectDir) {
        std::string description;
        if (nivor::ReadProjectDescription(projectDir, description)) {
            m_strDescription = description;
            SetDlgItemText(IDC_PROJECT_DESCRIPTION, m_strDescription);
        }
        SetTitle();
        // Read once: later writes keep what the user types.
        m_strShownProjectDir = projectDir;
    }
    // Never makes a project of a folder that has gone.
    if (!nivor::IsDirectory(projectDir))
        return;
    const nivor::FileResult r =
        nivor::WriteProjectFile(projectDir, GetDlgItemText(IDC_PROJECT_DESCRIPTION), m_arrScenInfo);
    if (!r.ok)
        NivorMessageBox(this, r.error, kCaption, MB_OK | MB_ICONERROR);
}

int CProjectForm::SelectedRow() const
{
    return GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->GetSelectionMark();
}

void CProjectForm::SelectScenarioRow(const std::string& name)
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == name) {
            list->SetSelected(row);
            list->EnsureVisible(row);
            return;
        }
}

void CProjectForm::OnScenarioSelected()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::string name = GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->GetItemText(row, 0);
    for (const nivor::CScenInfo& s : m_arrScenInfo)
        if (s.name == name)
            SetDlgItemText(IDC_SCENARIO_DESCRIPTION, s.description);
}

void CProjectForm::OnDescriptionKillFocus()
{
    if (!theApp.Run().engine.Going())
        WriteProjectFile();
}

void CProjectForm::OnOpenScenario()
{
    if (RefuseWhileRunning(this, theApp.Run().engine))
        return;
    if (theApp.IsScenarioOpen()) {
        NivorMessageBox(this, "A Scenario is Open!\nPlease Save/Exit Scenario Before Opening Another", kCaption,
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const int row = SelectedRow();
    if (row < 0) {
        NivorMessageBox(this, "You must first select a scenario", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    m_strScenarioName = GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->GetItemText(row, 0);
    const std::string dir = nivor::JoinPath(theApp.Project().GetFolder(), m_strScenarioName);
    if (!nivor::IsDirectory(dir)) {
        NivorMessageBox(this,
                        "Directory for selected scenario does not exist:\n" + dir +
                            "\nIt may have been moved, renamed or deleted. Put the folder back, or delete the "
                            "scenario from the project with Delete Scenario.",
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    OpenScenario(dir);
}

void CProjectForm::OpenScenario(const std::string& dir)
{
    // Reading the records, finishing what a crash cut and the backup take a
    // while on a large scenario: the pointer says the workbench is at work.
    const BusyCursor busy;
    theApp.Project().SetScenarioDir(dir);
    // A scenario whose records cannot all be read is not opened: its window
    // would show, and a save write back, only what could be read.
    if (const ScenarioRecordsLoad check = LoadScenarioRecords(dir); !check.ok) {
        StoreResult failed;
        failed.ok = false;
        failed.message = check.message;
        StoreOkOrTell(failed, this, "The scenario was not opened, and nothing was changed. Put the file right (or "
                                    "restore it from a copy) and open the scenario again.");
        // The window of a scenario open before, if any, stays.
        return;
    }
    theApp.GetPlotTemplate()->CloseAllDocuments();
    theApp.GetScenarioTemplate()->CloseAllDocuments();
    CreateScenarioWindow(dir);
}

void CProjectForm::CreateScenarioWindow(const std::string& dir)
{
    CChildFrame* frame = theApp.GetScenarioTemplate()->OpenDocumentFile(dir);
    if (!frame)
        return;
    if (QWidget* view = frame->GetActiveView())
        view->setWindowTitle(ToQ("Scenario-> " + m_strScenarioName));
    frame->show();
    frame->raise();
    if (frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

void CProjectForm::OnDeleteScenario()
{
    if (theApp.IsScenarioOpen()) {
        NivorMessageBox(this, "Cannot delete scenarios while a scenario is open", "Delete Scenario", MB_OK);
        return;
    }
    if (RefuseWhileRunning(this, theApp.Run().engine))
        return;
    bool deleted = false;
    const int row = SelectedRow();
    const std::string name = row >= 0 ? GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->GetItemText(row, 0) : "";
    // Held until it is gone: another workbench that has it open keeps it.
    nivor::ScenarioHolds held;
    if (row >= 0) {
        held = HoldForCommand({nivor::JoinPath(theApp.Project().GetFolder(), name)});
        if (RefuseHeldElsewhere(this, held, "It was not deleted.", "Delete Scenario"))
            return;
        // Unheld, it may be open in a workbench that cannot be seen from here.
        if (!GoAheadUnprotected(this, held,
                                "If it is open there, deleting it takes that workbench's unsaved changes and working "
                                "backup with it. Delete it anyway?",
                                "Delete Scenario"))
            return;
    }
    // What goes with it beside its folder is named before it goes: those
    // folders are the workbench's by their names and marks only.
    std::string question = "Delete selected scenario \"" + name + "\"?";
    if (row >= 0)
        for (const std::string& beside : nivor::ScenarioSatellites(theApp.Project().GetFolder(), name))
            question += (question.find('\n') == std::string::npos ? "\n\nThese folders beside it go with it:\n" : "\n") + beside;
    if (row >= 0 && AskBeforeDestroying(this, question, "Delete Scenario", MB_OKCANCEL | MB_ICONQUESTION, IDOK, "Delete") == IDOK) {
        // Asked only for a summary there is, named as the delete would find it.
        const std::string anaFile = nivor::FindPathNoCase(
            nivor::JoinPath(nivor::JoinPath(theApp.Project().GetFolder(), "Analysis"), name + ".ana"));
        const bool ana = !anaFile.empty() &&
                         AskBeforeDestroying(this, "Delete .ana File?\n" + anaFile, kCaption,
                                             MB_YESNO | MB_ICONQUESTION, IDYES, "Delete") == IDYES;
        const nivor::FileResult r = nivor::DeleteScenario(theApp.Project().GetFolder(), name, ana);
        if (r.ok)
            deleted = true;
        else
            NivorMessageBox(this, r.error, "Delete Scenario", MB_OK | MB_ICONERROR);
    }
    RefreshScenarioList();
    if (deleted && m_arrScenInfo.empty())
        ShowItem(IDC_CREATE_SCENARIO, true);
    // A scenario that stays stays selected, for another Delete Scenario.
    if (!deleted && !name.empty())
        SelectScenarioRow(name);
}

void CProjectForm::OnCreateScenario()
{
    if (RefuseWhileRunning(this, theApp.Run().engine))
        return;
    // A new scenario is made from the open one's folder or the default
    // scenario: an open scenario window would lose its unsaved edits.
    if (theApp.IsScenarioOpen()) {
        NivorMessageBox(this, "Cannot create scenarios while a scenario is open", "Create Scenario", MB_OK);
        return;
    }
    // With no scenario open the dialog offers the default scenario of the
    // start-up folder only (no current one); it loads the new scenario's records.
    theApp.Project().SetScenarioDir(theApp.Dirs().startup);
    // Made, not opened: its records are read to check it, then dropped.
    auto records = std::make_unique<ScenarioRecords>();
    CScenarioNew dlg(std::string(), theApp.Project().GetFolder(), *records, this);
    if (dlg.DoModal() == IDOK) {
        ShowItem(IDC_CREATE_SCENARIO, false);
        RefreshScenarioList();
    }
}

void CProjectForm::OnScenarioListRightClick()
{
    PopupRequest request;
    request.menuId = IDR_SCENARIO_LIST_POPUP;
    request.items = PopupMenuItems(IDR_SCENARIO_LIST_POPUP);
    request.owner = this;
    const int chosen = CurrentPrompter().popupMenu(request);
    // Escape chose nothing: there is nothing to refuse.
    if (chosen == 0 || RefuseWhileRunning(this, theApp.Run().engine))
        return;
    switch (chosen) {
    case ID_LIST_NEW_SCENARIO:
        OnCreateScenario();
        break;
    case ID_LIST_OPEN_SCENARIO:
    case ID_LIST_DELETE_SCENARIO:
        if (SelectedRow() < 0) {
            NivorMessageBox(this, "You must first select a scenario", kCaption, MB_OK | MB_ICONERROR);
        } else if (chosen == ID_LIST_OPEN_SCENARIO) {
            OnOpenScenario();
        } else {
            OnDeleteScenario();
            update();
        }
        break;
    case ID_LIST_COPY_SCENARIO:
        OnCopyScenarioFromProject();
        break;
    default:
        break;
    }
}

void CProjectForm::OnCopyScenarioFromProject()
{
    const CProjectDoc& project = theApp.Project();
    FolderRequest folder{"Choose a NIVOR Scenario Directory", project.GetFolder(), this};
    const std::string src = CurrentPrompter().chooseFolder(folder);
    // A cancelled browser ends here: the copy never works on whatever
    // folder happens to be current.
    if (src.empty())
        return;
    // Told before anything is held: a project's hold would leave a lock file
    // beside it.
    if (const std::string notOne = nivor::NotAScenarioToCopy(src); !notOne.empty()) {
        NivorMessageBox(this, notOne, kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // The copy keeps the folder's name: one too long for a run here is
    // copied only on Yes, as a typed name is made.
    if (!GoAheadWithLongRunPaths({nivor::PathName(src)}, project.GetFolder(), "Copy the scenario all the same?",
                                 kCaption, this))
        return;
    // A scenario open in another workbench may be half-way through its edits.
    nivor::ScenarioHolds held = HoldForCommand({src});
    if (RefuseHeldElsewhere(this, held,
                            "Nothing was copied: the copy could take changes not saved there. Close it there, then "
                            "copy it again.",
                            kCaption))
        return;
    if (!GoAheadUnprotected(this, held,
                            "If it is open there, the copy may take changes not saved there. Copy it as it is "
                            "anyway? Nothing in it is changed.",
                            kCaption))
        return;
    // Unheld, what looks cut short in it may be another workbench's step
    // going on: it is copied as it is, and the copy's own open finishes it.
    const nivor::ScenarioImportResult copied = nivor::CopyScenarioFromProject(
        src, project.GetFolder(), IsOpenInThisWorkbench(src) || !held.unprotected.empty());
    held.locks.clear();
    if (!copied.ok) {
        NivorMessageBox(this, copied.message, kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // What was finished in the scenario before it was copied.
    if (!copied.notes.empty()) {
        std::string text;
        for (const std::string& note : copied.notes)
            text += (text.empty() ? "" : "\n\n") + note;
        NivorMessageBox(this, text, kCaption, MB_OK | MB_ICONINFORMATION);
    }
    NivorMessageBox(this,
                    "1. BROWSE up a directory to Meteorology,Open \n2. SELECT *.MET File to Copy, SAVE.\n"
                    "3. SELECT *.BRK File to Copy, SAVE.\n4. SELECT *.SNO File to Copy, SAVE.\n"
                    "5. IF HOURLY MET SELECT *.HMT File to Copy, SAVE.",
                    kCaption, MB_OK);
    struct WeatherChoice {
        const char* defaultExt;
        const char* name;
        const char* filter;
        const char* title;
    };
    static const WeatherChoice kChoices[] = {
        {"", "", "Meteorology Files (*.MET;*.HMT)|*.MET;*.HMT||", "Browse Up to Meteorology/Select MET or HMT"},
        {"*.brk", "NIVOR2MetData", "Break Point Files (*.brk)|*.brk||", "Select Break Point (BRK) File"},
        {"*.sno", "NIVOR2MetData", "Snow Files (*.sno)|*.sno||", "Select Snow (SNO) File"},
        {"*.hmt", "NIVOR2MetData", "Hourly Met Files (*.hmt)|*.hmt||", "Select Hourly Met (HMT) File"},
    };
    int copiedCount = 0;
    // Each browser starts where the last choice was made.
    std::string browseFrom = src;
    for (const WeatherChoice& c : kChoices) {
        FileRequest r;
        r.save = true;
        r.overwritePrompt = false; // the chosen file is a source, not a target
        r.title = c.title;
        r.filter = c.filter;
        r.defaultExt = c.defaultExt;
        r.initialName = c.name;
        r.initialDir = browseFrom;
        r.owner = this;
        const std::vector<std::string> chosen = CurrentPrompter().chooseFiles(r);
        if (chosen.empty())
            break;
        const std::string& path = chosen.front();
        const std::string name = nivor::PathName(path);
        browseFrom = nivor::PathFolder(path);
        const nivor::ClimateFileCopy state = nivor::CompareClimateFile(path, project.GetMetDir());
        if (state == nivor::ClimateFileCopy::AskReplace &&
            AskBeforeDestroying(this,
                                name + " already exists in " + project.GetMetDir() +
                                    " and differs from the chosen file.\nScenarios of this project that use it would "
                                    "run with the chosen file's data. Replace it?",
                                kCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES, "Replace") != IDYES) {
            ++copiedCount; // the project's own file of that name stays for this scenario
            continue;
        }
        if (state != nivor::ClimateFileCopy::AlreadyThere) {
            const nivor::FileResult r = nivor::CopyFileToDir(nivor::PathFolder(path), name, project.GetMetDir());
            if (!r.ok) {
                NivorMessageBox(this, "Could not copy " + name + ": " + r.error, kCaption, MB_OK | MB_ICONERROR);
                break;
            }
        }
        ++copiedCount;
    }
    // Its results came from the other project's weather: where this project's
    // differs, they are not of its input here.
    const std::string sourceMet = nivor::ResolvePathNoCase(nivor::JoinPath(nivor::PathFolder(src), "Meteorology"));
    if (nivor::CopiedWeatherDiffers(copied.newDir, sourceMet, project.GetMetDir()))
        if (const nivor::FileResult marked = nivor::MarkResultsStale(copied.newDir); !marked.ok)
            NivorMessageBox(this, marked.error, kCaption, MB_OK | MB_ICONERROR);
    if (copiedCount < 3)
        NivorMessageBox(this,
                        "!All Climate Files Not Copied!\n!Be Sure Climate Files Are Selected On This Scenario Before "
                        "Running!",
                        kCaption, MB_OK);
    else if (copiedCount == 3)
        NivorMessageBox(this, "!Required Files Copied\n!Optional Hourly Met Not Copied!", kCaption, MB_OK);
    RefreshScenarioList();
}

void CProjectForm::OnRefreshList()
{
    RefreshScenarioList();
    // While a run goes the list is shown, not opened or deleted from.
    ShowOpenDeleteButtons(!theApp.Run().engine.Going());
    update();
}

void CProjectForm::OnSaveProject()
{
    if (RefuseWhileRunning(this, theApp.Run().engine))
        return;
    NivorMessageBox(this, "Saving Project Information", "Save Project", MB_OK | MB_ICONINFORMATION);
    SaveAppSettings(theApp.Dirs(), theApp.Project());
}

std::string CurrentProjectDescription()
{
    if (auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()))
        return form->GetDlgItemText(IDC_PROJECT_DESCRIPTION);
    std::string description;
    return nivor::ReadProjectDescription(theApp.Project().GetFolder(), description) ? description : std::string();
}

void RefreshProjectWindow()
{
    if (auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()))
        form->OnRefreshList();
}

void RegisterProjectWindows(bool on)
{
    if (!on) {
        theApp.GetProjectTemplate()->SetViewFactory(nullptr);
        theApp.m_pfnNewProjectDialog = nullptr;
        theApp.m_pfnSaveProjectAsDialog = nullptr;
        theApp.m_pfnOpenProjectDialog = nullptr;
        return;
    }
    theApp.GetProjectTemplate()->SetViewFactory([](CDocTemplate&, const std::string&) -> QWidget* {
        auto* form = new CProjectForm;
        form->Create();
        return form;
    });
    theApp.m_pfnNewProjectDialog = [] {
        CProjectNew dlg;
        return dlg.DoModal() == IDOK;
    };
    theApp.m_pfnSaveProjectAsDialog = [] {
        CProjectSaveAs dlg;
        return dlg.DoModal() == IDOK;
    };
    theApp.m_pfnOpenProjectDialog = RunOpenProjectDialog;
}
