/*
 * Lets the user pick a pressure by list index and, on OK, hands that index with the site record to
 * SetMicroporosityFromPressure. The index lives in m_nPressureIndex, which the data exchange and
 * the selection handler both keep in step with the combo box.
 */
#include "input/advmicropores.h"

#include "input/advancedhydraulics.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"

namespace {

const DialogTemplate kMicropores{
    "Advanced Micropore Parameters",
    {
        {IDC_STATIC, Ctl::Static, "Microporosity Fraction based on  ratio of water content at:", 0,
         Cell(0, 0, 1, 3)},
        {CAdvMicropores::IDC_PRESSURE, Ctl::Combo, "", Sty::DropDownList, Cell(1, 0)},
        {IDC_STATIC, Ctl::Static, "Bar", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "to saturated water content multiplied by field saturation hydraulic control", 0,
         Cell(2, 0, 1, 3)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

} // namespace

CAdvMicropores::CAdvMicropores(CMasterp& site, QWidget* parent)
    : CDialogEx(IDD, kMicropores, parent), m_nPressureIndex(kMicroporeDefaultIndex), m_site(site)
{
}

bool CAdvMicropores::OnInitDialog()
{
    // The list is filled before the base class initialises the dialog, so the index carried to the
    // combo box has an item to select. Index n stands for n + 2 bar: 15 bar is index 13.
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PRESSURE);
    for (int i = 0; i < kMicroporePressureCount; ++i)
        combo->AddString(MicroporePressureItem(i));
    CDialogEx::OnInitDialog();
    OnSelChange(IDC_PRESSURE, [this, combo] { m_nPressureIndex = combo->GetCurSel(); });
    return true;
}

void CAdvMicropores::DoDataExchange(CDataExchange* pDX) { DDX_CBIndex(pDX, IDC_PRESSURE, m_nPressureIndex); }

void CAdvMicropores::OnOK()
{
    if (!UpdateData(true))
        return;
    // Each returned message is shown as a warning only; the dialog still closes with IDOK
    // afterwards.
    for (const std::string& message : SetMicroporosityFromPressure(m_site, m_nPressureIndex))
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONWARNING);
    EndDialog(IDOK);
}
