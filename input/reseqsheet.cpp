/*
 * Runs a five-page wizard that collects the answers for the nutrient equilibrium run. Each page
 * sets its starting values in OnInitDialog, after the base class has done its first exchange, and
 * takes the user's entries into its members through DoDataExchange. The wet cycle phase on page 3
 * and the layer grid on page 4 lie outside that exchange and are read when the page is left or
 * Next is pressed. Answers finally copies the members of all five pages into one structure, so it
 * is meaningful only once the wizard has been finished.
 */
#include "input/reseqsheet.h"

#include "input/reseqvalues.h"
#include "input/shownfloats.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace nivor;

namespace {

// The leading ":/" makes this a path into the Qt resources built into the program, not one on
// disk.
std::string Picture(int bitmap)
{
    return ":/nivor/bitmaps/" + std::to_string(bitmap) + ".png";
}

// The picture takes column 0 over the given number of rows, so the page's own controls start at
// column 1.
ControlSpec PictureSpec(int bitmap, int rows)
{
    return {IDC_WIZARD_PICTURE, Ctl::Bitmap, Picture(bitmap), 0, Cell(0, 0, rows, 1)};
}

const DialogTemplate kPage1{
    "Temperature Range and Global Position",
    {
        PictureSpec(178, 6),
        {IDC_STATIC, Ctl::Static,
         "Specify a reasonable annual range of air temperature for\n your site.  Temperature values will be varied "
         "throughout\n this range during the equilibrium process.",
         Sty::MultiLine, Cell(0, 1, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Minimum Air Temperature (C)", 0, Cell(1, 1)},
        {CResEqPage1::IDC_MIN_TEMP, Ctl::Edit, "", 0, Cell(1, 2)},
        {IDC_STATIC, Ctl::Static, "Maximum Air Temperature (C)", 0, Cell(2, 1)},
        {CResEqPage1::IDC_MAX_TEMP, Ctl::Edit, "", 0, Cell(2, 2)},
        {CResEqPage1::IDC_NORTHERN, Ctl::Radio, "Northern Hemisphere", Sty::Group, Cell(3, 1)},
        {CResEqPage1::IDC_SOUTHERN, Ctl::Radio, "Southern Hemisphere", 0, Cell(4, 1)},
    }};

// An AutoBuddy spin attaches itself to the control before it, so each spin entry must stay
// directly behind its edit.
const DialogTemplate kPage2{
    "Annual Nitrogen Uptake",
    {
        PictureSpec(179, 6),
        {IDC_STATIC, Ctl::Static, "Type of crop planted ", 0, Cell(0, 1)},
        {CResEqPage2::IDC_CROP, Ctl::List, "", 0, Cell(1, 1, 4, 1)},
        {IDC_STATIC, Ctl::Static, "Total seasonal nitrogen uptake (kg/ha)", 0, Cell(1, 2)},
        {CResEqPage2::IDC_UPTAKE, Ctl::Edit, "", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Start of uptake period  (Julian day)", 0, Cell(2, 2)},
        {CResEqPage2::IDC_START, Ctl::Edit, "", 0, Cell(2, 3)},
        {CResEqPage2::IDC_START_SPIN, Ctl::Spin, "", Sty::AutoBuddy, Cell(2, 4)},
        {IDC_STATIC, Ctl::Static, "Length of uptake period (days)", 0, Cell(3, 2)},
        {CResEqPage2::IDC_LENGTH, Ctl::Edit, "", 0, Cell(3, 3)},
        {CResEqPage2::IDC_LENGTH_SPIN, Ctl::Spin, "", Sty::AutoBuddy, Cell(3, 4)},
    }};

// The three radios form one group in ascending order; the exchange stores the position, 0 to 2,
// not the number on the label.
const DialogTemplate kPage3{
    "Annual Moisture Variations",
    {
        PictureSpec(180, 6),
        {IDC_STATIC, Ctl::Static, "How many wet cycles occur in 1 calendar year", 0, Cell(0, 1, 1, 3)},
        {CResEqPage3::IDC_ONE, Ctl::Radio, "1", Sty::Group, Cell(1, 1)},
        {CResEqPage3::IDC_TWO, Ctl::Radio, "2", 0, Cell(1, 2)},
        {CResEqPage3::IDC_THREE, Ctl::Radio, "3", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Which month  does the first wet cycle occur", 0, Cell(2, 1, 1, 3)},
        {CResEqPage3::IDC_MONTH, Ctl::List, "", 0, Cell(3, 1, 3, 3)},
    }};

// Holds only the picture and the text; OnInitDialog creates the layer grid and places it in cell
// (1, 1).
const DialogTemplate kPage4{
    "Soil Layer Dependent Factors",
    {
        PictureSpec(180, 3),
        {IDC_STATIC, Ctl::Static,
         "The water content in the soil will be distributed between layer\nspecific wilting point and saturated "
         "values.  The fraction of root\ndistribution is used to distribute nitrogen uptake\n and dead root material.",
         Sty::MultiLine, Cell(0, 1)},
    }};

const DialogTemplate kPage5{
    "Surface Residue / Timing",
    {
        PictureSpec(181, 6),
        {IDC_STATIC, Ctl::Static,
         "Provide information about the surface residue that will\nbe available for tillage mixing each "
         "year.\n\nAlso set the length of time to run the equlibrium.  Use a minimum of 10 years.",
         Sty::MultiLine, Cell(0, 1, 1, 3)},
        {IDC_STATIC, Ctl::Static, "C:N ratio", 0, Cell(1, 1)},
        {CResEqPage5::IDC_CN, Ctl::Edit, "", 0, Cell(1, 2)},
        {IDC_STATIC, Ctl::Static, "Mass available for incorporation (kg/ha)", 0, Cell(2, 1)},
        {CResEqPage5::IDC_MASS, Ctl::Edit, "", 0, Cell(2, 2)},
        {IDC_STATIC, Ctl::Static, "Date of tillage (mixing)", 0, Cell(3, 1)},
        {CResEqPage5::IDC_TILLAGE, Ctl::Edit, "", 0, Cell(3, 2)},
        {IDC_STATIC, Ctl::Static, "Years to run the equilibrium", 0, Cell(4, 1)},
        {CResEqPage5::IDC_YEARS, Ctl::Edit, "", 0, Cell(4, 2)},
        {CResEqPage5::IDC_YEARS_SPIN, Ctl::Spin, "", Sty::AutoBuddy, Cell(4, 3)},
    }};

void SetWizardButtons(CPropertyPage& page, int buttons)
{
    // A page that is not in a sheet has no buttons to set, and the call does nothing.
    if (CPropertySheet* sheet = page.GetParentSheet())
        sheet->SetWizardButtons(buttons);
}

// The picture keeps its own shape whatever the page's columns need.
void FixPicture(CPropertyPage& page)
{
    if (CWnd* picture = page.GetDlgItem(IDC_WIZARD_PICTURE); picture && picture->widget())
        picture->widget()->setFixedSize(120, 260);
}

int Horizons(const CMasterp& site)
{
    // Bounds the loops over the layer arrays, which have ten entries. A count of 0 is treated as 1
    // and a count of 12 as 10.
    return std::clamp(static_cast<int>(site.nhor), 1, 10);
}

} // namespace

// Page 1 -------------------------------------------------------------------

CResEqPage1::CResEqPage1() : CPropertyPage(IDD, kPage1) {}

bool CResEqPage1::OnInitDialog()
{
    // Comes first because its exchange writes the members into the controls and would otherwise
    // overwrite the starting values set below.
    CPropertyPage::OnInitDialog();
    FixPicture(*this);
    CheckDlgButton(IDC_NORTHERN, BST_CHECKED);
    SetDlgItemText(IDC_MAX_TEMP, "30.0");
    SetDlgItemText(IDC_MIN_TEMP, "0.0");
    return true;
}

bool CResEqPage1::OnSetActive()
{
    // The first page has nothing before it, so Back is left out.
    SetWizardButtons(*this, PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CResEqPage1::DoDataExchange(CDataExchange* pDX)
{
    // The pool initialiser refuses temperatures outside -100 to 100 C and a
    // minimum above the maximum; saying so here keeps the wizard's entries.
    DDX_Text(pDX, IDC_MIN_TEMP, m_minTemperature);
    DDV_MinMaxFloat(pDX, m_minTemperature, -100, 100);
    DDX_Text(pDX, IDC_MAX_TEMP, m_maxTemperature);
    DDV_MinMaxFloat(pDX, m_maxTemperature, -100, 100);
    // Stands after both exchanges, since before them one of the two members would still hold its
    // earlier value. Equal temperatures pass: 10 and 10 is accepted, 11 and 10 is refused.
    if (m_minTemperature > m_maxTemperature)
        DDV_Refuse(pDX, IDC_MIN_TEMP,
                   "The Minimum Air Temperature (C) must not be above the Maximum Air Temperature (C).");
    // Stores the position within the group, 0 for northern and 1 for southern, which is the coding
    // PoolEquilibriumAnswers expects.
    DDX_Radio(pDX, IDC_NORTHERN, m_hemisphere);
}

// Page 2 -------------------------------------------------------------------

CResEqPage2::CResEqPage2() : CPropertyPage(IDD, kPage2) {}

bool CResEqPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FixPicture(*this);
    GetDlgItemAs<CSpinButtonCtrl>(IDC_START_SPIN)->SetRange(1, 365);
    GetDlgItemAs<CSpinButtonCtrl>(IDC_LENGTH_SPIN)->SetRange(1, 200);
    auto* crops = GetDlgItemAs<CListBox>(IDC_CROP);
    // Crops are added in table order, so the list index can be handed straight to UptakeOfCrop.
    for (int i = 0; i < kUptakeCrops; ++i)
        crops->AddString(UptakeOfCrop(i).crop);
    crops->SetCurSel(0);
    SetDlgItemText(IDC_UPTAKE, "180.0");
    SetDlgItemText(IDC_START, "120");
    SetDlgItemText(IDC_LENGTH, "100");
    // Choosing a crop overwrites all three fields, including numbers typed by hand; afterwards
    // they can be edited again. The members follow at the next exchange.
    OnSelChange(IDC_CROP, [this] {
        const int i = GetDlgItemAs<CListBox>(IDC_CROP)->GetCurSel();
        if (i < 0)
            return;
        const CropUptake& c = UptakeOfCrop(i);
        SetDlgItemText(IDC_UPTAKE, c.totalUptake);
        SetDlgItemText(IDC_START, c.startDay);
        SetDlgItemText(IDC_LENGTH, c.length);
    });
    return true;
}

bool CResEqPage2::OnSetActive()
{
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CResEqPage2::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_UPTAKE, m_uptake);
    DDX_Text(pDX, IDC_START, m_start);
    DDX_Text(pDX, IDC_LENGTH, m_length);
}

// Page 3 -------------------------------------------------------------------

CResEqPage3::CResEqPage3() : CPropertyPage(IDD, kPage3) {}

bool CResEqPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FixPicture(*this);
    CheckDlgButton(IDC_ONE, BST_CHECKED);
    // Fills the month list to match the radio checked just above and gives m_phase a value even if
    // the user never touches the list.
    FillMonths(1);
    const int ids[3] = {IDC_ONE, IDC_TWO, IDC_THREE};
    for (int k = 0; k < 3; ++k)
        OnClicked(ids[k], [this, k] { FillMonths(k + 1); });
    OnSelChange(IDC_MONTH, [this] { TakeMonth(); });
    return true;
}

void CResEqPage3::FillMonths(int cycles)
{
    auto* months = GetDlgItemAs<CListBox>(IDC_MONTH);
    // The number of months offered depends on the number of cycles, so the list is rebuilt and any
    // earlier choice is dropped. The selection and m_phase both restart at the first month to stay
    // in step.
    months->ResetContent();
    for (int m = 0; m < MonthsForWetCycles(cycles); ++m)
        months->AddString(MonthName(m));
    months->SetCurSel(0);
    m_phase = FirstWetCyclePhase(cycles, 0);
}

// The list's month with the cycles now checked: a month chosen before the
// page is first left counts with the radio the user sees.
void CResEqPage3::TakeMonth()
{
    const int month = GetDlgItemAs<CListBox>(IDC_MONTH)->GetCurSel();
    // Reads the radios directly, because m_cycleIndex is brought up to date only by an exchange
    // and may lag behind the click.
    const int cycles = IsDlgButtonChecked(IDC_THREE) ? 3 : IsDlgButtonChecked(IDC_TWO) ? 2 : 1;
    // Without a selected month the phase found earlier is kept.
    if (month >= 0)
        m_phase = FirstWetCyclePhase(cycles, month);
}

bool CResEqPage3::OnSetActive()
{
    // Back and Next, as the pages around it leave them.
    return CPropertyPage::OnSetActive();
}

bool CResEqPage3::OnKillActive()
{
    // The base class goes first: if it refuses to leave the page, the phase is not taken either.
    if (!CPropertyPage::OnKillActive())
        return false;
    TakeMonth();
    return true;
}

void CResEqPage3::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_ONE, m_cycleIndex);
}

// Page 4 -------------------------------------------------------------------

CResEqPage4::CResEqPage4(const CMasterp& site) : CPropertyPage(IDD, kPage4), m_site(site)
{
    SetGridRoom({700, 240});
}

bool CResEqPage4::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FixPicture(*this);
    // One grid row per horizon; the count is worked out the same way in OnWizardNext, so both
    // loops cover the same rows.
    const int n = Horizons(m_site);
    const GridDesign design{n,
                            {{"Depth (cm)", CellFormat::Static(), 10},
                             {"Saturated Water Content", CellFormat::Float(4, 0, 1), 14},
                             {"Wilting Point Water Content", CellFormat::Float(4, 0, 1), 14},
                             {"Root Distribution Fraction", CellFormat::Float(4, 0, 1), 14}}};
    m_grid = CreateGridControl(*this, IDC_LAYERS, design, Cell(1, 1));
    m_grid->setMinimumSize(560, 240);
    // Forgets what was shown earlier before the loop below registers the new cells.
    m_shown.Clear();
    WrapGridHeaders(*m_grid, 3);
    GridCore& g = m_grid->Core();
    // Data rows of the grid count from 1 and the arrays from 0, hence i + 1 throughout.
    for (int i = 0; i < n; ++i) {
        // The depth is cut to whole centimetres for display only: 15.9 shows as 15, and the column
        // is static, so it is not read back.
        g.setValue(ColDepth, i + 1, IntToStr(static_cast<int>(std::trunc(m_site.horthk[i]))));
        // The water contents start from the site's own soil values, while the root fractions start
        // at 0 and have to be entered before Next lets the user go on.
        m_saturated[i] = m_site.soilhp[i][5];
        m_wilting[i] = m_site.soilhp[i][8];
        m_roots[i] = 0;
        m_shown.Show(g, ColSaturated, i + 1, m_saturated[i]);
        m_shown.Show(g, ColWilting, i + 1, m_wilting[i]);
        m_shown.Show(g, ColRoots, i + 1, m_roots[i]);
    }
    return true;
}

