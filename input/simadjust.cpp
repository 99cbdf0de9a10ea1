/*
 * Runs a small dialog over its own copy of the scenario's settings. Two buttons open the same
 * what-if sheet on different pages and hand it that copy, a third resets the copy, and OK writes
 * it to the scenario's folder. The dialog closes with OK only after the save has succeeded.
 */
#include "input/simadjust.h"

#include "input/whatif.h"
#include "input/whatifsheet.h"
#include "platform/prompter.h"
#include "platform/storemessage.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"

namespace {

const DialogTemplate kSimulationAdjustments{
    "Simulation Adjustments",
    {
        {IDC_STATIC, Ctl::Static,
         "This allows values to be changed globally during simulation.  The modifications are only in effect when "
         "the model is executed.  This is helpful when experimenting with \"what if...\" analysis, and should ONLY be "
         "used after baseline calibration.",
         Sty::MultiLine, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Driving Variable Adjustments", 0, Cell(1, 0)},
        {CSimAdjust::IDC_DRIVING, Ctl::Button, "Adjustments", 0, Cell(2, 0)},
        {IDC_STATIC, Ctl::GroupBox, "Management Practice Adjustments", 0, Cell(1, 1)},
        {CSimAdjust::IDC_MANAGEMENT, Ctl::Button, "Adjustments", 0, Cell(2, 1)},
        {CSimAdjust::IDC_RESET, Ctl::Button, "Reset All Adjustments", 0, Cell(3, 0, 1, 2)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

} // namespace

// The copy is taken here, at construction: a later change to the scenario's record from elsewhere
// does not show in m_settings.
CSimAdjust::CSimAdjust(Scenario& scenario, QWidget* parent)
    : CDialog(IDD, kSimulationAdjustments, parent), m_scenario(scenario), m_settings(scenario.Records().masters)
{
}

bool CSimAdjust::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnClicked(IDC_DRIVING, [this] { OnDrivingAdjustments(); });
    OnClicked(IDC_MANAGEMENT, [this] { OnManagementAdjustments(); });
    OnClicked(IDC_RESET, [this] { OnResetAll(); });
    return true;
}

void CSimAdjust::OnDrivingAdjustments() { RunWhatIfSheet(m_scenario, CMyPropertySheet6::kDrivingPage, m_settings); }

void CSimAdjust::OnManagementAdjustments()
{
    RunWhatIfSheet(m_scenario, CMyPropertySheet6::kManagementPage, m_settings);
}

// Only the dialog's copy: OK saves it, Cancel, Escape and the close leave
// the modifiers as they were.
void CSimAdjust::OnResetAll() { ResetWhatIfModifiers(m_settings); }

void CSimAdjust::OnOK()
{
    // A failed save returns before EndDialog, so the dialog stays open with m_settings intact and
    // OK can be pressed again. Closing first would lose a Reset that was not yet stored.
    if (!StoreOkOrTell(SaveWhatIfSettings(m_scenario.Folder(), m_settings, m_scenario.Records()), this,
                       "The modifiers were not saved. Free space on the disk (or make the scenario folder "
                       "writable), then press OK again, or Cancel to leave them as they were."))
        return;
    // Reached only once the save has succeeded, so a caller that gets IDOK can rely on the
    // modifiers being stored.
    EndDialog(IDOK);
}
