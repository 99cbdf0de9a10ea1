/*
 * Edits the per-layer ranges of bulk density and Ksat and the choice of how Ksat is obtained when
 * it is not varied. LoadFromSettings copies the record into the page's members and ShowValues puts
 * these on screen; DoDataExchange moves the range ends between controls and members, and OnApply
 * writes the members back to the record. The site record is only read, for the initial values and
 * the generated ranges.
 */
#include "distinput/distsoilpage.h"

#include "distinput/layerrangelayout.h"
#include "shared/convert.h"

#include <algorithm>
#include <iterator>

namespace {

// Each of the first six ids starts a block of ten, one id per layer, addressed as base + i: the
// Ksat maximum of the third layer is 2152 + 2 = 2154. The blocks adjoin, so a new id must stay out
// of 2102 to 2161.
enum : int {
    kBdMin = 2102, kBdInit = 2112, kBdMax = 2122, kKsMin = 2132, kKsInit = 2142, kKsMax = 2152,
    kVaryBd = 2100, kVaryKsat = 2101, kKsatInitial = 2162, kKsat509 = 2163, kKsat764 = 2164, kGenerate = 2099,
};

DialogTemplate SoilTemplate()
{
    DialogTemplate t{"Soil Properties", {}};
    // The two groups stand side by side at columns 0 and 4; the row returned for the first one
    // places the Ksat options and the button beneath them.
    const int below = AddLayerGroup(t, {"Bulk Density", kBdMin, kBdInit, kBdMax, kVaryBd, "Soil Layer %d:", "",
                                           "Intial Value"}, 0, 0);
    AddLayerGroup(t, {"Ksat Hydraulic Conductivity", kKsMin, kKsInit, kKsMax, kVaryKsat}, 0, 4);
    t.controls.push_back({1984, Ctl::GroupBox, "Calculated Ksat Options", 0, Cell(below, 0, 1, 8)});
    t.controls.push_back({kKsatInitial, Ctl::Radio, "Initial Values", Sty::Group, Cell(below + 1, 0, 1, 2)});
    t.controls.push_back({kKsat509, Ctl::Radio, "Ksat = 509.4*(ws-fc33)^3.633", 0, Cell(below + 1, 2, 1, 3)});
    t.controls.push_back({kKsat764, Ctl::Radio, "Ksat = 764.5*(ws-fc33)^3.288", 0, Cell(below + 1, 5, 1, 3)});
    t.controls.push_back({kGenerate, Ctl::Button, "Generate Min/Max Values", 0, Cell(below + 2, 5, 1, 3)});
    return t;
}

} // namespace

CDISTINPUT_Edit_Soil::CDISTINPUT_Edit_Soil(CDistInputSettings& settings, const CMasterp& site)
    : CPropertyPage(355, SoilTemplate()), m_nKsatOption(settings.nKsatOption), m_settings(settings), m_site(site)
{
}

bool CDISTINPUT_Edit_Soil::OnInitDialog()
{
    OnClicked(kVaryKsat, [this] { OnVaryKsat(); });
    OnClicked(kGenerate, [this] { OnGenerateMinMax(); });
    CPropertyPage::OnInitDialog();
    // Set before LoadFromSettings, which returns at once while it is false and so does not touch
    // controls that are not there yet.
    m_bLoaded = true;
    LoadFromSettings();
    // Has to follow the load, since it reads the Ksat box that LoadFromSettings has just set.
    OnVaryKsat();
    return true;
}

void CDISTINPUT_Edit_Soil::LoadFromSettings()
{
    if (!m_bLoaded)
        return;
    const CDistInputSettings& s = m_settings;
    CheckDlgButton(kVaryBd, s.bVaryBulkDensity ? 1 : 0);
    CheckDlgButton(kVaryKsat, s.bVaryKsat ? 1 : 0);
    CopyFromRecord(m_bulkDensity, s.adBulkDensityMin, s.adBulkDensityMax);
    // The spare arrays have no controls on this page. They are carried through the members and
    // written back by OnApply.
    std::copy(std::begin(s.adSoilSpare1), std::end(s.adSoilSpare1), m_adSoilSpare[0]);
    std::copy(std::begin(s.adSoilSpare2), std::end(s.adSoilSpare2), m_adSoilSpare[1]);
    std::copy(std::begin(s.adSoilSpare3), std::end(s.adSoilSpare3), m_adSoilSpare[2]);
    std::copy(std::begin(s.adSoilSpare4), std::end(s.adSoilSpare4), m_adSoilSpare[3]);
    CopyFromRecord(m_ksat, s.adKsatMin, s.adKsatMax);
    ShowValues();
}

