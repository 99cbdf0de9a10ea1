/*
 * Edits the forage cuttings of a scenario in a grid filled from its side file, one cutting to a
 * row. On opening, the file's cuttings are parsed into events and shown as cells, and a snapshot
 * of the grid's text is kept. On OK the rows are sorted by date, turned back into events and given
 * to the shared save routine, with callbacks that supply the file text and fill the record's
 * cutting arrays.
 */
#include "management/cutinput.h"

#include "management/forgmowfile.h"
#include "management/sidefiledialog.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"

#include <utility>

namespace {

const DialogTemplate kCutting{
    "Cutting",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter CUTTING Dates for Each Year; \nEnter 0 if No Biomass Is Measured and Residual Biomass Is Then "
         "Estimated From Residual Height.",
         Sty::MultiLine, Cell(0, 0, 1, 4)},
        {IDOK, Ctl::Button, "OK", 0, Cell(2, 0)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, Cell(2, 1)},
        {CCUTInput::IDC_DELETE_ROW, Ctl::Button, "Delete Row", 0, Cell(2, 2)},
        {CCUTInput::IDC_DELETE_ALL, Ctl::Button, "Delete All", 0, Cell(2, 3)},
    }};

// Built for each dialog instead of once, because the limits of the date column come from the
// scenario's state.
GridDesign CuttingGrid(const ScenarioState& state)
{
    return GridDesign{kMaxCuttings,
                      {{"Date (dd/mmm/yyyy)", CellFormat::Date(state.gridDateMin, state.gridDateMax), 15, CellAlign::Center},
                       {"Trt No.", CellFormat::Integer(0, 99999999), 9},
                       {"Residual Biomass (kg/ha)", CellFormat::Float(0, 0, 999999), 12},
                       {"Residual Height After Cutting (cm)", CellFormat::Float(0, 0, 1000), 13},
                       {"Leave % in Residual Biomass", CellFormat::Float(0, 0, 100), 11},
                       {"Reset to Vegetative Stage", CellFormat::Float(0, 0, 10), 11}}};
}

constexpr const char* kFileName = "FORGMOW.DAT";

} // namespace

CCUTInput::CCUTInput(CMasterm& management, std::string scenarioDir, const ScenarioState& state,
                     std::string startupDir, QWidget* parent)
    : CDialog(IDD, kCutting, parent), m_management(management), m_scenarioDir(std::move(scenarioDir)), m_state(state),
      m_startupDir(std::move(startupDir))
{
}

bool CCUTInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, CuttingGrid(m_state), Cell(1, 0, 1, 4));
    m_grid->setMinimumSize(640, 360);
    WrapGridHeaders(*m_grid, 4);
    WireSideFileGrid(*this, this, *m_grid, IDC_DELETE_ROW, IDC_DELETE_ALL);
    m_grid->onRightClick = [this](int type, int, int, int, int) {
        if (type == 0)
            m_commands.ShowContextMenu(this, m_grid);
    };
    ReadForgMow();
    // Taken after the file is read, so OK can tell the user's edits from the rows the file
    // supplied.
    m_opened = m_grid->Core().tabText();
    return true;
}

// Each cutting goes to the row the parser gave it, not to the next free one. A file that could not
// be read adds no rows but is still recorded as unread.
void CCUTInput::ReadForgMow()
{
    std::string text, error;
    if (!ReadScenarioSideFile(m_scenarioDir, kFileName, text, error))
        return;
    std::vector<CuttingLine> lines;
    // A file that cannot be read at all: nothing of it is shown.
    int unread = error.empty() ? 0 : nivor::kWholeFileUnread;
    if (error.empty())
        ::ReadForgMow(text, kFileName, lines, error, &unread);
    GridCore& g = m_grid->Core();
    for (const CuttingLine& l : lines) {
        // The message needs a file line, not a grid row: the rows start after the comment lines,
        // so row 1 is line kForgMowCommentLines + 1.
        if (l.row > g.maxRows()) {
            // Past the grid's last row: not shown, so counted like a cutting not read.
            if (error.empty())
                error = std::string(kFileName) + ":" + std::to_string(l.row + kForgMowCommentLines) +
                        ": the cuttings after row " + std::to_string(g.maxRows()) + " are not shown";
            ++unread;
            continue;
        }
        const CuttingCells cells = CuttingCellsOf(l.event);
        g.setRowValues(l.row, std::vector<std::string>(cells.begin(), cells.end()));
    }
    m_unread = {kFileName, "cutting", "cuttings", unread, error};
    ShowUnreadOnOpen(this, m_unread, false);
}

void CCUTInput::OnOK()
{
    GridCore& g = m_grid->Core();
    // Must come before the sort, since putting the rows in date order can change the grid's text
    // without an edit by the user.
    const bool edited = g.tabText() != m_opened;
    if (g.dataRowCount() > 1)
        m_grid->Sort(1, 1, g.maxCols(), g.dataRowCount(), 1, true);
    std::vector<CuttingCells> rows;
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        CuttingCells c;
        // Grid columns count from 1 and CuttingCells from 0; the six columns are those of
        // CuttingGrid, in its order.
        for (int col = 1; col <= 6; ++col)
            c[std::size_t(col - 1)] = g.value(col, r);
        rows.push_back(c);
    }
    std::vector<CuttingEvent> events;
    std::string problem;
    CuttingEventsFromCells(rows, events, problem); // false only with the problem named
    SideFileSave save;
    save.path = ScenarioSideFilePath(m_scenarioDir, kFileName);
    save.keep = !events.empty();
    // The installation's file is looked up only when the text is asked for. If it is not found,
    // templ stays empty and FormatForgMow gets an empty template with the events.
    save.text = [this, &events] {
        std::string templ;
        const std::string templPath = nivor::FindPathNoCase(nivor::JoinPath(m_startupDir, kFileName));
        if (!templPath.empty())
            nivor::ReadFileBytes(templPath, templ);
        return FormatForgMow(templ, events);
    };
    save.notSaved = "The cuttings were not saved: ";
    save.store = [this, &events] { StoreCuttings(events, m_management); };
    if (SaveSideFileOnOk(this, m_unread, edited, problem, save))
        EndDialog(IDOK);
}
