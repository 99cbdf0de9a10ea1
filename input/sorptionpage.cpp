/*
 * Edits the sorption values of one pesticide slot through a single table, kFields, which ties each
 * edit control to a page member and a CMasterp member. Loading, the exchange with the controls and
 * storing all walk that table, so a new value needs a row there as well as its control in the
 * template. Values go from the record to the page members and the controls, and come back to the
 * record in OnOK.
 */
#include "input/sorptionpage.h"

#include "input/pesticideparams.h"
#include "input/pesticideslotexchange.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"

#include <algorithm>

using P45 = CMyPropertyPage45;

namespace {

// The Freundlich edit starts disabled, so its value shows but cannot be typed over. It still has a
// row in kFields and is loaded and stored like its neighbours.
const DialogTemplate kSorption{
    "Sorption/Desorption",
    {
        {IDC_STATIC, Ctl::Static, "Sorption/Desorption", 0, Cell(0, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Koc  (cc/g)", 0, Cell(1, 0)},
        {IDC_STATIC, Ctl::Static, "Neutral", 0, Cell(1, 1)},
        {P45::IDC_XKOC, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Cationic", 0, Cell(1, 2)},
        {P45::IDC_CATKOC, Ctl::Edit, "", 0, Cell(2, 2)},
        {IDC_STATIC, Ctl::Static, "Anionic", 0, Cell(1, 3)},
        {P45::IDC_ANKOC, Ctl::Edit, "", 0, Cell(2, 3)},
        {IDC_STATIC, Ctl::Static, "Acid dissociation (pka)", 0, Cell(3, 0)},
        {P45::IDC_XPKA, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Base protonation (pkb)", 0, Cell(4, 0)},
        {P45::IDC_XPKB, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Freundlich isotherm (1/n)", 0, Cell(5, 0)},
        {P45::IDC_FREUND, Ctl::Edit, "", Sty::Disabled, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Absorbed pesticide halflife (days)", 0, Cell(6, 0)},
        {P45::IDC_HALFBD, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::Static, "Plant Uptake", 0, Cell(7, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Octanol-water partitioning coefficient (Kow)", 0, Cell(8, 0)},
        {P45::IDC_XKOW, Ctl::Edit, "", 0, Cell(8, 1)},
        {IDC_STATIC, Ctl::Static, "Kinetic Equilibrium", 0, Cell(9, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Fraction of kinetic adsorption sites to calculate EK2 (F)", 0, Cell(10, 0)},
        {P45::IDC_F, Ctl::Edit, "", 0, Cell(10, 1)},
        {IDC_STATIC, Ctl::Static, "Kinetic desorption halflife to calculate RK2 (days)", 0, Cell(11, 0)},
        {P45::IDC_RK2, Ctl::Edit, "", 0, Cell(11, 1)},
        {IDC_STATIC, Ctl::Static, "Diffusion rate for micropore <==> mesopore flow (cm/hr)", 0, Cell(12, 0)},
        {P45::IDC_RDIF, Ctl::Edit, "", 0, Cell(12, 1)},
    }};

// Two rows carry more than the control and the two members. F has limits of 0 and 1, the range its
// tooltip names, and RK2 has the function StoredRk2, so the record may hold another number than
// the one typed.
const PesticideSlotFloat<P45> kFields[] = {
    {P45::IDC_ANKOC, &P45::m_ankoc, &CMasterp::ankoc},
    {P45::IDC_CATKOC, &P45::m_catkoc, &CMasterp::catkoc},
    {P45::IDC_F, &P45::m_f, &CMasterp::f, nullptr, true, 0, 1},
    {P45::IDC_FREUND, &P45::m_freund, &CMasterp::freund},
    {P45::IDC_XKOC, &P45::m_xkoc, &CMasterp::xkoc},
    {P45::IDC_XPKA, &P45::m_xpka, &CMasterp::xpka},
    {P45::IDC_XPKB, &P45::m_xpkb, &CMasterp::xpkb},
    {P45::IDC_RDIF, &P45::m_rdif, &CMasterp::rdif},
    {P45::IDC_RK2, &P45::m_rk2, &CMasterp::rk2, StoredRk2},
    {P45::IDC_XKOW, &P45::m_xkow, &CMasterp::xkow},
    {P45::IDC_HALFBD, &P45::m_halfbd, &CMasterp::halfbd},
};

} // namespace

// The slot is clamped before it reaches the const member, so the load and store calls below work
// with an index in range; a slot of 5 would become 2.
CMyPropertyPage45::CMyPropertyPage45(CMasterp& site, int slot)
    : CPropertyPage(IDD, kSorption), m_site(site), m_slot(ClampedPesticideSlot(slot))
{
}

bool CMyPropertyPage45::OnInitDialog()
{
    // Loaded before the base class call at the end, so that the members hold the slot's values,
    // not their initial zeros, when the controls are first filled.
    LoadPesticideSlot(kFields, m_site, m_slot, *this);

    // The tips only advise the user; the limits given to the exchange are those in kFields.
    SetToolTip(IDC_ANKOC, "0 (0,10000)");
    SetToolTip(IDC_CATKOC, "0 (0,10000)");
    SetToolTip(IDC_F, "0.5 (0.0, 1.0)");
    SetToolTip(IDC_RK2, "0 (>1)");
    SetToolTip(IDC_FREUND, "1 (0.0,1.0)");
    SetToolTip(IDC_XKOC, "chemical dependent use database value");
    SetToolTip(IDC_XKOW, "chemical dependent use database value");
    SetToolTip(IDC_XPKA, "0 (0, 20)");
    SetToolTip(IDC_XPKB, "0 (0, 20)");
    SetToolTip(IDC_RDIF, "0 (0.0001,0.1)");
    SetToolTip(IDC_HALFBD, "-1 Deactivates halflife, >0 is valid value");
    return CPropertyPage::OnInitDialog();
}

// Serves both directions: pDX decides whether the controls are filled from the members or read
// back into them.
void CMyPropertyPage45::DoDataExchange(CDataExchange* pDX)
{
    ExchangePesticideSlot(kFields, pDX, *this);
}

// Works from the page's members, so the controls must have been exchanged into them before this
// runs.
void CMyPropertyPage45::OnOK()
{
    StorePesticideSlot(kFields, *this, m_slot, m_site);
}