void CDISTINPUT_Edit_Soil::ShowValues()
{
    for (int i = 0; i < 10; ++i) {
        ShowRangeEnd(*this, kBdMin + i, m_bulkDensity.minimum[i]);
        ShowRangeEnd(*this, kBdMax + i, m_bulkDensity.maximum[i]);
        ShowRangeEnd(*this, kKsMin + i, m_ksat.minimum[i]);
        ShowRangeEnd(*this, kKsMax + i, m_ksat.maximum[i]);
        // The initial values come from the same site columns that the generated ranges are
        // computed from, so the user can compare the two.
        SetDlgItemText(kBdInit + i, DoubleToStrStream(m_site.soilpp[i][2]));
        SetDlgItemText(kKsInit + i, DoubleToStrStream(m_site.soilhp[i][3]));
    }
    CheckRadioButton(kKsatInitial, kKsat764,
        m_nKsatOption == 1 ? kKsat509 : m_nKsatOption == 2 ? kKsat764 : kKsatInitial);
}

void CDISTINPUT_Edit_Soil::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < 10; ++i) {
        ExchangeRangeEnd(*this, pDX, kBdMin + i, m_bulkDensity.minimum[i]);
        ExchangeRangeEnd(*this, pDX, kBdMax + i, m_bulkDensity.maximum[i]);
        ExchangeRangeEnd(*this, pDX, kKsMin + i, m_ksat.minimum[i]);
        ExchangeRangeEnd(*this, pDX, kKsMax + i, m_ksat.maximum[i]);
    }
    // Order is checked after all ten layers have been exchanged, and only down to the horizon
    // count, so a reversed pair in an unused layer does not matter.
    CheckRangeOrder(pDX, m_bulkDensity, m_site.HorizonCount(), "Bulk Density", kBdMin);
    CheckRangeOrder(pDX, m_ksat, m_site.HorizonCount(), "Ksat Hydraulic Conductivity", kKsMin);
}

void CDISTINPUT_Edit_Soil::OnVaryKsat()
{
    // The Ksat options say how to get a value that is not sampled, so they are open only while the
    // vary box is clear.
    const bool free = !IsDlgButtonChecked(kVaryKsat);
    for (int id : {kKsatInitial, kKsat509, kKsat764})
        EnableItem(id, free);
}

void CDISTINPUT_Edit_Soil::OnGenerateMinMax()
{
    // Replaces the ranges in the page's members only; the record keeps its old ones until OnApply.
    GenerateBulkDensityRanges(m_site, m_bulkDensity);
    GenerateKsatRanges(m_site, m_ksat);
    ShowValues();
}

int CDISTINPUT_Edit_Soil::ReadKsatOption() const
{
    // The inverse of the choice in ShowValues. 0 stands for the initial values and is also the
    // result when no button is checked.
    if (IsDlgButtonChecked(kKsat509))
        return 1;
    if (IsDlgButtonChecked(kKsat764))
        return 2;
    return 0;
}

bool CDISTINPUT_Edit_Soil::OnApply()
{
    m_nKsatOption = ReadKsatOption();
    CDistInputSettings& s = m_settings;
    CopyToRecord(m_bulkDensity, s.adBulkDensityMin, s.adBulkDensityMax);
    std::copy(std::begin(m_adSoilSpare[0]), std::end(m_adSoilSpare[0]), s.adSoilSpare1);
    std::copy(std::begin(m_adSoilSpare[1]), std::end(m_adSoilSpare[1]), s.adSoilSpare2);
    std::copy(std::begin(m_adSoilSpare[2]), std::end(m_adSoilSpare[2]), s.adSoilSpare3);
    std::copy(std::begin(m_adSoilSpare[3]), std::end(m_adSoilSpare[3]), s.adSoilSpare4);
    CopyToRecord(m_ksat, s.adKsatMin, s.adKsatMax);
    s.bVaryBulkDensity = IsDlgButtonChecked(kVaryBd) ? 1 : 0;
    s.bVaryKsat = IsDlgButtonChecked(kVaryKsat) ? 1 : 0;
    s.nKsatOption = m_nKsatOption;
    // Recomputed from the custom flags in the record, which this page leaves unchanged.
    UpdateCustomDistributionFlag(s);
    return CPropertyPage::OnApply();
}
