/*
 * Lays out and runs the macropore dialog on a working copy of four site values. The constructor
 * fills the copy, DoDataExchange moves it to and from the edit fields, and OnOK writes it to the
 * site record. Until then the record is untouched, so Cancel has nothing to undo.
 */
#include "input/advmacropores.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"

namespace {

const DialogTemplate kMacropores{
    "Advanced Macropore Parameters",
    {
        {IDC_STATIC, Ctl::Static, "Sorptivity Factor for Lateral infiltration", 0, Cell(0, 0)},
        {CAdvMacropores::IDC_SORPTIVITY, Ctl::Edit, "", 0, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static, "Macropore / Tile Drain Express fraction", 0, Cell(1, 0)},
        {CAdvMacropores::IDC_EXPRESS_FRACTION, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Effective Lateral Infiltration Wetting Thickness (cm)", 0, Cell(2, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Radial Holes", 0, Cell(3, 0)},
        {CAdvMacropores::IDC_RADIAL_THICKNESS, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Columns/Cracks", 0, Cell(4, 0)},
        {CAdvMacropores::IDC_CRACK_THICKNESS, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

} // namespace

CAdvMacropores::CAdvMacropores(CMasterp& site, QWidget* parent) : CDialog(IDD, kMacropores, parent), m_site(site)
{
    m_params = LoadMacroporeParams(m_site);
}

bool CAdvMacropores::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetToolTip(IDC_SORPTIVITY, "1.0 (0.0,1.0)");
    SetToolTip(IDC_EXPRESS_FRACTION, "0.0(0.0,0.3)");
    SetToolTip(IDC_RADIAL_THICKNESS, "1.5 (0.01,2.0)");
    SetToolTip(IDC_CRACK_THICKNESS, "1.5 (0.01,2.0)");
    return true;
}

void CAdvMacropores::DoDataExchange(CDataExchange* pDX)
{
    // Each range check directly follows the exchange of its own field, because it tests the value
    // just read and a failure is reported against that field.
    DDX_Text(pDX, IDC_SORPTIVITY, m_params.sorptivity);
    DDV_MinMaxFloat(pDX, m_params.sorptivity, 0.0f, 1.0f);
    DDX_Text(pDX, IDC_EXPRESS_FRACTION, m_params.expressFraction);
    DDV_MinMaxFloat(pDX, m_params.expressFraction, 0.0f, 1.0f);
    DDX_Text(pDX, IDC_RADIAL_THICKNESS, m_params.radialThickness);
    DDX_Text(pDX, IDC_CRACK_THICKNESS, m_params.crackThickness);
}

void CAdvMacropores::OnOK()
{
    // Reads the fields through DoDataExchange. On failure the dialog stays open and the record
    // keeps its old values, though m_params may already hold some of the new ones.
    if (!UpdateData(true))
        return;
    StoreMacroporeParams(m_params, m_site);
    EndDialog(IDOK);
}
