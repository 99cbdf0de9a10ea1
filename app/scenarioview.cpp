#include "app/scenarioview.h"

#include "app/chartwindows.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/ipnames.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/resultsstatus.h"
#include "app/rundialog.h"
#include "app/runprepare.h"
#include "app/scenariofile.h"
#include "app/scenarioform.h"
#include "platform/textviewer.h"
#include "platform/bitmappicture.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/storemessage.h"
#include "platform/queuedcall.h"
#include "platform/spreadsheet3.h"
#include "resources/nivorresources.h"
#include "runs/autoplot.h"
#include "runs/computedlg.h"
#include "runs/enginerun.h"
#include "runs/outputview.h"
#include "runs/scenariorunstamp.h"
#include "shared/cmastero.h"
#include "shared/cmasters.h"
#include "shared/dates.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstring>
#include <map>
#include <memory>

using namespace nivor;

namespace {

const char* const kOlderScenarioText =
    "   Older Version of Scenario Detected.\nMUST UPGRADE TO CURRENT VERSION \nWITH INPUT/IMPORT BEFORE RUNNING";
const char* const kRunAbortedText =
    "          !RUN ABORTED! \nREVISIT INPUT/IMPORT CLICK O.K.\n      THEN TRY RUN AGAIN";

// Form 133.
const DialogTemplate& ScenarioForm()
{
    static const DialogTemplate t{
        "",
        {
            {IDC_STATIC, Ctl::Static, "Scenario Description", 0, At(10, 6, 420, 18)},
            {CScenarioView::IDC_DESCRIPTION, Ctl::Edit, "", 0, At(10, 24, 420, 24)},
            {IDC_STATIC, Ctl::Static, "Detailed Descriptive Summary", 0, At(10, 52, 420, 18)},
            {CScenarioView::IDC_SUMMARY, Ctl::Edit, "", Sty::MultiLine, At(10, 70, 420, 56)},
            {IDC_STATIC, Ctl::Static, "Daily Meteorology File", 0, At(10, 132, 205, 18)},
            {CScenarioView::IDC_DAILY, Ctl::Combo, "", Sty::DropDownList, At(10, 150, 205, 26)},
            {IDC_STATIC, Ctl::Static, "Breakpoint Rainfall File", 0, At(225, 132, 205, 18)},
            {CScenarioView::IDC_BREAKPOINT, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(225, 150, 205, 26)},
            {IDC_STATIC, Ctl::Static, "Snowpack Dynamics File", 0, At(10, 182, 205, 18)},
            {CScenarioView::IDC_SNOW, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(10, 200, 205, 26)},
            {IDC_STATIC, Ctl::GroupBox, "Range of Dates from Datafiles", 0, At(225, 180, 213, 54)},
            {CScenarioView::IDC_MET_BEGIN, Ctl::Edit, "", Sty::ReadOnly, At(228, 202, 81, 24)},
            {IDC_STATIC, Ctl::Static, "<------->", 0, At(310, 205, 46, 18)},
            {CScenarioView::IDC_MET_END, Ctl::Edit, "", Sty::ReadOnly, At(356, 202, 81, 24)},
            {IDC_STATIC, Ctl::GroupBox, "Simulation Period", 0, At(10, 240, 420, 62)},
            {IDC_STATIC, Ctl::GroupBox, "Scenario Status", 0, At(442, 6, 250, 100)},
            {CScenarioView::IDC_LIGHT, Ctl::Bitmap, "", 0, At(452, 30, 48, 48)},
            {CScenarioView::IDC_STATUS_TEXT, Ctl::Static, "", Sty::MultiLine, At(508, 26, 180, 70)},
            {IDC_STATIC, Ctl::Static, "Iteration\nCount", Sty::MultiLine, At(442, 112, 76, 36)},
            {CScenarioView::IDC_PASSES, Ctl::Button, "0", 0, At(442, 150, 70, 28)},
            {IDC_STATIC, Ctl::Static, "Modifiers\nState", Sty::MultiLine, At(528, 112, 76, 36)},
            {CScenarioView::IDC_MODIFIERS, Ctl::Button, "inactive", 0, At(528, 150, 76, 28)},
            {IDC_STATIC, Ctl::Static, "View\nOutput", Sty::MultiLine, At(620, 112, 70, 36)},
            {CScenarioView::IDC_VIEW_OUTPUT, Ctl::Button, "Files", 0, At(620, 150, 70, 28)},
            {CScenarioView::IDC_DELETE_OUTPUT, Ctl::CheckBox, "Delete all NIVOR2 output files at close", 0,
             At(442, 186, 250, 24)},
            {1565, Ctl::Static,
             "! FIRST TIME USE OF PREVIOUS VERSION SCENARIOS NEEDS \"INPUT\" \"IMPORT QV*.DAT\" AND \"RUN/SAVE AS\" "
             "TO UPGRADE",
             Sty::MultiLine, At(442, 214, 250, 62)},
            {1566, Ctl::Static, "CHECK NIVOR2.LOG FOR IRREGULARITIES", 0, At(442, 280, 250, 20)},
        },
        700,
        312};
    return t;
}

// The period grid (control 1002): one row, the simulation's first and last
// day. Its cells take dates within the daily weather file's range.
const GridDesign& PeriodGridDesign()
{
    static const GridDesign d{1,
                              {{"Begin", CellFormat::Date("", ""), 14, CellAlign::Center},
                               {"End", CellFormat::Date("", ""), 14, CellAlign::Center}}};
    return d;
}

void SetBufferText(char* dest, std::size_t size, const std::string& text)
{
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min(text.size(), size - 1));
}

