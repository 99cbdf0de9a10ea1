/*
 * Turns typed organic matter into humus pools and microbe counts, one wizard page per step. The
 * pages pass data through one OmWizardValues owned by the sheet: pages 17, 27, 47 and 57 store
 * their results there in OnKillActive, and later pages read them. Pages therefore rebuild their
 * grids in OnSetActive, since going back may have changed an earlier step. The site record is only
 * read here, and the initial-state record is written just once, in the last page's OnWizardFinish.
 * The arithmetic itself is in omwizardvalues.
 */
#include "input/omwizardsheet.h"

#include "input/omwizardvalues.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace nivor;

namespace {

// Keeps the count within 1 to 10 whatever the record holds: 0 gives 1 and 14 gives 10. The page
// loops use it as their bound, and the search for a largest value in FillGrid relies on at least
// one horizon.
int Horizons(const CMasterp& site)
{
    return std::clamp(static_cast<int>(site.nhor), 1, 10);
}

// The first horizon reaches from the surface to its bottom depth.
float Thickness(const CMasterp& site, int i)
{
    // horthk holds bottom depths, not thicknesses: with 15 and 40 in the first two entries, the
    // second horizon is 25 cm thick.
    return i == 0 ? site.horthk[0] : site.horthk[i] - site.horthk[i - 1];
}

float BulkDensity(const CMasterp& site, int i)
{
    return site.soilpp[i][2];
}

// Needs what pages 17 and 27 store when they are left. Widening the first operand makes the
// subtraction run in double.
double EffectiveCarbon(const OmWizardValues& v, int i)
{
    return double(v.organicCarbon[i]) - v.microbialCarbon[i];
}

// The format must take exactly one double. Text beyond 63 characters is cut off, and the result is
// still terminated.
std::string Format(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Drops the fraction, so 15.9 shows as 15. The clamp comes before the cast because converting a
// float outside the range of int is undefined.
std::string WholeCm(float v)
{
    return IntToStr(static_cast<int>(std::clamp(std::trunc(v), -1e9f, 1e9f)));
}

// Describes a column that the code fills and the user does not type into; the typed columns spell
// out their own format instead.
GridColumnDesign Shown(const char* header, double width = 14)
{
    return {header, CellFormat::Static(), width};
}

void SetWizardButtons(CPropertyPage& page, int buttons)
{
    // A page that stands in no sheet has no buttons to set, so the call then does nothing.
    if (CPropertySheet* sheet = page.GetParentSheet())
        sheet->SetWizardButtons(buttons);
}

// Width and height are minimums, and each page asks for the same width in SetGridRoom in its
// constructor, so the two figures should be changed together.
CSpreadSheet3* MakeGrid(CPropertyPage& page, int id, GridDesign design, const Place& place, int width, int height)
{
    CSpreadSheet3* grid = CreateGridControl(page, id, design, place);
    grid->setMinimumSize(width, height);
    WrapGridHeaders(*grid, 3);
    return grid;
}

// The grams box is for show: OrganicCarbonFromPercent carries the same 1000000 as a constant of
// its own. The factor box, by contrast, is read on every edit of a percentage.
const DialogTemplate kPage17{
    "Enter Organic Matter",
    {
        {IDC_STATIC, Ctl::Static, "Grams ==> Micrograms", 0, Cell(0, 0)},
        {CMyPropertyPage17::IDC_GRAMS, Ctl::Edit, "1000000", Sty::ReadOnly, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static, "Organic matter ==> Carbon", 0, Cell(1, 0)},
        {CMyPropertyPage17::IDC_FACTOR, Ctl::Edit, "", 0, Cell(1, 1)},
    }};

// All six boxes are read-only and get their numbers from the site record through DoDataExchange.
// Row 3 is left free for the grid.
const DialogTemplate kPage27{
    "Microorganism Analysis",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter estimates of microbial populations for\n the following major groups.  This population will be "
         "converted to ug-C/g and subtracted from the eariler TOC to yield a new TOC.\n\n(DO NOT change these "
         "values, especially \nwhen microbial growth is disabled)",
         Sty::MultiLine, Cell(0, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "C:N ratio", 0, Cell(1, 0)},
        {CMyPropertyPage27::IDC_CN1, Ctl::Edit, "", Sty::ReadOnly, Cell(1, 1)},
        {CMyPropertyPage27::IDC_CN2, Ctl::Edit, "", Sty::ReadOnly, Cell(1, 2)},
        {CMyPropertyPage27::IDC_CN3, Ctl::Edit, "", Sty::ReadOnly, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Population==>ug-C/g", 0, Cell(2, 0)},
        {CMyPropertyPage27::IDC_FACTOR1, Ctl::Edit, "", Sty::ReadOnly, Cell(2, 1)},
        {CMyPropertyPage27::IDC_FACTOR2, Ctl::Edit, "", Sty::ReadOnly, Cell(2, 2)},
        {CMyPropertyPage27::IDC_FACTOR3, Ctl::Edit, "", Sty::ReadOnly, Cell(2, 3)},
    }};

// Empty because the grid made in OnInitDialog is all the page shows.
const DialogTemplate kPage37{"Total Organic Carbon (TOC)", {}};

const DialogTemplate kPage47{
    "Slow Stable Pool Partition",
    {
        {CMyPropertyPage47::IDC_SLIDER, Ctl::Slider, "", 0, Cell(0, 0)},
        {CMyPropertyPage47::IDC_PERCENT, Ctl::Edit, "", Sty::ReadOnly, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static, "%", 0, Cell(0, 2)},
    }};

// Sty::Group on the first radio button starts the group, which makes the two display choices
// exclude each other. Rows 3 and 4 are left for the grids.
const DialogTemplate kPage57{
    "Fast Pool Partition",
    {
        {CMyPropertyPage57::IDC_SLIDER, Ctl::Slider, "", 0, Cell(0, 0)},
        {CMyPropertyPage57::IDC_PERCENT, Ctl::Edit, "", Sty::ReadOnly, Cell(0, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Change Display", 0, Cell(0, 2)},
        {CMyPropertyPage57::IDC_SHOW_CARBON, Ctl::Radio, "Display (ug-C/g-soil)", Sty::Group, Cell(1, 2)},
        {CMyPropertyPage57::IDC_SHOW_NITROGEN, Ctl::Radio, "Display (Kg-N/ha)", 0, Cell(2, 2)},
    }};

// The texts take rows 0 and 2, which leaves row 1 between them for the grid.
const DialogTemplate kPage67{
    "Final",
    {
        {IDC_STATIC, Ctl::Static,
         "You have successfully partitioned your known soil organic matter into NIVOR pools\nThese values "
         "represent a crude starting point which can be used in the next phase of initialization",
         Sty::MultiLine, Cell(0, 0)},
        {IDC_STATIC, Ctl::Static,
         "After pressing the FINISH button below you will return to the Initial Residue Pools screen.\n Next use "
         "Simulation Iteration Control or the Equilibrate Nutrient Pools button, \nso these pools can be further "
         "balanced by running over time.",
         Sty::MultiLine, Cell(2, 0)},
    }};

} // namespace

// Organic matter ---------------------------------------------------------------

CMyPropertyPage17::CMyPropertyPage17(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage17), m_records(records), m_values(values)
{
    SetGridRoom({640, 260});
}

bool CMyPropertyPage17::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const int n = Horizons(m_records.masterp);
    m_grid = MakeGrid(*this, IDC_GRID,
                      {n,
                       {Shown("Depth (cm)", 10), Shown("Thickness (cm)", 10), Shown("Bulk Density (g/cm3)", 10),
                        {"% Organic Matter", CellFormat::Float(3, 0, 100), 12},
                        {"Organic Carbon (ug/g-soil)", CellFormat::Text(), 16}}},
                      Cell(2, 0, 1, 2), 640, 260);
    // Grid rows and columns count from 1 while horizons count from 0, hence the i + 1 here and on
    // the other pages.
    GridCore& g = m_grid->Core();
    for (int i = 0; i < n; ++i) {
        g.setValue(ColDepth, i + 1, WholeCm(m_records.masterp.horthk[i]));
        g.setValue(ColThickness, i + 1, WholeCm(Thickness(m_records.masterp, i)));
        g.setValue(ColBulkDensity, i + 1, Format("%.4G", BulkDensity(m_records.masterp, i)));
        g.setValue(ColOrganicMatter, i + 1, "0");
    }
    // Attached after the loop, so filling the cells does not run OnChangeGrid.
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    return true;
}

void CMyPropertyPage17::OnChangeGrid(int col, int row)
{
    // Only organic matter has a neighbour computed from it.
    if (col != ColOrganicMatter)
        return;
    GridCore& g = m_grid->Core();
    // Read from the box and not from m_factor, so a factor just typed counts before any data
    // exchange. With 0.58, a cell of 2 percent gives 11600 ug/g in the next column. That write
    // cannot start a second round, as the carbon column fails the test above.
    const double factor = StrToFloat(GetDlgItemText(IDC_FACTOR));
    g.setValue(col + 1, row, DoubleToStr(OrganicCarbonFromPercent(StrToFloat(g.value(col, row)), factor)));
}

bool CMyPropertyPage17::OnSetActive()
{
    // The first page has nothing to go back to.
    SetWizardButtons(*this, PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

bool CMyPropertyPage17::OnKillActive()
{
    // The base call exchanges and checks the factor; if it refuses, the page stays and the shared
    // values keep their former contents.
    if (!CPropertyPage::OnKillActive())
        return false;
    const GridCore& g = m_grid->Core();
    for (int i = 0; i < Horizons(m_records.masterp); ++i) {
        // Stored as a fraction, so 3 percent becomes 0.03. The carbon is taken from its own cell
        // and not worked out again, so whatever that cell holds is what the later pages use.
        m_values.organicMatterFraction[i] = StrToFloat(g.value(ColOrganicMatter, i + 1)) * 0.01f;
        m_values.organicCarbon[i] = StrToFloat(g.value(ColCarbon, i + 1));
    }
    return true;
}

void CMyPropertyPage17::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FACTOR, m_factor);
    DDV_MinMaxFloat(pDX, m_factor, 0, 10);
}

// Microorganisms -----------------------------------------------------------------

CMyPropertyPage27::CMyPropertyPage27(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage27), m_records(records), m_values(values)
{
    SetGridRoom({640, 240});
}

bool CMyPropertyPage27::OnInitDialog()
{
    // These integers are for display only; the carbon is worked out from the untruncated rpop.
    // Both arrays must be filled before the base call, which copies them into the boxes. Entries 6
    // to 8 of cn belong to the microbes, while page 57 uses 2 to 4 for the humus pools.
    for (int k = 0; k < 3; ++k) {
        m_cn[k] = static_cast<int>(std::clamp(std::trunc(m_records.masterp.cn[6 + k]), -1e9f, 1e9f));
        m_factors[k] = static_cast<int>(std::clamp(std::trunc(m_records.masterp.rpop[k]), -1e9f, 1e9f));
    }
    CPropertyPage::OnInitDialog();
    const int n = Horizons(m_records.masterp);
    // Each population is followed by its carbon: populations sit in columns 1, 3 and 5, carbon in
    // 2, 4 and 6. FillGrid, OnChangeGrid and OnKillActive all rely on this layout.
    m_grid = MakeGrid(*this, IDC_GRID,
                      {n,
                       {{"Aerobic Heterotrophs", CellFormat::Integer(0, 1e12), 12}, Shown("ug-C/g-soil", 11),
                        {"Autotrophs", CellFormat::Integer(0, 1e12), 12}, Shown("ug-C/g-soil", 11),
                        {"Anaerobic Heterotrophs", CellFormat::Integer(0, 1e12), 12}, Shown("ug-C/g-soil", 11)}},
                      Cell(3, 0, 1, 4), 640, 240);
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    FillGrid();
    return true;
}

// Works out starting populations from the organic matter page 17 stored, scaled to the horizon
// with the most. It runs each time the page is shown, replacing the counts in the cells.
void CMyPropertyPage27::FillGrid()
{
    GridCore& g = m_grid->Core();
    const int n = Horizons(m_records.masterp);
    const float largest = *std::max_element(m_values.organicMatterFraction, m_values.organicMatterFraction + n);
    for (int i = 0; i < n; ++i) {
        int populations[3];
        // With fractions of 0.04 and 0.01 in two horizons, the first group starts at 100000 and
        // 25000.
        StartingPopulations(m_values.organicMatterFraction[i], largest, populations);
        for (int k = 0; k < 3; ++k) {
            g.setValue(1 + 2 * k, i + 1, IntToStr(populations[k]));
            g.setValue(2 + 2 * k, i + 1, DoubleToStr(PopulationCarbon(populations[k], m_records.masterp.rpop[k])));
        }
    }
}

void CMyPropertyPage27::OnChangeGrid(int col, int row)
{
    // Even columns hold computed carbon and have nothing to their right that depends on them.
    if (col % 2 == 0)
        return;
    GridCore& g = m_grid->Core();
    // Columns 1, 3 and 5 give k = 0, 1 and 2, the group's index into rpop.
    const int k = (col - 1) / 2;
    g.setValue(col + 1, row, DoubleToStr(PopulationCarbon(StrToFloat(g.value(col, row)), m_records.masterp.rpop[k])));
}

bool CMyPropertyPage27::OnSetActive()
{
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    // The grid does not exist until OnInitDialog has run, and that fills it itself, so either
    // order of the two calls ends with a filled grid.
    if (m_grid)
        FillGrid();
    return CPropertyPage::OnSetActive();
}

bool CMyPropertyPage27::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return false;
    const GridCore& g = m_grid->Core();
    for (int i = 0; i < Horizons(m_records.masterp); ++i) {
        // The groups are summed to one figure per horizon, which is all EffectiveCarbon needs; the
        // separate counts are kept for the last page and for Finish.
        float carbon = 0;
        for (int k = 0; k < 3; ++k) {
            m_values.microbePopulations[i][k] = StrToFloat(g.value(1 + 2 * k, i + 1));
            carbon += StrToFloat(g.value(2 + 2 * k, i + 1));
        }
        m_values.microbialCarbon[i] = carbon;
    }
    return true;
}

void CMyPropertyPage27::DoDataExchange(CDataExchange* pDX)
{
    // The control numbers do not run on from one another, so they are listed instead of being
    // counted up from the first.
    const int cnIds[3] = {IDC_CN1, IDC_CN2, IDC_CN3};
    const int factorIds[3] = {IDC_FACTOR1, IDC_FACTOR2, IDC_FACTOR3};
    for (int k = 0; k < 3; ++k) {
        DDX_Text(pDX, cnIds[k], m_cn[k]);
        DDX_Text(pDX, factorIds[k], m_factors[k]);
    }
}

// Effective carbon -----------------------------------------------------------------

CMyPropertyPage37::CMyPropertyPage37(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage37), m_records(records), m_values(values)
{
    SetGridRoom({320, 260});
}

bool CMyPropertyPage37::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Made with ten rows, the most Horizons can return; OnSetActive cuts it down to the horizons
    // in use.
    m_grid = MakeGrid(*this, IDC_GRID, {10, {Shown("Effective TOC ug-C/g-soil", 20)}}, Cell(0, 0), 320, 260);
    return true;
}

