/*
 * Shows one fit table of the last run in a grid and turns the cases ticked there into scenarios.
 * Activating the page finds, reads and parses the table anew; any failure on the way ends in a
 * note over an empty grid. Column 1 holds the tick and the table's fields follow from column 2,
 * whose number is taken as the case number when ticks are collected. Generating passes those
 * numbers to a maker, with hooks through which it asks the user and shows the engine.
 */
#include "distinput/distinputresultspage.h"

#include "distinput/casescenarios.h"
#include "distinput/fittablereader.h"
#include "platform/controls_ranges.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/outputwindow.h"
#include "platform/pagenote.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "shared/casescenariofile.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <utility>

namespace {

DialogTemplate PageTemplate(const DistInputResultsKind& kind)
{
    // Grid row 2 is left free here: OnInitDialog puts the results grid there, between the note and
    // the button.
    return DialogTemplate{
        kind.caption,
        {
            {IDC_DISTINPUT_RESULTS_PROGRESS, Ctl::Progress, "", Sty::Hidden, Cell(0, 0)},
            {IDC_DISTINPUT_RESULTS_LABEL, Ctl::Static, kind.label, 0, Cell(0, 1)},
            // Above the grid, where it is seen on a small screen too.
            {IDC_DISTINPUT_RESULTS_NOTE, Ctl::Static, "", Sty::MultiLine | Sty::Hidden, Cell(1, 0, 1, 3)},
            {IDC_DISTINPUT_GENERATE, Ctl::Button, "Generate/Run Selected Scenarios", 0, Cell(3, 1)},
        }};
}

// Column 1 only: the tick of each case; the table's columns are added by LoadResults.
const GridDesign kResultsGrid{1, {{"Select", CellFormat::Check(), 7}}};

const QSize kGridRoom(760, 460);

} // namespace

std::string MissingResultsMessage(const std::string& tablePath)
{
    return "This scenario has no distributed-input results yet: make them with "
           "Distributed Input > Run Distributed Input.\nCan not find " +
           tablePath + ".";
}

// The kind and the records are kept by reference, so both must outlive the page; the strings are
// the page's own copies.
CDistInputResultsPage::CDistInputResultsPage(const DistInputResultsKind& kind, std::string scenarioDir,
                                             std::string scenarioName, std::string projectDir,
                                             const ScenarioRecords& records, std::string executableDir)
    : CPropertyPage(kind.dialogId, PageTemplate(kind)), m_kind(kind), m_scenarioDir(std::move(scenarioDir)),
      m_scenarioName(std::move(scenarioName)), m_projectDir(std::move(projectDir)),
      m_executableDir(std::move(executableDir)), m_records(records)
{
    SetGridRoom(kGridRoom);
    OnClicked(IDC_DISTINPUT_GENERATE, [this] { OnGenerateScenarios(); });
}

bool CDistInputResultsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, m_kind.gridId, kResultsGrid, Cell(2, 0, 1, 3));
    m_grid->setMinimumSize(kGridRoom);
    // The values are texts of the table: numbers among them sort by value.
    m_grid->SetSortTextsAsNumbers(true);
    m_grid->onClick = [this](int col, int row) { OnGridClick(col, row); };
    return true;
}

bool CDistInputResultsPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    m_nLastSortColumn = -1;
    LoadResults();
    return true;
}

void CDistInputResultsPage::LoadResults()
{
    // The pointer is null until OnInitDialog has made the grid, and again once the grid is
    // destroyed.
    if (!m_grid)
        return;
    GridCore& core = m_grid->Core();
    // Emptied before anything can fail, so an early return leaves no rows of an earlier table
    // beside the note.
    core.clearAll();
    core.setMaxRows(0);
    core.setMaxCols(1);
    m_nLastSortColumn = -1;

    // Shown each time the page is: what it cannot show is told on the page.
    const std::string wanted = nivor::JoinPath(m_scenarioDir, m_kind.table);
    // The lookup ignores case in names. An empty result means no such file, so the message names
    // the wanted path instead.
    const std::string path = nivor::FindPathNoCase(wanted);
    if (path.empty()) {
        showNote(MissingResultsMessage(wanted));
        return;
    }
    std::string text;
    if (const nivor::FileResult read = nivor::ReadFileBytes(path, text); !read.ok) {
        showNote("Could not read " + read.error);
        return;
    }
    nivor::FitTable table;
    std::string error;
    if (!nivor::ParseFitTable(text, m_kind.table, table, error)) {
        showNote(error);
        return;
    }
    // Clears and hides what an earlier, failed load may have said.
    showNote("");
    // The grid is sized to the table: every row and column of it, no more.
    const int cols = int(table.FieldCount()) + 1;
    // One column more than the table has, for the tick: a table of 6 fields gives 7 columns.
    m_grid->SetMaxCols(cols);
    core.setMaxRows(int(table.rows.size()));
    core.setFormat({1, -1, 1, -1}, CellFormat::Check());
    core.setLock({1, -1, 1, -1}, false);
    for (int c = 2; c <= cols; ++c) {
        core.setFormat({c, -1, c, -1}, CellFormat::Text());
        core.setLock({c, -1, c, -1}, true);
        // Column c shows heading c - 2, so column 2 gets the first one. Fields beyond the last
        // heading get a blank heading.
        core.setHeader(c, size_t(c - 2) < table.headings.size() ? table.headings[size_t(c - 2)] : "");
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // The leading "0" is the unticked box; it shifts the fields by one, so that the first
        // lands in column 2.
        std::vector<std::string> values{"0"};
        values.insert(values.end(), table.rows[r].fields.begin(), table.rows[r].fields.end());
        core.setRowValues(int(r) + 1, values);
    }
    // The cases run side by side and reach the table as they end: shown by
    // parameter set, as the run numbered them.
    if (cols >= 2 && !table.rows.empty())
        m_grid->Sort(1, 1, cols, int(table.rows.size()), 2, true);
    // Room for the widest text and the cell's margins.
    for (int c = 2; c <= cols; ++c)
        m_grid->SetColWidth(c, m_grid->GetMaxTextColWidth(c) + 2);
}

