/*
 * Runs a property page that edits one soil record through five alternative grids, one for each
 * estimating method. Activation picks a method from the first horizon's stored flag, fills the
 * grids from the record and shows the chosen one. A cell edit goes through OnGridChange, which
 * stores it and then redraws the edited grid from the record; a radio click goes through
 * OnMethodClicked, which converts between methods. ReadGrids and WriteGrids carry values between
 * the cells and plain rows, sharing m_shown. Method numbers 1 to 5 index the grids, the radios and
 * m_shown alike.
 */
#include "input/soilhydraulicspage.h"

#include "input/advrichardequ.h"
#include "input/siteglobals.h"
#include "platform/griddesign.h"
#include "platform/propertysheet.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/numericallayers.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"

#include <algorithm>

using namespace nivor;
using P3 = CMyPropertyPage3;

namespace {

// The minimum-input and constrained radios share one group, because only the first of them carries
// Sty::Group; each of the other three starts a group of its own. Checking one therefore does not
// clear radios in the other groups, and the handlers below set all five explicitly.
const DialogTemplate kSoilHydraulics{
    "Soil Hydraulics",
    {
        {IDC_STATIC, Ctl::GroupBox, "Method To Estimate Brooks-Corey Parameters  (Select Only One Method)", 0,
         Cell(0, 0, 6, 4)},
        {IDC_STATIC, Ctl::Static, " ", 0, Cell(0, 0)},
        {P3::IDC_MINIMUM_INPUT, Ctl::Radio,
         "Minimum Input  ( 1/3 or 1/10 bar WC along with reference BC-curves )", Sty::Group, Cell(1, 0, 1, 3)},
        {P3::IDC_CONSTRAINED_BC, Ctl::Radio, "Full BC Parameters ( User Input or Estimated, Constrained )", 0,
         Cell(2, 0, 1, 3)},
        {P3::IDC_FULL_BC, Ctl::Radio, "Full BC Parameters ( User Input or Estimated, Not Constrained ) ",
         Sty::Group, Cell(3, 0, 1, 3)},
        {P3::IDC_FIFTEEN_BAR, Ctl::Radio, "Estimate BC Parameters Using 15 And 1/3 or 1/10 bar Water Content ",
         Sty::Group, Cell(4, 0, 1, 3)},
        {P3::IDC_CORRELATION, Ctl::Radio,
         "Estimate BC Parameters Using Their Correlations With 1/3 bar Water Content ", Sty::Group,
         Cell(5, 0, 1, 3)},
        {P3::IDC_ADVANCED_RICHARDS, Ctl::Button, "Advanced Richard Equation Parameters", Sty::Group, Cell(1, 3)},
    }};

const CellFormat kKsatCell = CellFormat::Float(6, -3, 999);
const CellFormat kWaterContentCell = CellFormat::Float(6, 0, 1);
// A column that holds no data, between Ksat and the water contents.
const GridColumnDesign kEmptyColumn{" ", CellFormat::Static(), 2, CellAlign::Default, true};

// Grid columns are numbered from 1 and the empty one counts, so field capacity is column 3 and its
// pressure column 4. The combo cell holds an index: 0 for 1/3 bar, 1 for 1/10 bar.
GridDesign MinimumInputDesign()
{
    return GridDesign{10,
                      {{"Saturated Hydraulic Conductivity (cm/hr)", kKsatCell, 16},
                       kEmptyColumn,
                       {"Field Capacity Water Content", kWaterContentCell, 14},
                       {"Measurement Pressure of Field Capacity", CellFormat::Combo("1/3 Bar\t1/10 Bar"), 16}}};
}

// Both full-set grids have the same 14 columns in the same order, and only the spacing of two
// headers differs. The order must be kept: column c + 1 holds col[c] of a row, and OnGridChange
// picks out 4 as Ksat, 6 as saturation and 7 as the 1/3 bar content.
GridDesign BcDesign(bool constrained)
{
    const CellFormat number = CellFormat::FloatNoLimits(6);
    // The retention curve's slope near saturation is a few thousandths.
    const CellFormat small = CellFormat::FloatNoLimits(8);
    return GridDesign{10,
                      {{"(S2) Bubbling Pressure <Theta> (cm)", number, 12},
                       {"    (A2)    Pore Size Dist. Index", number, 11},
                       {"     (N2)     2nd Exponent   <K curve>", number, 11},
                       {"    (C1)       Ksat  (cm/hr)", number, 11},
                       {"(Theta-R) Residual W.C.", number, 11},
                       {"(Theta-S) Saturated W.C.", number, 11},
                       {"(FC33)       1/3 bar W.C.", number, 11},
                       {"(FC10)   1/10 bar W.C.", number, 11},
                       {"   (FC15)        15 bar   W.C.", number, 11},
                       {"(S1)  Bubbling Pressure <K-curve> (cm)", number, 12},
                       {constrained ? "  (C2)            2nd Intercept <K-curve>"
                                    : "   (C2)         2nd Intercept <K-curve>",
                        number, 14},
                       {constrained ? " (N1)      1st Exponent <K-curve>" : "  (N1)     1st Exponent <K-curve>",
                        number, 11},
                       {"(A1) Constant <Theta>", small, 12},
                       {"Lateral Ksat to the Drains (cm/hr)", number, 12}}};
}

GridDesign FifteenBarDesign()
{
    return GridDesign{10,
                      {{"Ksat", kKsatCell, 12},
                       kEmptyColumn,
                       {"Saturation Water Content", kWaterContentCell, 12},
                       {"Water Content @ FC", kWaterContentCell, 12},
                       {"15 bar Water Content", kWaterContentCell, 12},
                       {"Residual Water Content", kWaterContentCell, 12},
                       {"Pressure Head at FC", CellFormat::Combo("1/3 bar\t1/10 bar"), 12}}};
}

GridDesign CorrelationDesign()
{
    return GridDesign{10,
                      {{"Ksat ", kKsatCell, 12},
                       kEmptyColumn,
                       {"Saturation Water Content", kWaterContentCell, 12},
                       {"1/3 bar Water Content", kWaterContentCell, 12},
                       {"Residual Water Content", kWaterContentCell, 12}}};
}

// Indexed by method number, with slot 0 unused. The order must match kRadioIds and the designs
// array in OnInitDialog; otherwise a radio would show another method's grid.
const int kGridIds[6] = {0, P3::IDC_MINIMUM_GRID, P3::IDC_CONSTRAINED_GRID, P3::IDC_FULL_GRID,
                         P3::IDC_FIFTEEN_BAR_GRID, P3::IDC_CORRELATION_GRID};
const int kRadioIds[6] = {0, P3::IDC_MINIMUM_INPUT, P3::IDC_CONSTRAINED_BC, P3::IDC_FULL_BC, P3::IDC_FIFTEEN_BAR,
                          P3::IDC_CORRELATION};

// Limits the horizon count to kMaxHorizons, so a stored count of -1 gives 0 rows and one above the
// maximum gives the maximum.
int Rows(const CMasterp& site) { return std::clamp(int(site.nhor), 0, kMaxHorizons); }

// A blank combo cell reads as -1, which keeps "nothing chosen" apart from index 0, the first
// choice. PutIndex writes a negative index as a blank cell, so -1 survives a write and a read.
int Index(const GridCore& g, int col, int row)
{
    const std::string v = g.value(col, row);
    return v.empty() ? -1 : StrToInt(v);
}
void PutIndex(GridCore& g, int col, int row, int index)
{
    g.setValue(col, row, index >= 0 ? IntToStr(index) : "");
}

} // namespace