// This page only shows a result and stores nothing. Refilling here picks up any change made on
// pages 17 and 27.
bool CMyPropertyPage37::OnSetActive()
{
    if (m_grid) {
        m_grid->SetMaxRows(Horizons(m_records.masterp));
        for (int i = 0; i < Horizons(m_records.masterp); ++i)
            m_grid->Core().setValue(1, i + 1, DoubleToStr(EffectiveCarbon(m_values, i)));
    }
    return CPropertyPage::OnSetActive();
}

// Fast and intermediate share -----------------------------------------------------

CMyPropertyPage47::CMyPropertyPage47(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage47), m_records(records), m_values(values)
{
    SetGridRoom({420, 260});
}

bool CMyPropertyPage47::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* slider = GetDlgItemAs<CSliderCtrl>(IDC_SLIDER);
    slider->SetRange(0, 100);
    slider->SetTicFreq(5);
    m_grid = MakeGrid(*this, IDC_GRID,
                      {Horizons(m_records.masterp),
                       {Shown("Fast & Intermed. Humus Pool (ug/g)", 18), Shown(" Slow      Humus Pool (ug/g)", 18)}},
                      Cell(1, 0, 1, 3), 420, 260);
    // Every slider move keeps the share, shows it and recomputes the grid: position 40 gives a
    // share of 0.4 and the text 40. The share stays in the page until OnKillActive hands it to the
    // sheet.
    OnScroll(IDC_SLIDER, [this] {
        const int p = GetDlgItemAs<CSliderCtrl>(IDC_SLIDER)->GetPos();
        m_share = p * 0.01f;
        SetDlgItemText(IDC_PERCENT, IntToStr(p));
        Recompute(p);
    });
    return true;
}