void CDistInputResultsPage::showNote(const std::string& text)
{
    ShowNote(*this, IDC_DISTINPUT_RESULTS_NOTE, text);
}

// Clicks on one heading alternate: the first on column 3 sorts ascending, the second descending.
// LoadResults sorts by column 2 without recording it, so the first click there sorts ascending
// once more.
void CDistInputResultsPage::OnGridClick(long column, long row)
{
    if (!m_grid || row != 0 || column < 1)
        return;
    // The sort spans column 1 to the last, so each tick moves with its case.
    const int lastRow = m_grid->GetDataRowCnt();
    const int lastCol = m_grid->GetMaxCols();
    const int col = int(column);
    const bool descending = m_grid->GetSortOrder(col) == 1 && col == m_nLastSortColumn;
    m_grid->Sort(1, 1, lastCol, lastRow, col, !descending);
    m_nLastSortColumn = col;
}

// A row counts when its tick parses to a nonzero number and column 2 parses as an integer; other
// rows are passed over.
std::vector<int> CDistInputResultsPage::TickedCases() const
{
    std::vector<int> cases;
    if (!m_grid)
        return cases;
    const GridCore& core = m_grid->Core();
    for (int r = 1; r <= m_grid->GetDataRowCnt(); ++r) {
        int tick = 0;
        int caseNumber = 0;
        if (ParseInt(core.value(1, r), tick) == NumberStatus::Ok && tick != 0 &&
            ParseInt(core.value(2, r), caseNumber) == NumberStatus::Ok)
            cases.push_back(caseNumber);
    }
    return cases;
}

void CDistInputResultsPage::OnGenerateScenarios()
{
    // Disabled while the work goes on, so that a second click cannot start it again; both ways out
    // enable it again.
    CWnd* button = GetDlgItem(IDC_DISTINPUT_GENERATE);
    button->EnableWindow(false);
    if (nivor::IsScenarioUpToDate(m_scenarioDir) == 0) {
        NivorMessageBox(this, nivor::NotCurrentMessage("running Distributed Input"), "NIVOR2", MB_OK);
        button->EnableWindow(true);
        return;
    }
    const std::vector<int> cases = TickedCases();
    auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_DISTINPUT_RESULTS_PROGRESS);
    // One more than the number of cases, so the range is not empty even with nothing ticked: 3
    // cases give 0 to 4, none gives 0 to 1.
    bar->SetRange32(0, int(cases.size()) + 1);
    bar->SetStep(1);
    bar->SetPos(0);
    bar->ShowWindow(SW_SHOW);

    nivor::CaseScenarioHooks hooks;
    // Only IDOK gives true; closing or cancelling the box counts as a refusal.
    hooks.askReplace = [this](int caseNumber) {
        return AskBeforeDestroying(this,
                                   nivor::StrFormat("Scenario for case %d already exists\n Delete Scenario?", caseNumber),
                                   "Delete Scenario", MB_OKCANCEL | MB_ICONQUESTION, IDOK, "Delete Scenario") == IDOK;
    };
    // The engine runs in the case scenario's folder, which bears its name.
    hooks.runShown = [](const nivor::ProcessSpec& spec) {
        return RunInOutputWindow(spec, "Engine run of " + nivor::PathName(spec.workDir), false);
    };
    hooks.executableDir = m_executableDir;
    // The hooks are moved into the maker, so they must be complete by this line.
    nivor::CaseScenarioMaker maker(m_scenarioDir, m_scenarioName, m_projectDir, m_records, std::move(hooks));
    maker.GenerateAll(cases, [bar](int) { bar->StepIt(); });

    SetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL, "Completed Scenarios");
    bar->ShowWindow(SW_HIDE);
    button->EnableWindow(true);
    // Problems get the warning icon. Without any, the outcome is told as information, and an empty
    // message opens no box.
    if (!maker.Problems().empty())
        NivorMessageBox(this, nivor::CaseOutcomeMessage(cases, maker), "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
    else if (const std::string message = nivor::CaseOutcomeMessage(cases, maker); !message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONINFORMATION);
}