CMyPropertyPage3::CMyPropertyPage3(ScenarioRecords& records)
    : CPropertyPage(IDD, kSoilHydraulics), m_records(records)
{
}

// Creates the five grids in the same layout cell, which works because ShowMethod leaves at most
// one of them visible. The cells get no values here; OnSetActive fills them.
bool CMyPropertyPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const GridDesign designs[6] = {GridDesign{}, MinimumInputDesign(), BcDesign(true), BcDesign(false),
                                   FifteenBarDesign(), CorrelationDesign()};
    for (int m = 1; m <= 5; ++m) {
        CSpreadSheet3* grid = CreateGridControl(*this, kGridIds[m], designs[m], Cell(6, 0, 1, 4));
        grid->setMinimumSize(820, 260);
        WrapGridHeaders(*grid, 5);
        grid->onChange = [this, m](int col, int row) { OnGridChange(m, col, row); };
        m_grids[m] = grid;
    }
    m_grids[kConstrainedBcMethod]->onTextTipFetch = [this](int col, int row, int&, int&, std::string& text,
                                                       bool& show) {
        text = row >= 1 && row <= Rows(m_records.masterp) ? ConstrainedGridTip(col) : "";
        show = true;
    };

    SetToolTip(IDC_MINIMUM_INPUT, "Select minimal hydraulic description");
    SetToolTip(IDC_CONSTRAINED_BC, "Select full Brooks-Corey hydraulic description");
    for (int m = 1; m <= 5; ++m)
        OnClicked(kRadioIds[m], [this, m] { OnMethodClicked(m); });
    OnClicked(IDC_ADVANCED_RICHARDS, [this] {
        CAdvRichardEqu dlg(m_records.masterp);
        dlg.DoModal();
    });

    for (int m = 1; m <= 5; ++m)
        m_grids[m]->SetMaxRows(Rows(m_records.masterp));
    return true;
}

