/*
 * Lays out the PET page and carries its values between the masterp record, the working copy
 * m_values and the controls. OnInitDialog loads m_values from the record; OnApply validates the
 * edits and combos through the exchange and stores the copy back. The hourly, OMBER and Zodeduv
 * radios take no part in that exchange: a click, like a change of stress method, runs a rule on
 * m_values.switches, and ShowSwitches then redraws the controls from the result. Between load and
 * store, m_values.switches is therefore the state that counts, and the radios only mirror it.
 */
#include "input/petpage.h"

#include "input/observeddata.h"
#include "input/omberemissivity.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"
#include "shared/scenariorecords.h"

using P7 = CMyPropertyPage7;

namespace {

// Cells give row, column, row span and column span: value fields fill columns 0 and 1, methods and
// switches columns 2 to 4. Sty::Group on a Yes radio starts a new group, which keeps the three
// Yes/No pairs independent. The OMBER controls and the Canopy Data button start hidden and appear
// through ShowSwitches. The Zodeduv radios are disabled as well, and ShowSwitches sets their check
// without changing their visibility.
const DialogTemplate kPet{
    "PET",
    {
        {IDC_STATIC, Ctl::GroupBox, "Albedo Information", 0, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Albedo of dry soil", 0, Cell(1, 0)},
        {P7::IDC_DRY_ALBEDO, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Albedo of wet soil", 0, Cell(2, 0)},
        {P7::IDC_WET_ALBEDO, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Albedo of crop at maturity", 0, Cell(3, 0)},
        {P7::IDC_CROP_ALBEDO, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Albedo of fresh residue", 0, Cell(4, 0)},
        {P7::IDC_RESIDUE_ALBEDO, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Meteorology Parameters", 0, Cell(5, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Wind measurement height  (m)", 0, Cell(6, 0)},
        {P7::IDC_WIND_HEIGHT, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::Static, "Average daily sunshine fraction", 0, Cell(7, 0)},
        {P7::IDC_SUNSHINE, Ctl::Edit, "", 0, Cell(7, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Pan Coefficient", 0, Cell(8, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static,
         "This is the average daily pan\ncoefficient for the crop.  Used \n only when evaporative pan \ndata is "
         "provided.",
         Sty::MultiLine, Cell(9, 0)},
        {P7::IDC_PAN, Ctl::Edit, "", 0, Cell(9, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Resistance Parameters", 0, Cell(10, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Surface Soil Resistance for the S-W PET (s/m)", 0, Cell(11, 0)},
        {P7::IDC_RESISTANCE, Ctl::Edit, "", 0, Cell(11, 1)},

        {IDC_STATIC, Ctl::GroupBox, "Plant Water Stress Calculation Methods", 0, Cell(0, 2, 1, 3)},
        {P7::IDC_STRESS_METHOD, Ctl::Combo, "", Sty::DropDownList, Cell(1, 2, 1, 3)},
        {IDC_STATIC, Ctl::GroupBox, "PET Calculation Method", 0, Cell(2, 2, 1, 3)},
        {P7::IDC_PET_METHOD, Ctl::Combo, "", Sty::DropDownList, Cell(3, 2, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Initial Crop Coeff", 0, Cell(4, 2)},
        {P7::IDC_KC_INITIAL, Ctl::Edit, "", 0, Cell(4, 3)},
        {IDC_STATIC, Ctl::Static, "Max Crop Coeff", 0, Cell(5, 2)},
        {P7::IDC_KC_MAX, Ctl::Edit, "", 0, Cell(5, 3)},
        {IDC_STATIC, Ctl::GroupBox, "Surface Energy Balance Options", 0, Cell(6, 2, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Hourly ET Timestep?", 0, Cell(7, 2)},
        {P7::IDC_HOURLY_YES, Ctl::Radio, "Yes", Sty::Group, Cell(7, 3)},
        {P7::IDC_HOURLY_NO, Ctl::Radio, "No", 0, Cell(7, 4)},
        {IDC_STATIC, Ctl::Static, "Use OMBER Module?", 0, Cell(8, 2)},
        {P7::IDC_OMBER_YES, Ctl::Radio, "Yes", Sty::Group, Cell(8, 3)},
        {P7::IDC_OMBER_NO, Ctl::Radio, "No", 0, Cell(8, 4)},
        {P7::IDC_ZODEDUV_YES, Ctl::Radio, "Yes", Sty::Group | Sty::Hidden | Sty::Disabled, Cell(9, 3)},
        {P7::IDC_ZODEDUV_NO, Ctl::Radio, "No", Sty::Hidden | Sty::Disabled, Cell(9, 4)},
        {P7::IDC_OMBER_GROUP, Ctl::GroupBox, "OMBER Input", Sty::Hidden, Cell(10, 2, 1, 3)},
        {P7::IDC_OMBER_LABEL, Ctl::Static, "Fraction Plastic Cover [0..1]", Sty::Hidden, Cell(11, 2)},
        {P7::IDC_PLASTIC_COVER, Ctl::Edit, "", Sty::Hidden, Cell(11, 3)},
        {P7::IDC_CANOPY_DATA, Ctl::Button, "Canopy Data", Sty::Hidden, Cell(12, 2)},
        {P7::IDC_PLASTIC_PROP, Ctl::Button, "Plastic Prop", Sty::Hidden, Cell(12, 3)},
        {P7::IDC_OMBER_NOTE, Ctl::Static,
         "Note: Hmin= 35 Bar under Advanced Richards Equation Button should be set for this module.",
         Sty::Hidden | Sty::MultiLine, Cell(13, 2, 1, 3)},
    }};

} // namespace

// The records and the state are kept as references, so both must outlive the page; the folder
// names are moved into strings of its own. m_values is not filled until OnInitDialog.
CMyPropertyPage7::CMyPropertyPage7(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state,
                                   std::string startupDir)
    : CPropertyPage(IDD, kPet), m_scenarioDir(std::move(scenarioDir)), m_startupDir(std::move(startupDir)),
      m_records(records), m_state(state)
{
}

bool CMyPropertyPage7::OnInitDialog()
{
    // Loading comes first because the switch fix-up and the base OnInitDialog below both work from
    // m_values.
    m_values = LoadPetOptions(m_records.masterp);
    // The position in this list is the value kept in stressMethod, so the order must agree with
    // the rules in petoptions.h and with the 0..4 check in DoDataExchange.
    if (auto* c = GetDlgItemAs<CComboBox>(IDC_STRESS_METHOD))
        for (const char* s : {"Potential Water Uptake/ Potential T", "Nimah-Hanks Uptake/ Potential T",
                              "(Nimah-Hanks Uptake + AE)/ PET", "Nimah-Hanks/OMBER-PT  [use OMBER-AET]",
                              "Potential Water Uptake/OMBER-PT"})
            c->AddString(s);
    // Filled before the base OnInitDialog for the same reason as the list above: the exchange
    // selects by index, and an empty combo has no entry to select. Positions 0..2 are the values
    // of petMethod.
    if (auto* c = GetDlgItemAs<CComboBox>(IDC_PET_METHOD))
        for (const char* s : {"Shuttleworth-Wallace (Default)", "ASCE Standardized Reference (Tall)",
                              "ASCE Standardized Reference (Short)"})
            c->AddString(s);
    // A module that is on needs the hourly step.
    if (m_values.switches.omber || m_values.switches.zodeduv)
        m_values.switches.hourly = true;
    // Runs the first exchange, from m_values into the controls.
    CPropertyPage::OnInitDialog();

    SetToolTip(IDC_DRY_ALBEDO, "0.2 (0.01,0.9)");
    SetToolTip(IDC_WET_ALBEDO, "0.3 (0.02,0.9)");
    SetToolTip(IDC_CROP_ALBEDO, "0.7 (0.01,0.9)");
    SetToolTip(IDC_RESIDUE_ALBEDO, "0.22 (0.01,0.9");
    SetToolTip(IDC_WIND_HEIGHT, "2 (0.5,10)");
    SetToolTip(IDC_SUNSHINE, "0.8 (0.5,1.0)");
    SetToolTip(IDC_PAN, "0.7 (0.6,1.0)");
    SetToolTip(IDC_RESISTANCE, "200 (-2,500)");
    SetToolTip(IDC_KC_INITIAL, ".40(0.0,1.3)");
    SetToolTip(IDC_KC_MAX, "1.0 (0.0,1.3)");
    SetToolTip(IDC_PLASTIC_COVER, "0.0 (0.0,1.0)");

    // The handlers pass a rule function to Switch rather than reading the radio, so what a click
    // leads to is decided by the rule and may differ from the button pressed.
    OnClicked(IDC_HOURLY_YES, [this] { Switch(HourlyYes); });
    OnClicked(IDC_HOURLY_NO, [this] { Switch(HourlyNo); });
    OnClicked(IDC_OMBER_YES, [this] { Switch(OmberYes); });
    OnClicked(IDC_OMBER_NO, [this] { Switch(OmberNo); });
    OnClicked(IDC_ZODEDUV_YES, [this] { Switch(ZodeduvYes); });
    OnClicked(IDC_ZODEDUV_NO, [this] { Switch(ZodeduvNo); });
    OnSelChange(IDC_STRESS_METHOD, [this] { OnStressMethodChanged(); });
    OnSelChange(IDC_PET_METHOD, [this] { OnPetMethodChanged(); });
    // Leaving the field replaces its text with the clamped number at once, so the 0..1 check in
    // DoDataExchange normally meets a value already in range.
    OnKillFocus(IDC_PLASTIC_COVER, [this] {
        m_values.plasticCover = ClampPlasticCover(GetDlgItemText(IDC_PLASTIC_COVER));
        SetDlgItemText(IDC_PLASTIC_COVER, DdxFloatText(m_values.plasticCover));
    });
    OnClicked(IDC_CANOPY_DATA, [this] {
        CObservedData dlg(m_scenarioDir, m_state, m_startupDir, this);
        dlg.DoModal();
    });
    // This dialog is handed the record, not m_values, so it does not see changes on this page that
    // have not been applied.
    OnClicked(IDC_PLASTIC_PROP, [this] {
        COmberemissivity dlg(m_records.masterp, this);
        dlg.DoModal();
    });
    // The radios and the hidden controls are not part of the exchange and need this first drawing.
    // OnPetMethodChanged reads the combo's selection, so it too must follow the base OnInitDialog.
    ShowSwitches();
    OnPetMethodChanged();
    return true;
}

// Runs in both directions: m_values to the controls when loading, and back with validation when
// UpdateData(true) is called. Each DDV check stands directly behind the DDX call of its field,
// since a failed check refers to the control exchanged last.
void CMyPropertyPage7::DoDataExchange(CDataExchange* pDX)
{
    PetOptions& v = m_values;
    DDX_Text(pDX, IDC_DRY_ALBEDO, v.dryAlbedo);
    DDV_MinMaxFloat(pDX, v.dryAlbedo, 0, 1);
    DDX_Text(pDX, IDC_WET_ALBEDO, v.wetAlbedo);
    DDV_MinMaxFloat(pDX, v.wetAlbedo, 0, 1);
    DDX_Text(pDX, IDC_CROP_ALBEDO, v.cropAlbedo);
    DDV_MinMaxFloat(pDX, v.cropAlbedo, 0, 1);
    DDX_Text(pDX, IDC_RESIDUE_ALBEDO, v.residueAlbedo);
    DDV_MinMaxFloat(pDX, v.residueAlbedo, 0, 1);
    DDX_Text(pDX, IDC_WIND_HEIGHT, v.windHeight);
    DDV_MinMaxFloat(pDX, v.windHeight, 0, 100);
    DDX_Text(pDX, IDC_SUNSHINE, v.sunshine);
    DDV_MinMaxFloat(pDX, v.sunshine, 0, 1);
    DDX_Text(pDX, IDC_PAN, v.panCoefficient);
    DDV_MinMaxFloat(pDX, v.panCoefficient, 0, 1);
    DDX_Text(pDX, IDC_RESISTANCE, v.soilResistance);
    DDV_MinMaxInt(pDX, v.soilResistance, -2, 9999);
    // A combo without a selection gives -1, which the lower bound of 0 below refuses.
    DDX_CBIndex(pDX, IDC_STRESS_METHOD, v.switches.stressMethod);
    DDV_MinMaxInt(pDX, v.switches.stressMethod, 0, 4);
    DDX_CBIndex(pDX, IDC_PET_METHOD, v.petMethod);
    DDV_MinMaxInt(pDX, v.petMethod, 0, 2);
    DDX_Text(pDX, IDC_KC_INITIAL, v.kcInitial);
    DDV_MinMaxFloat(pDX, v.kcInitial, 0, 1.3f);
    DDX_Text(pDX, IDC_KC_MAX, v.kcMax);
    DDV_MinMaxFloat(pDX, v.kcMax, 0, 1.3f);
    DDX_Text(pDX, IDC_PLASTIC_COVER, v.plasticCover);
    DDV_MinMaxFloat(pDX, v.plasticCover, 0, 1);
}

void CMyPropertyPage7::Switch(std::string (*rule)(PetSwitches&))
{
    // The rule may change several switches together, which is why the whole set is redrawn instead
    // of the clicked pair. Drawing comes before the message, so the page behind the modal box
    // already shows the outcome.
    const std::string message = rule(m_values.switches);
    ShowSwitches();
    if (!message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK);
}

void CMyPropertyPage7::ShowSwitches()
{
    // Works in one direction only, from m_values.switches to the controls. It can be called after
    // any change to the switches, and must be, or the radios would show an older state.
    const PetSwitches& s = m_values.switches;
    CheckRadioButton(IDC_HOURLY_YES, IDC_HOURLY_NO, s.hourly ? IDC_HOURLY_YES : IDC_HOURLY_NO);
    CheckRadioButton(IDC_OMBER_YES, IDC_OMBER_NO, s.omber ? IDC_OMBER_YES : IDC_OMBER_NO);
    CheckRadioButton(IDC_ZODEDUV_YES, IDC_ZODEDUV_NO, s.zodeduv ? IDC_ZODEDUV_YES : IDC_ZODEDUV_NO);
    // A switch rule may have altered the stress method too; a combo that already shows the right
    // entry is left alone.
    if (auto* c = GetDlgItemAs<CComboBox>(IDC_STRESS_METHOD); c && c->GetCurSel() != s.stressMethod)
        c->SetCurSel(s.stressMethod);
    const bool omber = OmberControlsShown(s);
    for (int id : {IDC_OMBER_NOTE, IDC_PLASTIC_PROP, IDC_OMBER_LABEL, IDC_PLASTIC_COVER, IDC_OMBER_GROUP})
        ShowItem(id, omber);
    // The Canopy Data button follows its own condition, separate from the one for the other OMBER
    // controls.
    ShowItem(IDC_CANOPY_DATA, CanopyButtonShown(s));
}

void CMyPropertyPage7::OnStressMethodChanged()
{
    const auto* c = GetDlgItemAs<CComboBox>(IDC_STRESS_METHOD);
    // With no selection there is no method to apply, and the negative index must not reach the
    // rule.
    if (!c || c->GetCurSel() < 0)
        return;
    // The rule receives the new index and updates the switches itself; ShowSwitches then moves the
    // combo back if the rule settled on another method.
    const std::string message = StressMethodChosen(m_values.switches, c->GetCurSel());
    ShowSwitches();
    if (!message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK);
}

void CMyPropertyPage7::OnPetMethodChanged()
{
    const auto* c = GetDlgItemAs<CComboBox>(IDC_PET_METHOD);
    // A missing combo counts as not enabled, so both coefficient fields are greyed out together.
    const bool enable = c && CropCoefficientsEnabled(c->GetCurSel());
    EnableItem(IDC_KC_INITIAL, enable);
    EnableItem(IDC_KC_MAX, enable);
}

bool CMyPropertyPage7::OnApply()
{
    // A refused value stops here, before the record has been touched, and false reports that
    // nothing was applied.
    if (!UpdateData(true))
        return false;
    StorePetOptions(m_values, m_records.masterp);
    // The page shows what the record got (an OMBER stress method brings OMBER).
    m_values = LoadPetOptions(m_records.masterp);
    ShowSwitches();
    CPropertyPage::OnOK();
    return true;
}
