/*
 * Shows the chemistry of each horizon as a grid row and writes the rows back on OK. Three columns
 * are flags shown inverted; the others are floats that pass through ShownFloats, so a cell left
 * alone keeps its stored value exactly. Loading and storing both find a float through Value, which
 * keeps the two directions on the same element.
 */
#include "input/soilchemistrypage.h"

#include "input/siteglobals.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/cmasteri.h"
#include "shared/scenariorecords.h"

using P23 = CMyPropertyPage23;

namespace {

const DialogTemplate kChemistry{
    "Soil Chemistry State",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter each chemistry model component for all active layers.  Exchangeable ions\n are expressed as "
         "fractions of the total, so they should sum to 1.0 or 0.0 when completed.",
         Sty::MultiLine, Cell(0, 0)},
    }};

const char* const kHeaders[P23::Columns] = {
    "pH",
    "Lime Salt Solid",
    "Gypsum Salt Solid",
    "Gibbsite Salt Solid",
    "Partial Pressure CO2 Gas (atm)",
    "Soil CEC (meq/100g)",
    "Fraction Exchangeable Ca Ions",
    "Fraction Exchangeable Na Ions",
    "Fraction Exchangeable Mg Ions",
    "Fraction Exhangeable NH4 Ions",
    "Fraction Exchangeable Al Ions",
    "Adjustment Factor            (g H20/g soil)",
    "Ca Concentration (ug/g soil)",
    "Na Concentration (ug/g soil)",
    "Mg Concentration (ug/g soil)",
    "Cl Concentration (ug/g soil)",
    "HCO3 Concentration (ug/g soil)",
    "SO4 Concentration (ug/g soil)",
    "Al Concentration (ug/g soil)",
    "CO3 Concentration (ug/g soil)",
};

// True for columns 2, 3 and 4. Ask this before calling Value, which has no element for them:
// column 2 would give profile index 2 - 5 + 1 = -2.
bool IsSwitch(int col)
{
    return col >= P23::ColFirstSwitch && col < P23::ColFirstSwitch + 3;
}

GridDesign ChemistryGrid()
{
    // Ten rows, the most HorizonRows can return, so the loops over horizons stay inside the grid.
    GridDesign d{10, {}};
    for (int c = 1; c <= P23::Columns; ++c)
        d.columns.push_back({kHeaders[c - 1], IsSwitch(c) ? CellFormat::Integer(0, 1) : CellFormat::Text(), 11});
    return d;
}

// The float behind a non-switch column of horizon i (0-based).
float& Value(CMasteri& initial, int col, int i)
{
    if (col == P23::ColPh)
        return initial.chemistryProfile[0][i];
    // Columns 5 to 11 map to profile rows 1 to 7, as row 0 is pH: column 5 (CO2) gives 1, column 6
    // (CEC) gives 2, column 11 (Al) gives 7.
    if (col < P23::ColAdjustment)
        return initial.chemistryProfile[col - P23::ColCo2 + 1][i];
    if (col == P23::ColAdjustment)
        return initial.waterAdjustmentFactor[i];
    // Here the horizon is the first index, the reverse of chemistryProfile. Column 13 (Ca) gives
    // ion 0 and column 20 (CO3) gives ion 7.
    return initial.ionConcentrations[i][col - P23::ColFirstIon];
}

} // namespace

CMyPropertyPage23::CMyPropertyPage23(ScenarioRecords& records) : CPropertyPage(IDD, kChemistry), m_records(records)
{
    SetGridRoom({900, 280});
}

bool CMyPropertyPage23::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_CHEMISTRY_GRID, ChemistryGrid(), Cell(1, 0));
    m_grid->setMinimumSize(900, 280);
    WrapGridHeaders(*m_grid, 4);
    GridCore& g = m_grid->Core();
    // Texts remembered from an earlier grid must not be compared with the cells of this one.
    m_shown.Clear();
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
        for (int c = 1; c <= Columns; ++c) {
            if (IsSwitch(c))
                g.setValue(c, r, m_records.masteri.chemistryFlags[r - 1][c - ColFirstSwitch] == 0 ? "1" : "0");
            else
                m_shown.Show(g, c, r, Value(m_records.masteri, c, r - 1));
        }
    return true;
}

bool CMyPropertyPage23::OnSetActive()
{
    // The row count is taken from the record again at each activation. The test covers an
    // activation before the grid exists.
    if (m_grid)
        m_grid->SetMaxRows(HorizonRows(m_records.masterp));
    return CPropertyPage::OnSetActive();
}

void CMyPropertyPage23::OnOK()
{
    // Without a grid there are no cells to read, so the records are left as they are.
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
        for (int c = 1; c <= Columns; ++c) {
            // Only the text "0" stores 1. Other text, an emptied cell included, stores 0, the same
            // as "1".
            if (IsSwitch(c))
                m_records.masteri.chemistryFlags[r - 1][c - ColFirstSwitch] = g.value(c, r) == "0" ? 1 : 0;
            else
                m_shown.Read(g, c, r, Value(m_records.masteri, c, r - 1));
        }
    CPropertyPage::OnOK();
}
