/*
 * Edits a node number and three Yes/No switches in m_values, loaded from the mastero record at
 * opening and stored on OK. The node browser is a callback taken from the installed dialogs,
 * tested once to enable the button and again at the click. A chosen node goes only into the edit
 * control, so it reaches m_values with the next data exchange and the record with OnOK.
 */
#include "input/miscoutputpage.h"

#include "input/inputpagedialogs.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/storemessage.h"
#include "shared/cmastero.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <utility>

using P44 = CMyPropertyPage44;

namespace {

// Sty::Group on each Yes button starts a new radio group, which keeps the three pairs independent
// of one another.
const DialogTemplate kMiscOutput{
    "Misc. Output Items",
    {
        {IDC_STATIC, Ctl::Static, "Node Number", Sty::RightAlign, Cell(1, 0)},
        {P44::IDC_NODE, Ctl::Edit, "", Sty::Number, Cell(1, 1)},
        {P44::IDC_NODE_SPIN, Ctl::Spin, "", Sty::AutoBuddy, Cell(1, 2)},
        {P44::IDC_BROWSE_NODES, Ctl::Button, "Browse Nodes", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::Static, "Activate Chemical Equilibrium Simulation?", 0, Cell(2, 0, 1, 2)},
        {P44::IDC_CHEM_YES, Ctl::Radio, "Yes", Sty::Group, Cell(2, 2)},
        {P44::IDC_CHEM_NO, Ctl::Radio, "No", 0, Cell(2, 3)},
        {IDC_STATIC, Ctl::Static,
         "Disable Microbial Growth Simulation? \n (run with default microbial populations)", Sty::MultiLine,
         Cell(3, 0, 1, 2)},
        {P44::IDC_MICROBIAL_YES, Ctl::Radio, "Yes", Sty::Group, Cell(3, 2)},
        {P44::IDC_MICROBIAL_NO, Ctl::Radio, "No", 0, Cell(3, 3)},
        {IDC_STATIC, Ctl::Static, "Activate Phosphorus Simulation?", 0, Cell(4, 0, 1, 2)},
        {P44::IDC_PHOS_YES, Ctl::Radio, "Yes", Sty::Group, Cell(4, 2)},
        {P44::IDC_PHOS_NO, Ctl::Radio, "No", 0, Cell(4, 3)},
    }};

} // namespace

CMyPropertyPage44::CMyPropertyPage44(ScenarioRecords& records, std::string scenarioDir)
    : CPropertyPage(IDD, kMiscOutput), m_scenarioDir(std::move(scenarioDir)), m_records(records)
{
}

bool CMyPropertyPage44::OnInitDialog()
{
    m_values = LoadMiscOutputItems(m_records.mastero);
    CPropertyPage::OnInitDialog();
    // An empty std::function converts to false, which leaves the button disabled.
    EnableItem(IDC_BROWSE_NODES, bool(CurrentInputPageDialogs().nodeBrowser));
    OnClicked(IDC_BROWSE_NODES, [this] { OnBrowseNodes(); });
    return true;
}

bool CMyPropertyPage44::OnSetActive()
{
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(IDC_NODE_SPIN))
        spin->SetRange(kMinNode, kMaxNode);
    return CPropertyPage::OnSetActive();
}

void CMyPropertyPage44::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NODE, m_values.node);
    DDV_MinMaxInt(pDX, m_values.node, kMinNode, kMaxNode);
    // DDX_Radio gets the first button of a pair and, as in MFC, counts from there: 0 stands for
    // Yes and 1 for No.
    DDX_Radio(pDX, IDC_CHEM_YES, m_values.chemistry);
    DDX_Radio(pDX, IDC_MICROBIAL_YES, m_values.microbial);
    DDX_Radio(pDX, IDC_PHOS_YES, m_values.phosphorus);
}

void CMyPropertyPage44::OnOK() { StoreMiscOutputItems(m_values, m_records.mastero); }

void CMyPropertyPage44::OnBrowseNodes()
{
    // A reference into the installed set, not a copy, so the dialogs must not be replaced while
    // the browser is open.
    const auto& browse = CurrentInputPageDialogs().nodeBrowser;
    if (!browse)
        return;
    // The browser shows the layering of the saved profile (read into this
    // sheet's copy, whose site record the sheet never takes back).
    if (!StoreOkOrTell(LoadStore(m_records.masterp, m_scenarioDir), this, "The node browser was not opened."))
        return;
    const int node = browse(this, m_records.masterp);
    // A cancelled browser returns 0 and leaves the typed number alone; node 12 is written as "12",
    // and its range is checked at the next exchange.
    if (node > 0)
        SetDlgItemText(IDC_NODE, nivor::StrFormat("%d", node));
}