std::map<int, CScenarioView::ScenarioCommand>& PluggedCommands()
{
    static std::map<int, CScenarioView::ScenarioCommand> commands;
    return commands;
}

std::map<int, CScenarioView::EnableRule>& PluggedEnables()
{
    static std::map<int, CScenarioView::EnableRule> rules;
    return rules;
}

std::function<int(CScenarioView&)>& PluggedImport()
{
    static std::function<int(CScenarioView&)> import;
    return import;
}

std::string BufferText(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }


} // namespace

CScenarioView::CScenarioView(const std::string& scenarioDir) : CFormView(IDD, ScenarioForm()), m_doc(this)
{
    m_doc.OnNewDocument();
    AdoptScenario(scenarioDir);
    FinishCutStepsAtOpen();
    if (OpenRefused())
        return;
    const ScenarioRecordsLoad loaded = m_scenario.Load(scenarioDir);
    if (!loaded.ok)
        m_strLoadProblem = loaded.message;
    m_scenario.State().install = theApp.Dirs();
    m_state = ReadResultsState(GetScenarioDir());
    TakeTextsFromRecords();
    RegisterCommands();
}

CScenarioView::~CScenarioView()
{
    ShutdownControls();
    // Not closed through Exit or a forced close (the application ending).
    LetGoOfScenario();
}

void CScenarioView::AdoptScenario(const std::string& scenarioDir)
{
    // New Scenario and Save As read the copy's records into this window's.
    m_scenario.SetFolder(scenarioDir);
    m_bBackupLeft = false;
    m_strBackupLeftOut.clear();
    m_strScenarioName = PathName(scenarioDir);
    m_strProjectDir = PathFolder(scenarioDir);
    m_strMetDir = MetDirOf(m_strProjectDir);
}

void CScenarioView::TakeTextsFromRecords()
{
    const CMasters& settings = m_scenario.Records().masters;
    m_strDescription = RecordText(settings.scenarioDescription);
    m_strSummary = RecordText(settings.scenarioSummary);
}

void CScenarioView::PlugCommand(int id, ScenarioCommand handler)
{
    if (handler)
        PluggedCommands()[id] = std::move(handler);
    else
        PluggedCommands().erase(id);
    PluggedEnables().erase(id);
}

void CScenarioView::PlugCommand(int id, ScenarioCommand handler, EnableRule enabled)
{
    PlugCommand(id, std::move(handler));
    if (PluggedCommands().count(id) && enabled)
        PluggedEnables()[id] = std::move(enabled);
}

void CScenarioView::PlugImport(std::function<int(CScenarioView&)> import) { PluggedImport() = std::move(import); }

int CScenarioView::OnImportDatFiles()
{
    if (!PluggedImport())
        return 2;
    const int result = PluggedImport()(*this);
    if (result == 1)
        m_importedRunTime = FileModTime(JoinPath(GetScenarioDir(), "cntrl.dat"));
    // The imported store images are newer than the last run: the light says so now.
    PostRefreshStatus();
    return result;
}

