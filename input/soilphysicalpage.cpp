/*
 * Runs a property page that shows the soil's physical values per horizon, with two check boxes
 * deciding which columns can be edited. FillGrid copies the record into the cells and keeps the
 * rows in m_shown as a snapshot. Edits stay in the cells until OnApply, which merges them over the
 * record's values and stores the result. In between, FollowHorizonChanges compares the snapshot
 * with the record and refills the grid if the horizons have changed. RefreshMicroporosityColumn
 * redraws the one column whose contents depend on a check box, then renews locks, colours and
 * buttons.
 */
#include "input/soilphysicalpage.h"

#include "input/advmacropores.h"
#include "input/advmicropores.h"
#include "input/horizontexture.h"
#include "input/siteglobals.h"
#include "input/soilphysical.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/numericallayers.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"

#include <algorithm>
#include <utility>
#include <vector>

using P4 = CMyPropertyPage4;

namespace {

const DialogTemplate kSoilPhysical{
    "Soil Physical Properties",
    {
        {IDC_STATIC, Ctl::GroupBox, "Micro-Macropore Control", 0, Cell(0, 0, 3, 4)},
        {IDC_STATIC, Ctl::Static, " ", 0, Cell(0, 0)},
        {P4::IDC_KNOWN_MICROPOROSITY, Ctl::CheckBox, "Enter known m&icroporosity fraction", 0, Cell(1, 0, 1, 2)},
        {P4::IDC_SPECIFIED_MICROPOROSITY, Ctl::Button, "Use a Specified Microporsity", 0, Cell(1, 2)},
        {P4::IDC_MACROPORES, Ctl::CheckBox, "M&acropores present in the soil", 0, Cell(2, 0, 1, 2)},
        {P4::IDC_ADVANCED_MACROPORES, Ctl::Button, "Advanced Macropore Parameters", 0, Cell(2, 2)},
    }};

// Locked columns are grey (red, green and blue 204), open ones white.
constexpr WinColor kLockedGrey = 0xCCCCCC;

// The columns stand in the order in which the Col constants, PhysicalGridState and PhysicalGridTip
// number them, so a new column has to be added in all of them.
GridDesign PhysicalGridDesign()
{
    const CellFormat tenCm = CellFormat::Float(3, 0, 10);
    return GridDesign{10,
                      {{"(Heat Model) Texture Class Index", CellFormat::Combo("1- Coarse\t2 - Medium\t3 - Fine"), 12},
                       {"Dry Vol. Heat Capacity  (J/mm^3/C)", CellFormat::Float(5, 0, 9), 11},
                       {"Fraction Microporosity of Total Porosity", CellFormat::Float(6, 0, 1), 12},
                       {"Total Macroporosity (cc/cc)", CellFormat::Float(5, 0, 1), 12.5},
                       {"Fraction Dead-End Macropores", CellFormat::Float(3, 0, 1), 11},
                       {"Average Radius of Cylindrical Pores (cm)", CellFormat::Float(3, 0, 10), 12},
                       {"Width of Cracks (cm)", tenCm, 10},
                       {"Length of Cracks (cm)", tenCm, 10},
                       {"Depth of Cracks (cm)", tenCm, 10}}};
}

int Rows(const CMasterp& site) { return std::clamp(int(site.nhor), 0, nivor::kMaxHorizons); }

// The float columns beside the microporosity, which shows a default while
// none is known.
const std::pair<int, float PhysicalRow::*> kFloatColumns[] = {
    {P4::ColHeatCapacity, &PhysicalRow::heatCapacity}, {P4::ColMacroporosity, &PhysicalRow::macroporosity},
    {P4::ColDeadEnd, &PhysicalRow::deadEnd},           {P4::ColPoreRadius, &PhysicalRow::poreRadius},
    {P4::ColCrackWidth, &PhysicalRow::crackWidth},     {P4::ColCrackLength, &PhysicalRow::crackLength},
    {P4::ColCrackDepth, &PhysicalRow::crackDepth},
};

} // namespace

