/*
 * Builds the page from a fixed template and carries its values between the site record, m_values
 * and the controls. OnInitDialog loads the record into m_values, and DoDataExchange moves m_values
 * to or from the controls with range checks. Radio clicks go through Cascade or ApplyEnables,
 * which touch the controls alone, so neither m_values nor the record follows a click at once.
 * OnApply reads the controls back into m_values and then stores them in the record.
 */
#include "input/hydrauliccontrolpage.h"

#include "input/inputpagedialogs.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/scenariorecords.h"

using P5 = CMyPropertyPage5;

namespace {

// Sty::Group starts a new radio group, and the group lasts until the next item that carries it.
// That is why some labels after a radio pair have the flag: it closes the pair. Item order within
// a group also fixes the index DDX_Radio gives, so moving radios changes what is stored.
const DialogTemplate kHydraulicControl{
    "Hydraulic Control",
    {
        {IDC_STATIC, Ctl::Static, "Crusting Surface?", 0, At(12, 14, 210, 20)},
        {P5::IDC_CRUST_YES, Ctl::Radio, "Yes", Sty::Group, At(230, 14, 56, 20)},
        {P5::IDC_CRUST_NO, Ctl::Radio, "No", 0, At(290, 14, 56, 20)},
        {IDC_STATIC, Ctl::Static, "Crust Conductivity (cm/hr)", Sty::Group, At(12, 42, 210, 20)},
        {P5::IDC_CRUST_CONDUCTIVITY, Ctl::Edit, "", 0, At(230, 40, 100, 24)},

        {IDC_STATIC, Ctl::Static, "Drains Present?", 0, At(12, 82, 210, 20)},
        {P5::IDC_DRAINS_YES, Ctl::Radio, "Yes", Sty::Group, At(230, 82, 56, 20)},
        {P5::IDC_DRAINS_NO, Ctl::Radio, "No", 0, At(290, 82, 56, 20)},
        {P5::IDC_HEAD_GATE, Ctl::Button, "HeadGate", Sty::Group | Sty::Hidden, At(350, 78, 90, 26)},
        {IDC_STATIC, Ctl::Static, "Depth from Surface to Drain (cm)", 0, At(12, 110, 210, 20)},
        {P5::IDC_DRAIN_DEPTH, Ctl::Edit, "", 0, At(230, 108, 100, 24)},
        {IDC_STATIC, Ctl::Static, "Drain Spacing (cm)", 0, At(12, 138, 210, 20)},
        {P5::IDC_DRAIN_SPACING, Ctl::Edit, "", 0, At(230, 136, 100, 24)},
        {IDC_STATIC, Ctl::Static, "Radius of Drain (cm)", 0, At(12, 166, 210, 20)},
        {P5::IDC_DRAIN_RADIUS, Ctl::Edit, "", 0, At(230, 164, 100, 24)},

        {IDC_STATIC, Ctl::Static, "High Water Table Present?", 0, At(12, 206, 210, 20)},
        {P5::IDC_WATER_TABLE_YES, Ctl::Radio, "Yes", Sty::Group, At(230, 206, 56, 20)},
        {P5::IDC_WATER_TABLE_NO, Ctl::Radio, "No", 0, At(290, 206, 56, 20)},
        {IDC_STATIC, Ctl::Static, "Water Table Leakage Rate (cm/hr)", Sty::Group, At(12, 234, 210, 20)},
        {P5::IDC_LEAKAGE, Ctl::Edit, "", 0, At(230, 232, 100, 24)},

        {IDC_STATIC, Ctl::GroupBox, "Bottom Boundary During Redistribution", 0, At(470, 6, 300, 112)},
        {P5::IDC_CONSTANT_HEAD, Ctl::Radio, "Constant Head", Sty::Group, At(486, 32, 260, 20)},
        {P5::IDC_UNIT_GRADIENT, Ctl::Radio, "Unit Gradient Flow", 0, At(486, 58, 260, 20)},
        {P5::IDC_CONSTANT_FLUX, Ctl::Radio, "Constant Flux", 0, At(486, 84, 260, 20)},

        {IDC_STATIC, Ctl::Static, "Field Saturation Fraction", Sty::Group, At(470, 136, 200, 20)},
        {P5::IDC_FIELD_SATURATION, Ctl::Edit, "", 0, At(680, 134, 90, 24)},
        {IDC_STATIC, Ctl::Static, "Unit Gradient Flow \nDuring Infiltration?", 0, At(470, 166, 200, 40)},
        {P5::IDC_UGFLOW_YES, Ctl::Radio, "Yes", Sty::Group, At(680, 176, 50, 20)},
        {P5::IDC_UGFLOW_NO, Ctl::Radio, "No", 0, At(730, 176, 50, 20)},

        {IDC_STATIC, Ctl::GroupBox, "Uniform Surface Mixing Equation", Sty::Group, At(470, 214, 300, 62)},
        {IDC_STATIC, Ctl::Static, "Mixing Parameter (1/cm)", 0, At(486, 242, 190, 20)},
        {P5::IDC_MIXING, Ctl::Edit, "", 0, At(680, 240, 80, 24)},
        {IDC_STATIC, Ctl::GroupBox, "Management Soil Moisture Threshold", 0, At(470, 284, 300, 62)},
        {IDC_STATIC, Ctl::Static, "1st Horizon Moisture Depletion ", 0, At(486, 312, 190, 20)},
        {P5::IDC_THRESHOLD, Ctl::Edit, "", 0, At(680, 310, 80, 24)},
    },
    790,
    360};

} // namespace

