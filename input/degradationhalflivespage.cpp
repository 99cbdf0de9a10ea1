/*
 * Edits the half-lives of one pesticide slot through a single set of four rows that the tabs
 * share. OnInitDialog loads all values into m_halfLives, and m_shown tells which compartment the
 * rows stand for at the moment. Leaving a tab copies its edits into m_halfLives, arriving on one
 * refills the rows from there, and the rates are then worked out again from the edit texts. The
 * site record is written only in OnOK, with the whole set at once.
 */
#include "input/degradationhalflivespage.h"
#include "input/pesticideparams.h"

#include "input/pesticidewashoffpage.h"

#include "platform/controls_ranges.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/strformat.h"

#include <algorithm>

using P35 = CMyPropertyPage35;

// The three arrays run in parallel: index k is the same row in each of them and in the dialog
// template, so an id moved in one must move in the others.
const int CMyPropertyPage35::kEditIds[4] = {1371, 1372, 1365, 1366};
const int CMyPropertyPage35::kLabelIds[4] = {1367, 1368, 1369, 1370};
const int CMyPropertyPage35::kRateIds[4] = {1357, 1358, 1090, 1096};

namespace {

const DialogTemplate kHalfLivesPage{
    "Degradation Halflives",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter the halflives for each compartment and view the resultant \neffective degradation rate and "
         "halflife used in the simulation",
         Sty::MultiLine, Cell(0, 0, 1, 4)},
        {P35::IDC_TABS, Ctl::Tab, "", 0, Cell(1, 0, 1, 4)},
        {IDC_STATIC, Ctl::Static, "Halflife\nDays", Sty::MultiLine, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Resultant \nKs", Sty::MultiLine, Cell(2, 3)},
        {P35::kLabelIds[0], Ctl::Static, "", 0, Cell(3, 0)},
        {P35::kEditIds[0], Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "==>", 0, Cell(3, 2)},
        {P35::kRateIds[0], Ctl::Edit, "", Sty::ReadOnly, Cell(3, 3)},
        {P35::kLabelIds[1], Ctl::Static, "", 0, Cell(4, 0)},
        {P35::kEditIds[1], Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "==>", 0, Cell(4, 2)},
        {P35::kRateIds[1], Ctl::Edit, "", Sty::ReadOnly, Cell(4, 3)},
        {P35::kLabelIds[2], Ctl::Static, "", 0, Cell(5, 0)},
        {P35::kEditIds[2], Ctl::Edit, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "==>", 0, Cell(5, 2)},
        {P35::kRateIds[2], Ctl::Edit, "", Sty::ReadOnly, Cell(5, 3)},
        {P35::kLabelIds[3], Ctl::Static, "", 0, Cell(6, 0)},
        {P35::kEditIds[3], Ctl::Edit, "", 0, Cell(6, 1)},
        {P35::IDC_ARROW4, Ctl::Static, "==>", 0, Cell(6, 2)},
        {P35::kRateIds[3], Ctl::Edit, "", Sty::ReadOnly, Cell(6, 3)},
        {P35::IDC_RECALCULATE, Ctl::Button, "Recalculate", 0, Cell(7, 0)},
        {IDC_STATIC, Ctl::Static, "Effective Ks", Sty::RightAlign, Cell(7, 2)},
        {P35::IDC_EFFECTIVE_KS, Ctl::Edit, "", Sty::ReadOnly, Cell(7, 3)},
        {IDC_STATIC, Ctl::Static, "Effective halflife", Sty::RightAlign, Cell(8, 2)},
        {P35::IDC_EFFECTIVE_HALFLIFE, Ctl::Edit, "", Sty::ReadOnly, Cell(8, 3)},
    }};

// ReadBackShown compares an edit with this same format to tell whether it was changed, so filling
// the edits and comparing them must both go through here.
std::string Shown(double v) { return nivor::StrFormat("%f", v); }

} // namespace

CMyPropertyPage35::CMyPropertyPage35(CMasterp& site, int slot)
    : CPropertyPage(IDD, kHalfLivesPage), m_site(site), m_slot(ClampedPesticideSlot(slot))
{
}

