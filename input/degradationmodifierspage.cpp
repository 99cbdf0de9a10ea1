/*
 * Edits the degradation settings of one pesticide slot. The table kFields ties each edit to a page
 * member and a field of the site record, and loading, exchange and storing all take that same
 * table, so the three cannot drift apart. OnInitDialog reads the record into the members and OnOK
 * writes them back. The depth choice goes beside the table by hand and also decides whether the
 * maximum adjustment can be edited.
 */
#include "input/degradationmodifierspage.h"

#include "input/pesticideparams.h"
#include "input/pesticideslotexchange.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"

#include <algorithm>

using P25 = CMyPropertyPage25;

namespace {

const DialogTemplate kModifiers{
    "Degradation Modifiers",
    {
        {IDC_STATIC, Ctl::Static, "Reference Values", 0, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Volumetric soil water content (cc/cc)", 0, Cell(1, 0)},
        {P25::IDC_THETAR, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Soil temperature (C)", 0, Cell(2, 0)},
        {P25::IDC_TMPR, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Soil pH ", 0, Cell(3, 0)},
        {P25::IDC_REFPH, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Walker soil moisture adjustment", 0, Cell(4, 0)},
        {P25::IDC_WALKERB, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Activation Energies", 0, Cell(5, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Aerobic Arrhenius temperature adjustment (kJ/mol/C)", 0, Cell(6, 0)},
        {P25::IDC_EA, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::Static, "Anaerobic Arrhenius temperature adjustment (kJ/mol/C)", 0, Cell(7, 0)},
        {P25::IDC_EN, Ctl::Edit, "", 0, Cell(7, 1)},
        {IDC_STATIC, Ctl::Static, "Depth Adjustment", 0, Cell(8, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Have the model adjust the effective halflife according to depth?", 0, Cell(9, 0)},
        {P25::IDC_DEPTH_YES, Ctl::Radio, "Yes", Sty::Group, Cell(9, 1)},
        {P25::IDC_DEPTH_NO, Ctl::Radio, "No", 0, Cell(9, 2)},
        {IDC_STATIC, Ctl::Static, "Maximum relative adjustment (cm)", 0, Cell(10, 0)},
        {P25::IDC_VMAX, Ctl::Edit, "", 0, Cell(10, 1)},
    }};

// The depth radio stores the inverse of its index and is exchanged apart.
const PesticideSlotFloat<P25> kFields[] = {
    {P25::IDC_EA, &P25::m_ea, &CMasterp::ea},
    {P25::IDC_EN, &P25::m_en, &CMasterp::en},
    {P25::IDC_REFPH, &P25::m_refph, &CMasterp::refph},
    {P25::IDC_THETAR, &P25::m_thetar, &CMasterp::thetar},
    {P25::IDC_TMPR, &P25::m_tmpr, &CMasterp::tmpr},
    {P25::IDC_WALKERB, &P25::m_walkerb, &CMasterp::walkerb},
    {P25::IDC_VMAX, &P25::m_vmax, &CMasterp::vmax},
};

} // namespace

CMyPropertyPage25::CMyPropertyPage25(CMasterp& site, int slot)
    : CPropertyPage(IDD, kModifiers), m_site(site), m_slot(ClampedPesticideSlot(slot))
{
}

bool CMyPropertyPage25::OnInitDialog()
{
    const int s = m_slot;
    const CMasterp& p = m_site;
    // The members are loaded ahead of the base call because, as in MFC, that call moves them into
    // the controls through DoDataExchange.
    LoadPesticideSlot(kFields, p, s, *this);
    // A record of 0 selects index 1, "No", and any other value selects index 0, "Yes". OnOK turns
    // this round again but writes only 0 or 1, so a record holding 2 comes back as 1.
    m_depth = p.ipdep[s] == 0 ? 1 : 0;

    SetToolTip(IDC_EA, "Used for aerobic temperature adjustment == 54000");
    SetToolTip(IDC_EN, "Used for anaerobic temperature adjustment == 54000");
    SetToolTip(IDC_REFPH, "6.0 (1, 14)");
    SetToolTip(IDC_THETAR, "0.3 (0.01, 0.5)");
    SetToolTip(IDC_TMPR, "25 (0,50)");
    SetToolTip(IDC_WALKERB, "0.8 (0.8 +/- 0.1");
    SetToolTip(IDC_VMAX, "9 (0,100)");
    SetToolTip(IDC_DEPTH_YES, "Model will adjust halflives for depth in the soil profile");
    SetToolTip(IDC_DEPTH_NO, "Model will NOT adjust halflives for depth in the soil profile");
    OnClicked(IDC_DEPTH_YES, [this] { EnableItem(IDC_VMAX, true); });
    OnClicked(IDC_DEPTH_NO, [this] { EnableItem(IDC_VMAX, false); });

    CPropertyPage::OnInitDialog();
    // The two handlers above act only on a click, so the opening state of the edit is set here
    // from the loaded choice.
    EnableItem(IDC_VMAX, m_depth == 0);
    return true;
}

void CMyPropertyPage25::DoDataExchange(CDataExchange* pDX)
{
    ExchangePesticideSlot(kFields, pDX, *this);
    // The first button's id stands for the whole group, and m_depth gets the position counted from
    // it. The order of the two radios in the template therefore fixes what 0 and 1 mean.
    DDX_Radio(pDX, IDC_DEPTH_YES, m_depth);
}

void CMyPropertyPage25::OnOK()
{
    const int s = m_slot;
    CMasterp& p = m_site;
    // Takes the values from the members and not from the controls, so an exchange must have
    // brought in the last edits before this runs.
    StorePesticideSlot(kFields, *this, s, p);
    p.ipdep[s] = m_depth == 0 ? 1 : 0;
}
