/*
 * Edits ranges and vary marks through a working copy: the constructor and LoadFromSettings fill
 * the members from the settings, DoDataExchange moves them to and from the controls, and OnApply
 * writes them back. The vary marks take a shorter way, since loading sets the check boxes directly
 * and applying reads them directly. The settings are held by reference, so a write to them reaches
 * the sheet's copy at once. LoadFromSettings does nothing until OnInitDialog has set m_bLoaded.
 * ShowValues is the common way out to the screen and puts the macropore lock back each time.
 */
#include "distinput/distwatermovepage.h"

#include "distinput/layerrangelayout.h"
#include "estimation/pestparametertables.h"
#include "platform/ddx.h"
#include "shared/convert.h"

#include <algorithm>
#include <iterator>

namespace {

// Each name that starts a run of controls is its first id, and the row or layer index is added to
// it. The runs touch: lower ends of the six rows take 2166 to 2171 and the initial values start at
// 2172, while the ten lateral layers take 2191 to 2200 before kLatInit at 2201. A further row or
// layer would therefore collide with the next run.
enum : int {
    kRowMin = 2166, kRowInit = 2172, kRowMax = 2178, kRowVary = 2184, kVaryLateral = 2190, kLatMin = 2191,
    kLatInit = 2201, kLatMax = 2211, kOptionInitial = 2221, kOptionEqualKsat = 2222, kGenerate = 2099,
};

const char* const kRowLabels[kWaterMoveRows] = {"Lat. Infil. Wetting Thickness (cm) for Radial Holes",
    "Express Fraction", "Average Number of** Macropores (Per cm2)", "Average Macropore Radius",
    "Crust Hydraulic Conductivity", "Lateral Hydraulic Gradient"};

// Returns a reference to the record's own pair, [0] the lower and [1] the upper end, so callers
// can assign through it. The order here must match kRowLabels and the indexes of abVaryWaterMove,
// and row must lie in 0 to kWaterMoveRows - 1.
double (&RangeOf(CDistInputSettings& s, int row))[2]
{
    double(*ranges[kWaterMoveRows])[2] = {
        &s.adRangeEli, &s.adRangeExpr, &s.adRangeMacden, &s.adRangeMacrad, &s.adRangeChc, &s.adRangeLhg};
    return *ranges[row];
}

DialogTemplate WaterMoveTemplate()
{
    DialogTemplate t{"Soil Water Movement", {}};
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Macropores and Infiltration", 0, Cell(0, 0, 1, 5)});
    const char* headings[] = {"Lower Range", "Initial Value", "Upper Range", "Vary"};
    for (int h = 0; h < 4; ++h)
        t.controls.push_back({IDC_STATIC, Ctl::Static, headings[h], 0, Cell(1, 1 + h)});
    for (int r = 0; r < kWaterMoveRows; ++r) {
        t.controls.push_back({IDC_STATIC, Ctl::Static, kRowLabels[r], 0, Cell(2 + r, 0)});
        t.controls.push_back({kRowMin + r, Ctl::Edit, "", 0, Cell(2 + r, 1)});
        t.controls.push_back({kRowInit + r, Ctl::Edit, "", Sty::ReadOnly, Cell(2 + r, 2)});
        t.controls.push_back({kRowMax + r, Ctl::Edit, "", 0, Cell(2 + r, 3)});
        t.controls.push_back({kRowVary + r, Ctl::CheckBox, "", 0, Cell(2 + r, 4)});
    }
    // The value rows start at grid row 2, below the group title and the headings, so with six of
    // them the option block begins at row 8.
    const int options = 2 + kWaterMoveRows;
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Lateral KSat Options", 0, Cell(options, 0, 1, 5)});
    t.controls.push_back({kOptionInitial, Ctl::Radio, "Initial Values", Sty::Group, Cell(options + 1, 0)});
    t.controls.push_back({kOptionEqualKsat, Ctl::Radio, "Lat KSat = KSat", 0, Cell(options + 1, 1, 1, 2)});
    t.controls.push_back({kGenerate, Ctl::Button, "Generate Min/Max Values", 0, Cell(options + 2, 0)});
    t.controls.push_back({IDC_STATIC, Ctl::Static,
        "* The Same minimum and maximum bounds are used for each and every soil horizon.", Sty::MultiLine,
        Cell(options + 3, 0, 1, 5)});
    t.controls.push_back({IDC_STATIC, Ctl::Static, kMacroporeNote, Sty::MultiLine, Cell(options + 4, 0, 1, 5)});
    // The lateral group stands beside the first one, starting at column 5, because columns 0 to 4
    // hold the label, the three values and the mark.
    AddLayerGroup(t, {"Lateral KSat", kLatMin, kLatInit, kLatMax, kVaryLateral, "Layer %d:"}, 0, 5);
    return t;
}

} // namespace