CMyPropertyPage5::CMyPropertyPage5(ScenarioRecords& records, const ScenarioState& state)
    : CPropertyPage(IDD, kHydraulicControl), m_records(records), m_state(state)
{
}

bool CMyPropertyPage5::OnInitDialog()
{
    // Loading comes before the base call, because the base class's first data exchange fills the
    // controls from m_values. In the other order the page would open with the struct's defaults.
    m_values = LoadHydraulicControl(m_records.masterp);
    CPropertyPage::OnInitDialog();

    SetToolTip(IDC_CRUST_YES, "no (yes/no)");
    SetToolTip(IDC_CRUST_CONDUCTIVITY, "1/5Ksat, (0.01, 20)");
    SetToolTip(IDC_DRAINS_YES, "no (yes/no)");
    SetToolTip(IDC_DRAIN_DEPTH, "10 (10,300)");
    SetToolTip(IDC_DRAIN_SPACING, "1000 (10,10000)");
    SetToolTip(IDC_DRAIN_RADIUS, "20 (5,50)");
    SetToolTip(IDC_WATER_TABLE_YES, "no (yes/no)");
    SetToolTip(IDC_LEAKAGE, "0.1 (0.1,1.0)");
    SetToolTip(IDC_CONSTANT_HEAD, "pressure at bottom is set at initial value");
    SetToolTip(IDC_UNIT_GRADIENT, "flow across bottom boundry is uniform");
    SetToolTip(IDC_CONSTANT_FLUX, "ONLY use this with a water table specified");
    SetToolTip(IDC_FIELD_SATURATION, "0.9 (0.8,1.0)");
    SetToolTip(IDC_UGFLOW_YES, "yes (yes/no)");
    SetToolTip(IDC_MIXING, "4.4 (0.0, 100.0)");
    SetToolTip(IDC_THRESHOLD, "0.8 (0.0, 1.0)");

    OnClicked(IDC_CRUST_YES, [this] { ApplyEnables(); });
    OnClicked(IDC_CRUST_NO, [this] { ApplyEnables(); });
    // DrainsYes also needs the site record, so a lambda binds it to fit the one-argument form
    // Cascade takes. Drains "No" changes no other control's value and only refreshes the enabling.
    OnClicked(IDC_DRAINS_YES, [this] { Cascade([this](ControlCascade& c) { DrainsYes(c, m_records.masterp); }); });
    OnClicked(IDC_DRAINS_NO, [this] { ApplyEnables(); });
    OnClicked(IDC_WATER_TABLE_YES, [this] { Cascade(WaterTableYes); });
    OnClicked(IDC_WATER_TABLE_NO, [this] { Cascade(WaterTableNo); });
    OnClicked(IDC_HEAD_GATE, [this] {
        // The opener is looked up at each click, not kept from when the page was made. If none is
        // set, the click does nothing.
        if (const auto& open = CurrentInputPageDialogs().headGate)
            open(m_records.masterm, m_state);
    });
    return true;
}

