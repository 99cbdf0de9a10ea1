/*
 * Backs the dialog in which analysis files, variables, a time resolution and statistics are
 * chosen, and starts the work on them. The constructor loads the variable catalogue and ties the
 * controls to methods, then OnInitDialog fills the lists and has ListAnaFiles look for usable
 * files. A change of file selection runs UpdateCommonPeriod, whose count and date range
 * GenerateSummary later relies on. Variable list positions double as indexes into variableNames
 * and variableColumns, so list and vectors must keep the same order. The file tools turn the
 * selection into names and join them to the analysis folder, one file at a time or, for the mass
 * balance, as one batch.
 */
#include "runs/analysissummarypage.h"

#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/outputwindow.h"
#include "platform/textviewer.h"
#include "runs/anacatalogue.h"
#include "runs/anafile.h"
#include "runs/anatools.h"
#include "runs/massbalancerun.h"
#include "runs/multifileopen.h"
#include "runs/plotbinfile.h"
#include "runs/plotfiledisplay.h"
#include "runs/analysisshowsummary.h"
#include "runs/scenariosummary.h"
#include "shared/anacolumns.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runaside.h"
#include "shared/strformat.h"

#include <algorithm>
#include <memory>


namespace {

using Self = CAnalysisSummaryPage;

// Cell takes row, column, row span and column span: Cell(1, 2, 8, 1) puts the variable list in
// column 2 over rows 1 to 8, which leaves row 9 free for the Generate button. The file list is
// sorted, so its entries are identified by their text. The variable lists must stay unsorted,
// because their positions index the catalogue vectors.
const DialogTemplate kSummaries{
    "Project Summaries",
    {
        {IDC_STATIC, Ctl::GroupBox, "Choose Scenario ana(s) to Summarize", 0, Cell(0, 0, 1, 2)},
        {Self::IDC_ANA_FILES, Ctl::List, "", Sty::Sorted | Sty::ExtendedSel, Cell(1, 0, 1, 2)},
        {Self::IDC_GROUP_VARIABLES, Ctl::GroupBox, "Choose Variable(s) to Summarize ", 0, Cell(0, 2)},
        {Self::IDC_VARIABLES, Ctl::List, "", Sty::MultiSel, Cell(1, 2, 8, 1)},
        {Self::IDC_GROUP_HIDDEN, Ctl::GroupBox, "Choose Variable(s) to Summarize", Sty::Hidden, Cell(0, 3)},
        {Self::IDC_VARIABLES_HIDDEN, Ctl::List, "", Sty::Hidden, Cell(1, 3)},
        {IDC_STATIC, Ctl::GroupBox, "Select Time Resolution", 0, Cell(2, 0, 1, 2)},
        {Self::IDC_RESOLUTION, Ctl::Combo, "", Sty::DropDownList, Cell(3, 0, 1, 2)},
        {Self::IDC_SPECIFIC_DATES, Ctl::CheckBox, "Specific Dates:", 0, Cell(4, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "From:", 0, Cell(5, 0)},
        {Self::IDC_FROM, Ctl::DatePicker, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Until:", 0, Cell(6, 0)},
        {Self::IDC_UNTIL, Ctl::DatePicker, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Select Statistics", 0, Cell(7, 0, 1, 2)},
        {Self::IDC_MINIMUM, Ctl::CheckBox, "Minimum", 0, Cell(8, 0)},
        {Self::IDC_MAXIMUM, Ctl::CheckBox, "Maximum", 0, Cell(8, 1)},
        {Self::IDC_AVERAGE, Ctl::CheckBox, "Average (non-zero values)", 0, Cell(9, 0)},
        {Self::IDC_STDEV, Ctl::CheckBox, "Standard Deviation", 0, Cell(9, 1)},
        {Self::IDC_SUMMATION, Ctl::CheckBox, "Summation", 0, Cell(10, 0)},
        {Self::IDC_GENERATE, Ctl::Button, "Generate Summary Statistics", 0, Cell(9, 2)},
        {IDC_STATIC, Ctl::GroupBox, "ana File Options", 0, Cell(11, 0, 1, 3)},
        {Self::IDC_MASS_BALANCE, Ctl::Button, "Water/N Mass Balance", 0, Cell(12, 0)},
        {Self::IDC_CONVERT_CSV, Ctl::Button, "Convert *.ana into *.csv", 0, Cell(12, 1)},
        {Self::IDC_DELETE_ANA, Ctl::Button, "Delete Selected .ana File(s)", 0, Cell(13, 0)},
        {Self::IDC_PLOT_VARS, Ctl::Button, "Plot Sel. VARs From Sel. .ana", 0, Cell(13, 1)},
        // Closed with the window's close box.
        {IDOK, Ctl::Button, "Close", Sty::Hidden | Sty::Disabled},
    }};

// The order is a contract: the position chosen in the combo becomes the summary kind, 0 to 3, that
// GenerateSummary switches on and hands to the result window. A new entry or a changed order needs
// the same change there.
const char* const kResolutions[] = {"Whole Simulation", "Yearly Summaries", "Month-by-Month Summaries",
                                    "Month-by-Year Summaries"};

CListBox* List(const CControlsHost& host, int id) { return host.GetDlgItemAs<CListBox>(id); }

} // namespace

// Prepares data and handlers but puts nothing into the controls; OnInitDialog does that from the
// vectors filled here. Both folder paths are moved into members, so the dialog keeps its own
// copies for as long as it lives.
CAnalysisSummaryPage::CAnalysisSummaryPage(std::string analysisDir, std::string executableDir, QWidget* parent)
    : CDialog(IDD, kSummaries, parent), m_analysisDir(std::move(analysisDir)), m_executableDir(std::move(executableDir))
{
    // Names and columns are pushed in pairs, so one index serves both vectors. Headings get their
    // place too, with column 0; skipping them would shift the entries after them against the list.
    for (const AnaCatalogueEntry& e : AnaCatalogue()) {
        variableNames.push_back(e.name);
        variableColumns.push_back(e.column);
    }
    for (const char* title : AnaColumnTitles())
        columnTitles.push_back(title);
    // File selection drives the date pickers, and variable selection throws out headings. Both
    // react at once, so the buttons below find the state already up to date.
    OnSelChange(IDC_ANA_FILES, [this] { UpdateCommonPeriod(); });
    OnSelChange(IDC_VARIABLES, [this] { FilterVariableSelection(); });
    OnSelChange(IDC_VARIABLES_HIDDEN, [this] { FilterVariableSelection(); });
    OnClicked(IDC_GENERATE, [this] { GenerateSummary(); });
    OnClicked(IDC_DELETE_ANA, [this] { DeleteAnaFiles(); });
    OnClicked(IDC_MASS_BALANCE, [this] { RunMassBalance(); });
    OnClicked(IDC_CONVERT_CSV, [this] { ConvertAnaToCsv(); });
    OnClicked(IDC_PLOT_VARS, [this] { PlotAnaVariables(); });
}

bool CAnalysisSummaryPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both lists get the same names in the same order, so a position means the same catalogue
    // entry in either of them.
    for (int id : {IDC_VARIABLES, IDC_VARIABLES_HIDDEN}) {
        List(*this, id)->ResetContent();
        for (const std::string& name : variableNames)
            List(*this, id)->AddString(name);
    }
    // Ten variables or more in view, and the whole dialog, its last row of
    // buttons included, on a 1024x600 screen without scrolling.
    List(*this, IDC_VARIABLES)->widget()->setMinimumSize(420, 160);
    // Positions count from 0, so this preselects the second catalogue entry in the
    // multiple-selection list; the single-selection list below gets the same entry through
    // SetCurSel.
    List(*this, IDC_VARIABLES)->SetSel(1);
    List(*this, IDC_VARIABLES_HIDDEN)->SetCurSel(1);
    ShowItem(IDC_VARIABLES_HIDDEN, false);
    ShowItem(IDC_GROUP_HIDDEN, false);
    auto* combo = GetDlgItemAs<CComboBox>(IDC_RESOLUTION);
    for (const char* r : kResolutions)
        combo->AddString(r);
    // Starts on the whole simulation, kind 0, the one resolution that lets several scenarios be
    // summarized without specific dates.
    combo->SetCurSel(0);
    // The count is kept because UpdateCommonPeriod and DeleteAnaFiles use it as the upper bound
    // for valid list positions.
    anaFileCount = ListAnaFiles();
    // The pickers hold no period of any file until files are chosen.
    for (int id : {IDC_SPECIFIC_DATES, IDC_FROM, IDC_UNTIL})
        EnableItem(id, false);
    return true;
}

// Rebuilds the file list from the folder and returns how many names went in. Names fall into three
// groups: listed, waiting (present, but their scenario has an unfinished run) and aside (the file
// is missing from the folder). Empty files are dropped without a word. Callers must store the
// result in anaFileCount, since this method does not.
int CAnalysisSummaryPage::ListAnaFiles()
{
    CListBox* files = List(*this, IDC_ANA_FILES);
    files->ResetContent();
    const std::vector<std::string> found = nivor::FindFilesToList(m_analysisDir, "*.ana", nivor::FindKind::Files);
    // Scenario folders lie beside the analysis folder, in its parent, and carry the name of their
    // analysis file without the extension.
    const std::string projectDir = nivor::PathFolder(m_analysisDir);
    // The analysis file of a scenario whose run did not finish may hold a
    // trial run's days until the scenario's open puts the last complete one
    // back: it is left out, and named.
    std::vector<std::string> waiting, aside;
    for (const std::string& name : found) {
        // Cutting four characters removes ".ana": "corn.ana" has 8, so the first 4 remain and the
        // scenario folder checked is "corn" in the project folder.
        const std::string scenario = nivor::JoinPath(projectDir, name.substr(0, name.size() - 4));
        // The unfinished run is tested before the size, so an analysis file that is empty because
        // of such a run is still named to the user instead of vanishing silently.
        if (nivor::RunLeftAsideIn(scenario))
            waiting.push_back(name);
        else if (nivor::FileSize(nivor::JoinPath(m_analysisDir, name)) > 0)
            files->AddString(name);
    }
    // One such run may have moved the file out of the folder (a run killed
    // before the engine wrote it anew): it waits aside, and is named too.
    for (const std::string& folder : nivor::FindFilesToList(projectDir, "*", nivor::FindKind::Folders)) {
        // The search now goes the other way, from folder to file. Folders starting with '.' or '~'
        // are passed over, and so are those whose analysis file was found above, which keeps a
        // name from being reported in both groups.
        const std::string name = folder + ".ana";
        if (folder[0] != '.' && folder[0] != '~' && std::find(found.begin(), found.end(), name) == found.end() &&
            nivor::RunLeftAsideIn(nivor::JoinPath(projectDir, folder)))
            aside.push_back(name);
    }
    // The waiting files need no test here, as they are part of found. A folder holding nothing but
    // waiting files therefore goes on to the explanation below instead of being told that no files
    // exist.
    if (found.empty() && aside.empty()) {
        AfxMessageBox("No NIVOR project analysis files were found");
        return 0;
    }
    // Both groups are told in one message box, with a blank line between them when both have
    // names.
    std::string told;
    if (!waiting.empty())
        told = "These analysis files are left out: a run of their scenario that the workbench did not finish is "
               "still to be put back, and until the scenario is opened they may hold that run's days: " +
               nivor::NamesListed(waiting) + ".";
    if (!aside.empty())
        told += (told.empty() ? "" : "\n\n") +
                std::string("These analysis files wait set aside by a run of their scenario that the workbench did "
                            "not finish, and opening the scenario puts them back: ") +
                nivor::NamesListed(aside) + ".";
    if (!told.empty())
        AfxMessageBox(told, MB_OK | MB_ICONINFORMATION);
    return files->GetCount();
}

// Headings sit in the list as ordinary entries and can be clicked; this takes their selection away
// again. They are recognized by column 0 in variableColumns. The bounds checks come before the
// lookup, so a position outside the vector is ignored.
void CAnalysisSummaryPage::FilterVariableSelection()
{
    CListBox* visible = List(*this, IDC_VARIABLES);
    // The first visible row is remembered and set again afterwards, so that deselecting headings
    // does not leave the user at another place in a long list.
    const int top = visible->GetTopIndex();
    for (int i : visible->GetSelItems())
        if (i >= 0 && i < static_cast<int>(variableColumns.size()) && variableColumns[static_cast<std::size_t>(i)] == 0)
            visible->SetSel(i, false);
    visible->SetTopIndex(top);
    CListBox* hidden = List(*this, IDC_VARIABLES_HIDDEN);
    const int cur = hidden->GetCurSel();
    if (cur >= 0 && cur < static_cast<int>(variableColumns.size()) && variableColumns[static_cast<std::size_t>(cur)] == 0)
        hidden->SetCurSel(-1);
}

// Finds the days that the selected files have in common and offers them as the range of the date
// pickers. The common period runs from the latest start to the earliest end: files covering 100 to
// 500 and 300 to 700 share 300 to 500. Without such a period the date controls are switched off.
void CAnalysisSummaryPage::UpdateCommonPeriod()
{
    ShowItem(IDC_VARIABLES, true);
    ShowItem(IDC_GROUP_VARIABLES, true);
    ShowItem(IDC_VARIABLES_HIDDEN, false);
    ShowItem(IDC_GROUP_HIDDEN, false);
    // The bounds start wide and are narrowed by each readable file. As last starts at 9999, a file
    // that ends later than that does not extend it.
    double first = 0, last = 9999;
    int count = 0;
    bool unreadable = false;
    CListBox* files = List(*this, IDC_ANA_FILES);
    for (int i : files->GetSelItems()) {
        if (i >= anaFileCount)
            continue;
        // Counted before reading, so an unreadable file still counts as a selected scenario when
        // GenerateSummary decides whether specific dates are required.
        ++count;
        std::string text;
        double f = 0, l = 0;
        // A file whose period cannot be read shares no period with the others.
        if (!nivor::ReadFileBytes(nivor::JoinPath(m_analysisDir, files->GetText(i)), text).ok ||
            !ReadAnaPeriod(text, f, l)) {
            unreadable = true;
            continue;
        }
        first = std::max(first, f);
        last = std::min(last, l);
    }
    // Stored before the early return below, because GenerateSummary needs the count most when
    // there is no common period.
    selectedAnaCount = count;
    auto* from = GetDlgItemAs<CDateTimeCtrl>(IDC_FROM);
    auto* until = GetDlgItemAs<CDateTimeCtrl>(IDC_UNTIL);
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    // Files covering 100 to 200 and 300 to 400 give first 300 and last 200, hence no overlap.
    // Equal values are turned down as well, so a single shared point in time is not offered as a
    // period. The two conversions also fill the day, month and year variables used below.
    if (unreadable || last <= first || !AnaTimeToDate(first, d1, m1, y1) || !AnaTimeToDate(last, d2, m2, y2)) {
        // The check mark is cleared along with disabling; otherwise GenerateSummary would still
        // see the box checked and take dates from pickers that belong to an earlier selection.
        CheckDlgButton(IDC_SPECIFIC_DATES, 0);
        for (int id : {IDC_SPECIFIC_DATES, IDC_FROM, IDC_UNTIL})
            EnableItem(id, false);
        return;
    }
    for (int id : {IDC_SPECIFIC_DATES, IDC_FROM, IDC_UNTIL})
        EnableItem(id, true);
    // AnaTimeToDate delivers day, month, year, while DateValue is built from year, month, day; the
    // order is turned round here.
    const DateValue a{y1, m1, d1}, b{y2, m2, d2};
    // Both pickers get the full common range before their dates are set, so the dates fall inside
    // the range then in force. The defaults span the whole common period.
    from->SetRange(a, b);
    until->SetRange(a, b);
    from->SetTime(a);
    until->SetTime(b);
}

// Checks the selection, builds one request from the controls and shows it in a modal window. Each
// failed check ends the method with nothing built. The request consists of local objects linked by
// plain pointers, so they must all stay alive until the window has closed.
void CAnalysisSummaryPage::GenerateSummary()
{
    UpdateData(true);
    CListBox* files = List(*this, IDC_ANA_FILES);
    CListBox* vars = List(*this, IDC_VARIABLES);
    if (files->GetSelCount() == 0) {
        AfxMessageBox("Error: Please select at least 1 Scenario to summarize.");
        return;
    }
    if (vars->GetSelCount() == 0) {
        AfxMessageBox("Error: Please select at least 1 variable to summarize.");
        return;
    }
    // The order must match the array of aggregate functions further down, since position k in one
    // stands for position k in the other.
    const int boxes[] = {IDC_MINIMUM, IDC_MAXIMUM, IDC_AVERAGE, IDC_STDEV, IDC_SUMMATION};
    bool anyStatistic = false;
    for (int id : boxes)
        anyStatistic = anyStatistic || IsDlgButtonChecked(id);
    if (!anyStatistic) {
        AfxMessageBox("Error: Please check at least 1 output type box.");
        return;
    }
    const int kind = GetDlgItemAs<CComboBox>(IDC_RESOLUTION)->GetCurSel();
    const bool specificDates = IsDlgButtonChecked(IDC_SPECIFIC_DATES) != 0;
    // Two files with yearly summaries and no specific dates are refused; the same two pass as a
    // whole simulation, and a single file passes at any resolution. The count is the one
    // UpdateCommonPeriod stored at the last change of selection.
    if (!specificDates && kind != 0 && selectedAnaCount >= 2) {
        AfxMessageBox("Multiple Scenarios can only be compared over common Specific Dates..\nCheck \"Specific "
                      "Dates\" if able, or try to\nEither alter your selection, or run a \"Whole Scenario\" summary.");
        return;
    }
    // A combo with nothing chosen gives a negative position, which would otherwise land in the
    // default branch of the switch below and be taken for month by year.
    if (kind < 0)
        return;

    std::vector<std::string> chosen;
    for (int i : files->GetSelItems())
        chosen.push_back(files->GetText(i));
    // The functions live on the stack and the aggregate list holds their addresses, so neither may
    // be passed to anything that outlives this call.
    const AggMin aggMin;
    const AggMax aggMax;
    const AggMean aggMean;
    const AggStDev aggStDev;
    const AggSum aggSum;
    const AggregateFunction* const all[] = {&aggMin, &aggMax, &aggMean, &aggStDev, &aggSum};
    AggregateList aggregates;
    for (int k = 0; k < 5; ++k)
        if (IsDlgButtonChecked(boxes[k]))
            aggregates.push_back(all[k]);
    std::vector<SummaryVariable> variables;
    // Headings are left out here too, since column 0 names no data column. Each remaining entry
    // carries its column together with its display name.
    for (int i : vars->GetSelItems()) {
        const auto at = static_cast<std::size_t>(i);
        if (at < variableColumns.size() && variableColumns[at] != 0)
            variables.push_back({variableColumns[at], variableNames[at]});
    }
    std::sort(variables.begin(), variables.end());

    // Unset dates mean that no range was asked for; the summary types take them in place of real
    // limits when the box is unchecked.
    DateData from = DateData::Unset(), until = DateData::Unset();
    if (specificDates) {
        const DateValue a = GetDlgItemAs<CDateTimeCtrl>(IDC_FROM)->GetTime();
        const DateValue b = GetDlgItemAs<CDateTimeCtrl>(IDC_UNTIL)->GetTime();
        from = DateData(a.year, a.month, a.day);
        until = DateData(b.year, b.month, b.day);
    }
    // One summary object serves all scenarios of the request. The default branch stands for kind
    // 3, as negative kinds have already been turned away.
    std::unique_ptr<SummaryType> summary;
    switch (kind) {
    case 0: summary = std::make_unique<WholeSummary>(from, until); break;
    case 1: summary = std::make_unique<YearSummary>(from, until); break;
    case 2: summary = std::make_unique<MonthByMonthSummary>(from, until); break;
    default: summary = std::make_unique<MonthByYearSummary>(from, until); break;
    }

    // jobs owns the scenario objects, while jobList holds bare pointers to them in the form the
    // window expects. Each job borrows the variables, aggregates and summary type declared above,
    // and gets its position among the chosen files, counted from 0.
    std::vector<std::unique_ptr<ScenarioSummary>> jobs;
    std::vector<ScenarioSummary*> jobList;
    for (std::size_t s = 0; s < chosen.size(); ++s) {
        jobs.push_back(std::make_unique<ScenarioSummary>(nivor::JoinPath(m_analysisDir, chosen[s]), &variables,
                                                         &aggregates, summary.get(), static_cast<int>(s)));
        jobList.push_back(jobs.back().get());
    }
    // The window borrows the job list and the aggregates. DoModal returns after it is closed, and
    // as the last local declared it is also destroyed first, before the objects it points to.
    CAnalysisShowSummary window(&jobList, &aggregates, kind, m_analysisDir, this);
    window.DoModal();
}

// Deletes the selected files after a confirmation. A failure does not stop the loop: its reason is
// collected and the remaining files are still tried.
void CAnalysisSummaryPage::DeleteAnaFiles()
{
    CListBox* files = List(*this, IDC_ANA_FILES);
    if (files->GetSelCount() == 0)
        return;
    if (AskBeforeDestroying(this, "Are you sure you want to DELETE the selected analysis files?", "NIVOR2",
                            MB_OKCANCEL | MB_ICONQUESTION, IDOK, "Delete") != IDOK)
        return;
    std::string stayed;
    // The list stays untouched while files are being deleted, so the selected positions keep
    // pointing at the right names; it is rebuilt once, after the loop.
    for (int i : files->GetSelItems())
        if (i < anaFileCount)
            if (const nivor::FileResult gone = nivor::DeleteOneFile(nivor::JoinPath(m_analysisDir, files->GetText(i)));
                !gone.ok)
                stayed += "\n" + gone.error;
    // Reading the folder again, rather than removing entries, keeps files that could not be
    // deleted in the list. The failures are reported afterwards, over a list that is already
    // current.
    anaFileCount = ListAnaFiles();
    if (!stayed.empty())
        AfxMessageBox("These analysis files could not be deleted:" + stayed, MB_OK | MB_ICONERROR);
}

// Returns bare file names in list order, without the folder; callers join them to the analysis
// folder themselves.
std::vector<std::string> CAnalysisSummaryPage::SelectedAnaFiles() const
{
    std::vector<std::string> names;
    CListBox* files = List(*this, IDC_ANA_FILES);
    for (int i : files->GetSelItems())
        names.push_back(files->GetText(i));
    return names;
}

void CAnalysisSummaryPage::OpenInViewer(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (!ViewFileOrSay(path, this))
            return;
}

// Hands all selected names to the mass balance program in one run, then offers its output files
// for viewing. The outcomes part ways before that offer: a cancelled run ends silently, a failed
// one shows its reason.
void CAnalysisSummaryPage::RunMassBalance()
{
    if (!nivor::IsDirectory(m_analysisDir))
        return;
    const std::vector<std::string> names = SelectedAnaFiles();
    if (names.empty()) {
        AfxMessageBox("Please select at least one *.ANA file to generate a plant season mass balance summary.");
        return;
    }
    // Under a progress window with Cancel: a program that hangs must not
    // freeze the workbench, and the windows go on painting meanwhile.
    const MassBalanceRun run =
        RunMassBalanceProgram(m_executableDir, m_analysisDir, names, [](const nivor::ProcessSpec& spec) {
            return RunInOutputWindow(spec, "ANALYSIS", false);
        });
    if (run.outcome == MassBalanceRun::Cancelled)
        return; // the user stopped it; the earlier summary files are kept
    if (run.outcome == MassBalanceRun::ListNotWritten) {
        AfxMessageBox("Error creating the output file.\n" + run.reason, MB_OK | MB_ICONERROR);
        return;
    }
    // Whatever is neither cancelled nor an unwritten list, and still not Generated, ends here, so
    // the code below can count on a completed run.
    if (run.outcome != MassBalanceRun::Generated) {
        AfxMessageBox("Error generating the Seasonal Mass Balance.\n" + run.reason);
        return;
    }
    if (AfxMessageBox("Water-Nitrogen Mass Balance Summary Files Generated.\nProceed to file selection screen?",
                      MB_OKCANCEL) != IDOK)
        return;
    std::vector<std::string> chosen;
    CMultiFileOpen().Open(chosen, "NIVOR2 Output Files(*.OUT) | *.OUT||", "OUT", m_analysisDir);
    // With nothing chosen the vector is empty and the loop in OpenInViewer does not run.
    OpenInViewer(chosen);
}

// Converts the selected files one by one, each into a csv file in the analysis folder. A file that
// cannot be read, converted or written adds a line to the refusals and the next one is tried.
void CAnalysisSummaryPage::ConvertAnaToCsv()
{
    const std::vector<std::string> names = SelectedAnaFiles();
    if (names.empty()) {
        AfxMessageBox("Please select at least one *.ANA file to convert into *.csv");
        return;
    }
    std::string refused;
    int converted = 0;
    for (const std::string& name : names) {
        std::string text, csv, error;
        const std::string path = nivor::JoinPath(m_analysisDir, name);
        if (!nivor::ReadFileBytes(path, text).ok) {
            refused += path + ": the file cannot be read\n";
            continue;
        }
        if (!AnaToCsvText(text, path, csv, error)) {
            refused += error + "\n";
            continue;
        }
        const nivor::FileResult w = nivor::WriteFileAtomic(nivor::JoinPath(m_analysisDir, CsvNameFor(name)), csv);
        if (!w.ok)
            refused += w.error + "\n";
        else
            ++converted;
    }
    // With three files and one refusal the warning appears, converted is 2, and the file selection
    // still opens for the two that worked. With three refusals converted is 0 and the method ends
    // after the warning.
    if (!refused.empty()) {
        AfxMessageBox("These files were not converted:\n" + refused, MB_OK | MB_ICONWARNING);
        if (converted == 0)
            return;
    } else {
        AfxMessageBox("Files successfully converted.");
    }
    std::vector<std::string> chosen;
    CMultiFileOpen().Open(chosen, "NIVOR2 Output Files(*.csv) | *.csv||", "csv", m_analysisDir);
    OpenInViewer(chosen);
}

// Draws the selected variables for each selected file. Every file takes the same path: its rows
// are read, written to a temporary plot file, displayed, and the plot file is deleted. A file that
// fails at one of these steps is skipped and the next one follows. The dialog closes itself at the
// end.
void CAnalysisSummaryPage::PlotAnaVariables()
{
    const std::vector<std::string> names = SelectedAnaFiles();
    if (names.empty()) {
        AfxMessageBox("Must Select at least one analysis file to plot.", MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<int> columns;
    // The same heading filter as in GenerateSummary, but here just the column numbers are needed.
    // A selection that yields no column is refused below.
    for (int i : List(*this, IDC_VARIABLES)->GetSelItems()) {
        const auto at = static_cast<std::size_t>(i);
        if (at < variableColumns.size() && variableColumns[at] != 0)
            columns.push_back(variableColumns[at]);
    }
    if (columns.empty()) {
        AfxMessageBox("Must Select at least one variable to plot.", MB_OK | MB_ICONERROR);
        return;
    }
    // A plot file holds the dates and at most 20 variables: refused here,
    // before any file is written, rather than by the chart over a file that
    // is gone by the time the message is read.
    if (columns.size() > kMaxPlotColumns2D - 1) {
        AfxMessageBox(nivor::StrFormat("At most %d variables can be plotted at once; %zu are selected.",
                                       kMaxPlotColumns2D - 1, columns.size()),
                      MB_OK | MB_ICONERROR);
        return;
    }
    // One ascending column order is used both for reading the rows and for writing the plot file,
    // so values and columns stay matched.
    std::sort(columns.begin(), columns.end());
    // The display gets this dialog's parent, not the dialog itself, which ends at the bottom of
    // this method. One display object serves all the files in turn.
    CPlotFileDisplay display(parentWidget(), m_analysisDir, {});
    for (const std::string& name : names) {
        std::string text, error;
        std::vector<std::vector<float>> rows;
        const std::string path = nivor::JoinPath(m_analysisDir, name);
        if (!nivor::ReadFileBytes(path, text).ok)
            continue; // a file that cannot be opened is skipped
        if (!ReadAnaRows(text, path, columns, rows, error)) {
            AfxMessageBox(error, MB_OK | MB_ICONWARNING);
            continue;
        }
        if (rows.empty() || rows.front().empty())
            continue; // nothing to draw
        const std::string plot = nivor::JoinPath(m_analysisDir, PlotNameFor(name));
        if (!nivor::WriteFileAtomic(plot, AnaPlotFileText(rows, columns)).ok)
            continue;
        // The title is the plot file's name less its last four characters, so "corn.pbn" would
        // give "corn".
        const std::string title = PlotNameFor(name).substr(0, PlotNameFor(name).size() - 4);
        display.m_strSubtitleName = title; // the file's charts are named after it
        display.Display(plot, title, true);
        // One that stays is harmless: it is written anew for the next chart.
        (void)nivor::DeleteOneFile(plot);
    }
    // Sweeps up plot files that a single deletion above left behind. The pattern covers the whole
    // analysis folder, so any other .pbn file kept there goes as well.
    nivor::DeleteFilesByPattern(m_analysisDir, "*.pbn");
    EndDialog(IDOK);
}
