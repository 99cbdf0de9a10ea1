/*
 * Builds three property pages that edit the calibration ranges for soil properties, water capacity
 * and water movement. Each constructor hands its range table to CRangePage and lays out sections
 * whose rows point to entries of that table by number. The rest is what differs between pages:
 * each holds its option in a member, moves it through ShowOptions, ReadOptions, OptionsDiffer and
 * StoreOptions, and greys controls that a Fit box or the scenario rules out. The soil and
 * water-capacity pages also share a rule, that water content is not fitted together with bubbling
 * pressure or pore size, and both apply it after the base OnApply.
 */
#include "estimation/soilpages.h"

#include "estimation/pestfilewriter.h"
#include "estimation/pestparametertables.h"
#include "estimation/rangetables.h"
#include "estimation/tiedhorizonsdialog.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include <cstdio>

namespace {


// Makes ten rows, one per layer, each tied to one table entry counted from firstEntry: with 30,
// "Soil Layer 1:" edits entry 30 and "Soil Layer 10:" entry 39. The format must take exactly one
// int.
std::vector<RangeSection::Row> LayerRows(int firstEntry, const char* format = "Soil Layer %d:")
{
    std::vector<RangeSection::Row> rows;
    for (int i = 0; i < 10; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, format, i + 1);
        rows.push_back({label, {size_t(firstEntry + i)}});
    }
    return rows;
}

const std::vector<std::string> kHeadings{"", "Minimum", "Initial", "Maximum"};

} // namespace

// Water content wins: one fitted water content and one of the two porosity flags are enough to
// clear both porosity flags. The two groups are edited on different pages, so either page's
// OnApply can meet the clash; owner is the page that shows the message.
void DropPorosityFitsWithWaterContent(CPestSettings& s, QWidget* owner)
{
    if ((s.FitWC3Bar || s.FitWC15Bar) && (s.FitBubblingPressure || s.FitPoreSizeIndex)) {
        s.FitPoreSizeIndex = 0;
        s.FitBubblingPressure = 0;
        NivorMessageBox(owner,
            "Error: Cannot estimate Porosity or Bubbling Pressure at the same time as water content (1/3 or 15 bar).",
            "NIVOR2", MB_OK);
    }
}

// Soil properties ---------------------------------------------------------------

CPEST_Edit_Soil::CPEST_Edit_Soil(ScenarioRecords& records)
    : CRangePage(records, 308, "Soil Properties", SoilPropertiesTable(records.masterp)),
      m_ksatOption(records.pest.KsatOption)
{
    const auto fit = [](int id) { return ControlSpec{id, Ctl::CheckBox, "Fit"}; };
    // The numbers given to LayerRows are table positions, not screen order: Ksat is shown second
    // but holds entries 30 to 39, after bubbling pressure from 10 and pore size from 20. A wrong
    // number would make the rows edit another parameter's ranges.
    BuildTemplate(
        {
            {"Bulk Density", {fit(1695)}, kHeadings, LayerRows(0)},
            {"Ksat Hydraulic Conductivity", {fit(1697)}, kHeadings, LayerRows(30), false, true},
            {"Bubbling Pressure", {fit(1698)}, kHeadings, LayerRows(10), true},
            {"Pore Size Distribution Index:", {fit(1696)}, kHeadings, LayerRows(20), true},
        },
        {
            {IDC_STATIC, Ctl::GroupBox, "Calculated Ksat Options"},
            {1987, Ctl::Radio, "Initial Values", Sty::Group},
            {1985, Ctl::Radio, "Ksat = 509.4*(ws-fc33)^3.633", Sty::SameRow},
            {1986, Ctl::Radio, "Ksat = 764.5*(ws-fc33)^3.288", Sty::SameRow},
            {IDC_STATIC, Ctl::GroupBox, ""},
            {1925, Ctl::Button, "Tied Horizons"},
            {1965, Ctl::Button, "Generate Min/Max Values", Sty::SameRow},
        });
}

bool CPEST_Edit_Soil::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateMinMax(); });
    OnClicked(1925, [this] { OnTiedHorizons(); });
    OnClicked(1697, [this] { OnKsatFit(); });
    CRangePage::OnInitDialog();
    // Brings the Ksat radios into line with the Fit box as it stands on opening, before any click.
    OnKsatFit();
    return true;
}

void CPEST_Edit_Soil::OnTiedHorizons()
{
    CPEST_Tied_Horizons dialog(m_records.pest, nullptr);
    dialog.DoModal();
}