void CMyPropertyPage5::DoDataExchange(CDataExchange* pDX)
{
    HydraulicControl& v = m_values;
    // Runs in both directions, depending on pDX. DDX_Radio takes the first radio of a group and
    // yields the 0-based position of the checked one, or -1 if none is checked.
    DDX_Radio(pDX, IDC_CRUST_YES, v.crust);
    DDX_Text(pDX, IDC_CRUST_CONDUCTIVITY, v.crustConductivity);
    // Each range check directly follows the transfer of its own edit, because a failed check
    // returns the focus to the control exchanged last.
    DDV_MinMaxFloat(pDX, v.crustConductivity, 0.0f, 1000.0f);
    DDX_Radio(pDX, IDC_DRAINS_YES, v.drains);
    DDX_Text(pDX, IDC_DRAIN_DEPTH, v.drainDepth);
    DDV_MinMaxFloat(pDX, v.drainDepth, 0.0f, 10000.0f);
    DDX_Text(pDX, IDC_DRAIN_SPACING, v.drainSpacing);
    DDV_MinMaxFloat(pDX, v.drainSpacing, 0.0f, 10000.0f);
    DDX_Text(pDX, IDC_DRAIN_RADIUS, v.drainRadius);
    DDV_MinMaxFloat(pDX, v.drainRadius, 0.0f, 10000.0f);
    DDX_Radio(pDX, IDC_WATER_TABLE_YES, v.waterTable);
    DDX_Text(pDX, IDC_LEAKAGE, v.leakage);
    DDV_MinMaxFloat(pDX, v.leakage, 0.0f, 10000.0f);
    DDX_Radio(pDX, IDC_CONSTANT_HEAD, v.bottom);
    DDX_Text(pDX, IDC_FIELD_SATURATION, v.fieldSaturation);
    DDV_MinMaxFloat(pDX, v.fieldSaturation, 0.0f, 1.0f);
    DDX_Radio(pDX, IDC_UGFLOW_YES, v.unitGradient);
    DDX_Text(pDX, IDC_MIXING, v.mixing);
    DDV_MinMaxFloat(pDX, v.mixing, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_THRESHOLD, v.threshold);
    DDV_MinMaxFloat(pDX, v.threshold, 0.0f, 1.0f);
}

void CMyPropertyPage5::ApplyEnables()
{
    // A pair with nothing checked counts as 1 ("no") here, so an unset record leaves the dependent
    // edits disabled. Cascade keeps -1 apart for the same state, as it must not check a radio the
    // user never chose.
    const auto radio = [this](int yesId) { return IsDlgButtonChecked(yesId) == BST_CHECKED ? 0 : 1; };
    const HydraulicControlEnables e =
        ControlEnables(radio(IDC_CRUST_YES), radio(IDC_DRAINS_YES), radio(IDC_WATER_TABLE_YES));
    EnableItem(IDC_CRUST_CONDUCTIVITY, e.crustConductivity);
    EnableItem(IDC_DRAIN_DEPTH, e.drainEdits);
    EnableItem(IDC_DRAIN_SPACING, e.drainEdits);
    EnableItem(IDC_DRAIN_RADIUS, e.drainEdits);
    // Visibility follows the drains radio, while enabling depends on whether a head gate dialog is
    // available, so the button can be visible yet disabled.
    ShowItem(IDC_HEAD_GATE, e.headGate);
    // Without the head gate dialog the button stays disabled.
    EnableItem(IDC_HEAD_GATE, bool(CurrentInputPageDialogs().headGate));
    EnableItem(IDC_LEAKAGE, e.leakage);
}

