/*
 * Carries four day counts between the site record and an edit page. OnInitDialog copies them into
 * unsigned members, DoDataExchange moves them between members and edits, and OnApply writes them
 * back once that exchange succeeds. The record is held by reference, so it must outlive the page.
 */
#include "input/nh3page.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/scenariorecords.h"

#include <algorithm>

using P9 = CMyPropertyPage9;

namespace {

// Label and edit share a row, in columns 0 and 1, while the note and the headings span both. The
// recovery label appears twice, so only the heading above tells the user which edit is which.
const DialogTemplate kNh3{
    "NH3",
    {
        {IDC_STATIC, Ctl::Static,
         "When anhydrous ammonia is applied to the field there is a localized sterilization of the soil "
         "immediately surrounding the nozzle.  This effect slows the nitrification process for a period of time.",
         Sty::MultiLine, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Without Nitrification Inhibitor", 0, Cell(1, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Lag time until the system starts to recover (days)", 0, Cell(2, 0)},
        {P9::IDC_LAG, Ctl::Edit, "", Sty::Number, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Time from start of recovery to full recovery (days)", 0, Cell(3, 0)},
        {P9::IDC_RECOVERY, Ctl::Edit, "", Sty::Number, Cell(3, 1)},
        {IDC_STATIC, Ctl::GroupBox, "With Nitrification Inhibitor", 0, Cell(4, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Additional Lag time until the system starts to recover (days)", 0, Cell(5, 0)},
        {P9::IDC_INHIBITED_LAG, Ctl::Edit, "", Sty::Number, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Time from start of recovery to full recovery (days)", 0, Cell(6, 0)},
        {P9::IDC_INHIBITED_RECOVERY, Ctl::Edit, "", Sty::Number, Cell(6, 1)},
    }};

// A negative stored count shows as 0 rather than as a huge unsigned number.
unsigned Days(int stored) { return unsigned(std::max(stored, 0)); }

} // namespace

CMyPropertyPage9::CMyPropertyPage9(ScenarioRecords& records) : CPropertyPage(IDD, kNh3), m_records(records) {}

bool CMyPropertyPage9::OnInitDialog()
{
    // The members must be filled before the base call below, which shows them in the edits. A
    // stored -1 loads as 0, and Apply then writes that 0 back even if the edit was not touched.
    m_lag = Days(m_records.masterp.nadly);
    m_recovery = Days(m_records.masterp.narec);
    m_inhibitedLag = Days(m_records.masterp.nsdly);
    m_inhibitedRecovery = Days(m_records.masterp.nsrec);
    CPropertyPage::OnInitDialog();
    for (int id : {IDC_LAG, IDC_RECOVERY, IDC_INHIBITED_LAG, IDC_INHIBITED_RECOVERY})
        SetToolTip(id, "14 (0,24)");
    return true;
}

void CMyPropertyPage9::DoDataExchange(CDataExchange* pDX)
{
    // Each limit check follows the exchange of its own member, so on the way out it tests the
    // number just typed and not the previous one.
    DDX_Text(pDX, IDC_LAG, m_lag);
    DDV_MinMaxUInt(pDX, m_lag, 0, 300);
    DDX_Text(pDX, IDC_RECOVERY, m_recovery);
    DDV_MinMaxUInt(pDX, m_recovery, 0, 300);
    DDX_Text(pDX, IDC_INHIBITED_LAG, m_inhibitedLag);
    DDV_MinMaxUInt(pDX, m_inhibitedLag, 0, 300);
    DDX_Text(pDX, IDC_INHIBITED_RECOVERY, m_inhibitedRecovery);
    DDV_MinMaxUInt(pDX, m_inhibitedRecovery, 0, 300);
}

bool CMyPropertyPage9::OnApply()
{
    // Leaving here on a refused edit keeps the record whole: it takes all four counts or none.
    if (!UpdateData(true))
        return false;
    // The limit of 300 has passed by now, so the conversion to int cannot change a value.
    m_records.masterp.nadly = int(m_lag);
    m_records.masterp.narec = int(m_recovery);
    m_records.masterp.nsdly = int(m_inhibitedLag);
    m_records.masterp.nsrec = int(m_inhibitedRecovery);
    CPropertyPage::OnOK();
    return true;
}