void CScenarioView::RegisterCommands()
{
    // Every plugged command but the graphs edits the scenario's records,
    // files or folder: while a run of this scenario goes it would change
    // what the run reads or have the run write over what it saved.
    const auto onlyReads = [](int id) { return id == ID_TIME_SERIES || id == ID_ONE_TO_ONE; };
    for (const auto& [id, handler] : PluggedCommands())
        CCmdTarget::OnCommand(id, [this, h = handler, reads = onlyReads(id)] {
            if (reads || !RefuseWhileRunning())
                h(*this);
        });
    for (const auto& [id, rule] : PluggedEnables())
        OnUpdateCommandUI(id, [this, r = rule](CCmdUI* ui) { ui->Enable(r(*this)); });
    if (PluggedImport())
        CCmdTarget::OnCommand(ID_IMPORT_DAT_FILES, [this] {
            if (RefuseWhileRunning())
                return;
            if (OnImportDatFiles() == 1)
                Ask("Import complete.\nCheck the data, save and run the scenario.", MB_OK | MB_ICONINFORMATION);
        });
    CCmdTarget::OnCommand(ID_NEW_SCENARIO, [this] { OnNewScenario(); });
    CCmdTarget::OnCommand(ID_SAVE_SCENARIO, [this] { OnSaveScenarioCommand(); });
    CCmdTarget::OnCommand(ID_SAVE_SCENARIO_AS, [this] { OnSaveScenarioAs(); });
    CCmdTarget::OnCommand(ID_EXIT_SCENARIO, [this] { OnExitScenario(); });
    CCmdTarget::OnCommand(ID_RUN_SCENARIO, [this] { OnRunScenario(); });
    CCmdTarget::OnCommand(ID_AUTOPLOT, [this] { OnAutoPlot(); });
    CCmdTarget::OnCommand(ID_VIEW_OUTPUT_FILES, [this] { OnViewOutputFiles(); });
    CCmdTarget::OnCommand(ID_CLOSE_ALL_PLOTS_SCENARIO, [] { CloseAllChartWindows(); });
    CCmdTarget::OnCommand(ID_DELETE_EXPERIMENTAL_DATA, [this] { OnDeleteExperimentalData(); });
    CCmdTarget::OnCommand(ID_DELETE_DSSAT_FILES, [this] { OnDeleteDssatFiles(); });
    CCmdTarget::OnCommand(ID_PRMS_SNOW, [this] { OnPrmsSnow(); });
    // The input sheets, legacy import, what-if, calibration, distributed
    // input and graph commands belong to subsystems that plug in their own
    // handlers; until then they have none and show disabled.

    OnSelChange(IDC_DAILY, [this] { OnDailyWeatherChanged(); });
    OnClicked(IDC_VIEW_OUTPUT, [this] { OnViewOutputFiles(); });
    // The two state buttons open their sheets through the command route.
    OnClicked(IDC_PASSES, [] {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->SendCommand(ID_ITERATION_CONTROL);
    });
    OnClicked(IDC_MODIFIERS, [] {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->SendCommand(ID_WHAT_IF);
    });
}

void CScenarioView::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 99);
    DDX_Text(pDX, IDC_SUMMARY, m_strSummary);
    DDV_MaxChars(pDX, m_strSummary, 249);
}

// --- Set-up ------------------------------------------------------------------

void CScenarioView::OnCreate()
{
    // The window opens with what could be read; the user may put the file
    // right and open the scenario again.
    if (!m_strOpenNotes.empty())
        Ask(m_strOpenNotes, MB_OK | MB_ICONWARNING);
    AskAboutKeptAside();
    if (!m_strLoadProblem.empty())
        Ask(m_strLoadProblem, MB_OK | MB_ICONERROR);
    // Older store images are upgraded by the legacy import; until it runs
    // the scenario cannot be run.
    if (!NeedsLegacyImport(GetScenarioDir()))
        return;
    Ask(kOlderScenarioText, MB_OK | MB_ICONWARNING);
    if (PluggedImport() && OnImportDatFiles() == 2)
        Ask("          !IMPORT ABORTED! \nREVISIT INPUT/IMPORT CLICK O.K. \n      RUN AND SAVE SCENARIO \n      TO "
            "COMPLETE UPGRADE",
            MB_OK | MB_ICONERROR);
}

void CScenarioView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (!m_pPeriodGrid) {
        m_pPeriodGrid = CreateGridControl(*this, IDC_PERIOD, PeriodGridDesign(), At(20, 260, 400, 36));
        m_pPeriodGrid->verticalHeader()->hide();
        m_pPeriodGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_pPeriodGrid->show();
    }
    RemakeBackup();
    if (auto* c = GetDlgItemAs<CEdit>(IDC_DESCRIPTION))
        c->SetLimitText(99);
    if (auto* c = GetDlgItemAs<CEdit>(IDC_SUMMARY))
        c->SetLimitText(249);
    CheckDlgButton(IDC_DELETE_OUTPUT, 0);
    FillWeatherLists();
    ShowModifierState();
    LoadSimulationDates();
    ShowStatus();
    RememberSavedState();
    update();
}

