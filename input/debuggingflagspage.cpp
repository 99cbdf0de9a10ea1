/*
 * Offers the debug codes as one radio group, translating the record's flag to a button index on
 * opening and back on OK.
 */
#include "input/debuggingflagspage.h"

#include "input/runcontrols.h"
#include "platform/ddx.h"
#include "shared/cmastero.h"
#include "shared/scenariorecords.h"

namespace {

DialogTemplate DebuggingTemplate()
{
    DialogTemplate t{"Debugging Flags", {}};
    bool first = true;
    for (const DebugChoice& c : DebugChoices()) {
        // Only the first button carries the group style, so all of them form one group for
        // DDX_Radio.
        t.controls.push_back({c.buttonId, Ctl::Radio, c.text, first ? unsigned(Sty::Group) : 0u});
        first = false;
    }
    return t;
}

} // namespace

CMyPropertyPage24::CMyPropertyPage24(ScenarioRecords& records)
    : CPropertyPage(IDD, DebuggingTemplate()), m_records(records)
{
}

bool CMyPropertyPage24::OnInitDialog()
{
    // Set before the base class initialises the page, so the right button is checked.
    m_nChoice = DebugChoiceIndex(m_records.mastero.debugFlag);
    return CPropertyPage::OnInitDialog();
}

void CMyPropertyPage24::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_FIRST_CHOICE, m_nChoice); }

void CMyPropertyPage24::OnOK()
{
    m_records.mastero.debugFlag = DebugFlagOfChoice(m_nChoice, m_records.mastero.debugFlag);
}