CDISTINPUT_Edit_WaterMove::CDISTINPUT_Edit_WaterMove(CDistInputSettings& settings, const CMasterp& site)
    : CPropertyPage(356, WaterMoveTemplate()), m_nLateralOption(settings.nLateralKsatOption),
      m_bVaryLateralKsat(settings.bVaryLateralKsat ? 1 : 0), m_settings(settings), m_site(site)
{
    // The initial values are computed here and not again by LoadFromSettings, so they stay as they
    // were when the page was built. The lateral ranges are left to LoadFromSettings.
    CDistInputSettings& s = m_settings;
    for (int r = 0; r < kWaterMoveRows; ++r) {
        m_rows[r].bVary = s.abVaryWaterMove[r] ? 1 : 0;
        m_rows[r].dMin = RangeOf(s, r)[0];
        m_rows[r].dMax = RangeOf(s, r)[1];
        m_rows[r].dInit = WaterMoveInitialValue(m_site, r);
    }
}

bool CDISTINPUT_Edit_WaterMove::OnInitDialog()
{
    OnClicked(kVaryLateral, [this] { OnVaryLateralKsat(); });
    OnClicked(kGenerate, [this] { OnGenerateMinMax(); });
    CPropertyPage::OnInitDialog();
    for (int row : {2, 3})
        SetToolTip(kRowVary + row, kMacroporeNote);
    // This must be set before LoadFromSettings, which would otherwise return at once. Locking
    // first clears the eli mark in the record, so the load already sees it cleared.
    // OnVaryLateralKsat comes last because it reads the check box that the load sets.
    m_bLoaded = true;
    LockMacroporeRows();
    LoadFromSettings();
    OnVaryLateralKsat();
    return true;
}

void CDISTINPUT_Edit_WaterMove::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int r = 0; r < kWaterMoveRows; ++r) {
        ExchangeRangeEnd(*this, pDX, kRowMin + r, m_rows[r].dMin);
        // The initial value is shown but not read back, as its edit field is read-only.
        if (!pDX->m_bSaveAndValidate)
            SetDlgItemText(kRowInit + r, DdxDoubleText(m_rows[r].dInit));
        ExchangeRangeEnd(*this, pDX, kRowMax + r, m_rows[r].dMax);
        DDX_Check(pDX, kRowVary + r, m_rows[r].bVary);
    }
    DDX_Check(pDX, kVaryLateral, m_bVaryLateralKsat);
    for (int i = 0; i < 10; ++i)
        ExchangeRangeEnd(*this, pDX, kLatMin + i, m_lateralKsat.minimum[i]);
    for (int i = 0; i < 10; ++i)
        ExchangeRangeEnd(*this, pDX, kLatMax + i, m_lateralKsat.maximum[i]);
    // The order checks wait until both ends of every range have been exchanged, since a lower end
    // can't be judged against an upper end not yet read. They apply to rows that are not marked to
    // vary as well.
    for (int r = 0; r < kWaterMoveRows; ++r)
        CheckRangeOrder(pDX, m_rows[r].dMin, m_rows[r].dMax, kRowLabels[r], kRowMin + r);
    // All ten layers are exchanged above, but only the layers the site has are checked for order.
    CheckRangeOrder(pDX, m_lateralKsat, m_site.HorizonCount(), "Lateral KSat", kLatMin, "Layer %d:");
}

// Runs on opening and again after each ShowValues, so it has to be repeatable. It changes the
// settings record itself without waiting for OnApply, and clears the member and the check box with
// it so that the three agree.
void CDISTINPUT_Edit_WaterMove::LockMacroporeRows()
{
    if (m_site.yesmac != 0)
        return;
    // Without macropores the four macropore rows are fixed; only the eli mark
    // is dropped, the others keep what the record holds.
    m_settings.abVaryWaterMove[0] = 0;
    m_rows[0].bVary = 0;
    CheckDlgButton(kRowVary, 0);
    // Rows 4 and 5, crust conductivity and lateral gradient, don't depend on macropores here and
    // stay editable.
    for (int r = 0; r < 4; ++r) {
        EnableItem(kRowVary + r, false);
        for (int id : {kRowMin + r, kRowMax + r})
            if (auto* edit = GetDlgItemAs<CEdit>(id))
                edit->SetReadOnly(true);
    }
}