// Takes a snapshot of the controls, lets `change` edit it, and writes the whole snapshot back.
// Fields that `change` leaves alone return to their controls with the same value, so the rules
// themselves need no access to the window.
void CMyPropertyPage5::Cascade(const std::function<void(ControlCascade&)>& change)
{
    const auto index = [this](int yesId, int noId) {
        return IsDlgButtonChecked(yesId) == BST_CHECKED ? 0 : (IsDlgButtonChecked(noId) == BST_CHECKED ? 1 : -1);
    };
    ControlCascade c;
    c.drains = index(IDC_DRAINS_YES, IDC_DRAINS_NO);
    c.waterTable = index(IDC_WATER_TABLE_YES, IDC_WATER_TABLE_NO);
    const int bottomId = GetCheckedRadioButton(IDC_CONSTANT_HEAD, IDC_CONSTANT_FLUX);
    // The three bottom boundary ids lie two apart, so halving the offset gives the index: 1105
    // gives (1105 - 1101) / 2 = 2, constant flux. An id of 0 means nothing is checked and becomes
    // -1. The write-back below reverses this with 2 * index, so renumbering the ids breaks both.
    c.bottom = bottomId ? (bottomId - IDC_CONSTANT_HEAD) / 2 : -1;
    c.drainDepth = GetDlgItemText(IDC_DRAIN_DEPTH);
    c.drainSpacing = GetDlgItemText(IDC_DRAIN_SPACING);
    c.drainRadius = GetDlgItemText(IDC_DRAIN_RADIUS);
    c.fieldSaturation = GetDlgItemText(IDC_FIELD_SATURATION);
    change(c);
    // A negative index leaves the pair as it is, so an unanswered question stays unanswered.
    const auto check = [this](int yesId, int noId, int index) {
        if (index >= 0)
            CheckRadioButton(yesId, noId, index == 0 ? yesId : noId);
    };
    check(IDC_DRAINS_YES, IDC_DRAINS_NO, c.drains);
    check(IDC_WATER_TABLE_YES, IDC_WATER_TABLE_NO, c.waterTable);
    if (c.bottom >= 0)
        CheckRadioButton(IDC_CONSTANT_HEAD, IDC_CONSTANT_FLUX, IDC_CONSTANT_HEAD + 2 * c.bottom);
    SetDlgItemText(IDC_DRAIN_DEPTH, c.drainDepth);
    SetDlgItemText(IDC_DRAIN_SPACING, c.drainSpacing);
    SetDlgItemText(IDC_DRAIN_RADIUS, c.drainRadius);
    SetDlgItemText(IDC_FIELD_SATURATION, c.fieldSaturation);
    // Must come last, since it reads the radios that were just set. Water table "No", for example,
    // also takes the drains away, and the drain edits have to be disabled with them.
    ApplyEnables();
}

bool CMyPropertyPage5::OnSetActive()
{
    const bool ok = CPropertyPage::OnSetActive();
    // Filling the controls does not go through the click handlers, so the enabled state is brought
    // in line here on each activation, including the first.
    ApplyEnables();
    return ok;
}

bool CMyPropertyPage5::OnApply()
{
    // A refused value keeps the sheet open on this page rather than writing
    // half-checked values.
    if (!UpdateData(true))
        return false;
    // Reached only after every range check has passed, so the record receives the complete set of
    // values or none of them.
    StoreHydraulicControl(m_values, m_records.masterp);
    CPropertyPage::OnOK();
    return true;
}