// Ticking Fit for Ksat only disables the three options; the radios keep their choice, so
// GetKsatOption still reads it.
void CPEST_Edit_Soil::OnKsatFit()
{
    const bool free = !IsDlgButtonChecked(1697);
    for (int id : {1987, 1985, 1986})
        EnableItem(id, free);
}

// The stored codes are 0 for initial values, 1 for the 509.4 formula and 2 for the 764.5 one.
// ShowOptions maps them back and shows any other number as initial values.
int CPEST_Edit_Soil::GetKsatOption() const
{
    if (IsDlgButtonChecked(1985))
        return 1;
    if (IsDlgButtonChecked(1986))
        return 2;
    return 0;
}

void CPEST_Edit_Soil::ShowOptions()
{
    CheckRadioButton(1985, 1987, m_ksatOption == 1 ? 1985 : m_ksatOption == 2 ? 1986 : 1987);
}

void CPEST_Edit_Soil::ReadOptions()
{
    m_ksatOption = GetKsatOption();
}

bool CPEST_Edit_Soil::OptionsDiffer() const
{
    return m_ksatOption != m_records.pest.KsatOption;
}

void CPEST_Edit_Soil::StoreOptions()
{
    m_records.pest.KsatOption = m_ksatOption;
}

bool CPEST_Edit_Soil::OnApply()
{
    const bool result = CRangePage::OnApply();
    CPestSettings& s = m_records.pest;
    // Must come before CalibrateSoil is worked out: if pore size was the only soil fit and
    // FitWC3Bar is set, the drop leaves no fit and CalibrateSoil becomes 0.
    DropPorosityFitsWithWaterContent(s, this);
    s.CalibrateSoil = (s.FitBulkDensity || s.FitBubblingPressure || s.FitPoreSizeIndex || s.FitKsat) ? 1 : 0;
    return result;
}

// Soil water capacity -----------------------------------------------------------

CPEST_Edit_WaterCap::CPEST_Edit_WaterCap(ScenarioRecords& records, std::string scenarioDir)
    : CRangePage(records, 325, "Soil Water Capacity", WaterCapacityTable(records.masterp)),
      m_scenarioDir(std::move(scenarioDir)), m_wc15BarOption(records.pest.WC15BarOption),
      m_wc15BarPercent(records.pest.WC15BarPercent)
{
    BuildTemplate(
        {
            {"1/3 Bar", {{1876, Ctl::CheckBox, "Fit"}}, kHeadings, LayerRows(0)},
            {"15 Bar",
                {{IDC_STATIC, Ctl::Static, "Full BC method only:"}, {1907, Ctl::CheckBox, "Fit", Sty::SameRow}},
                kHeadings, LayerRows(10), false, true},
        },
        {
            {IDC_STATIC, Ctl::GroupBox, "15bar Options"},
            {1988, Ctl::Radio, "Initial Values", Sty::Group},
            {1989, Ctl::Radio, "15 Bar=", Sty::SameRow},
            {1990, Ctl::Edit, "", Sty::SameRow},
            {2022, Ctl::Static, "% of 1/3 Bar", Sty::SameRow},
            {2223, Ctl::Radio, "One Parameter Model", Sty::SameRow},
            {IDC_STATIC, Ctl::GroupBox, ""},
            {1928, Ctl::Button, "Tied Horizons"},
            {1965, Ctl::Button, "Generate Min/Max Values", Sty::SameRow},
        });
}

bool CPEST_Edit_WaterCap::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateMinMax(); });
    OnClicked(1928, [this] {
        CPEST_Tied_Horizons dialog(m_records.pest, nullptr);
        dialog.DoModal();
    });
    OnClicked(1907, [this] { OnFit15Bar(); });
    // Calls CPropertyPage directly, not CRangePage, because the Brooks-Corey method has to be
    // known, and FitWC15Bar cleared where needed, before LoadFromSettings runs.
    CPropertyPage::OnInitDialog();
    // A stored 0 counts as not set and becomes 50 on the page; the settings get the 50 only
    // through OnApply.
    if (m_wc15BarPercent == 0)
        m_wc15BarPercent = 50.0;
    m_initialised = true;
    CPestFileWriter reader(m_records.pest, m_records.masterp);
    reader.m_strScenarioDir = m_scenarioDir;
    m_brooksCoreyMethod = reader.ReadBrooksCoreyMethods();
    if (m_brooksCoreyMethod == 1) {
        // The full Brooks-Corey set is not in use: the 15-bar value follows the 1/3-bar one.
        m_records.pest.FitWC15Bar = 0;
        for (int id : {1907, 1988, 1989, 1990, 2223})
            EnableItem(id, false);
    }
    LoadFromSettings();
    OnFit15Bar();
    LockFifteenBarColumns();
    return true;
}

