/*
 * Edits the ranges of water content at 1/3 and 15 bar, how the 15-bar value is obtained when it is
 * not varied, and the use of custom distributions. Opening the page first reads the Brooks-Corey
 * method, because that decides which 15-bar controls are usable, then loads the record into the
 * members and shows them. DoDataExchange moves the numbers between controls and members, and
 * OnApply stores them and settles conflicts with other varied properties. The settings record is
 * shared by reference with the custom distribution dialog.
 */
#include "distinput/distwatercappage.h"

#include "distinput/custdistdialog.h"
#include "distinput/layerrangelayout.h"
#include "distinput/distinputtemplatewriter.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/convert.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The range ids are bases of ten-id blocks, one id per layer: the 15-bar minimum of the fourth
// layer is 2069 + 3 = 2072. The ids 2066 to 2068 sit between the 1/3-bar and 15-bar blocks, so
// neither block can grow.
enum : int {
    k3Min = 2036, k3Init = 2046, k3Max = 2056, k15Min = 2069, k15Init = 2079, k15Max = 2089, kVary3 = 2034,
    kVary15 = 2035, kOptInitial = 2066, kOptPercent = 2067, kOptOneParameter = 2224, kPercent = 2068,
    kPercentLabel = 2165, kUse3 = 1678, kUse15 = 1679, kEdit3 = 2236, kEdit15 = 2237, kGenerate = 2099,
};

DialogTemplate WaterCapTemplate()
{
    DialogTemplate t{"Soil Water Capacity", {}};
    const int below = AddLayerGroup(t, {"1/3 Bar", k3Min, k3Init, k3Max, kVary3}, 0, 0);
    AddLayerGroup(t, {"15 Bar", k15Min, k15Init, k15Max, kVary15, "Soil Layer %d:", "Full BC method only:"}, 0, 4);
    // The row advances inside the last control of each line, so a control added to a line must go
    // before the one with row++. From below the lines are the options title, the options, the
    // custom title, the custom boxes and the button, at below + 0 to below + 4.
    int row = below;
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "15bar Options", 0, Cell(row++, 0, 1, 8)});
    t.controls.push_back({kOptInitial, Ctl::Radio, "Initial Values", Sty::Group, Cell(row, 0)});
    t.controls.push_back({kOptPercent, Ctl::Radio, "15 Bar=", 0, Cell(row, 1)});
    t.controls.push_back({kPercent, Ctl::Edit, "", 0, Cell(row, 2)});
    t.controls.push_back({kPercentLabel, Ctl::Static, "% of 1/3 Bar", 0, Cell(row, 3)});
    t.controls.push_back({kOptOneParameter, Ctl::Radio, "One Parameter Model", 0, Cell(row++, 4, 1, 2)});
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Custom Distributions", 0, Cell(row++, 0, 1, 8)});
    t.controls.push_back({kUse3, Ctl::CheckBox, "Use 1/3 Bar Distribution", 0, Cell(row, 0, 1, 2)});
    t.controls.push_back({kEdit3, Ctl::Button, "1/3 Bar Distribution", 0, Cell(row, 2, 1, 2)});
    t.controls.push_back({kUse15, Ctl::CheckBox, "Use 15 Bar Distribution", 0, Cell(row, 4, 1, 2)});
    t.controls.push_back({kEdit15, Ctl::Button, "15 Bar Distribution", 0, Cell(row++, 6, 1, 2)});
    t.controls.push_back({kGenerate, Ctl::Button, "Generate Min/Max Values", 0, Cell(row, 5, 1, 3)});
    return t;
}

} // namespace

CDISTINPUT_Edit_WaterCap::CDISTINPUT_Edit_WaterCap(std::string scenarioDir, CDistInputSettings& settings,
                                                   const CMasterp& site)
    : CPropertyPage(357, WaterCapTemplate()), m_nOption(settings.nWaterCapOption),
      m_d15BarPercent(settings.d15BarPercent), m_bVary3Bar(settings.bVary3Bar != 0),
      m_bVary15Bar(settings.bVary15Bar != 0), m_scenarioDir(std::move(scenarioDir)), m_settings(settings), m_site(site)
{
}

bool CDISTINPUT_Edit_WaterCap::OnInitDialog()
{
    OnClicked(kVary15, [this] { Update15BarOptions(); });
    OnClicked(kGenerate, [this] { OnGenerateMinMax(); });
    OnClicked(kUse3, [this] { OnUseDistribution(0); });
    OnClicked(kUse15, [this] { OnUseDistribution(1); });
    OnClicked(kEdit3, [this] { OnEditDistribution(0); });
    OnClicked(kEdit15, [this] { OnEditDistribution(1); });
    CPropertyPage::OnInitDialog();
    // A stored percentage of 0 is taken as not set and starts at 50. LoadFromSettings does not
    // read the percentage again, so the default lasts until ShowValues displays it.
    if (m_d15BarPercent == 0.0)
        m_d15BarPercent = 50.0;
    m_bLoaded = true;
    // Must come before LoadFromSettings: with method 1 it clears bVary15Bar in the record, and the
    // load then shows the box from that cleared flag. Update15BarOptions and Lock15BarRanges also
    // depend on m_nMethod.
    m_nMethod = ReadBrooksCoreyMethods();
    LoadFromSettings();
    Update15BarOptions();
    Lock15BarRanges();
    return true;
}

