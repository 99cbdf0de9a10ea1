/*
 * Shows each horizon's initial water state and temperature in two grids, one by potential and one
 * by water content, with the radio buttons choosing which is visible. An edit in one grid is
 * carried to the other, water values through the horizon's retention curve and temperatures as
 * plain text. Cell values reach the record in OnOK, whereas the mode and reset choices are written
 * as soon as they are clicked.
 */
#include "input/waterandtemperaturepage.h"

#include "input/siteglobals.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"

using P13 = CMyPropertyPage13;

namespace {

const DialogTemplate kWater{
    "Water and Temperature",
    {
        {IDC_STATIC, Ctl::GroupBox, "Input Mode for Hydraulic State", 0, Cell(0, 0)},
        {P13::IDC_POTENTIAL, Ctl::Radio, "Soil Water Potential", Sty::Group, Cell(1, 0)},
        {P13::IDC_WATER_CONTENT, Ctl::Radio, "Volumetric Water Content", 0, Cell(2, 0)},
        {IDC_STATIC, Ctl::Static,
         "Reset Soil to \" Initial Conditons Input \" on\nPlanting Day or Starting Day of Each Year ?     ",
         Sty::MultiLine, Cell(0, 1, 3, 1)},
        {P13::IDC_RESET_PLANTING, Ctl::Radio, "Yes, on Planting (Day of Year)", Sty::Group, Cell(0, 2)},
        {P13::IDC_RESET_START, Ctl::Radio, "Yes, on Start (Day of Year)", 0, Cell(1, 2)},
        {P13::IDC_NO_RESET, Ctl::Radio, " No, Run Continuously [Default]", 0, Cell(2, 2)},
    }};

// The cells are text, so that values show as they were stored; what the user
// types must still be a number, or the model would take "-500x" as -500.
std::string NotANumber(const std::string& header, int row, const std::string& text)
{
    float value = 0;
    if (ParseFloat(text, value) == NumberStatus::Ok)
        return {};
    // The header's blanks only place "(- cm water)" on its own line.
    std::string what;
    // A blank is dropped when the last character kept is also a blank, so a run of them shrinks to
    // one and the message reads "Tensiometric Potential (- cm water)".
    for (char c : header)
        if (c != ' ' || what.empty() || what.back() != ' ')
            what += c;
    return "Please enter a number for " + what + " of layer " + std::to_string(row) + ": \"" + text + "\" is not one.";
}

// Both grids are placed in the same layout cell, which is why ShowModeGrid must keep one of them
// hidden.
CSpreadSheet3* MakeGrid(CPropertyPage& page, int id, const char* waterHeader)
{
    const GridDesign design{10, {{waterHeader, CellFormat::Text(), 22}, {"Temperature (C)", CellFormat::Text(), 14}}};
    CSpreadSheet3* grid = CreateGridControl(page, id, design, Cell(3, 0, 1, 3));
    // The handler outlives this call, so it keeps its own copy of the header. An empty result
    // means the entry is a number.
    grid->onValidateEdit = [header = std::string(waterHeader)](int col, int row, const std::string& text) {
        return NotANumber(col == 1 ? header : "Temperature (C)", row, text);
    };
    grid->setMinimumSize(420, 260);
    WrapGridHeaders(*grid, 2);
    return grid;
}

// The retention curve of horizon `row` (1-based) from its Brooks-Corey set.
const float* Curve(const CMasterp& site, int row)
{
    // Grid rows count from 1 and soilhp from 0, so row 3 uses soilhp[2].
    return site.soilhp[row - 1];
}

} // namespace

CMyPropertyPage13::CMyPropertyPage13(ScenarioRecords& records) : CPropertyPage(IDD, kWater), m_records(records)
{
    SetGridRoom({420, 260});
}

bool CMyPropertyPage13::OnInitDialog()
{
    // Any nonzero stored mode counts as water content. It is set before the base class call so
    // that the radio buttons can start from it, and ShowModeGrid later reads those buttons.
    m_mode = m_records.masteri.hydraulicStateMode != 0 ? 1 : 0;
    CPropertyPage::OnInitDialog();
    m_heads = MakeGrid(*this, IDC_HEAD_GRID, "Tensiometric Potential            (- cm water)");
    m_thetas = MakeGrid(*this, IDC_THETA_GRID, "Volumetric Water Content");
    ShowResetState();
    m_shownHeads.Clear();
    m_shownThetas.Clear();
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r) {
        const int i = r - 1;
        m_shownThetas.Show(m_thetas->Core(), ColWater, r, m_records.masteri.initialWaterContent[i]);
        m_shownThetas.Show(m_thetas->Core(), ColTemperature, r, m_records.masteri.initialSoilTemperature[i]);
        m_shownHeads.Show(m_heads->Core(), ColWater, r, m_records.masteri.initialSoilWaterPotential[i]);
        m_shownHeads.Show(m_heads->Core(), ColTemperature, r, m_records.masteri.initialSoilTemperature[i]);
    }
    // The handlers are attached after the cells are filled, so showing the stored values cannot
    // start a conversion that overwrites the other grid.
    m_heads->onChange = [this](int col, int row) { OnPotentialCellChanged(col, row); };
    m_thetas->onChange = [this](int col, int row) { OnWaterContentCellChanged(col, row); };
    OnClicked(IDC_POTENTIAL, [this] { OnPotentialMode(); });
    OnClicked(IDC_WATER_CONTENT, [this] { OnWaterContentMode(); });
    OnClicked(IDC_RESET_PLANTING, [this] { m_records.masteri.resetInitialState = 1; });
    OnClicked(IDC_RESET_START, [this] { m_records.masteri.resetInitialState = 2; });
    OnClicked(IDC_NO_RESET, [this] { m_records.masteri.resetInitialState = 0; });
    ShowModeGrid();
    return true;
}

