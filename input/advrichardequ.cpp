/*
 * Edits a private copy of the Richards solver settings. The constructor loads the copy from the
 * site record, DoDataExchange moves it to and from the controls and checks the ranges, and OnOK
 * stores it back as a whole. The limits come from RichardsLimits, while the tooltips repeat ranges
 * as plain text.
 */
#include "input/advrichardequ.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"

using L = RichardsLimits;

namespace {

// Cell gives row and column, then optionally the rows and columns spanned. The upper part sets two
// label and edit pairs side by side, in columns 0-1 and 2-3; the pressure heads below use a label
// three columns wide with the edit in column 3.
const DialogTemplate kRichards{
    "Advanced Richard's Equation Parameters",
    {
        {IDC_STATIC, Ctl::Static,
         "Solving the Richard's equation is done using an iterating finite difference scheme.\nThe \"maximum "
         "number cycles\" control the number of passes through the \nmaximum number of iteration steps, while "
         "the convergence criteria\n is applied at every iteration step.",
         0, Cell(0, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Maximum number of cycles to attempt per time step", 0, Cell(1, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Maximum Value", 0, Cell(2, 0)},
        {CAdvRichardEqu::IDC_MAX_CYCLES, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Maximum number of iteration steps to attempt per cycle", 0, Cell(1, 2, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Maximum Value", 0, Cell(2, 2)},
        {CAdvRichardEqu::IDC_MAX_ITERATIONS, Ctl::Edit, "", 0, Cell(2, 3)},
        {IDC_STATIC, Ctl::Static, "Convergence Criteria Threshold Value", 0, Cell(3, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Convergence Value", 0, Cell(4, 0)},
        {CAdvRichardEqu::IDC_CONVERGENCE, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Lateral Flow", 0, Cell(3, 2, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Lateral Hydraulic Gradient [dh/dL]", 0, Cell(4, 2)},
        {CAdvRichardEqu::IDC_LATERAL_GRADIENT, Ctl::Edit, "", 0, Cell(4, 3)},
        {IDC_STATIC, Ctl::Static, "Water Pressure Head Settings", 0, Cell(5, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Minimum Water Movement Pressure Head (Hmin) [Bar]", 0, Cell(6, 0, 1, 3)},
        {CAdvRichardEqu::IDC_MINIMUM_HEAD, Ctl::Edit, "", 0, Cell(6, 3)},
        {IDC_STATIC, Ctl::Static, "Field Capacity Pressure Head (DUL) [Bar]", 0, Cell(7, 0, 1, 3)},
        {CAdvRichardEqu::IDC_FIELD_CAPACITY_HEAD, Ctl::Edit, "", 0, Cell(7, 3)},
        {IDC_STATIC, Ctl::Static, "Willting Point Pressure Head (LL) [Bar]", 0, Cell(8, 0, 1, 3)},
        {CAdvRichardEqu::IDC_WILTING_HEAD, Ctl::Edit, "", 0, Cell(8, 3)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

} // namespace

CAdvRichardEqu::CAdvRichardEqu(CMasterp& site, QWidget* parent) : CDialog(IDD, kRichards, parent), m_site(site)
{
    // Loaded here rather than in OnInitDialog, so m_params is already filled when the controls
    // first receive their values, and a caller can read it before the dialog is shown.
    m_params = LoadRichardsParams(m_site);
}

bool CAdvRichardEqu::OnInitDialog()
{
    // The base class runs first because the tooltips need existing controls. These texts are not
    // tied to the limits checked in DoDataExchange, so a changed limit needs its tooltip changed
    // too.
    CDialog::OnInitDialog();
    SetToolTip(IDC_MAX_CYCLES, "1 (1,10)");
    SetToolTip(IDC_MAX_ITERATIONS, "3000(3000,10000)");
    SetToolTip(IDC_CONVERGENCE, "1.0E-6 (1.0e-13,10.0)");
    SetToolTip(IDC_LATERAL_GRADIENT, "0.0001");
    SetToolTip(IDC_MINIMUM_HEAD, "15 (0,200)");
    SetToolTip(IDC_FIELD_CAPACITY_HEAD, ".333 (0,.5)");
    SetToolTip(IDC_WILTING_HEAD, "15 (0,200)");
    return true;
}

void CAdvRichardEqu::DoDataExchange(CDataExchange* pDX)
{
    // Each range check directly follows the transfer of its own control, so that a refusal is
    // reported against the right edit box. Keep the pairs together when adding a field.
    DDX_Text(pDX, IDC_MAX_CYCLES, m_params.maxCycles);
    DDV_MinMaxInt(pDX, m_params.maxCycles, L::kCyclesMin, L::kCyclesMax);
    DDX_Text(pDX, IDC_MAX_ITERATIONS, m_params.maxIterations);
    DDV_MinMaxInt(pDX, m_params.maxIterations, L::kIterationsMin, L::kIterationsMax);
    DDX_Text(pDX, IDC_CONVERGENCE, m_params.convergence);
    DDV_MinMaxFloat(pDX, m_params.convergence, L::kConvergenceMin, L::kConvergenceMax);
    // The gradient has no range check: whatever converts to a number is accepted.
    DDX_Text(pDX, IDC_LATERAL_GRADIENT, m_params.lateralGradient);
    DDX_Text(pDX, IDC_MINIMUM_HEAD, m_params.minimumHeadBar);
    DDV_MinMaxInt(pDX, m_params.minimumHeadBar, L::kHeadBarMin, L::kHeadBarMax);
    // Field capacity is a float because it is a fraction of a bar, such as .333; the other two
    // heads are whole bars.
    DDX_Text(pDX, IDC_FIELD_CAPACITY_HEAD, m_params.fieldCapacityBar);
    DDV_MinMaxFloat(pDX, m_params.fieldCapacityBar, L::kFieldCapacityMin, L::kFieldCapacityMax);
    DDX_Text(pDX, IDC_WILTING_HEAD, m_params.wiltingHeadBar);
    DDV_MinMaxInt(pDX, m_params.wiltingHeadBar, L::kHeadBarMin, L::kHeadBarMax);
}

void CAdvRichardEqu::OnOK()
{
    // Every value is checked before any reaches the record: a refused value
    // leaves the record as it was and the dialog open.
    if (!UpdateData(true))
        return;
    // Reached only after a complete exchange. A refused one may already have changed some members
    // of m_params, which is harmless to the record because only this call writes to it.
    StoreRichardsParams(m_params, m_site);
    EndDialog(IDOK);
}
