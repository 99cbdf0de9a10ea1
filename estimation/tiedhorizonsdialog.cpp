/*
 * Edits the layer groups and tie boxes against settings held by reference. Opening turns the
 * stored leaders into group numbers for the edit fields; OK reads the fields back through the data
 * exchange, turns them into leaders again and stores everything in one call. Nothing is written to
 * the settings before that.
 */
#include "estimation/tiedhorizonsdialog.h"

#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/convert.h"
#include "shared/pestsettings.h"

#include <cstdio>

namespace {

// Check box of each TieGroup element, in element order.
const int kTieBoxes[7] = {1936, 1679, 1680, 1683, 1681, 1682, 1684};

DialogTemplate TiedTemplate()
{
    DialogTemplate t{"Tied Horizons", {}};
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Tied Groups"});
    for (int i = 0; i < 10; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "Soil Layer %d:", i + 1);
        t.controls.push_back({IDC_STATIC, Ctl::Static, label});
        // The layer edits take ids 1926 to 1935, directly below the check box at 1936.
        t.controls.push_back({1926 + i, Ctl::Edit, "", Sty::SameRow});
    }
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Tied Horizon Parameters"});
    // Hidden boxes are still filled on opening and read on OK, so their stored values are carried
    // through.
    const unsigned hidden = Sty::Hidden | Sty::Disabled;
    t.controls.push_back({1936, Ctl::CheckBox, "1/3 bar water capacity"});
    t.controls.push_back({1679, Ctl::CheckBox, "15 bar water capacity"});
    t.controls.push_back({1680, Ctl::CheckBox, "Bulk Density"});
    t.controls.push_back({1681, Ctl::CheckBox, "Bubbling Pressure", hidden});
    t.controls.push_back({1682, Ctl::CheckBox, "Pore Size Distribution Index", hidden});
    t.controls.push_back({1683, Ctl::CheckBox, "KSat", hidden});
    t.controls.push_back({1684, Ctl::CheckBox, "Lateral KSat", hidden});
    t.controls.push_back({IDOK, Ctl::Button, "OK"});
    t.controls.push_back({IDCANCEL, Ctl::Button, "Cancel"});
    return t;
}

} // namespace

CPEST_Tied_Horizons::CPEST_Tied_Horizons(CPestSettings& settings, QWidget* parent)
    : CDialog(329, TiedTemplate(), parent), m_settings(settings)
{
}

bool CPEST_Tied_Horizons::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int k = 0; k < 7; ++k)
        CheckDlgButton(kTieBoxes[k], m_settings.TieGroup[k] ? 1 : 0);
    for (int k = 0; k < 10; ++k)
        leader[size_t(k)] = m_settings.TiedHorizon[k];
    groupNumber = LeadersToGroups(leader);
    for (int k = 0; k < 10; ++k)
        SetDlgItemText(1926 + k, DoubleToStrStream(groupNumber[size_t(k)]));
    return true;
}

void CPEST_Tied_Horizons::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Rebuilt from the leaders in both directions; on a save the exchange then replaces the
    // numbers with the typed ones.
    groupNumber = LeadersToGroups(leader);
    for (int k = 0; k < 10; ++k)
        DDX_Text(pDX, 1926 + k, groupNumber[size_t(k)]);
}

void CPEST_Tied_Horizons::OnOK()
{
    // A failed exchange leaves the dialog open and the settings unchanged.
    if (!UpdateData(true))
        return;
    std::array<uint8_t, 7> boxes{};
    for (int k = 0; k < 7; ++k)
        boxes[size_t(k)] = IsDlgButtonChecked(kTieBoxes[k]) ? 1 : 0;
    // Typed numbers 7, 7, 7, 4 become leaders 0, 0, 0, 3, which show as 1, 1, 1, 2 when reopened.
    leader = GroupsToLeaders(groupNumber);
    StoreTies(m_settings, groupNumber, boxes);
    EndDialog(IDOK);
}