// Every activation starts again from the record: a flag above 0 in the first horizon selects
// minimum input, anything else the free full set. The constrained, 15 bar and correlation choices
// are therefore not restored on coming back to the page.
bool CMyPropertyPage3::OnSetActive()
{
    const int method = m_records.masterp.soilpp[0][kPpFlag] > 0 ? kMinimumInputMethod : kFullBcMethod;
    for (int m = 1; m <= 5; ++m)
        CheckDlgButton(kRadioIds[m], m == method ? BST_CHECKED : BST_UNCHECKED);
    for (int m = 1; m <= 5; ++m)
        if (m_grids[m])
            m_grids[m]->SetMaxRows(Rows(m_records.masterp));
    // ReadGrids supplies a set sized for the current horizons, the fill lays the record's values
    // over it, and WriteGrids puts them in the cells, whose row count was set just before.
    HydraulicGrids g = ReadGrids();
    FillHydraulicGrids(m_records.masterp, Rows(m_records.masterp), g);
    WriteGrids(g);
    ShowMethod(CheckedHydraulicMethod());
    return CPropertyPage::OnSetActive();
}

// The free full set's radio is not passed on, so the shared function can only infer that method
// from the other four. The :: is needed because inside the class the plain name finds this member,
// which takes no arguments.
int CMyPropertyPage3::CheckedHydraulicMethod() const
{
    return ::CheckedHydraulicMethod(IsDlgButtonChecked(IDC_MINIMUM_INPUT) == BST_CHECKED,
                                    IsDlgButtonChecked(IDC_CONSTRAINED_BC) == BST_CHECKED,
                                    IsDlgButtonChecked(IDC_FIFTEEN_BAR) == BST_CHECKED,
                                    IsDlgButtonChecked(IDC_CORRELATION) == BST_CHECKED);
}

CSpreadSheet3* CMyPropertyPage3::Grid(int method) const
{
    return method >= 1 && method <= 5 ? m_grids[method].data() : nullptr;
}

void CMyPropertyPage3::ShowMethod(int method)
{
    for (int m = 1; m <= 5; ++m)
        ShowItem(kGridIds[m], m == method);
}

// Takes a snapshot of all five grids, not only the visible one, with one row per horizon. Floats
// go through m_shown and combo cells through Index. Before the grids exist, the rows come back
// with their initial values.
HydraulicGrids CMyPropertyPage3::ReadGrids() const
{
    HydraulicGrids g;
    const int n = Rows(m_records.masterp);
    g.Resize(n);
    if (!m_grids[1])
        return g;
    const GridCore& mi = m_grids[kMinimumInputMethod]->Core();
    const GridCore& cb = m_grids[kConstrainedBcMethod]->Core();
    const GridCore& fb = m_grids[kFullBcMethod]->Core();
    const GridCore& fi = m_grids[kFifteenBarMethod]->Core();
    const GridCore& co = m_grids[kCorrelationMethod]->Core();
    const ShownFloats& smi = m_shown[kMinimumInputMethod];
    const ShownFloats& scb = m_shown[kConstrainedBcMethod];
    const ShownFloats& sfb = m_shown[kFullBcMethod];
    const ShownFloats& sfi = m_shown[kFifteenBarMethod];
    const ShownFloats& sco = m_shown[kCorrelationMethod];
    for (int h = 0; h < n; ++h) {
        const int r = h + 1;
        g.minimum[h] = MinimumInputRow{smi.Value(mi, 1, r), smi.Value(mi, 3, r), Index(mi, 4, r)};
        for (int c = 0; c < 14; ++c) {
            g.constrained[h].col[c] = scb.Value(cb, c + 1, r);
            g.full[h].col[c] = sfb.Value(fb, c + 1, r);
        }
        g.fifteenBar[h] = FifteenBarRow{sfi.Value(fi, 1, r), sfi.Value(fi, 3, r), sfi.Value(fi, 4, r),
                                        sfi.Value(fi, 5, r), sfi.Value(fi, 6, r), Index(fi, 7, r)};
        g.correlation[h] =
            CorrelationRow{sco.Value(co, 1, r), sco.Value(co, 3, r), sco.Value(co, 4, r), sco.Value(co, 5, r)};
    }
    return g;
}