void CMyPropertyPage47::Recompute(int percent)
{
    GridCore& g = m_grid->Core();
    for (int i = 0; i < Horizons(m_records.masterp); ++i) {
        const double e = EffectiveCarbon(m_values, i);
        // At 25 percent, 11600 ug/g splits into 2900 and 8700. The slow part is the remainder, so
        // each row adds up to the effective carbon.
        const double fastIntermediate = e * percent * 0.01;
        g.setValue(1, i + 1, DoubleToStr(fastIntermediate));
        g.setValue(2, i + 1, DoubleToStr(e - fastIntermediate));
    }
}

bool CMyPropertyPage47::OnSetActive()
{
    // Starts from the share held by the sheet, as the effective carbon under it may have changed
    // since the last visit.
    if (m_grid)
        Recompute(static_cast<int>(m_values.fastIntermediateShare * 100));
    return CPropertyPage::OnSetActive();
}

bool CMyPropertyPage47::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return false;
    // From here on pages 57 and 67 split the carbon with this share.
    m_values.fastIntermediateShare = m_share;
    return true;
}

// Fast share ---------------------------------------------------------------------

CMyPropertyPage57::CMyPropertyPage57(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage57), m_records(records), m_values(values)
{
    // Room for one large grid of 220 and the totals of 70; the carbon and nitrogen grids lie in
    // the same place and are never shown together.
    SetGridRoom({560, 300});
}

