#ifndef INPUT_NODEBROWSER_H
#define INPUT_NODEBROWSER_H

// The node browser (dialog 163): lays out the numerical layers of the soil
// profile in the site record it is given (which may move horizon depths
// onto nodes, with a notice) and lists the node depths; OK or a double click chooses one. A
// profile that cannot be laid out closes the dialog as cancelled.

#include "platform/dialog.h"
#include "shared/cmasterp.h"

class CNodeBrowser : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 163, IDC_NODES = 1368 };

    explicit CNodeBrowser(CMasterp& site, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The node chosen, 1-based; 0 until OK.
    int SelectedNode() const { return m_selectedNode; }

private:
    CMasterp& m_site;
    int m_selectedNode = 0;
};

// Runs the browser; the chosen node, or 0 when none was chosen.
int BrowseNodes(QWidget* owner, CMasterp& site);

#endif