// The counterpart of ReadGrids, using the same column numbers. Show writes the cell and lets
// m_shown remember the full value, so a float put straight into a cell would miss that
// bookkeeping.
void CMyPropertyPage3::WriteGrids(const HydraulicGrids& g)
{
    if (!m_grids[1])
        return;
    GridCore& mi = m_grids[kMinimumInputMethod]->Core();
    GridCore& cb = m_grids[kConstrainedBcMethod]->Core();
    GridCore& fb = m_grids[kFullBcMethod]->Core();
    GridCore& fi = m_grids[kFifteenBarMethod]->Core();
    GridCore& co = m_grids[kCorrelationMethod]->Core();
    // The snapshot may have been taken with a different horizon count; the smaller number keeps
    // both the row vectors and the record's horizons in range.
    const int n = std::min(Rows(m_records.masterp), static_cast<int>(g.minimum.size()));
    for (int h = 0; h < n; ++h) {
        const int r = h + 1;
        m_shown[kMinimumInputMethod].Show(mi, 1, r, g.minimum[h].ksat);
        m_shown[kMinimumInputMethod].Show(mi, 3, r, g.minimum[h].fieldCapacity);
        PutIndex(mi, 4, r, g.minimum[h].pressure);
        for (int c = 0; c < 14; ++c) {
            m_shown[kConstrainedBcMethod].Show(cb, c + 1, r, g.constrained[h].col[c]);
            m_shown[kFullBcMethod].Show(fb, c + 1, r, g.full[h].col[c]);
        }
        const FifteenBarRow& f = g.fifteenBar[h];
        m_shown[kFifteenBarMethod].Show(fi, 1, r, f.ksat);
        m_shown[kFifteenBarMethod].Show(fi, 3, r, f.thetaS);
        m_shown[kFifteenBarMethod].Show(fi, 4, r, f.fieldCapacity);
        m_shown[kFifteenBarMethod].Show(fi, 5, r, f.theta15);
        m_shown[kFifteenBarMethod].Show(fi, 6, r, f.thetaR);
        PutIndex(fi, 7, r, f.pressure);
        const CorrelationRow& c = g.correlation[h];
        m_shown[kCorrelationMethod].Show(co, 1, r, c.ksat);
        m_shown[kCorrelationMethod].Show(co, 3, r, c.thetaS);
        m_shown[kCorrelationMethod].Show(co, 4, r, c.theta33);
        m_shown[kCorrelationMethod].Show(co, 5, r, c.thetaR);
    }
}

// Passes the typed value to KsatCode with the row's saturated and field-capacity contents, and
// acts on the answer. A computed value replaces the cell; a refused entry stays there and brings
// up the message only if warn is set; anything else is left as typed. Rows count from 1, so soilpp
// is indexed with row - 1.
float CMyPropertyPage3::EnterKsat(int method, int col, int row, float thetaS, float fc, bool warn,
                                  const std::string& warning)
{
    GridCore& g = m_grids[method]->Core();
    ShownFloats& shown = m_shown[method];
    const KsatEntry e = KsatCode(shown.Value(g, col, row), thetaS, fc, m_records.masterp.soilpp[row - 1]);
    if (e.computed)
        shown.Show(g, col, row, e.ksat);
    else if (e.refused && warn)
        NivorMessageBox(this, warning, "NIVOR2", MB_OK | MB_ICONWARNING);
    return shown.Value(g, col, row);
}

