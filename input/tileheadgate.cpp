/*
 * Edits date and depth pairs in a grid and hands them to the management record on OK.
 * HeadGateRowsFrom turns the record into rows at the start, and StoreHeadGateRows checks the rows
 * and puts them back. Deleting and sorting in between change the grid alone, so Cancel leaves the
 * record as it was.
 */
#include "input/tileheadgate.h"

#include "input/headgaterows.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/scenariostate.h"

using THG = CTileHeadGate;

namespace {

const DialogTemplate kHeadGate{
    "Tile Head Gate",
    {
        {IDC_STATIC, Ctl::Static, "Enter date and depth pairs for the tile head gate usage."},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
        {THG::IDC_DELETE_ROW, Ctl::Button, "Delete Row"},
        {THG::IDC_DELETE_ALL, Ctl::Button, "Delete All", Sty::SameRow},
    }};

GridDesign HeadGateGrid(const ScenarioState& state)
{
    return GridDesign{kMaxHeadGateRows,
                      {{"Date (dd/mmm/yyyy)", CellFormat::Date(state.gridDateMin, state.gridDateMax), 14, CellAlign::Center},
                       {"Depth (cm)", CellFormat::Integer(0, 99999999), 12}}};
}

} // namespace

CTileHeadGate::CTileHeadGate(CMasterm& management, const ScenarioState& state, QWidget* parent)
    : CDialog(IDD, kHeadGate, parent), m_management(management), m_state(state)
{
}

bool CTileHeadGate::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, HeadGateGrid(m_state));
    m_grid->setMinimumSize(360, 360);
    const std::vector<HeadGateRow> rows = HeadGateRowsFrom(m_management);
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_grid->Core().setRowValues(int(i) + 1, {rows[i].date, rows[i].depth});
    m_grid->onDblClick = [this](int col, int row) {
        // Row 0 is the header row. A double click there sorts by the clicked column, and because
        // the range covers columns 1 and 2, each depth moves with its date.
        if (row == 0 && col >= 1)
            m_grid->Sort(1, 1, 2, m_grid->GetDataRowCnt(), col, true);
    };
    OnClicked(IDC_DELETE_ROW, [this] { OnDeleteRow(); });
    OnClicked(IDC_DELETE_ALL, [this] { OnDeleteAll(); });
    return true;
}

void CTileHeadGate::OnDeleteRow()
{
    const int r1 = m_grid->GetSelBlockRow(), r2 = m_grid->GetSelBlockRow2();
    // Without a usable block of rows there is nothing to delete, so the user is not asked.
    if (r1 < 1 || r2 < r1)
        return;
    if (AskBeforeDestroying(this, "Ok to delete rows?", "NIVOR2", MB_YESNO, IDYES, "Delete Rows") == IDYES)
        m_grid->Core().deleteRows(r1, r2);
}

void CTileHeadGate::OnDeleteAll()
{
    if (AskBeforeDestroying(this, "Ok to Clear All your data", "NIVOR2", MB_YESNO, IDYES, "Clear All") == IDYES)
        m_grid->Core().clearAll();
}

void CTileHeadGate::OnOK()
{
    const GridCore& g = m_grid->Core();
    std::vector<HeadGateRow> rows;
    // Grid rows and columns count from 1. Both cells are passed on as text, leaving the checks to
    // StoreHeadGateRows.
    for (int r = 1; r <= g.dataRowCount(); ++r)
        rows.push_back({g.value(1, r), g.value(2, r)});
    std::string message;
    // When the rows are refused, the message is shown and the dialog stays open with the entries
    // as typed, ready to be corrected.
    if (!StoreHeadGateRows(rows, m_management, message)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
