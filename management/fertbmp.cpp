/*
 * Shows the practice settings as a one-column grid in which each row has a cell type of its own,
 * and writes them back on OK. Opening fills the rows through BmpRowsFrom, and OK stores them
 * through StoreBmpRows. In between, a change in the grid locks or frees rows 2 to 9 according to
 * the state named in row 1.
 */
#include "management/fertbmp.h"

#include "management/bmpsettings.h"
#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"

namespace {

const DialogTemplate kBmp{
    "Best Management Practices",
    {
        {IDC_STATIC, Ctl::Static,
         "Each state has specific data requirements, so some data fields will be active while others may not be.",
         Sty::MultiLine, Cell(0, 0)},
        {CFertBmp::IDC_CLEAR_ALL, Ctl::Button, "Clear All Entries", 0, Cell(2, 0)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

// Each row has its own cell type: one column, typed per row.
const CellFormat& RowFormat(int row)
{
    // The entries follow the order of kBmpRowHeaders; a row added there needs its format at the
    // same place here.
    static const CellFormat formats[kBmpRows] = {
        CellFormat::Combo(kBmpStateList),  CellFormat::Integer(0, 9999),     CellFormat::Float(2, 0, 999),
        CellFormat::Integer(0, 60),        CellFormat::Combo(kBmpYesNoList), CellFormat::Float(2, 0, 99999),
        CellFormat::Float(2, 0, 99999),    CellFormat::Float(2, 0, 999),     CellFormat::Float(2, 0, 99),
        CellFormat::Integer(0, 50),        CellFormat::Integer(0, 150),
    };
    return formats[row - 1];
}

GridDesign BmpGrid()
{
    GridDesign d{kBmpRows, {{"", CellFormat::Text(), 18, CellAlign::Center}}};
    d.rowHeaderWidth = 42;
    d.colHeaders = false;
    return d;
}

} // namespace

CFertBmp::CFertBmp(CMasterm& management, QWidget* parent) : CDialog(IDD, kBmp, parent), m_management(management) {}

bool CFertBmp::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, BmpGrid(), Cell(1, 0));
    m_grid->setMinimumSize(520, 240);
    GridCore& g = m_grid->Core();
    for (int r = 1; r <= kBmpRows; ++r) {
        g.setRowHeader(r, kBmpRowHeaders[std::size_t(r - 1)]);
        g.setFormat({1, r, 1, r}, RowFormat(r));
    }
    // The state's locks take effect when the state is changed, not here.
    const auto rows = BmpRowsFrom(m_management);
    for (int r = 1; r <= kBmpRows; ++r)
        g.setValue(1, r, rows[std::size_t(r - 1)]);
    // Attached after the rows are filled, so that filling them does not run the handler.
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    OnClicked(IDC_CLEAR_ALL, [this] { OnClearAllEntries(); });
    return true;
}

void CFertBmp::OnChangeGrid(int, int)
{
    std::array<bool, kBmpRows + 1> locked{};
    GridCore& g = m_grid->Core();
    // BmpLockedRows compares names, so this takes the text shown, not the stored index. With no
    // state shown, the locks stay as they were.
    if (!BmpLockedRows(g.displayText(1, kBmpStateRow), locked))
        return;
    for (int r = 2; r <= 9; ++r)
        LockCells(g, 1, 1, r, locked[std::size_t(r)]);
}

// Empties the grid only; the record keeps its settings until OK, which then stores 0 for the
// numeric rows, state 1 and "No".
void CFertBmp::OnClearAllEntries()
{
    GridCore& g = m_grid->Core();
    for (int r = 1; r <= kBmpRows; ++r)
        g.setValue(1, r, "");
}

void CFertBmp::OnOK()
{
    std::array<std::string, kBmpRows> rows;
    for (int r = 1; r <= kBmpRows; ++r)
        rows[std::size_t(r - 1)] = m_grid->Core().value(1, r);
    StoreBmpRows(rows, m_management);
    EndDialog(IDOK);
}
