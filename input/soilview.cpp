/*
 * Two combos drive one grid: choosing a state lists its soils, choosing a soil reads its horizons
 * into m_soil and shows them, and OK hands m_soil and its name to ApplyDatabaseSoil. Control runs
 * one way, from the state through ListSoils to ShowSoil, so a change higher up refreshes what lies
 * below it. The combo indexes are 0-based, while the database calls take numbers from 1. The site
 * and initial-state records are not touched before OnOK.
 */
#include "input/soilview.h"

#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"


#include <string>
#include <vector>

namespace {

const DialogTemplate kSelectSoil{
    "Select From Soils Database",
    {
        {IDC_STATIC, Ctl::Static, "State", 0, Cell(0, 0)},
        {CSoilView::IDC_STATE, Ctl::Combo, "", Sty::DropDownList, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static, "Soil Name", 0, Cell(0, 2)},
        {CSoilView::IDC_SOIL_NAME, Ctl::Combo, "", Sty::DropDownList, Cell(0, 3)},
        {IDC_STATIC, Ctl::Static,
         "This view is a snapshot of the data available for the chosen soil.\nAny missing data values will be "
         "replaced with defaults if selected.",
         0, Cell(2, 0, 1, 4)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
        {IDHELP, Ctl::Button, "Help"},
    }};

// The column order must match the order in which ShowSoil builds a row, depth first and then the
// nine values, because cells are filled by position alone.
GridDesign SoilGridDesign()
{
    const CellFormat number = CellFormat::Float(3, 0, 15);
    const char* headers[] = {"Particle Density (g/cc)",      "Bulk Density (g/cc)",         "Sand Fraction",
                             "Silt Fraction",                "Clay Fraction",               "Vol Water Content (1/3 bar)",
                             "Vol Water Content (1/10 bar)", "Vol Water Content (15 bar)", "pH"};
    GridDesign d{10, {{"Depth (cm)", CellFormat::Integer(0, 3000), 7, CellAlign::Default, true}}};
    for (const char* h : headers)
        d.columns.push_back({h, number, 9, CellAlign::Default, true});
    return d;
}

} // namespace

CSoilView::CSoilView(CMasterp& site, CMasteri& initial, QWidget* parent, const std::string& databaseDir)
    : CDialog(IDD, kSelectSoil, parent), m_databaseDir(databaseDir),
      m_site(site), m_initial(initial)
{
}

void CSoilView::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_STATE, m_nState);
    DDX_CBIndex(pDX, IDC_SOIL_NAME, m_nSoil);
}

bool CSoilView::OnInitDialog()
{
    // The grid is not part of the template, so it is created here. It has to exist before
    // ListSoils runs below, since ShowSoil skips the display while m_grid is null.
    m_grid = CreateGridControl(*this, IDC_SOIL_GRID, SoilGridDesign(), Cell(1, 0, 1, 4));
    m_grid->setMinimumSize(820, 220);
    WrapGridHeaders(*m_grid, 4);
    auto* states = GetDlgItemAs<CComboBox>(IDC_STATE);
    // States are added in the database's order, because the combo index plus 1 is later passed on
    // as the state number.
    for (const SoilState& s : SoilDatabaseStates())
        states->AddString(s.name);
    m_nState = 0;
    states->SetCurSel(0);
    OnSelChange(IDC_STATE, [this] {
        m_nState = GetDlgItemAs<CComboBox>(IDC_STATE)->GetCurSel();
        ListSoils();
    });
    OnSelChange(IDC_SOIL_NAME, [this] {
        m_nSoil = GetDlgItemAs<CComboBox>(IDC_SOIL_NAME)->GetCurSel();
        ShowSoil();
    });
    ListSoils();
    CDialog::OnInitDialog();
    return true;
}

void CSoilView::Report(const std::string& error)
{
    if (!error.empty())
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
}

void CSoilView::ListSoils()
{
    auto* soils = GetDlgItemAs<CComboBox>(IDC_SOIL_NAME);
    soils->ResetContent();
    // The first state, index 0, is asked for as state 1.
    const SoilList list = ListStateSoils(m_databaseDir, m_nState + 1);
    for (const std::string& name : list.names)
        soils->AddString(name);
    // With no soils the index becomes -1, which makes ShowSoil read nothing and leave an empty
    // soil behind.
    m_nSoil = list.names.empty() ? -1 : 0;
    soils->SetCurSel(m_nSoil);
    Report(list.error);
    ShowSoil();
}

void CSoilView::ShowSoil()
{
    // Cleared before the read, so that a soil that is not found leaves m_soil empty. Otherwise OK
    // would still apply the soil shown before it.
    m_soil = {};
    m_soilName.clear();
    if (m_nSoil >= 0) {
        const SoilRead read = ReadStateSoil(m_databaseDir, m_nState + 1, m_nSoil + 1);
        Report(read.error);
        if (read.found) {
            m_soil = read.soil;
            m_soilName = GetDlgItemAs<CComboBox>(IDC_SOIL_NAME)->GetLBText(m_nSoil);
        }
    }
    if (!m_grid)
        return;
    GridCore& g = m_grid->Core();
    g.clearAll();
    const int n = static_cast<int>(m_soil.horizons.size());
    g.setMaxRows(n);
    for (int r = 1; r <= n; ++r) {
        const DatabaseHorizon& h = m_soil.horizons[r - 1];
        // The order follows SoilGridDesign: theta333, theta100 and theta15000 land under the 1/3,
        // 1/10 and 15 bar headers.
        const float values[9] = {h.particleDensity, h.bulkDensity, h.sand,       h.silt, h.clay,
                                 h.theta333,        h.theta100,    h.theta15000, h.ph};
        std::vector<std::string> row{IntToStr(h.depth)};
        for (float v : values)
            row.push_back(FloatToStr(v));
        g.setRowValues(r, row);
    }
}

void CSoilView::OnOK()
{
    const SoilApply result = ApplyDatabaseSoil(m_soil, m_soilName, m_site, m_initial);
    switch (result) {
    case SoilApply::Applied:
        EndDialog(IDOK);
        break;
    case SoilApply::NoSoil:
        // Nothing to take: the scenario keeps its horizons.
        EndDialog(IDCANCEL);
        break;
    // The dialog stays open here, so the user can pick another soil or cancel.
    case SoilApply::TooManyHorizons:
        NivorMessageBox(this, SoilApplyMessage(result, m_soil), "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        break;
    }
}

CSpreadSheet3* CSoilView::Grid() const { return m_grid; }