void CScenarioView::FillWeatherLists()
{
    const WeatherLists lists = ListWeatherFiles(m_strMetDir);
    CMasters& settings = m_scenario.Records().masters;
    struct Box {
        int id;
        const std::vector<std::string>& names;
        std::string (*emptyMessage)();
        char* path;
        std::size_t size;
    };
    const Box boxes[] = {
        {IDC_DAILY, lists.daily, EmptyDailyListMessage, settings.dailyWeatherPath, sizeof settings.dailyWeatherPath},
        {IDC_BREAKPOINT, lists.breakpoint, EmptyBreakpointListMessage, settings.breakpointRainPath,
         sizeof settings.breakpointRainPath},
        {IDC_SNOW, lists.snow, EmptySnowListMessage, settings.snowPath, sizeof settings.snowPath},
    };
    for (const Box& b : boxes) {
        auto* combo = GetDlgItemAs<CComboBox>(b.id);
        combo->ResetContent();
        for (const std::string& n : b.names)
            combo->AddString(n);
        if (b.names.empty())
            Ask(b.emptyMessage(), MB_OK);
    }
    // Which entry each stored path selects; a selection re-bases the path
    // on this project's weather folder.
    for (const Box& b : boxes) {
        auto* combo = GetDlgItemAs<CComboBox>(b.id);
        std::vector<std::string> shown;
        for (int i = 0; i < combo->GetCount(); ++i)
            shown.push_back(combo->GetLBText(i));
        const int index = SelectWeatherEntry(shown, BufferText(b.path, b.size));
        combo->SetCurSel(index);
        if (index < 0)
            continue;
        SetBufferText(b.path, b.size, JoinPath(m_strMetDir, shown[index]));
        if (b.id == IDC_DAILY)
            LoadMetDateRange(JoinPath(m_strMetDir, shown[index]));
    }
}

void CScenarioView::RefreshWeatherLists()
{
    const WeatherLists lists = ListWeatherFiles(m_strMetDir);
    const std::pair<int, const std::vector<std::string>*> boxes[] = {
        {IDC_DAILY, &lists.daily}, {IDC_BREAKPOINT, &lists.breakpoint}, {IDC_SNOW, &lists.snow}};
    for (const auto& [id, names] : boxes) {
        auto* combo = GetDlgItemAs<CComboBox>(id);
        if (!combo)
            continue;
        const int was = combo->GetCurSel();
        const std::string shown = was >= 0 ? combo->GetLBText(was) : std::string();
        combo->ResetContent();
        int index = -1;
        for (const std::string& n : *names) {
            // The exact name: "Example.MET" beside "Example.met" is another file.
            if (n == shown)
                index = combo->GetCount();
            combo->AddString(n);
        }
        combo->SetCurSel(index);
    }
}

void CScenarioView::RefreshAllWeatherLists()
{
    for (CChildFrame* frame : theApp.GetScenarioTemplate()->GetFrames())
        if (auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView()))
            view->RefreshWeatherLists();
}

int CScenarioView::LoadMetDateRange(const std::string& path)
{
    MetDateRange range;
    std::string message;
    const int rc = ReadMetDateRange(path, range, message);
    if (rc != 0) {
        if (!message.empty())
            Ask(message, MB_OK);
        return rc;
    }
    SetDlgItemText(IDC_MET_BEGIN, range.beginText);
    SetDlgItemText(IDC_MET_END, range.endText);
    ScenarioState& state = m_scenario.State();
    state.gridDateMin = range.gridMin;
    state.gridDateMax = range.gridMax;
    // A newly chosen weather file sets the period to the whole weather
    // period. The cells are opened to every date first, so that the
    // earlier file's limits cannot refuse the new dates.
    SetPeriodCellLimits("01011300", "01013000");
    SetPeriodCellText(0, state.gridDateMin);
    SetPeriodCellText(1, state.gridDateMax);
    SetPeriodCellLimits(state.gridDateMin, state.gridDateMax);
    return 0;
}