CMyPropertyPage4::CMyPropertyPage4(ScenarioRecords& records) : CPropertyPage(IDD, kSoilPhysical), m_records(records) {}

bool CMyPropertyPage4::OnInitDialog()
{
    // The switches are loaded before the base call because, as in MFC, that is where
    // DoDataExchange copies them into the check boxes. FillGrid at the end relies on it, since
    // ShownMicroporosity reads the box.
    m_bMacropores = m_records.masterp.yesmac != 0;
    m_bKnownMicroporosity = m_records.masterp.nmicp != 0;
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_PHYSICAL_GRID, PhysicalGridDesign(), Cell(3, 0, 1, 4));
    m_grid->setMinimumSize(820, 300);
    WrapGridHeaders(*m_grid, 5);
    m_grid->onTextTipFetch = [this](int col, int row, int&, int&, std::string& text, bool& show) {
        text = row >= 1 && row <= Rows(m_records.masterp) ? PhysicalGridTip(col) : "";
        show = !text.empty();
    };

    SetToolTip(IDC_KNOWN_MICROPOROSITY, "yes (yes/no)");
    SetToolTip(IDC_MACROPORES, "yes (yes/no)");
    OnClicked(IDC_MACROPORES, [this] { OnMacroporesClicked(); });
    OnClicked(IDC_KNOWN_MICROPOROSITY, [this] { OnKnownMicroporosityClicked(); });
    OnClicked(IDC_ADVANCED_MACROPORES, [this] {
        CAdvMacropores dlg(m_records.masterp);
        dlg.DoModal();
    });
    OnClicked(IDC_SPECIFIED_MICROPOROSITY, [this] {
        CAdvMicropores dlg(m_records.masterp);
        dlg.DoModal();
        // The dialog works on the same record, so the column is redrawn when it closes.
        RefreshMicroporosityColumn();
    });

    FillGrid();
    return true;
}

float CMyPropertyPage4::ShownMicroporosity(int h) const
{
    // Without a known fraction (the box unticked) the page shows the
    // default; the record keeps its own value unless the user asks for the
    // defaults (ticking 1086).
    const CMasterp& p = m_records.masterp;
    // Falls back on the record's switch while the check box does not exist yet.
    const bool known = GetDlgItem(IDC_KNOWN_MICROPOROSITY) ? IsDlgButtonChecked(IDC_KNOWN_MICROPOROSITY) == BST_CHECKED
                                                           : p.nmicp != 0;
    if (known)
        return p.micp[h];
    return DefaultMicroporosity(p.soilhp[h][nivor::kTheta15000], p.soilhp[h][nivor::kThetaS], p.aef);
}

// The snapshot is taken from the record, not from the cells, so FollowHorizonChanges later sees
// only changes in the record and not what the user has typed.
void CMyPropertyPage4::FillGrid()
{
    m_shown = PhysicalRowsFrom(m_records.masterp, Rows(m_records.masterp));
    m_grid->SetMaxRows(Rows(m_records.masterp));
    for (int r = 1; r <= Rows(m_records.masterp); ++r)
        WriteRow(r, m_shown[r - 1]);
}

// A refill replaces whatever is typed in the grid, so it happens only when the record's horizons
// differ from the snapshot; otherwise edits meant for one soil layer could land on another.
void CMyPropertyPage4::FollowHorizonChanges()
{
    if (m_grid && !SameHorizonsBehindGrid(m_shown, PhysicalRowsFrom(m_records.masterp, Rows(m_records.masterp))))
        FillGrid();
}

void CMyPropertyPage4::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_KNOWN_MICROPOROSITY, m_bKnownMicroporosity);
    DDX_Check(pDX, IDC_MACROPORES, m_bMacropores);
}

void CMyPropertyPage4::WriteRow(int row, const PhysicalRow& v)
{
    GridCore& g = m_grid->Core();
    g.setValue(ColTextureGroup, row, IntToStr(v.textureGroupIndex));
    for (const auto& [col, field] : kFloatColumns)
        m_shownFloats.Show(g, col, row, v.*field);
    // Written apart from the table because the value shown may be the default and not
    // v.microporosity.
    m_shownFloats.Show(g, ColMicroporosity, row, ShownMicroporosity(row - 1));
}

