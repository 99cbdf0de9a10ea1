/*
 * Runs the horizon grid page on top of the shared site and initial-state records. FillHorizonGrid
 * copies the records to the grid and ReadGridRows takes the rows back, with m_shown remembering
 * the floats behind the displayed text. Texture, depth and bulk density edits go through
 * OnHorizonGridChange into the records, while the other columns wait for a verify or apply.
 * Operations that change the number of horizons do so in the record first, then resize and refill
 * the grid. OnInitDialog has to create the grid before any of this has an effect.
 */
#include "input/horizondescriptionpage.h"

#include "input/horizongridrow.h"
#include "input/horizonops.h"
#include "input/horizontexture.h"
#include "input/nodebrowser.h"
#include "input/siteglobals.h"
#include "input/soilview.h"
#include "input/verifyhorizons.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/strformat.h"

#include <algorithm>

namespace {

// Used both for the size hint before the grid exists and as the real grid's minimum, so the two
// agree.
const QSize kGridMinimum(760, 300);

// Row 0 leaves columns 0 to 3 free for the grid, which OnInitDialog adds there; Verify stands in
// column 4.
const DialogTemplate kHorizonDescription{
    "Horizon Description",
    {
        {CMyPropertyPage2::IDC_VERIFY, Ctl::Button, "V\nE\nR\nI\nF\nY", 0, Cell(0, 4)},
        {IDC_STATIC, Ctl::Static,
         "Select a row to insert before or to delete.\nVerify all horizon specific data after changing.", 0,
         Cell(1, 0, 1, 2)},
        {CMyPropertyPage2::IDC_INSERT_HORIZON, Ctl::Button, "Insert Horizon", 0, Cell(1, 2)},
        {CMyPropertyPage2::IDC_DELETE_HORIZON, Ctl::Button, "Delete Horizon", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Warning:  Choosing a new soil will overwrite many soil properties", 0,
         Cell(2, 0, 1, 2)},
        {CMyPropertyPage2::IDC_CHOOSE_NEW_SOIL, Ctl::Button, "Choose New Soil", 0, Cell(2, 2)},
        {CMyPropertyPage2::IDC_BROWSE_NODES, Ctl::Button, "Browse Nodes", 0, Cell(2, 3)},
    }};

// The order of the columns must match enum Column, which counts from 1. In the porosity formula C
// is particle density and D bulk density, the third and fourth columns, so moving either means
// changing the formula. Densities of 2.65 and 1.59 show a porosity of 0.4.
GridDesign HorizonGridDesign()
{
    const CellFormat fraction = CellFormat::Float(3, 0, 1);
    const CellFormat density = CellFormat::Float(3, 0.5, 3.0);
    return GridDesign{10,
                      {
                          {"Soil Type", CellFormat::Combo(TextureComboList()), 17},
                          {"Horizon Depth (cm)", CellFormat::Integer(0, 3000), 10},
                          {"Particle Density (g/cm3)", density, 9},
                          {"Bulk Density (g/cm3)", density, 9},
                          {"Porosity", CellFormat::Float(6, 0, 1), 12, CellAlign::Default, true, kWhite, "1-D#/C#"},
                          {"Fraction Sand", fraction, 10},
                          {"Fraction   Silt", fraction, 10},
                          {"Fraction Clay", fraction, 10},
                      }};
}

} // namespace

// Keeps a reference to the records, which must therefore outlive the page. The grid is not made
// here.
CMyPropertyPage2::CMyPropertyPage2(ScenarioRecords& records, std::string databaseDir)
    : CPropertyPage(IDD, kHorizonDescription), m_records(records), m_databaseDir(std::move(databaseDir))
{
}

// Before creation the grid's room is added by hand, with a quarter of the controls' width for the
// Verify column. Controls of 400 by 100 give max(400, 760 + 100) = 860 by 400. After creation the
// base class's hint is used unchanged.
QSize CMyPropertyPage2::PageSizeHint() const
{
    const QSize controls = CPropertyPage::PageSizeHint();
    if (IsCreated())
        return controls;
    // The grid made in OnInitDialog spans the first four columns, beside
    // the Verify button, above the rows of buttons.
    return {std::max(controls.width(), kGridMinimum.width() + controls.width() / 4), controls.height() + kGridMinimum.height()};
}