int CDISTINPUT_Edit_WaterCap::ReadBrooksCoreyMethods()
{
    // The template writer serves only as a reader here; it needs the scenario folder to find the
    // files, and none of its Write methods is called.
    CDistInputTemplateWriter reader(m_settings, m_site);
    reader.m_strScenarioDir = m_scenarioDir;
    const int method = reader.ReadBrooksCoreyMethods();
    if (method == 1) {
        // The 15-bar value follows the 1/3-bar one: it can be neither varied nor derived here.
        m_bVary15Bar = false;
        // Changes the sheet's copy of the settings as soon as the page opens, without waiting for
        // OnApply.
        m_settings.bVary15Bar = 0;
        CheckDlgButton(kVary15, 0);
        for (int id : {kVary15, kOptInitial, kOptPercent, kPercentLabel, kPercent, kOptOneParameter})
            EnableItem(id, false);
    }
    return method;
}

void CDISTINPUT_Edit_WaterCap::LoadFromSettings()
{
    // Nothing is loaded until OnInitDialog has set the flag, since the calls below need the
    // controls.
    if (!m_bLoaded)
        return;
    const CDistInputSettings& s = m_settings;
    CheckDlgButton(kVary3, s.bVary3Bar ? 1 : 0);
    CopyFromRecord(m_3Bar, s.ad3BarMin, s.ad3BarMax);
    CheckDlgButton(kVary15, s.bVary15Bar ? 1 : 0);
    CopyFromRecord(m_15Bar, s.ad15BarMin, s.ad15BarMax);
    ShowValues();
}

void CDISTINPUT_Edit_WaterCap::ShowValues()
{
    for (int i = 0; i < 10; ++i) {
        ShowRangeEnd(*this, k3Min + i, m_3Bar.minimum[i]);
        ShowRangeEnd(*this, k3Max + i, m_3Bar.maximum[i]);
        ShowRangeEnd(*this, k15Min + i, m_15Bar.minimum[i]);
        ShowRangeEnd(*this, k15Max + i, m_15Bar.maximum[i]);
        SetDlgItemText(k3Init + i, DoubleToStrStream(m_site.soilhp[i][6]));
        SetDlgItemText(k15Init + i, DoubleToStrStream(m_site.soilhp[i][8]));
    }
    CheckRadioButton(kOptInitial, kOptOneParameter,
        m_nOption == 0 ? kOptInitial : m_nOption == 1 ? kOptPercent : kOptOneParameter);
    ShowRangeEnd(*this, kPercent, m_d15BarPercent);
    const CDistInputSettings& s = m_settings;
    // A custom distribution takes the place of sampling from the range, so its vary box is locked
    // while it is in use. OnUseDistribution releases the box when the user unticks the
    // distribution.
    if (s.bCustom3Bar) {
        CheckDlgButton(kUse3, 1);
        EnableItem(kVary3, false);
    }
    if (s.bCustom15Bar) {
        CheckDlgButton(kUse15, 1);
        EnableItem(kVary15, false);
    }
}

void CDISTINPUT_Edit_WaterCap::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < 10; ++i) {
        ExchangeRangeEnd(*this, pDX, k3Min + i, m_3Bar.minimum[i]);
        ExchangeRangeEnd(*this, pDX, k3Max + i, m_3Bar.maximum[i]);
        ExchangeRangeEnd(*this, pDX, k15Min + i, m_15Bar.minimum[i]);
        ExchangeRangeEnd(*this, pDX, k15Max + i, m_15Bar.maximum[i]);
    }
    ExchangeRangeEnd(*this, pDX, kPercent, m_d15BarPercent);
    // Both checks run whether or not the property is varied, but only for layers down to the
    // horizon count.
    CheckRangeOrder(pDX, m_3Bar, m_site.HorizonCount(), "1/3 Bar", k3Min);
    CheckRangeOrder(pDX, m_15Bar, m_site.HorizonCount(), "15 Bar", k15Min);
}

void CDISTINPUT_Edit_WaterCap::Update15BarOptions()
{
    // The options describe a 15-bar value that is not sampled, so they need a clear vary box. They
    // also need method 0: with another method they stay closed whatever the box says.
    const bool enable = !IsDlgButtonChecked(kVary15) && m_nMethod == 0;
    for (int id : {kOptInitial, kOptPercent, kPercentLabel, kPercent, kOptOneParameter})
        EnableItem(id, enable);
}