void CMyPropertyPage4::ApplyColumnStates()
{
    if (!m_grid)
        return;
    // The boxes are read directly because a click does not update m_bKnownMicroporosity and
    // m_bMacropores; UpdateData in OnApply does.
    const PhysicalColumnState s = PhysicalGridState(IsDlgButtonChecked(IDC_KNOWN_MICROPOROSITY) == BST_CHECKED,
                                                    IsDlgButtonChecked(IDC_MACROPORES) == BST_CHECKED);
    GridCore& g = m_grid->Core();
    for (int c = ColTextureGroup; c <= ColCrackDepth; ++c) {
        const GridBlock column{c, -1, c, -1};
        g.setLock(column, s.locked[c]);
        g.setBackColor(column, s.locked[c] ? kLockedGrey : kWhite);
    }
    // Checked macropores allow pore radii from 0.01 cm only.
    const double radiusMin = s.locked[ColPoreRadius] ? 0.0 : 0.01;
    g.setFormat(GridBlock{ColPoreRadius, -1, ColPoreRadius, -1}, CellFormat::Float(3, radiusMin, 10));
    ShowItem(IDC_SPECIFIED_MICROPOROSITY, s.showMicroporeButton);
    ShowItem(IDC_ADVANCED_MACROPORES, s.showMacroporeButton);
}

bool CMyPropertyPage4::OnSetActive()
{
    const bool ok = CPropertyPage::OnSetActive();
    if (m_grid)
        m_grid->SetMaxRows(Rows(m_records.masterp));
    // The horizon check comes before the microporosity refresh, so that the refresh works on rows
    // that match the record.
    FollowHorizonChanges();
    RefreshMicroporosityColumn();
    return ok;
}

void CMyPropertyPage4::RefreshMicroporosityColumn()
{
    if (!m_grid)
        return;
    for (int r = 1; r <= Rows(m_records.masterp); ++r)
        m_shownFloats.Show(m_grid->Core(), ColMicroporosity, r, ShownMicroporosity(r - 1));
    ApplyColumnStates();
}

void CMyPropertyPage4::focusInEvent(QFocusEvent* e)
{
    CPropertyPage::focusInEvent(e);
    RefreshMicroporosityColumn();
}

void CMyPropertyPage4::OnMacroporesClicked() { ApplyColumnStates(); }

void CMyPropertyPage4::OnKnownMicroporosityClicked()
{
    // The defaults go into the record first, so the refresh shows the same numbers whether the box
    // is now ticked or clear.
    SetDefaultMicroporosity(m_records.masterp, m_records.masterp.nhor);
    RefreshMicroporosityColumn();
}

// Brings the check boxes into the members first, then refills a stale grid so that the rows read
// below belong to the present horizons. Each row starts from the record, and the cells are laid
// over it.
bool CMyPropertyPage4::OnApply()
{
    UpdateData(true);
    FollowHorizonChanges();
    std::vector<PhysicalRow> rows;
    const GridCore& g = m_grid->Core();
    for (int r = 1; r <= Rows(m_records.masterp); ++r) {
        // Untouched cells give back the record's values.
        PhysicalRow v = PhysicalRowFrom(m_records.masterp, r - 1);
        // A blank combo cell keeps the stored group.
        const std::string group = g.value(ColTextureGroup, r);
        if (!group.empty())
            v.textureGroupIndex = StrToInt(group);
        for (const auto& [col, field] : kFloatColumns)
            m_shownFloats.Read(g, col, r, v.*field);
        // An untouched cell leaves the record's microporosity in place, so a default that was
        // merely displayed is not stored.
        m_shownFloats.Read(g, ColMicroporosity, r, v.microporosity);
        rows.push_back(v);
    }
    StorePhysicalProperties(m_records.masterp, rows, m_bMacropores != 0, m_bKnownMicroporosity != 0);
    CPropertyPage::OnOK();
    return true;
}

CSpreadSheet3* CMyPropertyPage4::Grid() const { return m_grid; }
