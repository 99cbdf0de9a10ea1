/*
 * Collects a state, a station, a first year, a number of years and a base name, and hands them to
 * the weather generator as one job. OnInitDialog reads the station list once and selects the first
 * state. LoadStations then rebuilds the visible list from that copy whenever the state changes,
 * together with m_aStationIds, which the list entries index. OnOK checks the entries, asks before
 * replacing files, and only then makes the work folder and starts the run. A refused entry or a
 * failed run leaves the dialog open; a successful run closes it.
 */
#include "weather/metgenerate.h"

#include "platform/busywait.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/mymodeless.h"
#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "weather/weathergenerator.h"

#include <utility>

namespace {

// The spins find their edit by position (AutoBuddy), so each must come directly after the edit it
// steps. The station list is sorted but the state list is not: a state's row has to stay its index
// in GeneratorStates().
const DialogTemplate kMetGenerate{"Generate Meteorology",
                                  {
                                      {IDC_STATIC, Ctl::Static, "Base Name of Files to Generate"},
                                      {CMetGenerate::IDC_BASE_NAME, Ctl::Edit, ""},
                                      {IDC_STATIC, Ctl::Static, "Files will be saved in directory:"},
                                      {CMetGenerate::IDC_FOLDER, Ctl::Edit, "", Sty::ReadOnly},
                                      {IDC_STATIC, Ctl::Static, "State"},
                                      {CMetGenerate::IDC_STATE, Ctl::Combo, "", Sty::DropDownList},
                                      {IDC_STATIC, Ctl::Static, "Station"},
                                      {CMetGenerate::IDC_STATION, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted},
                                      {IDC_STATIC, Ctl::Static, "Beginning Year"},
                                      {CMetGenerate::IDC_BEGIN_YEAR, Ctl::Edit, "", Sty::Number},
                                      {CMetGenerate::IDC_BEGIN_YEAR_SPIN, Ctl::Spin, "", Sty::SameRow | Sty::AutoBuddy},
                                      {IDC_STATIC, Ctl::Static, "Number of Years"},
                                      {CMetGenerate::IDC_YEARS, Ctl::Edit, "", Sty::Number},
                                      {CMetGenerate::IDC_YEARS_SPIN, Ctl::Spin, "", Sty::SameRow | Sty::AutoBuddy},
                                      {IDOK, Ctl::Button, "OK", Sty::DefPush},
                                      {IDCANCEL, Ctl::Button, "Cancel"},
                                      {IDHELP, Ctl::Button, "Help"},
                                  }};

} // namespace

CMetGenerate::CMetGenerate(std::string metDir, WorkbenchDirs dirs, QWidget* parent)
    : CDialog(IDD, kMetGenerate, parent), m_dirs(std::move(dirs)), m_metDir(std::move(metDir))
{
    // A new state makes the listed stations stale, so a change of selection rebuilds them.
    OnSelChange(IDC_STATE, [this] { OnSelchangeState(); });
}

bool CMetGenerate::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItemAs<CSpinButtonCtrl>(IDC_BEGIN_YEAR_SPIN)->SetRange(kMinBeginYear, kMaxBeginYear);
    GetDlgItemAs<CSpinButtonCtrl>(IDC_YEARS_SPIN)->SetRange(kMinGeneratedYears, kMaxGeneratedYears);
    // Both defaults lie inside the ranges set above (1900 to 2100 and 1 to 200), so OnOK accepts
    // them unedited.
    SetDlgItemText(IDC_BEGIN_YEAR, "1990");
    SetDlgItemText(IDC_YEARS, "1");
    // For display only: the field is read-only, and OnOK takes the folder from m_metDir rather
    // than from this text.
    SetDlgItemText(IDC_FOLDER, m_metDir);
    SetDlgItemText(IDC_BASE_NAME, "NIVOR2MetData");

    // Read once: the list does not change while the dialog is open.
    const std::string path = StationsFilePath(m_dirs.database);
    // A list that could not be opened is only remembered here; OnOK gives the reason when no
    // station is selected. Lines left out are reported at once, and the stations that were read
    // stay usable.
    const StationsReadResult read = ReadStationsFile(path, m_stations);
    if (!read.opened)
        m_stationsProblem = "The station list " + path + " could not be read.";
    else if (!read.error.empty())
        AfxMessageBox("Some lines of the station list were left out:\n" + read.error, MB_OK | MB_ICONWARNING);

    auto* states = GetDlgItemAs<CComboBox>(IDC_STATE);
    for (const GeneratorState& s : GeneratorStates())
        states->AddString(s.name);
    states->SetCurSel(0);
    // Called directly for the row just selected, so the stations are there before the user touches
    // the state list.
    LoadStations(GeneratorStateCode(0));
    return true;
}

void CMetGenerate::OnSelchangeState()
{
    // The row number is passed on as the state's index. That works because the list was filled in
    // the order of GeneratorStates() and is not sorted.
    LoadStations(GeneratorStateCode(GetDlgItemAs<CComboBox>(IDC_STATE)->GetCurSel()));
}

void CMetGenerate::LoadStations(int stateCode)
{
    auto* list = GetDlgItemAs<CComboBox>(IDC_STATION);
    list->ResetContent();
    // Emptied together with the list, so the indexes given out below start at 0 again and only
    // listed stations are held.
    m_aStationIds.clear();
    for (const WeatherStation& s : m_stations) {
        if (s.stateCode != stateCode)
            continue;
        // The list is sorted: each entry keeps where its identifier is.
        const int at = list->AddString(s.name);
        // The size before the push is the place the identifier is about to get. With "Yuma" read
        // first and "Boise" second, Yuma keeps 0 and Boise keeps 1, although Boise is shown above
        // Yuma.
        list->SetItemData(at, m_aStationIds.size());
        m_aStationIds.push_back(s.id);
    }
    // A state without stations leaves nothing to select; OnOK catches that as a negative
    // selection.
    list->SetCurSel(0);
}