bool CMyPropertyPage57::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* slider = GetDlgItemAs<CSliderCtrl>(IDC_SLIDER);
    slider->SetRange(0, 100);
    slider->SetTicFreq(5);
    const int n = Horizons(m_records.masterp);
    m_carbon = MakeGrid(*this, IDC_CARBON_GRID,
                        {n,
                         {Shown("  Fast   Humus Pool (ug-C/g)"), Shown("Intermediate Humus Pool (ug-C/g)"),
                          Shown(" Slow    Humus Pool (ug-C/g)")}},
                        Cell(3, 0, 1, 3), 560, 220);
    m_nitrogen = MakeGrid(*this, IDC_NITROGEN_GRID,
                          {n,
                           {Shown("  Fast    Humus Pool (kg-N/ha)"), Shown("Transition Humus Pool (kg-N/ha)"),
                            Shown("  Stable     Humus Pool (kg-N/ha)")}},
                          Cell(3, 0, 1, 3), 560, 220);
    GridDesign totals{1, {Shown("  Fast    Humus Pool"), Shown("Intermediate Humus Pool"), Shown(" Slow  Humus Pool")}};
    m_totals = MakeGrid(*this, IDC_TOTALS, totals, Cell(4, 0, 1, 3), 560, 70);
    m_totals->Core().setRowHeader(1, "Totals");
    OnScroll(IDC_SLIDER, [this] {
        const int p = GetDlgItemAs<CSliderCtrl>(IDC_SLIDER)->GetPos();
        m_share = p * 0.01f;
        // The page has no room for a "%" label beside the box, as the slow pool's page has.
        SetDlgItemText(IDC_PERCENT, IntToStr(p) + " %");
        Recompute(p);
    });
    // Both buttons run the same function, which looks up for itself which one is checked.
    OnClicked(IDC_SHOW_CARBON, [this] { ShowTotals(); });
    OnClicked(IDC_SHOW_NITROGEN, [this] { ShowTotals(); });
    // Recompute writes to all three grids, so it must come after the last of them is made.
    Recompute(0);
    SetDlgItemText(IDC_PERCENT, "0 %");
    // Checked before the ShowTotals call below, which reads the button to decide which grid is
    // visible.
    CheckDlgButton(IDC_SHOW_CARBON, BST_CHECKED);
    ShowTotals();
    return true;
}