void CScenarioView::OnDailyWeatherChanged()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_DAILY);
    const int sel = combo->GetCurSel();
    if (sel < 0)
        return;
    if (LoadMetDateRange(JoinPath(m_strMetDir, combo->GetLBText(sel))) == 0)
        return;
    // The file cannot serve: the earlier choice comes back.
    std::vector<std::string> shown;
    for (int i = 0; i < combo->GetCount(); ++i)
        shown.push_back(combo->GetLBText(i));
    combo->SetCurSel(SelectWeatherEntry(
        shown, RecordText(m_scenario.Records().masters.dailyWeatherPath)));
}

void CScenarioView::LoadSimulationDates()
{
    int p[6];
    if (!ReadSimulationPeriod(GetScenarioDir(), p))
        return; // the cells keep the weather period
    m_scenario.State().simStartDayOfYear = DayOfYear(p[0], p[1], p[2]);
    SetPeriodCellText(0, FormatPeriodCell(p[0], p[1], p[2]));
    SetPeriodCellText(1, FormatPeriodCell(p[3], p[4], p[5]));
}

std::string CScenarioView::GetPeriodCellText(int cell) const
{
    if (!m_pPeriodGrid)
        return {};
    m_pPeriodGrid->SetCol(cell + 1);
    m_pPeriodGrid->SetRow(1);
    return m_pPeriodGrid->GetValue();
}

void CScenarioView::SetPeriodCellText(int cell, const std::string& text)
{
    if (!m_pPeriodGrid)
        return;
    m_pPeriodGrid->SetCol(cell + 1);
    m_pPeriodGrid->SetRow(1);
    m_pPeriodGrid->SetValue(text);
}

void CScenarioView::SetPeriodCellLimits(const std::string& minMMDDYYYY, const std::string& maxMMDDYYYY)
{
    if (!m_pPeriodGrid)
        return;
    for (int col : {1, 2}) {
        m_pPeriodGrid->SetCol(col);
        m_pPeriodGrid->SetRow(1);
        m_pPeriodGrid->SetCellFormat(CellFormat::Date(minMMDDYYYY, maxMMDDYYYY));
    }
}

void CScenarioView::ShowModifierState()
{
    SetDlgItemText(IDC_MODIFIERS, ModifiersActive(m_scenario.Records().masters) ? "active" : "inactive");
    SetDlgItemText(IDC_PASSES, StrFormat("%d", m_scenario.Records().mastero.numberOfPasses));
}

// --- Activation and the results light ---------------------------------------

void CScenarioView::showEvent(QShowEvent* event)
{
    CFormView::showEvent(event);
    if (m_bActivationHooked)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        m_bActivationHooked = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    if (!(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
                        OnActivateView(true);
                });
        if (frame->isActiveWindow() || frame->windowState() & Qt::WindowActive)
            OnActivateView(true);
    }
}

void CScenarioView::OnActivateView(bool activate)
{
    if (!activate || m_bClosing)
        return;
    ShowModifierState();
    PostRefreshStatus();
}

void CScenarioView::PostRefreshStatus()
{
    // One queued check serves every request made before it runs.
    if (m_bRefreshQueued)
        return;
    m_bRefreshQueued = true;
    QueueCall(this, [this] { OnCheckResultsCurrent(); });
}

void CScenarioView::OnCheckResultsCurrent()
{
    m_bRefreshQueued = false;
    if (m_bClosing || GetScenarioDir().empty())
        return;
    bool written = false;
    // Of a scenario held elsewhere the stamp and a run's progress file are
    // the other workbench's: the light is worked out, and nothing written.
    FileResult r{true, {}};
    if (HoldsScenario())
        r = RefreshResultsStatus(GetScenarioDir(), m_strMetDir, m_strDescription, m_state, &written);
    else
        CheckResultsCurrent(GetScenarioDir(), m_strMetDir, m_state);
    ShowStatus();
    // The project list shows the stamp the window just wrote, light and Last
    // Modified, at once rather than at its next refresh.
    if (written)
        RefreshProjectWindow();
    // Told once a window: the check runs at every activation.
    if (!r.ok && !m_bStampFailureTold) {
        m_bStampFailureTold = true;
        Ask("The scenario's results state could not be saved, so the project list may show an older one:\n" +
                      r.error, MB_OK | MB_ICONWARNING);
    }
}