void CPEST_Edit_WaterCap::DoDataExchange(CDataExchange* pDX)
{
    CRangePage::DoDataExchange(pDX);
    // The percentage is only read here; ShowOptions writes it to the box.
    if (pDX->m_bSaveAndValidate)
        DDX_Text(pDX, 1990, m_wc15BarPercent);
}

// The options are open only while 15 bar is not fitted and the method is 0. With Fit ticked, label
// 2022 keeps its state, since neither branch below touches it.
void CPEST_Edit_WaterCap::OnFit15Bar()
{
    const bool unchecked = !IsDlgButtonChecked(1907);
    const bool enable = unchecked && m_brooksCoreyMethod == 0;
    for (int id : {1988, 1989, 2223, 1990})
        EnableItem(id, enable);
    if (enable)
        EnableItem(2022, true);
    else if (unchecked && m_brooksCoreyMethod == 1)
        EnableItem(2022, false);
}

void CPEST_Edit_WaterCap::LockFifteenBarColumns()
{
    if (m_brooksCoreyMethod != 1)
        return;
    // Thirty ids, which matches ten layers by Minimum, Initial and Maximum.
    for (int id = 1877; id <= 1906; ++id)
        EnableItem(id, false);
}

void CPEST_Edit_WaterCap::ShowOptions()
{
    CheckRadioButton(1988, 2223, m_wc15BarOption == 0 ? 1988 : m_wc15BarOption == 1 ? 1989 : 2223);
    SetDlgItemText(1990, DoubleToStrStream(m_wc15BarPercent));
}

void CPEST_Edit_WaterCap::AfterGenerate()
{
    NivorMessageBox(this,
        "Generated defaults are +- 15% the Intial value for each layer.\nWhen 15 bar max > 3 bar min:\n3 bar min is "
        "set to 1% more of 15 bar max",
        "NIVOR2", MB_OK);
}

void CPEST_Edit_WaterCap::ReadOptions()
{
    if (IsDlgButtonChecked(1988))
        m_wc15BarOption = 0;
    else if (IsDlgButtonChecked(1989))
        m_wc15BarOption = 1;
    else if (IsDlgButtonChecked(2223))
        m_wc15BarOption = 2;
}

bool CPEST_Edit_WaterCap::OptionsDiffer() const
{
    return m_wc15BarOption != m_records.pest.WC15BarOption || m_wc15BarPercent != m_records.pest.WC15BarPercent;
}

// The percentage is left out because OnApply stores it, after forcing it into range.
void CPEST_Edit_WaterCap::StoreOptions()
{
    m_records.pest.WC15BarOption = m_wc15BarOption;
}

bool CPEST_Edit_WaterCap::OnApply()
{
    const bool result = CRangePage::OnApply();
    CPestSettings& s = m_records.pest;
    DropPorosityFitsWithWaterContent(s, this);
    // Compares the 15-bar maximum (entry 10 + i) with the 1/3-bar minimum (entry i) of the same
    // horizon. A maximum of 0.20 against a minimum of 0.18 overlaps, and equal values count too.
    // This only warns and changes no range; the break keeps it to one message however many
    // horizons overlap.
    if (s.FitWC3Bar && s.FitWC15Bar)
        for (int i = 0; i < m_records.masterp.HorizonCount(); ++i)
            if (m_table.ranges[size_t(10 + i)].maximum >= m_table.ranges[size_t(i)].minimum) {
                NivorMessageBox(this, "Warning: Overlapping parameter ranges for 1/3 and 15 bar can cause problems with PEST.",
                    "NIVOR2", MB_OK);
                break;
            }
    // 100 or more becomes 99 and less than 1 becomes 1, so 0.5 is stored as 1.
    if (m_wc15BarPercent >= 100) {
        NivorMessageBox(this, "Error: 15bar percentage must be less than 100%", "NIVOR2", MB_OK);
        m_wc15BarPercent = 99;
    } else if (m_wc15BarPercent < 1) {
        NivorMessageBox(this, "Error: 15bar percentage must be greater than 1%", "NIVOR2", MB_OK);
        m_wc15BarPercent = 1;
    }
    s.WC15BarPercent = m_wc15BarPercent;
    return result;
}

// Soil water movement -----------------------------------------------------------