bool CMyPropertyPage35::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int k = 0; k < 4; ++k)
        SetToolTip(kEditIds[k], "-1 Deactivates halflife, >0 is valid value");
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TABS);
    for (std::size_t c = 0; c < kCompartments.size(); ++c)
        tabs->InsertItem(int(c), kCompartments[c].tab);
    tabs->SetCurSel(0);
    m_halfLives = LoadHalfLives(m_site, m_slot);

    // m_shown still names the tab being left, since only ShowCompartment moves it, so the edits go
    // back to their own compartment before the rows are refilled.
    OnTabChanging(IDC_TABS, [this] {
        ReadBackShown();
        return true;
    });
    OnTabChanged(IDC_TABS, [this] {
        ShowCompartment(GetDlgItemAs<CTabCtrl>(IDC_TABS)->GetCurSel());
        Recalculate();
    });
    for (int id : kEditIds)
        OnKillFocus(id, [this] { Recalculate(); });
    // The button takes the focus from the edit; recalculating on its click
    // as well also serves keyboard users whose focus never left the button.
    OnClicked(IDC_RECALCULATE, [this] { Recalculate(); });

    for (int id : {kEditIds[3], kLabelIds[3], kRateIds[3], int(IDC_ARROW4)})
        KeepRoomWhenHidden(GetDlgItem(id));
    // Recalculate reads the edits that ShowCompartment fills; in the other order the first rates
    // would come from empty edits.
    ShowCompartment(0);
    Recalculate();
    return true;
}

void CMyPropertyPage35::ShowCompartment(int c)
{
    // An index outside the tabs, such as -1 for no selection, is held to the nearest compartment,
    // which keeps the lookups by m_shown in range in the other methods too.
    m_shown = std::clamp(c, 0, int(kCompartments.size()) - 1);
    // Row k stands for element first + k of m_halfLives: with first 4 and count 3, rows 0 to 2
    // show elements 4 to 6 and row 3 is hidden.
    const Compartment& comp = kCompartments[std::size_t(m_shown)];
    for (int k = 0; k < 4; ++k) {
        const bool used = k < comp.count;
        for (int id : {kEditIds[k], kLabelIds[k], kRateIds[k]})
            ShowItem(id, used);
        if (!used)
            continue;
        SetDlgItemText(kLabelIds[k], comp.labels[std::size_t(k)]);
        SetDlgItemText(kEditIds[k], Shown(double(m_halfLives[std::size_t(comp.first + k)])));
    }
    ShowItem(IDC_ARROW4, comp.count == 4);
}

void CMyPropertyPage35::ReadBackShown()
{
    const Compartment& comp = kCompartments[std::size_t(m_shown)];
    for (int k = 0; k < comp.count; ++k) {
        float& value = m_halfLives[std::size_t(comp.first + k)];
        // Six places do not carry every value: an edit left as shown keeps it.
        const std::string text = GetDlgItemText(kEditIds[k]);
        // A stored 0.12345678 is shown as 0.123457; left alone, the texts match and the stored
        // digits survive.
        if (text != Shown(double(value)))
            value = StrToFloatNoCheck(text);
    }
}

void CMyPropertyPage35::Recalculate()
{
    // Works from the edit texts and leaves m_halfLives alone, so the rates follow what is typed
    // before it is read back.
    const Compartment& comp = kCompartments[std::size_t(m_shown)];
    double halfLives[4] = {};
    for (int k = 0; k < comp.count; ++k) {
        halfLives[k] = double(StrToFloatNoCheck(GetDlgItemText(kEditIds[k])));
        // A half-life of 10 days shows ln 2 / 10 = 0.069315.
        SetDlgItemText(kRateIds[k], Shown(DegradationRate(halfLives[k])));
    }
    const EffectiveRate r = EffectiveRateOf(halfLives, comp.count);
    SetDlgItemText(IDC_EFFECTIVE_KS, Shown(r.ks));
    SetDlgItemText(IDC_EFFECTIVE_HALFLIFE, Shown(r.halfLife));
}

void CMyPropertyPage35::OnOK()
{
    // Only the tab on show can hold edits that m_halfLives lacks, because the others were read
    // back when they were left.
    if (IsCreated())
        ReadBackShown();
    StoreHalfLives(m_halfLives, m_site, m_slot);
}
