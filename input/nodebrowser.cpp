/*
 * Shows the node depths of a soil profile in a modal list and returns the chosen node's number.
 * OnInitDialog computes the depths and adds them in array order, which lets OnOK take list
 * position plus one as the node number. BrowseNodes wraps the whole run and maps anything but OK
 * to 0.
 */
#include "input/nodebrowser.h"

#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/strformat.h"

#include <algorithm>

namespace {

const DialogTemplate kNodes{
    "",
    {
        {IDC_STATIC, Ctl::Static,
         "Select a node from the list of depths (cm).  Scroll the list to see all the nodes.", Sty::MultiLine},
        {CNodeBrowser::IDC_NODES, Ctl::List, ""},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

} // namespace

CNodeBrowser::CNodeBrowser(CMasterp& site, QWidget* parent) : CDialog(IDD, kNodes, parent), m_site(site) {}

bool CNodeBrowser::OnInitDialog()
{
    CDialog::OnInitDialog();
    float depths[nivor::kMaxNumericalLayers] = {};
    if (!BuildNumericalLayers(m_site, depths)) {
        // Closing without a word would look like a button that does nothing.
        NivorMessageBox(this,
                        "The numerical nodes generator had a problem with your horizons.\nPlease adjust 1 or 2 depths "
                        "a little and try again",
                        "NIVOR2", MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return false;
    }
    auto* list = GetDlgItemAs<CListBox>(IDC_NODES);
    // The count comes from the record, so it is limited to the array's size before it drives the
    // loop.
    const int n = std::clamp(int(m_site.nn), 0, nivor::kMaxNumericalLayers);
    for (int i = 0; i < n; ++i)
        list->AddString(nivor::StrFormat("%g", double(depths[i])));
    OnDblClk(IDC_NODES, [this] { OnOK(); });
    return true;
}

void CNodeBrowser::OnOK()
{
    const auto* list = GetDlgItemAs<CListBox>(IDC_NODES);
    // List positions start at 0, so the third row gives node 3. With no row selected, a position
    // of -1 gives 0, which is raised to node 1; 0 thus stays free to mean that nothing was chosen.
    m_selectedNode = std::max(1, (list ? list->GetCurSel() : 0) + 1);
    EndDialog(IDOK);
}

int BrowseNodes(QWidget* owner, CMasterp& site)
{
    CNodeBrowser dlg(site, owner);
    return dlg.DoModal() == IDOK ? dlg.SelectedNode() : 0;
}