bool CMyPropertyPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_HORIZON_GRID, HorizonGridDesign(), Cell(0, 0, 1, 4));
    m_grid->setMinimumSize(kGridMinimum);
    WrapGridHeaders(*m_grid, 3);
    m_grid->onChange = [this](int col, int row) { OnHorizonGridChange(col, row); };

    SetToolTip(IDC_INSERT_HORIZON, "Increase number of horizons");
    SetToolTip(IDC_DELETE_HORIZON, "Decrease number of horizons");
    SetToolTip(IDC_VERIFY, "Press to verify correctness of data entered");
    OnClicked(IDC_VERIFY, [this] { VerifyHorizons(); });
    OnClicked(IDC_INSERT_HORIZON, [this] { OnInsertHorizon(); });
    OnClicked(IDC_DELETE_HORIZON, [this] { OnDeleteHorizon(); });
    OnClicked(IDC_CHOOSE_NEW_SOIL, [this] { OnChooseNewSoil(); });
    OnClicked(IDC_BROWSE_NODES, [this] { OnBrowseNodes(); });

    // The rows must be there before FillHorizonGrid writes to them.
    m_grid->SetMaxRows(std::clamp(int(m_records.masterp.nhor), 0, 10));
    FillHorizonGrid();
    return true;
}

// Grid row r shows record slot r - 1. The clamp keeps a count outside 0..10 from reaching past the
// ten rows.
void CMyPropertyPage2::FillHorizonGrid()
{
    if (!m_grid)
        return;
    const int n = std::clamp(int(m_records.masterp.nhor), 0, 10);
    for (int r = 1; r <= n; ++r)
        WriteGridRow(r, HorizonRowFromRecord(m_records.masterp, r - 1));
}

// Porosity is left out because its cell holds a formula. A texture index of -1 empties the combo
// cell.
void CMyPropertyPage2::WriteGridRow(int row, const HorizonGridRow& v)
{
    GridCore& g = m_grid->Core();
    g.setValue(ColTexture, row, v.textureIndex >= 0 ? IntToStr(v.textureIndex) : "");
    // The depth shows its whole centimetres; an image from elsewhere may
    // hold any bits: no float-to-int overflow.
    const int cm = v.depth > -1e9f && v.depth < 1e9f ? static_cast<int>(v.depth) : 0;
    // The exact depth is remembered beside the shortened text: 30.48 shows as 30 but reads back as
    // 30.48 while the cell is untouched. NaN fails both comparisons above and shows 0.
    m_shown.Show(g, ColDepth, row, v.depth, IntToStr(cm));
    m_shown.Show(g, ColParticleDensity, row, v.particleDensity);
    m_shown.Show(g, ColBulkDensity, row, v.bulkDensity);
    m_shown.Show(g, ColSand, row, v.sand);
    m_shown.Show(g, ColSilt, row, v.silt);
    m_shown.Show(g, ColClay, row, v.clay);
}

// Entry i of the result belongs to record slot i, and there are as many entries as the clamped
// horizon count. Without a grid the list is empty.
std::vector<HorizonGridRow> CMyPropertyPage2::ReadGridRows() const
{
    std::vector<HorizonGridRow> rows;
    if (!m_grid)
        return rows;
    const GridCore& g = m_grid->Core();
    const int n = std::clamp(int(m_records.masterp.nhor), 0, 10);
    for (int r = 1; r <= n; ++r) {
        HorizonGridRow v;
        const std::string texture = g.value(ColTexture, r);
        v.textureIndex = texture.empty() ? -1 : StrToInt(texture);
        // Untouched cells give back what they showed, not its eight digits.
        v.depth = m_shown.Value(g, ColDepth, r);
        v.particleDensity = m_shown.Value(g, ColParticleDensity, r);
        v.bulkDensity = m_shown.Value(g, ColBulkDensity, r);
        v.sand = m_shown.Value(g, ColSand, r);
        v.silt = m_shown.Value(g, ColSilt, r);
        v.clay = m_shown.Value(g, ColClay, r);
        rows.push_back(v);
    }
    return rows;
}