void CScenarioView::ShowStatus()
{
    // A run going: red, its results are not of the input until it completes.
    SetDlgItemText(IDC_STATUS_TEXT, m_bRunGoing ? kRunGoingText : ResultsStatusText(m_state.status));
    m_nLightBitmap = ResultsStatusBitmap(m_bRunGoing ? kResultsOutOfDate : m_state.status);
    LoadNivorResources();
    if (auto* light = GetDlgItemAs<CBitmapPicture>(IDC_LIGHT))
        light->SetBitmap(StrFormat(":/nivor/bitmaps/%d.png", m_nLightBitmap));
    update();
}

bool CScenarioView::WriteScenarioFile()
{
    const FileResult r = WriteScenarioState(GetScenarioDir(), m_strDescription, m_state);
    if (!r.ok)
        TellScenarioFileFailure(r.error);
    return r.ok;
}

void CScenarioView::TellScenarioFileFailure(const std::string& error)
{
    Ask("The scenario's description and state could not be saved:\n" + error + "\n" + kStoreSaveAgain,
        MB_OK | MB_ICONERROR);
}

// --- The form into the records -----------------------------------------------

namespace {

ScenarioFormInputs ReadFormInputs(CScenarioView& view, const std::string& description, const std::string& summary)
{
    ScenarioFormInputs form;
    form.description = description;
    form.summary = summary;
    auto selected = [&view](int id) {
        auto* combo = view.GetDlgItemAs<CComboBox>(id);
        const int sel = combo ? combo->GetCurSel() : -1;
        return sel < 0 ? std::string() : combo->GetLBText(sel);
    };
    form.daily = selected(CScenarioView::IDC_DAILY);
    form.breakpoint = selected(CScenarioView::IDC_BREAKPOINT);
    form.snow = selected(CScenarioView::IDC_SNOW);
    return form;
}

} // namespace

void CScenarioView::CollectFormInputs()
{
    UpdateData(true);
    nivor::CollectFormInputs(m_scenario.Records().masters, ReadFormInputs(*this, m_strDescription, m_strSummary),
                             m_strMetDir);
}

std::string CScenarioView::FormSnapshot()
{
    UpdateData(true);
    CMasters settings = m_scenario.Records().masters;
    nivor::CollectFormInputs(settings, ReadFormInputs(*this, m_strDescription, m_strSummary), m_strMetDir);
    std::string snapshot(reinterpret_cast<const char*>(&settings), sizeof settings);
    for (int cell : {0, 1})
        snapshot += '\n' + GetPeriodCellText(cell);
    return snapshot;
}


