/*
 * Builds two property pages for editing the parameter ranges of a calibration, one for up to three
 * pesticides and one for nutrients. Each constructor hands CRangePage a table made from the site
 * record, then lays out the controls from that table's indices, so labels, rows and entries must
 * stay in the same order. OnInitDialog connects the button that generates the ranges and fills the
 * controls. Current values come from masterp, while ranges and fit flags belong to pest.
 */
#include "estimation/chemistrypages.h"

#include "estimation/rangetables.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"

#include <cstring>

// Pesticides --------------------------------------------------------------------

CPEST_Edit_Pesticides::CPEST_Edit_Pesticides(ScenarioRecords& records)
    : CRangePage(records, 312, "Pesticides", PesticideTable(records.masterp))
{
    // The order is that of the seven entries each pesticide has in the table; a label moved here
    // would name another entry's boxes.
    static const char* labels[] = {"Soil Surface\nBiotic Halflife:", "Soil Profile \nLumped Halflife:",
        "Soil Subsurface\nAbiotic Halflife:", "Soil Subsurface\nAerobic Halflife:",
        "Soil Subsurface\nAnaerobic Halflife:", "Daughter Product\nForm %:",
        "Neutral Sorption\nCoefficient for\nSoil OM (koc)"};
    RangeSection s{"Pesticide #1 / Pesticide #2 / Pesticide #3", {}, {}, {}};
    static const int nameIds[3] = {1716, 1717, 1718};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string caption = "Fit Pest #" + std::to_string(slot + 1);
        // Only the first check box starts a row; the other two pesticides continue it, so all
        // three captions and names share one header line.
        s.header.push_back({m_table.fits[size_t(slot)].checkId, Ctl::CheckBox, caption, slot ? Sty::SameRow : 0u});
        s.header.push_back({IDC_STATIC, Ctl::Static, "Name:", Sty::SameRow});
        s.header.push_back({nameIds[slot], Ctl::Edit, "", Sty::SameRow | Sty::ReadOnly});
    }
    s.headings = {"", "Minimum", "Current", "Maximum", "Minimum", "Current", "Maximum", "Minimum", "Current",
        "Maximum"};
    // Entries lie pesticide by pesticide, seven each, so a row takes every seventh: p = 2 shows
    // entries 2, 9 and 16.
    for (size_t p = 0; p < 7; ++p)
        s.rows.push_back({labels[p], {p, 7 + p, 14 + p}});
    BuildTemplate({s}, {{1965, Ctl::Button, "Generate Min/Max Values"}});
}

bool CPEST_Edit_Pesticides::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateMinMax(); });
    return CRangePage::OnInitDialog();
}

void CPEST_Edit_Pesticides::LoadFromSettings()
{
    if (!m_initialised)
        return;
    static const int nameIds[3] = {1716, 1717, 1718};
    // At most 33 characters are read, so a name with no terminating zero within them still ends
    // there.
    for (int slot = 0; slot < 3; ++slot)
        SetDlgItemText(nameIds[slot], std::string(m_records.masterp.pestName[slot], strnlen(m_records.masterp.pestName[slot], 33)));
    CRangePage::LoadFromSettings();
}

void CPEST_Edit_Pesticides::LockUnnamedPesticides()
{
    // An empty first character means the slot has no pesticide. Its fit box is disabled and its
    // seven entries locked: slot 1 covers entries 7 to 13.
    for (int slot = 0; slot < 3; ++slot) {
        if (m_records.masterp.pestName[slot][0] != 0)
            continue;
        EnableItem(m_table.fits[size_t(slot)].checkId, false);
        for (size_t p = 0; p < 7; ++p)
            LockEntry(size_t(slot) * 7 + p, true);
    }
}

// Nutrients ---------------------------------------------------------------------

