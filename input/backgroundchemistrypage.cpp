/*
 * Shows two rows of water chemistry in a grid and writes edits back to the site record. The
 * accessor Cell maps a grid position to a float, and both loading and saving go through it, so the
 * two directions cannot disagree. m_shown remembers what was displayed, and OnOK uses it to tell
 * edited cells.
 */
#include "input/backgroundchemistrypage.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"

namespace {

const DialogTemplate kChemistry{
    "Background Chemistry",
    {
        {IDC_STATIC, Ctl::Static,
         "When water is applied to the system either through rainfall or irrigation \napplications, there are "
         "background chemicals present in that water source. \n Provide estimates for the major cation/ions in "
         "(mg/L), \nand pH in standard scale 3-14.",
         Sty::MultiLine, Cell(0, 0)},
    }};

GridDesign ChemistryGrid()
{
    GridDesign d{2, {{"pH", CellFormat::FloatNoLimits(2), 7}}};
    d.columns[0].format = CellFormat::Float(2, 0, 14);
    // The order of the ions is the order of the rac and rrc arrays, since Cell subtracts 2 from
    // the column: Ca in column 2 is index 0, NO3 in column 11 is index 9.
    for (const char* ion : {"Ca", "Na", "Mg", "Cl", "HCO3", "SO4", "Al", "CO3", "NH4", "NO3"})
        d.columns.push_back({ion, CellFormat::Float(4, 0, 1000000), 8});
    d.rowHeaderWidth = 26;
    return d;
}

// The record's floats of a grid row: pH, then the ten ions.
float& Cell(CMasterp& s, int row, int col)
{
    if (row == CMyPropertyPage6::RowRain)
        return col == 1 ? s.rainPh : s.rac[col - 2];
    return col == 1 ? s.irrPh : s.rrc[col - 2];
}

} // namespace

CMyPropertyPage6::CMyPropertyPage6(ScenarioRecords& records) : CPropertyPage(IDD, kChemistry), m_records(records) {}

bool CMyPropertyPage6::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The two-argument ::Cell is a layout position, not the record accessor above.
    m_grid = CreateGridControl(*this, IDC_CHEMISTRY_GRID, ChemistryGrid(), ::Cell(1, 0));
    m_grid->setMinimumSize(760, 110);
    GridCore& g = m_grid->Core();
    g.setRowHeader(RowRain, "Rain Water Chemistry");
    g.setRowHeader(RowIrrigation, "Irrigation Water Chemistry");
    m_shown.Clear();
    for (int r = RowRain; r <= RowIrrigation; ++r)
        for (int c = 1; c <= Columns; ++c)
            m_shown.Show(g, c, r, Cell(m_records.masterp, r, c));
    return true;
}

void CMyPropertyPage6::OnOK()
{
    // Without a grid, as when OnInitDialog has not run, there is nothing to read back.
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    for (int r = RowRain; r <= RowIrrigation; ++r)
        for (int c = 1; c <= Columns; ++c)
            m_shown.Read(g, c, r, Cell(m_records.masterp, r, c));
}