bool CResEqPage4::OnSetActive()
{
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

// The grid is read here and not in an exchange. Going back skips this step, but the way forward to
// page 5 leads through it again, so the members are current by the time the wizard ends.
LRESULT CResEqPage4::OnWizardNext()
{
    UpdateData(true);
    const GridCore& g = m_grid->Core();
    double sum = 0;
    for (int i = 0; i < Horizons(m_site); ++i) {
        m_shown.Read(g, ColSaturated, i + 1, m_saturated[i]);
        m_shown.Read(g, ColWilting, i + 1, m_wilting[i]);
        m_shown.Read(g, ColRoots, i + 1, m_roots[i]);
        // Adds up the root fractions over the horizons shown; the sum is kept in double to limit
        // rounding before the completeness test.
        sum += m_roots[i];
    }
    if (!RootFractionsComplete(sum)) {
        NivorMessageBox(this, RootFractionMessage(sum), "NIVOR2", MB_OK | MB_ICONINFORMATION);
        // -1 keeps the wizard on this page. The members have already taken the grid's values,
        // which does no lasting harm, as the next attempt reads them all again.
        return -1;
    }
    return CPropertyPage::OnWizardNext();
}

// Page 5 -------------------------------------------------------------------

CResEqPage5::CResEqPage5() : CPropertyPage(IDD, kPage5) {}

bool CResEqPage5::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FixPicture(*this);
    // Uses the same two limits as the check in DoDataExchange, so the arrows cannot reach a number
    // that is refused later.
    GetDlgItemAs<CSpinButtonCtrl>(IDC_YEARS_SPIN)->SetRange(kMinEquilibriumYears, kMaxEquilibriumYears);
    SetDlgItemText(IDC_YEARS, "10");
    return true;
}