void CMetGenerate::OnOK()
{
    auto* stations = GetDlgItemAs<CComboBox>(IDC_STATION);
    // This is a row of the sorted list, not an index into m_aStationIds; the row's item data
    // supplies that index when the job is filled.
    const int chosen = stations->GetCurSel();
    if (chosen < 0) {
        std::string text = "Please choose a station: the selected state has none in the station list.";
        if (!m_stationsProblem.empty())
            text = "Please choose a station.\n" + m_stationsProblem;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The generator makes 1 to 200 years from a year of the spin's range;
    // anything else it refuses only after the wait box.
    int number = 0;
    // These are the limits the spins have, checked again because a year can also be typed into its
    // edit.
    const struct {
        int id;
        const char* label;
        int lo, hi;
    } years[] = {{IDC_BEGIN_YEAR, "Beginning Year", kMinBeginYear, kMaxBeginYear},
                 {IDC_YEARS, "Number of Years", kMinGeneratedYears, kMaxGeneratedYears}};
    for (const auto& y : years) {
        // Only the status matters here, since the job takes the texts themselves. Typing 201 as
        // the Number of Years ends in "Please enter a whole number from 1 to 200 as the Number of
        // Years."
        if (ParseIntInRange(GetDlgItemText(y.id), number, y.lo, y.hi) != NumberStatus::Ok) {
            AfxMessageBox(nivor::StrFormat("Please enter a whole number from %d to %d as the %s.", y.lo, y.hi, y.label),
                          MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* field = GetDlgItem(y.id))
                field->SetFocus();
            return;
        }
    }
    const std::string baseName = GetDlgItemText(IDC_BASE_NAME);
    // The copies go into the meteorology folder and nowhere else.
    if (baseName.find_first_not_of(" \t") == std::string::npos || baseName.find_first_of("/\\") != std::string::npos) {
        AfxMessageBox("Please enter a base name for the files, without a folder (no \"/\" or \"\\\").",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The copies take the place of files of that name in any case: the
    // user's own weather, replaced only when the user says so.
    std::string existing;
    for (const std::string& path : GeneratedFilePaths(m_metDir, baseName))
        if (const std::string found = nivor::FindPathNoCase(path); !found.empty())
            existing += "\n" + nivor::PathName(found);
    // The question comes up only when at least one file was found. No is the default button, and
    // any answer but Yes returns to the dialog before anything is written.
    if (!existing.empty() && AskBeforeDestroying(this, "These meteorology files already exist:" + existing +
                                                         "\nReplace them with the generated climate?",
                                                 "NIVOR2", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDYES,
                                                 "Replace") != IDYES)
        return;

    // The generator deletes and writes fixed names ("NIVOR.MET", "zep90.inp",
    // ...) where it runs: a folder of its own, never a scenario's.
    const std::string work = nivor::MakeTemporaryFolder("nivor-zephra-");
    // Made after the checks and the question, so that none of the returns above leaves a folder
    // behind.
    if (work.empty()) {
        AfxMessageBox("Could not make a work folder for the weather generator in the system's temporary folder.\n"
                      "Free space there (or set TMPDIR to a folder you can write), then press OK again.",
                      MB_OK | MB_ICONERROR);
        return;
    }
    WeatherGeneratorJob job;
    job.exeDir = m_dirs.executable;
    job.workDir = work;
    job.metDir = m_metDir;
    job.databaseDir = m_dirs.database;
    job.baseName = baseName;
    job.stateCode = GeneratorStateCode(GetDlgItemAs<CComboBox>(IDC_STATE)->GetCurSel());
    // Goes from the selected row to its item data and from there to the identifier. This relies on
    // LoadStations rebuilding the list and the vector together; at() throws for an index past the
    // end.
    job.stationId = m_aStationIds.at(stations->GetItemData(chosen));
    job.beginYear = GetDlgItemText(IDC_BEGIN_YEAR);
    job.years = GetDlgItemText(IDC_YEARS);

    std::string message;
    // The callback decides how the process is run: the wait box goes up just before it and comes
    // down right after, and the result is handed back. On failure, the text in message is what the
    // user sees.
    const bool ok = RunWeatherGenerator(job, [this, &baseName](const nivor::ProcessSpec& spec) {
        m_pWaitBox = new CMyModeless(this);
        m_pWaitBox->Create(CMyModeless::IDD, this);
        m_pWaitBox->SetDlgItemText(CMyModeless::IDC_TEXT, GeneratorWaitText(baseName));
        const nivor::RunResult r = RunAndWaitKeepingPainted(spec);
        m_pWaitBox->DestroyWindow();
        // Cleared as soon as the box is destroyed, so the member points to a box only while one is
        // up.
        m_pWaitBox = nullptr;
        return r;
    }, message);
    // The generator's files were removed by the run; the folder goes with them.
    nivor::DeleteFolderTree(work);
    if (!ok) {
        // The dialog stays open: the user may pick another station or try again.
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return;
    }
    // The generator works unseen behind the wait box: say where its files went.
    AfxMessageBox("Generate Climate has finished: the files \"" + baseName + ".*\" are in\n" + m_metDir + ".",
                  MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}