void CMyPropertyPage57::Recompute(int percent)
{
    const float f = m_values.fastIntermediateShare;
    const CMasterp& site = m_records.masterp;
    // Cleared on every run, or each slider move would add the horizons to the previous sums.
    for (int k = 0; k < 3; ++k)
        m_carbonTotals[k] = m_nitrogenTotals[k] = 0;
    GridCore& c = m_carbon->Core();
    GridCore& n = m_nitrogen->Core();
    for (int i = 0; i < Horizons(site); ++i) {
        const HumusPools pools = SplitEffectiveCarbon(EffectiveCarbon(m_values, i), f, percent * 0.01);
        const double carbon[3] = {pools.fast, pools.intermediate, pools.slow};
        // Carbon and nitrogen are both worked out every time, so switching the display needs no
        // new calculation. The pool order fast, intermediate, slow must match entries 2 to 4 of
        // cn.
        for (int k = 0; k < 3; ++k) {
            const double nitrogen = PoolNitrogen(carbon[k], Thickness(site, i), BulkDensity(site, i), site.cn[2 + k]);
            c.setValue(k + 1, i + 1, DoubleToStr(carbon[k]));
            n.setValue(k + 1, i + 1, DoubleToStr(nitrogen));
            m_carbonTotals[k] += carbon[k];
            m_nitrogenTotals[k] += nitrogen;
        }
    }
    ShowTotals();
}