void CDISTINPUT_Edit_WaterCap::Lock15BarRanges()
{
    // Only method 1 locks the ranges. The boxes still show the values of all ten layers but cannot
    // be edited.
    if (m_nMethod != 1)
        return;
    for (int i = 0; i < 10; ++i)
        for (int id : {k15Min + i, k15Init + i, k15Max + i})
            EnableItem(id, false);
}

void CDISTINPUT_Edit_WaterCap::OnGenerateMinMax()
{
    // Fills both properties together because the 1/3-bar minimum depends on the 15-bar maximum.
    // The message that follows explains the rule each time, even when no layer had to be adjusted.
    GenerateWaterCapacityRanges(m_site, m_3Bar, m_15Bar);
    ShowValues();
    NivorMessageBox(this,
        "Generated defaults are +- 15% the Intial value for each layer.\nWhen 15 bar max > 1/3 bar min:\n1/3 bar min "
        "is set to 1% more of 15 bar max",
        "NIVOR2", MB_OK);
}

void CDISTINPUT_Edit_WaterCap::OnUseDistribution(int property)
{
    // Property 0 is 1/3 bar and 1 is 15 bar, the same index that anCustomSets and the dialog take.
    const int box = property == 0 ? kUse3 : kUse15;
    const int vary = property == 0 ? kVary3 : kVary15;
    // The box may stay ticked only when the record counts at least one supplied set for the
    // property; otherwise the message is shown and the tick is taken back.
    if (m_settings.anCustomSets[property] != 0) {
        EnableItem(vary, !IsDlgButtonChecked(box));
        return;
    }
    NivorMessageBox(this, "No supplied sets.\nPlease supply sets before attemping to use.", "NIVOR2",
        MB_OK | MB_ICONERROR);
    CheckDlgButton(box, 0);
}

void CDISTINPUT_Edit_WaterCap::OnEditDistribution(int property)
{
    // The dialog gets the page's own settings reference, so the set counts tested in
    // OnUseDistribution come from the same record.
    CDISTINPUT_Edit_CustDist dialog(m_scenarioDir, property, m_settings, m_site, nullptr);
    dialog.DoModal();
}

void CDISTINPUT_Edit_WaterCap::ReadOptionChoice()
{
    // With no button checked m_nOption keeps its earlier value, unlike the soil page, where that
    // case gives 0.
    if (IsDlgButtonChecked(kOptInitial))
        m_nOption = 0;
    else if (IsDlgButtonChecked(kOptPercent))
        m_nOption = 1;
    else if (IsDlgButtonChecked(kOptOneParameter))
        m_nOption = 2;
}

bool CDISTINPUT_Edit_WaterCap::OnApply()
{
    ReadOptionChoice();
    CDistInputSettings& s = m_settings;
    s.bVary3Bar = IsDlgButtonChecked(kVary3) ? 1 : 0;
    CopyToRecord(m_3Bar, s.ad3BarMin, s.ad3BarMax);
    s.bVary15Bar = IsDlgButtonChecked(kVary15) ? 1 : 0;
    CopyToRecord(m_15Bar, s.ad15BarMin, s.ad15BarMax);
    s.bCustom3Bar = IsDlgButtonChecked(kUse3) ? 1 : 0;
    s.bCustom15Bar = IsDlgButtonChecked(kUse15) ? 1 : 0;
    // Water contents win over porosity and bubbling pressure: with bVary3Bar and bVaryS2 both 1,
    // bVaryS2 and bVaryA2 end as 0 and the user is told. The test needs the vary flags stored just
    // above.
    if ((s.bVary3Bar || s.bVary15Bar) && (s.bVaryS2 || s.bVaryA2)) {
        s.bVaryA2 = 0;
        s.bVaryS2 = 0;
        NivorMessageBox(this,
            "Error: Cannot estimate Porosity or Bubbling Pressure at the same time as water content (1/3 or 15 bar).",
            "NIVOR2", MB_OK);
    }
    // Only a warning: the ranges are already in the record and stay as entered. It matters only
    // when both properties are sampled, as then a draw at 15 bar could reach one at 1/3 bar.
    if (s.bVary3Bar && s.bVary15Bar && WaterRangesOverlap(s.ad3BarMin, s.ad15BarMax, m_site.HorizonCount()))
        NivorMessageBox(this,
            "Warning: Overlapping parameter ranges for 1/3 and 15 bar can cause problems with Distributed Input.",
            "NIVOR2", MB_OK);
    s.nWaterCapOption = m_nOption;
    const char* message = nullptr;
    // message stays null when the value was acceptable. An entry of 120 is stored as 99, one of
    // 0.2 as 1, and the member takes the corrected value too.
    m_d15BarPercent = Clamp15BarPercent(m_d15BarPercent, &message);
    if (message)
        NivorMessageBox(this, message, "NIVOR2", MB_OK);
    s.d15BarPercent = m_d15BarPercent;
    // Has to follow the storing of bCustom3Bar and bCustom15Bar, from which the combined flag is
    // computed.
    UpdateCustomDistributionFlag(s);
    return CPropertyPage::OnApply();
}
