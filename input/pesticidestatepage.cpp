/*
 * Shows the initial pesticide amounts of the scenario in two grids and writes them back on OK.
 * OnInitDialog creates the grids and fills them from the records, OnSetActive fits the rows and
 * locked columns to the current horizon and pesticide counts, and OnOK reads the cells into the
 * same record fields. Showing and reading go through the same two ShownFloats, so both must pair
 * each cell with the same field.
 */
#include "input/pesticidestatepage.h"

#include "input/siteglobals.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"

#include <algorithm>

using P32 = CMyPropertyPage32;

namespace {

const DialogTemplate kPesticide{
    "Pesticide State",
    {
        {IDC_STATIC, Ctl::Static, "Residual pesticide on residue cover (ug/cm^2)", Sty::MultiLine, Cell(0, 0)},
        {IDC_STATIC, Ctl::Static, "\n\n\n\nResidual pesticide in soil layers \n(ug/g soil)", Sty::MultiLine,
         Cell(1, 0)},
    }};

// Locked cells (names, pesticides the scenario does not have) are grey.
constexpr WinColor kLockedGrey = 0xCCCCCC;

// Held to 0-3, the number of grid columns, because the result bounds both the columns and the
// record indexes.
int Pesticides(const CMasterp& site)
{
    return std::clamp(static_cast<int>(site.npest), 0, 3);
}

CSpreadSheet3* MakeGrid(CPropertyPage& page, int id, int rows, const Place& place, int height)
{
    // Three columns, one per pesticide; the caller's row count includes the name row.
    GridDesign design{rows, {{"", CellFormat::Text(), 16}, {"", CellFormat::Text(), 16}, {"", CellFormat::Text(), 16}}};
    design.colHeaders = false;
    CSpreadSheet3* grid = CreateGridControl(page, id, design, place);
    grid->setMinimumSize(420, height);
    GridCore& g = grid->Core();
    // Blocks and cells give the column first, then the row, and -1 spans them all: this is row 1
    // across every column.
    g.setLock({-1, 1, -1, 1}, true);
    g.setBackColor({-1, 1, -1, 1}, kLockedGrey);
    return grid;
}

} // namespace

CMyPropertyPage32::CMyPropertyPage32(ScenarioRecords& records) : CPropertyPage(IDD, kPesticide), m_records(records)
{
    SetGridRoom({640, 380});
}

bool CMyPropertyPage32::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_residue = MakeGrid(*this, IDC_RESIDUE_GRID, 2, Cell(0, 1), 80);
    m_soil = MakeGrid(*this, IDC_SOIL_GRID, 11, Cell(1, 1), 300);
    m_shownResidue.Clear();
    m_shownSoil.Clear();
    for (int a = 1; a <= Pesticides(m_records.masterp); ++a) {
        const std::string name = RecordText(m_records.masterp.pestName[a - 1]);
        m_residue->Core().setValue(a, 1, name);
        m_soil->Core().setValue(a, 1, name);
        m_shownResidue.Show(m_residue->Core(), a, 2, m_records.masteri.initialPestOnResidue[a - 1]);
        // Row 1 holds the name, so horizon r sits in row r + 1 and in record index r - 1.
        for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
            m_shownSoil.Show(m_soil->Core(), a, r + 1, m_records.masteri.initialPestInSoil[r - 1][a - 1]);
    }
    return true;
}

bool CMyPropertyPage32::OnSetActive()
{
    if (m_soil) {
        m_soil->SetMaxRows(HorizonRows(m_records.masterp) + 1);
        if (Pesticides(m_records.masterp) < 3) {
            // With one pesticide this covers columns 2 to 3 in all rows.
            const GridBlock unused{Pesticides(m_records.masterp) + 1, -1, 3, -1};
            for (CSpreadSheet3* grid : {m_residue.data(), m_soil.data()}) {
                grid->Core().setLock(unused, true);
                grid->Core().setBackColor(unused, kLockedGrey);
            }
        }
    }
    return CPropertyPage::OnSetActive();
}

void CMyPropertyPage32::OnOK()
{
    // Without grids there is nothing to read back, so the records stay as they are.
    if (!m_soil)
        return;
    for (int a = 1; a <= Pesticides(m_records.masterp); ++a) {
        m_shownResidue.Read(m_residue->Core(), a, 2, m_records.masteri.initialPestOnResidue[a - 1]);
        for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
            m_shownSoil.Read(m_soil->Core(), a, r + 1, m_records.masteri.initialPestInSoil[r - 1][a - 1]);
    }
    CPropertyPage::OnOK();
}