namespace {

// The run-file list's input from the records and the two period cells;
// false after a message when a cell holds no date.
bool BuildIpnamesInput(QWidget* owner, const CMasters& settings, const std::string& scenarioDir,
                       const std::string& analysisDir, const std::string& begin, const std::string& end,
                       IpnamesInput& in)
{
    in = IpnamesFromSettings(settings, scenarioDir, analysisDir);
    const struct {
        const std::string& text;
        int *day, *month, *year;
        const char* which;
    } cells[] = {{begin, &in.beginDay, &in.beginMonth, &in.beginYear, "begin"},
                 {end, &in.endDay, &in.endMonth, &in.endYear, "end"}};
    for (const auto& c : cells) {
        if (!ParsePeriodCell(c.text, *c.day, *c.month, *c.year)) {
            NivorMessageBox(owner,
                            StrFormat("The simulation %s date \"%s\" is not a date (MMDDYYYY).\n"
                                      "\"ipnames.dat\" was not written.",
                                      c.which, c.text.c_str()),
                            "NIVOR2", MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    return true;
}

} // namespace

bool CScenarioView::PrepareIpnames(IpnamesInput& in)
{
    in = IpnamesFromSettings(m_scenario.Records().masters, GetScenarioDir(), AnalysisDirOf(m_strProjectDir));
    // A missing weather choice is reported first, as the list is written in that order.
    if (const std::string missing = MissingWeatherChoice(in); !missing.empty()) {
        Ask(missing, MB_OK);
        return false;
    }
    return BuildIpnamesInput(this, m_scenario.Records().masters, GetScenarioDir(), AnalysisDirOf(m_strProjectDir),
                             GetPeriodCellText(0), GetPeriodCellText(1), in);
}

// --- Commands a run refuses ------------------------------------------------------

bool CScenarioView::RefuseWhileRunning()
{
    return ::RefuseWhileRunning(this, theApp.Run().engine, GetScenarioDir());
}

// --- Run Scenario ------------------------------------------------------------------

void CScenarioView::OnRunScenario()
{
    // One run at a time: two in one folder would overwrite each other's files.
    if (::RefuseWhileRunning(this, theApp.Run().engine))
        return;
    // A path the engine cannot take refuses the run before anything of it
    // is written: the light and the run's files stay as they were.
    if (const nivor::RunPathCheck path = nivor::CheckRunPathLength(GetScenarioDir()); path.refuse) {
        Ask(path.message, MB_OK | MB_ICONERROR);
        return;
    }
    // Before the run's own preparations write into the folder.
    const bool savedBefore = !HasUnsavedChanges();
    if (NeedsLegacyImport(GetScenarioDir())) {
        Ask(kOlderScenarioText, MB_OK | MB_ICONWARNING);
        // Without a legacy import nothing can upgrade the images.
        if (OnImportDatFiles() != 1) {
            Ask(kRunAbortedText, MB_OK | MB_ICONERROR);
            return;
        }
    }
    theApp.UpdateDatabaseLocationsOrTell(GetScenarioDir());
    CollectFormInputs();
    IpnamesInput in;
    if (!BuildIpnamesInput(this, m_scenario.Records().masters, GetScenarioDir(), AnalysisDirOf(m_strProjectDir),
                           GetPeriodCellText(0), GetPeriodCellText(1), in))
        return;
    // The checks that write nothing come first: a run refused by them leaves
    // the light as it was.
    if (const std::string missing = MissingWeatherChoice(in); !missing.empty()) {
        Ask(missing, MB_OK);
        return;
    }
    if (const std::string blocked = nivor::RunBlockedBySetAside(GetScenarioDir()); !blocked.empty()) {
        Ask(blocked, MB_OK | MB_ICONERROR);
        return;
    }
    // From here on the folder's files change: the results are stale until
    // the run completes, so that a run cut anywhere (a kill, a crash) never
    // leaves them current over its outputs. A cancel that changed nothing
    // puts the stamp back as it is now.
    auto before = std::make_shared<const nivor::StampBeforeRun>(nivor::TakeStampBeforeRun(GetScenarioDir()));
    if (!MarkRunGoing())
        return;
    const auto notStarted = [this] {
        m_bRunGoing = false;
        ShowStatus();
        RefreshProjectWindow();
    };
    if (const std::string problem = PrepareRunFolder(GetScenarioDir()); !problem.empty()) {
        notStarted();
        Ask(problem, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::string> queue;
    const RunQueueResult r = QueueScenarioRun(in, m_scenario.Records(), queue);
    switch (r.outcome) {
    case RunQueueResult::Queued:
        m_scenario.State().simStartDayOfYear = r.simStartDayOfYear;
        break;
    case RunQueueResult::LayeringFailed:
        notStarted();
        return; // the layering has shown its message
    default:
        notStarted();
        Ask(r.message, MB_OK);
        return;
    }
    m_bRunFromSavedState = savedBefore;
    QPointer<CScenarioView> self(this);
    nivor::RunState& run = theApp.Run().engine;
    run.SetQueue(std::move(queue));
    auto dialog = std::make_shared<QPointer<CComputeDlg>>();
    *dialog = OpenRunDialog(window(), run, [self, dialog, before, dir = GetScenarioDir()] {
        const nivor::EngineRun* ended = *dialog ? (*dialog)->Run() : nullptr;
        if (ended && ended->Cancelled())
            (void)nivor::PutBackStampAfterCancel(dir, *before); // else it stays red, as a cancel leaves it
        // The project list shows the run's light at once.
        RefreshProjectWindow();
        if (self)
            self->AdoptRunStamp();
    });
}

void CScenarioView::AdoptRunStamp()
{
    // What the run wrote (engine inputs, control file, outputs) is no edit of
    // the user's: a scenario run with nothing unsaved stays so, and Exit or
    // New Scenario neither asks nor copies the older backup over the run.
    // With edits pending the backup stays, and discarding them makes these
    // results stale.
    if (m_bRunFromSavedState && !m_bClosing)
        RemakeBackup();
    m_bRunFromSavedState = false;
    m_bRunGoing = false;
    // The run's stamp says whether it completed (a cancelled run is stale).
    const ResultsState stamped = ReadResultsState(GetScenarioDir());
    m_state.status = stamped.status;
    m_state.stale = stamped.stale;
    m_state.runTime = stamped.runTime; // a failed run keeps the last complete run's time
    PostRefreshStatus();
}

void CScenarioView::OnRunsStarting(const std::vector<std::string>& scenarioDirs)
{
    for (const std::string& dir : scenarioDirs)
        if (CScenarioView* view = ViewOf(dir)) {
            view->m_bRunFromSavedState = !view->HasUnsavedChanges();
            // The run marks the folder's stamp itself when it reaches it.
            view->ShowRunGoing();
        }
}

void CScenarioView::ShowRunGoing()
{
    m_bRunGoing = true;
    m_state.status = kResultsOutOfDate;
    m_state.stale = true;
    ShowStatus();
}

bool CScenarioView::MarkRunGoing()
{
    std::string error;
    if (!nivor::UpdateScenarioRunStamp(GetScenarioDir(), false, &error)) {
        Ask("The scenario was not run: its results could not be marked as out of date while it runs.\n" + error,
            MB_OK | MB_ICONERROR);
        return false;
    }
    ShowRunGoing();
    // The project list's light too.
    RefreshProjectWindow();
    return true;
}

void CScenarioView::OnRunsFinished(const std::vector<std::string>& scenarioDirs)
{
    for (const std::string& dir : scenarioDirs)
        if (CScenarioView* view = ViewOf(dir))
            view->AdoptRunStamp();
}

// --- Output ------------------------------------------------------------------------

void CScenarioView::OnAutoPlot()
{
    CAutoPlot dlg(this, GetScenarioDir());
    dlg.DoModal();
    PostRefreshStatus();
}

void CScenarioView::OnViewOutputFiles() { ViewOutputFile(GetScenarioDir(), this); }

void CScenarioView::OnDeleteExperimentalData()
{
    if (RefuseWhileRunning())
        return;
    if (AskBeforeDestroying(this, "Ok to delete Experimental data file?", "NIVOR2", MB_YESNO, IDYES, "Delete") != IDYES)
        return;
    // Every file is tried; one that stays is told, so no stale comparison passes for deleted data.
    // "expdata.tmp" goes too: Run Scenario would otherwise copy a left-over of an unfinished
    // save back over the deleted data.
    FileResult first{true, {}};
    for (const char* name : {"expdata.dat", "expdata.tmp", "Comp2Exp.Out"})
        if (const FileResult r = RemoveIfPresent(JoinPath(GetScenarioDir(), name)); !r.ok && first.ok)
            first = r;
    if (!first.ok)
        Ask("The experimental data could not be deleted:\n" + first.error, MB_OK | MB_ICONWARNING);
}

void CScenarioView::OnDeleteDssatFiles()
{
    if (RefuseWhileRunning())
        return;
    if (AskBeforeDestroying(this, "Ok to delete DSSAT cultivar and qvx files?", "NIVOR2", MB_YESNO, IDYES, "Delete") != IDYES)
        return;
    FileResult r = RemoveAllMatching(GetScenarioDir(), "*.cul");
    if (const FileResult qvx = RemoveAllMatching(GetScenarioDir(), "*.qvx"); r.ok)
        r = qvx;
    if (!r.ok)
        Ask("The DSSAT files could not all be deleted:\n" + r.error, MB_OK | MB_ICONWARNING);
}

void CScenarioView::OnPrmsSnow()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_SNOW);
    const int sel = combo->GetCurSel();
    const std::string name = sel < 0 ? std::string() : combo->GetLBText(sel);
    const std::string path = name.empty() ? std::string() : FindPathNoCase(JoinPath(m_strMetDir, name));
    if (path.empty()) {
        Ask("Snowpack Dyanmics file must be selected for scenario in order to be accessed", MB_OK);
        return;
    }
    ViewFileOrSay(path, this);
}

// --- The window kind ---------------------------------------------------------------

void InstallScenarioWindow()
{
    theApp.GetScenarioTemplate()->SetViewFactory([](CDocTemplate&, const std::string& scenarioDir) -> QWidget* {
        auto* view = new CScenarioView(scenarioDir);
        // Held elsewhere: no window, and nothing of the scenario was touched.
        if (view->OpenRefused()) {
            NivorMessageBox(theApp.m_pMainWnd, view->OpenRefusal(), "NIVOR2", MB_OK | MB_ICONWARNING);
            delete view;
            return nullptr;
        }
        view->OnCreate();
        view->Create();
        view->GetDocument().SetTitle(ScenarioWindowTitle(view->GetScenarioName()));
        // Chart windows do not outlive the scenario window.
        QObject::connect(view, &QObject::destroyed, qApp,
                         [] { QueueCall(qApp, [] { CScenarioDoc::OnChangedViewList(); }); });
        return view;
    });
}
