/*
 * Edits the start, save and pass-count settings of a run in m_values, a working copy of the
 * mastero record. OnInitDialog loads the copy, DoDataExchange moves it between the controls and
 * m_values, and OnOK stores it after looking for the state file. The check boxes are tied to their
 * flags purely by position in kFlagIds.
 */
#include "input/iterationcontrolpage.h"

#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "shared/cmastero.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"

#include <utility>

using P34 = CMyPropertyPage34;

// An index here is also the index into m_values.flags, so reordering the ids would bind boxes to
// the wrong flags. The numbers do not simply ascend: index 6 is 1246 and index 7 is 1244.
const int CMyPropertyPage34::kFlagIds[12] = {1227, 1232, 1236, 1238, 1240, 1242, 1246, 1244, 1248, 1250, 1252, 1254};

namespace {

const DialogTemplate kIterationControl{
    "Simulation Iteration Control",
    {
        {P34::kFlagIds[0], Ctl::CheckBox, "RESET THE SYSTEM - read STATE.BIN.", 0, Cell(0, 0, 1, 3)},
        {P34::kFlagIds[1], Ctl::CheckBox, "SAVE THE SYSTEM AT TERMINATION - write STATE.BIN.", 0, Cell(1, 0, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Replace the input with the saved state of:", 0, Cell(2, 0, 1, 3)},
        {P34::kFlagIds[2], Ctl::CheckBox, "Soil hydraulic properties", 0, Cell(3, 0)},
        {P34::kFlagIds[3], Ctl::CheckBox, "Soil physical properties", 0, Cell(4, 0)},
        {P34::kFlagIds[4], Ctl::CheckBox, "Soil carbon pools", 0, Cell(5, 0)},
        {P34::kFlagIds[5], Ctl::CheckBox, "Soil inorganic nitrogen pools", 0, Cell(6, 0)},
        {P34::kFlagIds[6], Ctl::CheckBox, "Soil water content profile", 0, Cell(7, 0)},
        {P34::kFlagIds[7], Ctl::CheckBox, "Soil temperature profile", 0, Cell(3, 1, 1, 2)},
        {P34::kFlagIds[8], Ctl::CheckBox, "Soil aqueous chemistry profile", 0, Cell(4, 1, 1, 2)},
        {P34::kFlagIds[9], Ctl::CheckBox, "Soil pesticide kinetic pools", 0, Cell(5, 1, 1, 2)},
        {P34::kFlagIds[10], Ctl::CheckBox, "Surface mulch mass and C:N ratio", 0, Cell(6, 1, 1, 2)},
        {P34::kFlagIds[11], Ctl::CheckBox, "Surface standing dead mass and C:N ratio", 0, Cell(7, 1, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Number of Passes", Sty::RightAlign, Cell(8, 0)},
        {P34::IDC_PASSES, Ctl::Edit, "", Sty::Number, Cell(8, 1)},
        {P34::IDC_PASSES_SPIN, Ctl::Spin, "", Sty::AutoBuddy, Cell(8, 2)},
    }};

} // namespace

CMyPropertyPage34::CMyPropertyPage34(ScenarioRecords& records, std::string scenarioDir)
    : CPropertyPage(IDD, kIterationControl), m_scenarioDir(std::move(scenarioDir)), m_records(records)
{
}

bool CMyPropertyPage34::OnInitDialog()
{
    // Loaded before the base call, so that m_values holds the record's settings before any
    // exchange with the controls.
    m_values = LoadIterationControl(m_records.mastero);
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(IDC_PASSES_SPIN))
        spin->SetRange(kMinPasses, kMaxPasses);
    return CPropertyPage::OnInitDialog();
}

void CMyPropertyPage34::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 12; ++i)
        DDX_Check(pDX, kFlagIds[i], m_values.flags[std::size_t(i)]);
    // The transfer comes first, so that the range check sees the number just typed and not the
    // previous one.
    DDX_Text(pDX, IDC_PASSES, m_values.passes);
    DDV_MinMaxInt(pDX, m_values.passes, kMinPasses, kMaxPasses);
}

void CMyPropertyPage34::OnOK()
{
    // The lookup ignores case, so a file named STATE.BIN counts too; an empty path means that none
    // was found.
    const bool stateExists = !nivor::FindPathNoCase(nivor::JoinPath(m_scenarioDir, "state.bin")).empty();
    // A true result is the case the message reports: reading was asked for, but stateExists is
    // false.
    if (StoreIterationControl(m_values, stateExists, m_records.mastero))
        NivorMessageBox(this, "You have choosen to read from STATE.BIN\nThis file doesn't exist.  Resetting READ flag to off",
                        "STATE.BIN does not exist", MB_OK | MB_ICONWARNING);
}