// Replaces the ranges in the members with those of the record, so edits not yet applied are lost.
void CDISTINPUT_Edit_WaterMove::LoadFromSettings()
{
    if (!m_bLoaded)
        return;
    CDistInputSettings& s = m_settings;
    CheckDlgButton(kVaryLateral, s.bVaryLateralKsat ? 1 : 0);
    CopyFromRecord(m_lateralKsat, s.adLateralKsatMin, s.adLateralKsatMax);
    for (int r = 0; r < kWaterMoveRows; ++r) {
        m_rows[r].dMin = RangeOf(s, r)[0];
        m_rows[r].dMax = RangeOf(s, r)[1];
        CheckDlgButton(kRowVary + r, s.abVaryWaterMove[r] ? 1 : 0);
    }
    ShowValues();
}

void CDISTINPUT_Edit_WaterMove::ShowValues()
{
    for (int i = 0; i < 10; ++i) {
        ShowRangeEnd(*this, kLatMin + i, m_lateralKsat.minimum[i]);
        ShowRangeEnd(*this, kLatMax + i, m_lateralKsat.maximum[i]);
        SetDlgItemText(kLatInit + i, DoubleToStrStream(m_site.clat[i]));
    }
    for (int r = 0; r < kWaterMoveRows; ++r) {
        ShowRangeEnd(*this, kRowMin + r, m_rows[r].dMin);
        ShowRangeEnd(*this, kRowMax + r, m_rows[r].dMax);
    }
    // Option 1 selects the initial values; any other stored number shows as Lat KSat = KSat.
    CheckRadioButton(kOptionInitial, kOptionEqualKsat, m_nLateralOption == 1 ? kOptionInitial : kOptionEqualKsat);
    LockMacroporeRows();
}

// The option buttons can be used only while lateral Ksat is not varied.
void CDISTINPUT_Edit_WaterMove::OnVaryLateralKsat()
{
    const bool free = !IsDlgButtonChecked(kVaryLateral);
    EnableItem(kOptionInitial, free);
    EnableItem(kOptionEqualKsat, free);
}

// Works on the members, so the record keeps its old ranges until OnApply. Every row is
// overwritten, whatever its vary mark, with a range derived from its initial value.
void CDISTINPUT_Edit_WaterMove::OnGenerateMinMax()
{
    GenerateLateralKsatRanges(m_site, m_lateralKsat);
    for (int r = 0; r < kWaterMoveRows; ++r) {
        const SearchRange range = WaterMoveDefaultRange(r, m_rows[r].dInit);
        m_rows[r].dMin = range.minimum;
        m_rows[r].dMax = range.maximum;
    }
    ShowValues();
}

// If neither button is checked, the earlier choice stands.
void CDISTINPUT_Edit_WaterMove::ReadOptionChoice()
{
    if (IsDlgButtonChecked(kOptionInitial))
        m_nLateralOption = 1;
    else if (IsDlgButtonChecked(kOptionEqualKsat))
        m_nLateralOption = 0;
}

// The ranges come from the members, so typed text must have passed through DoDataExchange
// beforehand. The option is read first because it is stored further down.
bool CDISTINPUT_Edit_WaterMove::OnApply()
{
    ReadOptionChoice();
    CDistInputSettings& s = m_settings;
    for (int r = 0; r < kWaterMoveRows; ++r) {
        RangeOf(s, r)[0] = m_rows[r].dMin;
        RangeOf(s, r)[1] = m_rows[r].dMax;
        s.abVaryWaterMove[r] = IsDlgButtonChecked(kRowVary + r) ? 1 : 0;
    }
    s.bVaryLateralKsat = IsDlgButtonChecked(kVaryLateral) ? 1 : 0;
    CopyToRecord(m_lateralKsat, s.adLateralKsatMin, s.adLateralKsatMax);
    s.nLateralKsatOption = m_nLateralOption;
    // Called once the marks and ranges are stored, so that it works on the new record and not on
    // the old one.
    UpdateCustomDistributionFlag(s);
    return CPropertyPage::OnApply();
}