CPEST_Edit_Nutr::CPEST_Edit_Nutr(ScenarioRecords& records)
    : CRangePage(records, 313, "Nutrients", NutrientTable(records.masterp))
{
    static const char* labels[] = {"Slow Residue to Intermediate Soil Humus", "Fast Residue to Fast Soil Humus",
        "Fast Soil To Intermediate Soil Humus", "Intermediate Soil to Slow Soil Humus",
        "Fast Residue to Slow Soil Humus", "Slow Residue to Slow Soil Humus", "NH3 Volatilization Constant",
        "Nitrification", "Nitrification N2O Fraction", "Denitrification", "Hydrolysis of Urea",
        "Methane Production", "Slow Residue Pool", "Fast Residue Pool", "Fast Soil Humus Pool",
        "Intermediate Soil Humus Pool", "Slow Soil Humus Pool", "Denitrification to Microbial Biomass",
        "Denitrification to Anaerobic Decay"};
    // Both ends are inclusive, and together the groups cover rows 0 to 18 once each. They stand in
    // display order, not table order.
    struct Group {
        const char* title;
        size_t first, last;
    } groups[] = {{"Organic Matter Pool Transfer Rates", 0, 5}, {"Decay \"A\" Values", 12, 16},
        {"Equation Rate Coefficients and Constants", 6, 11}, {"Efficiency Factors", 17, 18}};
    std::vector<RangeSection> sections;
    for (const Group& g : groups) {
        RangeSection s{g.title, {}, {"", "Minimum", "Initial", "Maximum", "Fit"}, {}};
        for (size_t r = g.first; r <= g.last; ++r)
            s.rows.push_back({labels[r], {r}, m_table.fits[r].checkId});
        // Two groups side by side: stacked, the sheet is taller than a screen.
        s.besidePrevious = g.first == 12 || g.first == 17;
        sections.push_back(s);
    }
    BuildTemplate(sections, {{1965, Ctl::Button, "Generate Min/Max Values"}});
    // The two rates that follow from the others cannot be fitted.
    DialogTemplate t = GetTemplate();
    // The change is made on a copy of the template, so it takes effect only through SetTemplate
    // below.
    for (ControlSpec& c : t.controls)
        if (c.kind == Ctl::CheckBox && (c.id == 1775 || c.id == 1776))
            c.style |= Sty::Disabled;
    SetTemplate(t);
    // The constructor loads every row, the ranges of missing values included.
    for (size_t i = 0; i < m_table.entries.size(); ++i)
        m_table.ranges[i] = {m_table.entries[i].lower(m_records.pest), m_table.entries[i].upper(m_records.pest)};
    for (size_t f = 0; f < m_table.fits.size(); ++f)
        m_table.fitOn[f] = m_table.fits[f].flag(m_records.pest) ? 1 : 0;
}

bool CPEST_Edit_Nutr::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateMinMax(); });
    // This goes straight to CPropertyPage, past CRangePage's own version, so the boxes are filled
    // here from the ranges and flags the constructor loaded.
    CPropertyPage::OnInitDialog();
    ShowFitBoxes();
    ShowValues();
    m_initialised = true;
    return true;
}

std::string CPEST_Edit_Nutr::InitialText(size_t entry) const
{
    return DdxDoubleText(m_table.entries[entry].value());
}

void CPEST_Edit_Nutr::ValidateEntry(CDataExchange* pDX, size_t entry, double value)
{
    // Entries 0 to 5 are the transfer rates between pools, held to fractions: 0.4 passes, 1.2 does
    // not. Entries from 7 up get no limit here.
    if (entry <= 5)
        DDV_MinMaxDouble(pDX, value, 0, 1);
    else if (entry == 6)
        DDV_MinMaxDouble(pDX, value, 1000, 4000);
}

bool CPEST_Edit_Nutr::OnApply()
{
    const bool result = CRangePage::OnApply();
    // The overall switch follows the table: one fitted row is enough for 1, and none gives 0.
    m_records.pest.CalibrateNutrients = m_table.AnyFit() ? 1 : 0;
    return result;
}