// Carries one edit from cell to record and back. A Ksat code is resolved first, then the cells are
// read afresh and stored, then the grid is redrawn. Reading earlier would store the code instead
// of the computed value. Edits outside the data rows are ignored and do not mark the page as
// edited.
void CMyPropertyPage3::OnGridChange(int method, int col, int row)
{
    CSpreadSheet3* grid = Grid(method);
    if (!grid || row < 1 || row > Rows(m_records.masterp))
        return;
    const int h = row - 1;
    m_edited = true;
    GridCore& g = grid->Core();
    const ShownFloats& cells = m_shown[method];
    switch (method) {
    case kMinimumInputMethod: {
        if (col == 1) {
            // A blank pressure reads as -1 and so counts as 1/3 bar; only index 1, the 1/10 bar
            // choice, silences the warning.
            const bool thirdBar = Index(g, 4, row) != 1;
            // This grid has no saturation column, so that content comes from the record.
            EnterKsat(method, 1, row, m_records.masterp.soilhp[h][kThetaS], cells.Value(g, 3, row), thirdBar,
                      KsatWarningMinimumInput());
        }
        // All minimum-input rows are passed on, whereas the other methods store just the edited
        // horizon.
        ApplyMinimumInputEdit(m_records.masterp, ReadGrids().minimum);
        break;
    }
    case kConstrainedBcMethod:
        if (col == 4)
            EnterKsat(method, 4, row, cells.Value(g, 6, row), cells.Value(g, 7, row), true, KsatWarningFullSet());
        StoreBcRow(m_records.masterp, h, ReadGrids().constrained[h]);
        break;
    case kFullBcMethod:
        StoreBcRow(m_records.masterp, h, ReadGrids().full[h]);
        break;
    case kFifteenBarMethod:
        if (col == 1)
            EnterKsat(method, 1, row, cells.Value(g, 3, row), cells.Value(g, 4, row), true, KsatWarningFullSet());
        ApplyFifteenBarEdit(m_records.masterp, h, ReadGrids().fifteenBar[h]);
        break;
    case kCorrelationMethod:
        if (col == 1)
            EnterKsat(method, 1, row, cells.Value(g, 3, row), cells.Value(g, 4, row), true, KsatWarningFullSet());
        ApplyCorrelationEdit(m_records.masterp, h, ReadGrids().correlation[h]);
        break;
    default:
        break;
    }
    // The edited grid shows the record again (a minimum-input edit also
    // refreshes the two full-set views it rebuilt).
    HydraulicGrids fresh = ReadGrids();
    FillHydraulicGrids(m_records.masterp, Rows(m_records.masterp), fresh);
    // Two snapshots are needed: fresh is overwritten from the record, while shown keeps what the
    // other grids display. After a 15 bar edit, for example, only shown.fifteenBar is replaced,
    // and the correlation cells are rewritten with what they held.
    HydraulicGrids shown = ReadGrids();
    if (method == kMinimumInputMethod) {
        shown.minimum = fresh.minimum;
        shown.constrained = fresh.constrained;
        shown.full = fresh.full;
    } else if (method == kConstrainedBcMethod) {
        shown.constrained = fresh.constrained;
    } else if (method == kFullBcMethod) {
        shown.full = fresh.full;
    } else if (method == kFifteenBarMethod) {
        shown.fifteenBar = fresh.fifteenBar;
    } else {
        shown.correlation = fresh.correlation;
    }
    WriteGrids(shown);
}

void CMyPropertyPage3::OnMethodClicked(int method)
{
    // The radio just clicked is checked and its group partner cleared; the
    // method converted from is what the radios say now, before the others
    // are cleared.
    const int from = CheckedHydraulicMethod();
    m_edited = true;
    // The conversion gets both the record and the grid values. The fill afterwards lets the record
    // decide what is shown, and the new grid only appears once its cells are written.
    HydraulicGrids g = ReadGrids();
    ConvertHydraulicMethod(m_records.masterp, Rows(m_records.masterp), from, method, g);
    HydraulicGrids fresh = g;
    FillHydraulicGrids(m_records.masterp, Rows(m_records.masterp), fresh);
    WriteGrids(fresh);
    for (int m = 1; m <= 5; ++m)
        CheckDlgButton(kRadioIds[m], m == method ? BST_CHECKED : BST_UNCHECKED);
    ShowMethod(method);
}

bool CMyPropertyPage3::OnApply()
{
    // Every edit reached the record at once; a page that was only looked at
    // has nothing to take in, and its estimates and checks would rewrite
    // what the user never touched (a 1/10-bar content, a lateral Ksat of 0).
    if (!m_edited) {
        CPropertyPage::OnOK();
        return true;
    }
    // Handed to ApplyHydraulicsOnOk, which may change it; before keeps the original so that a
    // switch to another method can be detected below.
    int method = CheckedHydraulicMethod();
    const int before = method;
    HydraulicGrids g = ReadGrids();
    // Every edit of this page reached the record at once, so the grids of a
    // page left earlier hold nothing the record lacks; filled again they
    // cannot put back horizons the horizon page has changed since.
    if (GetParentSheet() && GetParentSheet()->GetActivePage() != this)
        FillHydraulicGrids(m_records.masterp, Rows(m_records.masterp), g);
    const std::vector<std::string> warnings =
        ApplyHydraulicsOnOk(m_records.masterp, Rows(m_records.masterp), method, g);
    if (method != before) {
        WriteGrids(g);
        for (int m = 1; m <= 5; ++m)
            CheckDlgButton(kRadioIds[m], m == method ? BST_CHECKED : BST_UNCHECKED);
        ShowMethod(method);
    }
    // Shown after the record and the page have been brought up to date, and none of them affects
    // the result.
    for (const std::string& w : warnings)
        NivorMessageBox(this, w, "NIVOR2", MB_OK | MB_ICONWARNING);
    CPropertyPage::OnOK();
    return true;
}