bool CResEqPage5::OnSetActive()
{
    // The last page offers Finish in place of Next.
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

void CResEqPage5::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_YEARS, m_years);
    // The spin arrows keep to this range; a typed number must too, or
    // poolinit would run for a span too short to settle or far too long.
    DDV_MinMaxInt(pDX, m_years, kMinEquilibriumYears, kMaxEquilibriumYears);
    DDX_Text(pDX, IDC_CN, m_cn);
    DDX_Text(pDX, IDC_MASS, m_mass);
    DDX_Text(pDX, IDC_TILLAGE, m_tillageDay);
}

// The sheet ------------------------------------------------------------------

CResEqSheet::CResEqSheet(const CMasterp& site, QWidget* parent) : CPropertySheet("Wizard", parent), m_page4(site)
{
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
    AddPage(&m_page5);
    SetWizardMode();
}

// Reads only members, not controls, so text that has not yet been exchanged is missing from the
// result. Hemisphere and wet cycle index are passed on counted from 0; FormatPoolInitFile adds the
// 1.
PoolEquilibriumAnswers CResEqSheet::Answers() const
{
    PoolEquilibriumAnswers a;
    a.minAirTemperature = m_page1.m_minTemperature;
    a.maxAirTemperature = m_page1.m_maxTemperature;
    a.hemisphere = m_page1.m_hemisphere;
    a.uptakeStartDay = m_page2.m_start;
    a.uptakeLength = m_page2.m_length;
    a.seasonalNUptake = m_page2.m_uptake;
    a.wetCycleIndex = m_page3.m_cycleIndex;
    a.firstWetCyclePhase = m_page3.m_phase;
    a.incorporatedResidueMass = m_page5.m_mass;
    a.incorporatedResidueCN = m_page5.m_cn;
    a.tillageDay = m_page5.m_tillageDay;
    a.equilibriumYears = m_page5.m_years;
    // Copies all ten layers whatever the number of horizons; FormatPoolInitFile writes only the
    // first horizons of them.
    for (int i = 0; i < 10; ++i) {
        a.layerRootFraction[i] = m_page4.m_roots[i];
        a.layerSaturatedWater[i] = m_page4.m_saturated[i];
        a.layerWiltingWater[i] = m_page4.m_wilting[i];
    }
    return a;
}
