/*
 * Edits a pesticide's properties, wash-off and product formation through m_values, a copy loaded
 * when the page opens and stored into the site record on OK. DoDataExchange moves values between
 * that copy and the controls, while the click and change handlers update it at once where one
 * choice affects others. The lumped soil profile ties the two soil compartments together: choosing
 * it in either list selects it in both, and the surface percentage is then copied to the
 * subsurface. ShowProducts decides from the kind and the subsurface selection which product
 * controls are visible.
 */
#include "input/pesticidewashoffpage.h"
#include "input/pesticideparams.h"

#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/strformat.h"

#include <QWidget>

#include <algorithm>

using P15 = CMyPropertyPage15;

namespace {

// The radio buttons must stay together in this order, starting with the one marked Sty::Group:
// DDX_Radio turns their order into the kind, 0 for Parent, 1 for Daughter and 2 for GrandDaughter.
const DialogTemplate kDescriptive{
    "Descriptive/Washoff",
    {
        {IDC_STATIC, Ctl::Static, "Pesticide", 0, Cell(0, 0)},
        {P15::IDC_NAME, Ctl::Edit, "", Sty::ReadOnly, Cell(0, 1, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Physiochemical Properties", 0, Cell(1, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Molecular Weight (g/mole)", 0, Cell(2, 0)},
        {P15::IDC_XMW, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Henry's Law Constant", 0, Cell(2, 2)},
        {P15::IDC_XKH, Ctl::Edit, "", 0, Cell(2, 3)},
        {IDC_STATIC, Ctl::Static, "Vapor Pressure (mmHg)", 0, Cell(3, 0)},
        {P15::IDC_VAPOUR, Ctl::Edit, "", Sty::Disabled, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Water Solubility (mg/L)", 0, Cell(3, 2)},
        {P15::IDC_SOLUBILITY, Ctl::Edit, "", Sty::Disabled, Cell(3, 3)},
        {IDC_STATIC, Ctl::Static, "Washoff ", 0, Cell(4, 0)},
        {IDC_STATIC, Ctl::Static, "power (1/mm)", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "fraction", 0, Cell(4, 2)},
        {IDC_STATIC, Ctl::Static, "Foliage", 0, Cell(5, 0)},
        {P15::IDC_PPOWER, Ctl::Edit, "", 0, Cell(5, 1)},
        {P15::IDC_PCOEFF, Ctl::Edit, "", 0, Cell(5, 2)},
        {IDC_STATIC, Ctl::Static, "Residue", 0, Cell(6, 0)},
        {P15::IDC_RPOWER, Ctl::Edit, "", 0, Cell(6, 1)},
        {P15::IDC_RCOEFF, Ctl::Edit, "", 0, Cell(6, 2)},
        {P15::IDC_PARENT, Ctl::Radio, "Parent", Sty::Group, Cell(7, 0)},
        {P15::IDC_DAUGHTER, Ctl::Radio, "Daughter", 0, Cell(7, 1)},
        {P15::IDC_GRANDDAUGHTER, Ctl::Radio, "GrandDaughter", 0, Cell(7, 2)},
        {P15::IDC_NONE, Ctl::Radio, "None", Sty::Hidden | Sty::Disabled, Cell(7, 3)},
        {IDC_STATIC, Ctl::Static, "Daughter Product", 0, Cell(8, 0)},
        {P15::IDC_PROCESS_LABEL, Ctl::Static, "Degradation  Process forming Product", 0, Cell(8, 1)},
        {P15::IDC_PERCENT_LABEL, Ctl::Static, " Product Formation %", 0, Cell(8, 2)},
        {P15::IDC_FOLIAR_LIST, Ctl::List, "", 0, Cell(9, 1)},
        {P15::IDC_FOLIAR_PCT, Ctl::Edit, "", 0, Cell(9, 2)},
        {P15::IDC_RESIDUE_LIST, Ctl::List, "", 0, Cell(10, 1)},
        {P15::IDC_RESIDUE_PCT, Ctl::Edit, "", 0, Cell(10, 2)},
        {P15::IDC_SURFACE_LIST, Ctl::List, "", 0, Cell(11, 1)},
        {P15::IDC_SURFACE_PCT, Ctl::Edit, "", 0, Cell(11, 2)},
        {P15::IDC_SUBSURFACE_LIST, Ctl::List, "", 0, Cell(12, 1)},
        {P15::IDC_SUBSURFACE_PCT, Ctl::Edit, "", 0, Cell(12, 2)},
    }};

// The product controls that appear and disappear together with the kind; the two column headings
// belong to them.
const int kProductIds[] = {P15::IDC_FOLIAR_PCT,  P15::IDC_RESIDUE_PCT,    P15::IDC_SURFACE_PCT,
                           P15::IDC_SUBSURFACE_PCT, P15::IDC_PROCESS_LABEL, P15::IDC_PERCENT_LABEL,
                           P15::IDC_FOLIAR_LIST, P15::IDC_RESIDUE_LIST,   P15::IDC_SURFACE_LIST,
                           P15::IDC_SUBSURFACE_LIST};

// Entries stand in process order, so position plus the compartment's first process gives the
// number: residue position 2 is 2 + 4 = 6. A nullptr ends a list early. The empty subsurface entry
// is a real one: it gives that list a position 3, which stands for the lumped profile.
const char* const kProcessLists[4][4] = {
    {"1. Foliar Biotic", "2. Foliar Photodegradation", "3. Foliar Abiotic", nullptr},
    {"4. Residue Biotic", "5. Residue Photodegradation", "6. Residue Abiotic", nullptr},
    {"7. Soil Surface Biotic", "8. Soil Surface Volatilization", "9. Soil Surface Photodegradation",
     "10. Soil Profile Lumped * "},
    {"11. Soil Subsurface Aerobic", "12. Soil Subsurface Anaerobic", "13. Soil Subsurface Abiotic", ""},
};

} // namespace

void KeepRoomWhenHidden(CWnd* control)
{
    // A null control, or one without a widget, is skipped.
    if (QWidget* w = control ? control->widget() : nullptr) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

// The slot is clamped once here, since loading and storing both use it as an array index.
CMyPropertyPage15::CMyPropertyPage15(CMasterp& site, int slot)
    : CPropertyPage(IDD, kDescriptive), m_site(site), m_slot(ClampedPesticideSlot(slot))
{
}

bool CMyPropertyPage15::OnInitDialog()
{
    m_values = LoadDescriptive(m_site, m_slot);
    const int lists[4] = {IDC_FOLIAR_LIST, IDC_RESIDUE_LIST, IDC_SURFACE_LIST, IDC_SUBSURFACE_LIST};
    for (int c = 0; c < 4; ++c) {
        auto* list = GetDlgItemAs<CListBox>(lists[c]);
        // The lists are filled before anything selects in them, because selections are exchanged
        // as positions.
        for (int k = 0; k < 4 && kProcessLists[c][k]; ++k)
            list->AddString(kProcessLists[c][k]);
    }
    const char* const percentTip = "25 (0,100)";
    for (int id : {IDC_FOLIAR_PCT, IDC_RESIDUE_PCT, IDC_SURFACE_PCT, IDC_SUBSURFACE_PCT})
        SetToolTip(id, percentTip);
    SetToolTip(IDC_PCOEFF, "100 (0,100)");
    SetToolTip(IDC_RCOEFF, "100 (0,100)");
    SetToolTip(IDC_PPOWER, "0.013 (0.002,0.2)");
    SetToolTip(IDC_RPOWER, "0.013 (0.002,0.2)");
    SetToolTip(IDC_XMW, "chemcial dependent molecular weight use database values");
    SetToolTip(IDC_XKH, "Henry's law constant that is chemical dependent");

    // The handlers set the kind directly, so m_values is current without an exchange. Going back
    // to Parent only hides the products; their percentages are cleared in the record by
    // StoreDescriptive on OK.
    OnClicked(IDC_DAUGHTER, [this] { m_values.kind = 1; ShowProducts(true); });
    OnClicked(IDC_GRANDDAUGHTER, [this] { m_values.kind = 2; ShowProducts(true); });
    OnClicked(IDC_PARENT, [this] { m_values.kind = 0; ShowProducts(false); });
    OnClicked(IDC_NONE, [this] { ShowProducts(false); });
    OnEditChange(IDC_SURFACE_PCT, [this] { OnSurfacePercentChanged(); });
    OnSelChange(IDC_SURFACE_LIST, [this] { OnSurfaceListChanged(); });
    OnSelChange(IDC_SUBSURFACE_LIST, [this] { OnSubsurfaceListChanged(); });

    CPropertyPage::OnInitDialog();
    // Products come and go with the kind: their room stays, so the sheet,
    // sized when it opens, has space for them.
    for (int id : kProductIds)
        KeepRoomWhenHidden(GetDlgItem(id));
    // Four processes at most: each list shows all of them without scrolling.
    for (int id : lists) {
        QWidget* w = GetDlgItem(id)->widget();
        w->setFixedHeight(w->fontMetrics().height() * 4 + 8);
    }
    // Comes last because it reads the selection of the subsurface list, which must be filled and
    // set by then.
    ShowProducts(m_values.kind > 0);
    return true;
}

void CMyPropertyPage15::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_values.name);
    DDX_Text(pDX, IDC_XMW, m_values.xmw);
    DDX_Text(pDX, IDC_XKH, m_values.xkh);
    DDX_Text(pDX, IDC_SOLUBILITY, m_values.solubility);
    DDX_Text(pDX, IDC_VAPOUR, m_values.vapour);
    DDX_Text(pDX, IDC_PPOWER, m_values.ppower);
    DDX_Text(pDX, IDC_PCOEFF, m_values.pcoeff);
    DDX_Text(pDX, IDC_RPOWER, m_values.rpower);
    DDX_Text(pDX, IDC_RCOEFF, m_values.rcoeff);
    // Names only the first button of the group. The range check below also admits -1, no button
    // chosen, and 3, the hidden None.
    DDX_Radio(pDX, IDC_PARENT, m_values.kind);
    DDV_MinMaxInt(pDX, m_values.kind, -1, 3);
    // List positions go straight into m_values, with -1 for no selection; StoreDescriptive turns
    // them into process numbers.
    DDX_LBIndex(pDX, IDC_FOLIAR_LIST, m_values.position[0]);
    DDX_LBIndex(pDX, IDC_RESIDUE_LIST, m_values.position[1]);
    DDX_LBIndex(pDX, IDC_SURFACE_LIST, m_values.position[2]);
    DDX_LBIndex(pDX, IDC_SUBSURFACE_LIST, m_values.position[3]);
    DDX_Text(pDX, IDC_FOLIAR_PCT, m_values.percent[0]);
    DDX_Text(pDX, IDC_RESIDUE_PCT, m_values.percent[1]);
    // Each range check follows the exchange of its own value, so that it tests what was just read.
    DDV_MinMaxFloat(pDX, m_values.percent[1], 0, 100);
    DDX_Text(pDX, IDC_SURFACE_PCT, m_values.percent[2]);
    DDV_MinMaxFloat(pDX, m_values.percent[2], 0, 100);
    DDX_Text(pDX, IDC_SUBSURFACE_PCT, m_values.percent[3]);
    DDV_MinMaxFloat(pDX, m_values.percent[3], 0, 100);
}

// Shows or hides everything first and then takes the subsurface pair away again; in the other
// order the loop would bring it back.
void CMyPropertyPage15::ShowProducts(bool show)
{
    for (int id : kProductIds)
        ShowItem(id, show);
    // The lumped soil profile forms in both soil compartments at once:
    // the subsurface choice and percentage follow the soil surface's.
    if (show && GetDlgItemAs<CListBox>(IDC_SUBSURFACE_LIST)->GetCurSel() == kLumpedPosition) {
        ShowItem(IDC_SUBSURFACE_LIST, false);
        ShowItem(IDC_SUBSURFACE_PCT, false);
    }
}

// The edit is not exchanged on every keystroke: a half-typed number would
// be refused with a message at each key. Only its mirror follows.
void CMyPropertyPage15::OnSurfacePercentChanged()
{
    // Only the lumped profile shares its percentage. For other processes the subsurface keeps its
    // own.
    if (GetDlgItemAs<CListBox>(IDC_SURFACE_LIST)->GetCurSel() != kLumpedPosition)
        return;
    float pct = 0;
    // Empty or half-typed text leaves the last good percentage in place.
    if (ParseFloat(GetDlgItemText(IDC_SURFACE_PCT), pct) != NumberStatus::Ok)
        return;
    m_values.percent[2] = m_values.percent[3] = pct;
    // Only the text is rounded: 12.6 shows as 13 while both values hold 12.6. For the lumped
    // position StoreDescriptive copies the surface value again if the subsurface one is above 0.
    SetDlgItemText(IDC_SUBSURFACE_PCT, nivor::StrFormat("%.0f", double(pct)));
    ShowProducts(true);
}

void CMyPropertyPage15::OnSurfaceListChanged()
{
    m_values.position[2] = GetDlgItemAs<CListBox>(IDC_SURFACE_LIST)->GetCurSel();
    if (m_values.position[2] != kLumpedPosition) {
        ShowProducts(true);
        return;
    }
    // The subsurface list is selected before its handler is called, because the handler reads the
    // selection back from the control.
    m_values.position[3] = kLumpedPosition;
    GetDlgItemAs<CListBox>(IDC_SUBSURFACE_LIST)->SetCurSel(kLumpedPosition);
    OnSubsurfaceListChanged();
}

void CMyPropertyPage15::OnSubsurfaceListChanged()
{
    m_values.position[3] = GetDlgItemAs<CListBox>(IDC_SUBSURFACE_LIST)->GetCurSel();
    if (m_values.position[3] != kLumpedPosition)
        return;
    // The same coupling from the other side. The surface list must be set before
    // OnSurfacePercentChanged, which returns at once unless that list stands on the lumped
    // position.
    m_values.position[2] = kLumpedPosition;
    GetDlgItemAs<CListBox>(IDC_SURFACE_LIST)->SetCurSel(kLumpedPosition);
    OnSurfacePercentChanged();
    // Needed even after the call above, which returns before its own ShowProducts when the
    // percentage is not a number.
    ShowProducts(true);
}

void CMyPropertyPage15::OnOK()
{
    // May adjust the subsurface percentage in m_values as well. The name is shown but not written
    // back.
    StoreDescriptive(m_values, m_site, m_slot);
}
