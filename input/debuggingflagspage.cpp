#include "input/debuggingflagspage.h"

#include "input/runcontrols.h"
#include "platform/ddx.h"
#include "shared/cmastero.h"

namespace {

DialogTemplate DebuggingTemplate()
{
    DialogTemplate t{"Debugging Flags", {}};
    bool first = true;
    for (const DebugChoice& c : DebugChoices()) {
        t.controls.push_back({c.buttonId, Ctl::Radio, c.text, first ? unsigned(Sty::Group) : 0u});
        first = false;
    }
    return t;
}

} // namespace

CMyPropertyPage24::CMyPropertyPage24() : CPropertyPage(IDD, DebuggingTemplate()) {}

bool CMyPropertyPage24::OnInitDialog()
{
    m_nChoice = DebugChoiceIndex(g_mastero.debugFlag);
    return CPropertyPage::OnInitDialog();
}

void CMyPropertyPage24::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_FIRST_CHOICE, m_nChoice); }

void CMyPropertyPage24::OnOK() { g_mastero.debugFlag = DebugFlagOfChoice(m_nChoice, g_mastero.debugFlag); }