// Columns not handled in the switch change nothing in the records here; their cells are picked up
// later through ReadGridRows.
void CMyPropertyPage2::OnHorizonGridChange(int col, int row)
{
    if (!m_grid || row < 1 || row > 10)
        return;
    const int h = row - 1;
    GridCore& g = m_grid->Core();
    switch (col) {
    case ColTexture: {
        const std::string value = g.value(ColTexture, row);
        const int k = value.empty() ? -1 : StrToInt(value);
        // The record already holds the class defaults when this returns them, so showing them
        // brings the grid and m_shown level with it. An empty or unnamed choice gives null and
        // leaves the other cells alone.
        if (const TextureDefaults* d = ApplyTextureChoice(m_records.masterp, m_records.masteri, h, k)) {
            m_shown.Show(g, ColParticleDensity, row, d->particleDensity);
            m_shown.Show(g, ColBulkDensity, row, d->bulkDensity);
            m_shown.Show(g, ColSand, row, d->sand);
            m_shown.Show(g, ColSilt, row, d->silt);
            m_shown.Show(g, ColClay, row, d->clay);
        }
        break;
    }
    case ColDepth:
        m_records.masterp.horthk[h] = StrToFloat(g.value(ColDepth, row));
        SetModified();
        break;
    case ColBulkDensity:
        // Recalculates so that the porosity formula follows the new density.
        m_grid->SetAction(CSpreadSheet3::ActionRecalc);
        // Particle density comes from the cell, since an edit to it may not have reached the
        // record yet.
        ApplyBulkDensityChange(m_records.masterp, m_records.masteri, h, StrToFloat(g.value(ColBulkDensity, row)),
                               StrToFloat(g.value(ColParticleDensity, row)));
        break;
    default:
        break;
    }
}

// The count is passed by reference, so a successful insert has already raised nhor when the grid
// is resized. No clamp is needed: an insert is refused at ten horizons, and an empty profile goes
// to one.
void CMyPropertyPage2::OnInsertHorizon()
{
    if (!m_grid || !InsertHorizon(m_records.masterp, m_records.masteri, m_records.masterp.nhor, m_grid->GetActiveRow()))
        return;
    m_grid->SetMaxRows(m_records.masterp.nhor);
    FillHorizonGrid();
}

void CMyPropertyPage2::OnDeleteHorizon()
{
    if (!m_grid)
        return;
    const int row = m_grid->GetActiveRow();
    // On refusal, as for the last remaining horizon, both records and grid stay as they are.
    if (!DeleteHorizon(m_records.masterp, m_records.masteri, m_records.masterp.nhor, row))
        return;
    m_grid->SetMaxRows(m_records.masterp.nhor);
    FillHorizonGrid();
}

void CMyPropertyPage2::OnChooseNewSoil()
{
    CSoilView view(m_records.masterp, m_records.masteri, nullptr, m_databaseDir);
    if (view.DoModal() != IDOK)
        return;
    if (m_grid) {
        // The chosen soil may bring a different number of horizons, so the grid is resized before
        // it is refilled.
        m_grid->SetMaxRows(std::clamp(int(m_records.masterp.nhor), 0, 10));
        FillHorizonGrid();
    }
}

void CMyPropertyPage2::OnBrowseNodes()
{
    const int node = BrowseNodes(this, m_records.masterp);
    // The layering may have moved horizon bottoms onto nodes.
    FillHorizonGrid();
    // A node number of 0 or less means there is nothing to report. The grid is refilled first, so
    // it is current while the message is open.
    if (node > 0)
        NivorMessageBox(this, nivor::StrFormat(" The depth you chose is at numerical node number: %d", node), "NIVOR2",
                        MB_OK);
}

// The leading :: is needed, because inside the class the plain name would find this method instead
// of the free function.
int CMyPropertyPage2::VerifyHorizons()
{
    const HorizonCheck check =
        ::VerifyHorizons(m_records.masterp, m_records.masteri, m_records.masterp.nhor, ReadGridRows());
    // Refilled whether or not the profile is accepted, so the grid shows the records as the check
    // left them, also behind the message.
    FillHorizonGrid();
    if (!check.accepted) {
        NivorMessageBox(this, check.message, "NIVOR2", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return 1;
}

// Returning false keeps the page active; VerifyHorizons has already told the user why.
bool CMyPropertyPage2::OnKillActive()
{
    if (!VerifyHorizons())
        return false;
    return CPropertyPage::OnKillActive();
}

// Stores the rows as they stand, without a check of its own; that check sits in OnKillActive.
bool CMyPropertyPage2::OnApply()
{
    const std::vector<HorizonGridRow> rows = ReadGridRows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        StoreHorizonRow(m_records.masterp, static_cast<int>(r), rows[r]);
    CPropertyPage::OnOK();
    return true;
}

// Null before OnInitDialog, and again once the widget is destroyed, because QPointer clears
// itself. The grid tests in the other methods rely on this.
CSpreadSheet3* CMyPropertyPage2::Grid() const { return m_grid; }