void CMyPropertyPage57::ShowTotals()
{
    // Anything but a checked nitrogen button means carbon, so exactly one of the two large grids
    // is visible and the totals are in its unit.
    const bool nitrogen = IsDlgButtonChecked(IDC_SHOW_NITROGEN) == BST_CHECKED;
    m_carbon->setVisible(!nitrogen);
    m_nitrogen->setVisible(nitrogen);
    for (int k = 0; k < 3; ++k)
        m_totals->Core().setValue(k + 1, 1, DoubleToStr(nitrogen ? m_nitrogenTotals[k] : m_carbonTotals[k]));
}

bool CMyPropertyPage57::OnSetActive()
{
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    // m_carbon stands for all three grids, which OnInitDialog makes together. The new run takes in
    // a share changed on page 47.
    if (m_carbon)
        Recompute(static_cast<int>(m_share * 100));
    return CPropertyPage::OnSetActive();
}

bool CMyPropertyPage57::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return false;
    m_values.fastShare = m_share;
    return true;
}

// Final ----------------------------------------------------------------------------

CMyPropertyPage67::CMyPropertyPage67(ScenarioRecords& records, OmWizardValues& values)
    : CPropertyPage(IDD, kPage67), m_records(records), m_values(values)
{
    SetGridRoom({760, 240});
}

bool CMyPropertyPage67::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = MakeGrid(*this, IDC_GRID,
                      {Horizons(m_records.masterp),
                       {Shown(" Fast   Humus Pool (ug-C/g)"), Shown("Intermediate Humus Pool (ug-C/g)"),
                        Shown(" Slow    Humus Pool (ug-C/g)"), Shown("Aerobic Heterotrophs (# org/g)"),
                        Shown("Autotrophs    (# org/g)"), Shown("Anaerobic Heterotrophs (# org/g)")}},
                      Cell(1, 0), 760, 240);
    FillGrid();
    return true;
}

void CMyPropertyPage67::FillGrid()
{
    GridCore& g = m_grid->Core();
    for (int i = 0; i < Horizons(m_records.masterp); ++i) {
        // Uses the stored shares, so it matches what OnWizardFinish computes from the same values.
        const HumusPools p =
            SplitEffectiveCarbon(EffectiveCarbon(m_values, i), m_values.fastIntermediateShare, m_values.fastShare);
        g.setValue(1, i + 1, DoubleToStr(p.fast));
        g.setValue(2, i + 1, DoubleToStr(p.intermediate));
        g.setValue(3, i + 1, DoubleToStr(p.slow));
        for (int k = 0; k < 3; ++k)
            g.setValue(4 + k, i + 1, FloatToStr(m_values.microbePopulations[i][k]));
    }
}

bool CMyPropertyPage67::OnSetActive()
{
    // Finish takes the place of Next on the last page.
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_FINISH);
    if (m_grid)
        FillGrid();
    return CPropertyPage::OnSetActive();
}

bool CMyPropertyPage67::OnWizardFinish()
{
    // What the grid shows is what is stored: the same shares, the same
    // populations, without a trip through the cells' eight digits.
    for (int i = 0; i < Horizons(m_records.masterp); ++i) {
        const HumusPools p =
            SplitEffectiveCarbon(EffectiveCarbon(m_values, i), m_values.fastIntermediateShare, m_values.fastShare);
        // Only the horizons in use are written; rows of the initial pools beyond them keep their
        // contents.
        StoreWizardPools(m_records.masteri, i, p, m_values.microbePopulations[i]);
    }
    return CPropertyPage::OnWizardFinish();
}

// The sheet ----------------------------------------------------------------------------

CMyPropertySheet7::CMyPropertySheet7(ScenarioRecords& records, QWidget* parent)
    : CPropertySheet("Wizard", parent), m_page17(records, m_values), m_page27(records, m_values),
      m_page37(records, m_values), m_page47(records, m_values), m_page57(records, m_values),
      m_page67(records, m_values)
{
    // The order matters: each page reads what the ones before it stored on being left.
    AddPage(&m_page17);
    AddPage(&m_page27);
    AddPage(&m_page37);
    AddPage(&m_page47);
    AddPage(&m_page57);
    AddPage(&m_page67);
    // Wizard mode moves by Back and Next instead of tabs, so no step is reached before those it
    // depends on.
    SetWizardMode();
}