void CMyPropertyPage13::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_POTENTIAL, m_mode);
}

// A stored value outside 0..2 shows as the default, running continuously.
void CMyPropertyPage13::ShowResetState()
{
    const int state = m_records.masteri.resetInitialState;
    CheckDlgButton(IDC_RESET_PLANTING, state == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RESET_START, state == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NO_RESET, state != 1 && state != 2 ? BST_CHECKED : BST_UNCHECKED);
}

void CMyPropertyPage13::ShowModeGrid()
{
    // Asks the radio button, not m_mode, so the button must already be in its new state when this
    // is called.
    const bool potential = IsDlgButtonChecked(IDC_POTENTIAL) == BST_CHECKED;
    m_heads->setVisible(potential);
    m_thetas->setVisible(!potential);
}

bool CMyPropertyPage13::OnSetActive()
{
    // The grids do not exist until OnInitDialog has run. Their row counts are set again on each
    // activation, because the number of horizons in the record may have changed since.
    if (m_heads) {
        ShowResetState();
        ShowModeGrid();
        m_heads->SetMaxRows(HorizonRows(m_records.masterp));
        m_thetas->SetMaxRows(HorizonRows(m_records.masterp));
    }
    return CPropertyPage::OnSetActive();
}

// Takes the potential from the cell text, not from the record, so an edit not yet stored is
// already reflected in the water content.
void CMyPropertyPage13::HeadToWaterContent(int row)
{
    const float* bc = Curve(m_records.masterp, row);
    const float head = StrToFloat(m_heads->Core().value(ColWater, row));
    m_thetas->Core().setValue(ColWater, row, FloatToStr(WaterContentAtHead(head, bc[0], bc[1], bc[4], bc[5], bc[12])));
}

// Needs the potential now in the other grid as well as the water content, because on a
// Brooks-Corey curve the saturated water content can belong to a range of potentials and not to a
// single one.
void CMyPropertyPage13::WaterContentToHead(int row)
{
    const float* bc = Curve(m_records.masterp, row);
    const float theta = StrToFloat(m_thetas->Core().value(ColWater, row));
    const float current = StrToFloat(m_heads->Core().value(ColWater, row));
    m_heads->Core().setValue(ColWater, row,
                             FloatToStr(HeadAtWaterContent(theta, current, bc[0], bc[1], bc[4], bc[5], bc[8], bc[12])));
}

void CMyPropertyPage13::OnPotentialCellChanged(int col, int row)
{
    // A temperature does not depend on the mode, so its text is copied unchanged and both grids
    // show the same figure.
    if (col == ColWater)
        HeadToWaterContent(row);
    else if (col == ColTemperature)
        m_thetas->Core().setValue(ColTemperature, row, m_heads->Core().value(ColTemperature, row));
}

void CMyPropertyPage13::OnWaterContentCellChanged(int col, int row)
{
    if (col == ColWater)
        WaterContentToHead(row);
    else if (col == ColTemperature)
        m_heads->Core().setValue(ColTemperature, row, m_thetas->Core().value(ColTemperature, row));
}

// Rebuilds the potentials and temperatures from the water content grid, the one being left, and
// shows the potential grid only afterwards. Copying in the other direction would discard what the
// user last saw.
void CMyPropertyPage13::OnPotentialMode()
{
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r) {
        WaterContentToHead(r);
        m_heads->Core().setValue(ColTemperature, r, m_thetas->Core().value(ColTemperature, r));
    }
    m_records.masteri.hydraulicStateMode = 0;
    m_mode = 0;
    ShowModeGrid();
}

// The mirror of OnPotentialMode: here the potential grid is the source, and the stored mode
// becomes 1.
void CMyPropertyPage13::OnWaterContentMode()
{
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r) {
        HeadToWaterContent(r);
        m_thetas->Core().setValue(ColTemperature, r, m_heads->Core().value(ColTemperature, r));
    }
    m_records.masteri.hydraulicStateMode = 1;
    m_mode = 1;
    ShowModeGrid();
}

void CMyPropertyPage13::OnOK()
{
    // If the page was never initialised there are no grids to read, and the record stays as it is.
    if (!m_heads)
        return;
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r) {
        const int i = r - 1;
        // ShownFloats compares against the texts remembered when the grid was filled, so that
        // untouched cells keep the record's value and are not rounded through their text. Both
        // grids feed the same temperature element; since an edit is copied across, changing 15 to
        // 18 in one makes both read 18.
        m_shownThetas.Read(m_thetas->Core(), ColWater, r, m_records.masteri.initialWaterContent[i]);
        m_shownThetas.Read(m_thetas->Core(), ColTemperature, r, m_records.masteri.initialSoilTemperature[i]);
        m_shownHeads.Read(m_heads->Core(), ColWater, r, m_records.masteri.initialSoilWaterPotential[i]);
        m_shownHeads.Read(m_heads->Core(), ColTemperature, r, m_records.masteri.initialSoilTemperature[i]);
    }
    // With neither of the first two buttons checked the result is 0. A stored value such as 5,
    // shown as running continuously, is therefore written back as 0.
    m_records.masteri.resetInitialState =
        IsDlgButtonChecked(IDC_RESET_PLANTING) ? 1 : IsDlgButtonChecked(IDC_RESET_START) ? 2 : 0;
    CPropertyPage::OnOK();
}
