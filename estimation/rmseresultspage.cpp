/*
 * Shows the RMSE table of an uncertainty run in a grid and turns the rows the user marks into case
 * scenarios. OnInitDialog builds the grid and wires its handlers; OnSetActive then rereads the
 * file through LoadRmse. The marks exist only as text in the grid's first column, and
 * OnGenerateScenarios collects them from there. A double-click on a header sorts the rows, with
 * m_lastSortedCol remembering the column sorted last.
 */
#include "estimation/rmseresultspage.h"

#include "estimation/casescenarios.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintyresults.h"
#include "platform/busywait.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/pagenote.h"
#include "platform/spreadsheet3.h"
#include "platform/storemessage.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/pestfolder.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

namespace {

constexpr int kGridId = 1977;
constexpr int kGenerateId = 1965;

// Layout row 2 is left free here; OnInitDialog puts the grid into it, between the note and the
// button.
const DialogTemplate kRmsePage{"RMSE Results", {
    {IDC_STATIC, Ctl::Static, "RMSE values", 0, Cell(0, 0)},
    // Above the grid, which is taller than most screens leave it.
    {CPEST_Run_Uncertainty_Results::IDC_NOTE, Ctl::Static, "", Sty::MultiLine | Sty::Hidden, Cell(1, 0)},
    {kGenerateId, Ctl::Button, "Generate Scenarios", 0, Cell(3, 0)},
}};

// The grid fills the page between the title (and note) and the button.
const QSize kGridRoom(760, 460);

} // namespace

CPEST_Run_Uncertainty_Results::CPEST_Run_Uncertainty_Results(CPestSettings& settings, CPestRunner& runner,
                                                             std::string scenarioDir)
    : CPropertyPage(345, kRmsePage), m_settings(settings), m_runner(runner), m_scenarioDir(std::move(scenarioDir))
{
    SetGridRoom(kGridRoom);
}

bool CPEST_Run_Uncertainty_Results::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    GridDesign design(1, {{"Use", CellFormat::Text(), 5}});
    m_grid = CreateGridControl(*this, kGridId, design, Cell(2, 0));
    m_grid->setMinimumSize(kGridRoom);
    // Phi and the errors are numbers: they sort by value, not as text.
    m_grid->SetSortTextsAsNumbers(true);
    m_grid->onDblClick = [this](int col, int row) { OnGridDblClick(col, row); };
    OnClicked(kGenerateId, [this] { OnGenerateScenarios(); });
    return true;
}

bool CPEST_Run_Uncertainty_Results::OnSetActive()
{
    m_lastSortedCol = -1;
    LoadRmse();
    return true;
}

void CPEST_Run_Uncertainty_Results::LoadRmse()
{
    if (!m_grid)
        return;
    CSpreadSheet3& g = *m_grid;
    // Redraw stays off while the grid is rebuilt, so both ways out below must switch it on again.
    // Cutting the grid to no rows first keeps old results from standing under the note when the
    // file cannot be read.
    g.SetReDraw(false);
    g.SetMaxRows(0);
    g.SetMaxCols(1);
    const std::string path = nivor::PestFile(m_scenarioDir, "rmse.unc");
    std::string text;
    // Read each time the page is shown: what it cannot show is told on the page.
    if (const nivor::FileResult r = nivor::ReadFileBytes(path, text); !r.ok) {
        g.SetReDraw(true);
        showNote("Could not read " + r.error + ".\nRun the parameter sets on the Non-Linear page to write it.");
        return;
    }
    showNote("");
    // Sized to the file: as many rows and columns as it holds.
    const std::vector<std::vector<std::string>> rows = nivor::RmseTable(text);
    size_t cols = 0;
    for (const auto& r : rows)
        cols = std::max(cols, r.size());
    // One column more than the table, for "Use", and one row less, because table row 0 becomes the
    // header. A table of 21 rows by 5 values gives 6 columns and 20 data rows; an empty one gives
    // 0 rows, not -1.
    g.SetMaxCols(static_cast<int>(cols) + 1);
    g.SetMaxRows(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
    g.SetCol(1);
    g.SetRow(0);
    g.SetText("Use");
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t k = 0; k < rows[i].size(); ++k) {
            // Value k goes to column k + 2, since column 1 is "Use"; row i keeps its number.
            g.SetCol(static_cast<int>(k) + 2);
            g.SetRow(static_cast<int>(i));
            g.SetText(rows[i][k]);
        }
    // Only "Use" can be edited.
    g.SetBlockMode(true);
    g.SetCol(2);
    g.SetRow(1);
    g.SetCol2(-1);
    g.SetRow2(-1);
    g.SetLock(true);
    g.SetBlockMode(false);
    // Room for the widest text and the cell's margins.
    for (int c = 2; c <= g.GetMaxCols(); ++c)
        g.SetColWidth(c, g.GetMaxTextColWidth(c) + 2);
    g.SetReDraw(true);
    m_lastSortedCol = -1;
}

void CPEST_Run_Uncertainty_Results::showNote(const std::string& text)
{
    ShowNote(*this, IDC_NOTE, text);
}

// Acts on the header row only. The first double-click on a column sorts ascending and a repeat
// reverses it; another column, or a reload that set m_lastSortedCol to -1, starts ascending again.
void CPEST_Run_Uncertainty_Results::OnGridDblClick(int col, int row)
{
    if (!m_grid || row != 0 || col < 1)
        return;
    CSpreadSheet3& g = *m_grid;
    const int lastRow = g.GetDataRowCnt();
    const int lastCol = g.GetDataColCnt();
    if (lastRow < 1)
        return;
    const bool ascending = !(col == m_lastSortedCol && g.GetSortOrder(col) == 1);
    // The block starts at column 1, so a "Use" mark moves with its parameter set.
    g.Sort(1, 1, lastCol, lastRow, col, ascending);
    m_lastSortedCol = col;
}

void CPEST_Run_Uncertainty_Results::OnGenerateScenarios()
{
    if (m_runner.IsScenarioCurrent() != 1) {
        NivorMessageBox(this, nivor::NotCurrentMessage("making case scenarios"), "NIVOR2", MB_OK);
        return;
    }
    if (!m_grid)
        return;
    const std::string dir = m_scenarioDir;
    if (!StoreOkOrTell(SaveStores(dir, m_settings), this, "No case scenario was made. " + std::string(kStoreSaveAgain)))
        return;
    std::vector<std::pair<std::string, std::string>> marks;
    CSpreadSheet3& g = *m_grid;
    // Pairs the mark with the text of column 2 in the same row, so the order the rows were sorted
    // into does not matter. The marks are all read before the first scenario is made.
    for (int r = 1; r <= g.GetDataRowCnt(); ++r) {
        g.SetRow(r);
        g.SetCol(1);
        const std::string use = g.GetText();
        g.SetCol(2);
        marks.emplace_back(use, g.GetText());
    }
    for (int set : nivor::MarkedSets(marks)) {
        const nivor::CaseScenarioResult r = nivor::CreateCaseScenario(set, m_runner);
        if (!r.message.empty())
            NivorMessageBox(this, r.message, "NIVOR2", r.made ? MB_OK | MB_ICONWARNING : MB_OK);
        KeepWindowsPainted();
    }
}