CPEST_Edit_WaterMove::CPEST_Edit_WaterMove(ScenarioRecords& records)
    : CRangePage(records, 192, "Soil Water Movement", WaterMovementTable(records.masterp)),
      m_lateralKsatOption(records.pest.LateralKsatOption)
{
    // Position ties these arrays together: label r, Fit id r and table entry r make up one row.
    // The lateral Ksat layers follow at entries 6 to 15.
    static const char* labels[] = {"Lat. Infil. Wetting Thickness (cm) for Radial Holes", "Express Fraction",
        "Average Number of** Macropores (Per cm2)", "Average Macropore Radius", "Crust Hydraulic Conductivity",
        "Lateral Hydraulic Gradient"};
    static const int fitIds[] = {1681, 1682, 1683, 1684, 1685, 1686};
    // The six rows load their ranges and Fit flags at once, unlike the lateral Ksat layers.
    m_table.Load(m_records.pest);
    RangeSection macro{"Macropores and Infiltration", {}, {"", "Minimum", "Initial", "Maximum", "Fit"}, {}};
    for (int r = 0; r < 6; ++r)
        macro.rows.push_back({labels[r], {size_t(r)}, fitIds[r]});
    BuildTemplate({macro, {"Lateral KSat", {{1812, Ctl::CheckBox, "Fit"}}, kHeadings, LayerRows(6, "Layer %d:")}},
        {
            {IDC_STATIC, Ctl::GroupBox, "Lateral KSat Options"},
            {2002, Ctl::Radio, "Initial Values", Sty::Group},
            {2001, Ctl::Radio, "Lat KSat = KSat", Sty::SameRow},
            {IDC_STATIC, Ctl::GroupBox, ""},
            {1965, Ctl::Button, "Generate Min/Max Values"},
            {IDC_STATIC, Ctl::Static, "* The Same minimum and maximum bounds are used for each and every soil horizon."},
            {IDC_STATIC, Ctl::Static, kMacroporeNote},
        });
}

bool CPEST_Edit_WaterMove::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateMinMax(); });
    OnClicked(1812, [this] { OnLateralKsatFit(); });
    CRangePage::OnInitDialog();
    for (int id : {1683, 1684})
        SetToolTip(id, kMacroporeNote);
    OnLateralKsatFit();
    return true;
}

// The six single rows show the scenario's value through DdxDoubleText; the lateral layers keep the
// base page's text.
std::string CPEST_Edit_WaterMove::InitialText(size_t entry) const
{
    if (entry < 6)
        return DdxDoubleText(m_table.entries[entry].value());
    return CRangePage::InitialText(entry);
}

void CPEST_Edit_WaterMove::OnLateralKsatFit()
{
    const bool free = !IsDlgButtonChecked(1812);
    EnableItem(2002, free);
    EnableItem(2001, free);
}

// With yesmac at 0, rows 0 to 3 (wetting thickness, express fraction, macropore count and radius)
// are locked along with their Fit boxes, while crust conductivity and lateral gradient stay open.
void CPEST_Edit_WaterMove::LockMacroporeRows()
{
    if (m_records.masterp.yesmac == 0) {
        for (size_t r = 0; r < 4; ++r) {
            EnableItem(m_table.fits[r].checkId, false);
            LockEntry(r, true);
        }
        return;
    }
    // Macropores of no radius have no count to fit: it shows 0 and stays so.
    if (!(m_records.masterp.mcpor[0][1] > 0)) {
        constexpr size_t kCount = 2;
        EnableItem(m_table.fits[kCount].checkId, false);
        LockEntry(kCount, true);
    }
}

void CPEST_Edit_WaterMove::ShowOptions()
{
    // The codes run the other way from the soil page: here 1 means initial values and 0 means
    // lateral Ksat equals Ksat. Any other stored number also shows as the latter.
    CheckRadioButton(2001, 2002, m_lateralKsatOption == 1 ? 2002 : 2001);
    LockMacroporeRows();
}

void CPEST_Edit_WaterMove::ReadOptions()
{
    // If neither radio is checked, the earlier choice stays.
    if (IsDlgButtonChecked(2002))
        m_lateralKsatOption = 1;
    else if (IsDlgButtonChecked(2001))
        m_lateralKsatOption = 0;
}

bool CPEST_Edit_WaterMove::OptionsDiffer() const
{
    return m_lateralKsatOption != m_records.pest.LateralKsatOption;
}

void CPEST_Edit_WaterMove::StoreOptions()
{
    m_records.pest.LateralKsatOption = m_lateralKsatOption;
}
