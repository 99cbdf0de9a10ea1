/*
 * Shows the general site values as a property page and writes them back on OK. The controls
 * exchange only with m_info: OnInitDialog fills it from the records, DoDataExchange moves and
 * checks the values, and OnApply stores them once the whole page has passed. Until then, edits in
 * the fields leave the site and settings records as they were. The CO2 button follows the value in
 * the CO2 field.
 */
#include "input/generalinfopage.h"

#include "input/inputpagedialogs.h"
#include "input/siteglobals.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/scenariorecords.h"

#include <utility>

using L = GeneralInfoLimits;

namespace {

// The cells form a grid of nine rows, with labels in columns 0 and 2 and their edit fields in
// columns 1 and 3. The CO2 button starts hidden because its state depends on a value known only
// after loading; OnInitDialog then decides.
const DialogTemplate kGeneralInformation{
    "General Information",
    {
        {IDC_STATIC, Ctl::Static, "Identifying Name", 0, Cell(0, 0)},
        {CMyPropertyPage1::IDC_NAME, Ctl::Edit, "", 0, Cell(0, 1, 1, 3)},
        {IDC_STATIC, Ctl::Static, "County", 0, Cell(1, 0)},
        {CMyPropertyPage1::IDC_COUNTY, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "State", 0, Cell(1, 2)},
        {CMyPropertyPage1::IDC_STATE, Ctl::Edit, "", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Field #", 0, Cell(2, 0)},
        {CMyPropertyPage1::IDC_FIELD, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Soil series name for your site", 0, Cell(3, 0)},
        {CMyPropertyPage1::IDC_SERIES, Ctl::Edit, "", 0, Cell(3, 1, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Area (ha)", 0, Cell(4, 0)},
        {CMyPropertyPage1::IDC_AREA, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Elevation (m)", 0, Cell(4, 2)},
        {CMyPropertyPage1::IDC_ELEVATION, Ctl::Edit, "", 0, Cell(4, 3)},
        {IDC_STATIC, Ctl::Static, "Aspect (degrees)", 0, Cell(5, 0)},
        {CMyPropertyPage1::IDC_ASPECT, Ctl::Edit, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Latitude (degrees)", 0, Cell(5, 2)},
        {CMyPropertyPage1::IDC_LATITUDE, Ctl::Edit, "", 0, Cell(5, 3)},
        {IDC_STATIC, Ctl::Static, "Slope (degrees)", 0, Cell(6, 0)},
        {CMyPropertyPage1::IDC_SLOPE, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::Static, "Longitude * (degrees)", 0, Cell(6, 2)},
        {CMyPropertyPage1::IDC_LONGITUDE, Ctl::Edit, "", 0, Cell(6, 3)},
        {IDC_STATIC, Ctl::Static, "Climate Zone *", 0, Cell(7, 0)},
        {CMyPropertyPage1::IDC_CLIMATE_ZONE, Ctl::Edit, "", 0, Cell(7, 1)},
        {IDC_STATIC, Ctl::Static, "(rain/yr 1<10in;2=10-20in;3>20in)", 0, Cell(7, 2, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Ambient CO2 * (ppm)", 0, Cell(8, 0)},
        {CMyPropertyPage1::IDC_CO2, Ctl::Edit, "", 0, Cell(8, 1)},
        {CMyPropertyPage1::IDC_CO2_INPUT, Ctl::Button, "CO2 Input", Sty::Hidden, Cell(8, 2)},
    }};

} // namespace

// Keeps a reference to the records, not a copy, so they must outlive the page.
CMyPropertyPage1::CMyPropertyPage1(ScenarioRecords& records, std::string scenarioDir)
    : CPropertyPage(IDD, kGeneralInformation), m_scenarioDir(std::move(scenarioDir)), m_records(records)
{
    // Shown until the window loads the records.
    m_info.area = m_records.masterp.area;
}

bool CMyPropertyPage1::OnInitDialog()
{
    // Has to come before the base call, which in the MFC manner fills the controls from m_info
    // through DoDataExchange; in the other order the page would open with the struct's defaults.
    m_info = LoadGeneralInfo(m_records.masterp, m_records.masters);
    CPropertyPage::OnInitDialog();

    SetToolTip(IDC_NAME, "Enter a unique name for this scenario");
    SetToolTip(IDC_COUNTY, "Enter county name");
    SetToolTip(IDC_STATE, "Enter state name");
    SetToolTip(IDC_FIELD, "Enter an identifying number");
    SetToolTip(IDC_SERIES, "Enter name of dominate soil series");
    // The tips from here on give a usual value and range as guidance only. What is enforced are
    // the limits in DoDataExchange: the area tip says 1 to 100, while 0 to 1000 is accepted.
    SetToolTip(IDC_AREA, "1 (1,100)");
    SetToolTip(IDC_ELEVATION, "100 (0,1000)");
    SetToolTip(IDC_ASPECT, "90 (0,359)");
    SetToolTip(IDC_LATITUDE, "40 (0,90)");
    SetToolTip(IDC_SLOPE, "1 (0,90)");
    SetToolTip(IDC_LONGITUDE, "104 (0,180)");
    SetToolTip(IDC_CLIMATE_ZONE, "2 (1,3)");
    SetToolTip(IDC_CO2, "330, 0=enter by year");

    // Sets the state for the loaded value; later changes come through the edit handler registered
    // next.
    ShowItem(IDC_CO2_INPUT, ShowCo2InputButton(m_info.co2));
    OnEditChange(IDC_CO2, [this] { OnChangeCo2(); });
    // The yearly CO2 dialog belongs to the management editors: without it
    // the button does nothing.
    OnClicked(IDC_CO2_INPUT, [this] {
        // Looked up at the click and not when the page opens, so an editor installed in between is
        // still found.
        if (const auto& open = CurrentInputPageDialogs().co2Input)
            open(m_scenarioDir, m_records.masterm);
    });
    return true;
}

// Serves both directions, as pDX says. Each check stands right after the transfer of its own
// field, since MFC-style validation reports a failure against the control exchanged last. A new
// field needs its pair kept together in the same way, with its limits taken from GeneralInfoLimits
// so that page and GeneralInfoWithinLimits agree.
void CMyPropertyPage1::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_info.identifyingName);
    DDV_MaxChars(pDX, m_info.identifyingName, L::kNameChars);
    DDX_Text(pDX, IDC_COUNTY, m_info.county);
    DDV_MaxChars(pDX, m_info.county, L::kCountyChars);
    DDX_Text(pDX, IDC_STATE, m_info.state);
    DDV_MaxChars(pDX, m_info.state, L::kStateChars);
    DDX_Text(pDX, IDC_FIELD, m_info.fieldNumber);
    DDV_MaxChars(pDX, m_info.fieldNumber, L::kFieldChars);
    DDX_Text(pDX, IDC_SERIES, m_info.soilSeriesName);
    DDV_MaxChars(pDX, m_info.soilSeriesName, L::kSeriesChars);
    DDX_Text(pDX, IDC_AREA, m_info.area);
    DDV_MinMaxFloat(pDX, m_info.area, L::kAreaMin, L::kAreaMax);
    DDX_Text(pDX, IDC_ELEVATION, m_info.elevation);
    DDV_MinMaxFloat(pDX, m_info.elevation, L::kElevMin, L::kElevMax);
    DDX_Text(pDX, IDC_ASPECT, m_info.aspect);
    DDV_MinMaxFloat(pDX, m_info.aspect, L::kAspectMin, L::kAspectMax);
    DDX_Text(pDX, IDC_LATITUDE, m_info.latitude);
    DDV_MinMaxFloat(pDX, m_info.latitude, L::kLatMin, L::kLatMax);
    DDX_Text(pDX, IDC_SLOPE, m_info.slope);
    DDV_MinMaxFloat(pDX, m_info.slope, L::kSlopeMin, L::kSlopeMax);
    DDX_Text(pDX, IDC_LONGITUDE, m_info.longitude);
    DDV_MinMaxFloat(pDX, m_info.longitude, L::kLongMin, L::kLongMax);
    DDX_Text(pDX, IDC_CLIMATE_ZONE, m_info.climateZone);
    DDV_MinMaxInt(pDX, m_info.climateZone, L::kZoneMin, L::kZoneMax);
    DDX_Text(pDX, IDC_CO2, m_info.co2);
    DDV_MinMaxInt(pDX, m_info.co2, L::kCo2Min, L::kCo2Max);
}

void CMyPropertyPage1::OnChangeCo2()
{
    // The button test reads m_info and not the control, so the typed text must be fetched first:
    // 330 hides the button, 0 shows it.
    UpdateData(true);
    ShowItem(IDC_CO2_INPUT, ShowCo2InputButton(m_info.co2));
}

bool CMyPropertyPage1::OnApply()
{
    // A refused value keeps the sheet open on this page rather than
    // writing half-checked values.
    if (!UpdateData(true))
        return false;
    // The horizon count comes from the same site record, so names beyond the horizons in use are
    // not touched.
    StoreGeneralInfo(m_info, m_records.masterp, m_records.masters, m_records.masterp.nhor);
    CPropertyPage::OnOK();
    return true;
}
