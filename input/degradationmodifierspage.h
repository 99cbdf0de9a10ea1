#ifndef INPUT_DEGRADATIONMODIFIERSPAGE_H
#define INPUT_DEGRADATIONMODIFIERSPAGE_H

// "Degradation Modifiers" (dialog 126) of the pesticide parameters: the
// reference conditions of the half-lives, the activation energies, and
// whether the engine adjusts half-lives with depth. Slot
// the sheet's slot of the site record, written on OK.

#include "shared/cmasterp.h"
#include "platform/propertypage.h"

class CMyPropertyPage25 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 126,
        IDC_THETAR = 1347, IDC_TMPR = 1348, IDC_REFPH = 1349, IDC_WALKERB = 1350,
        IDC_EA = 1351, IDC_EN = 1352, IDC_VMAX = 1353, IDC_DEPTH_YES = 1363, IDC_DEPTH_NO = 1364,
    };

    // `slot`: the pesticide the page edits (held to 0-2).
    CMyPropertyPage25(CMasterp& site, int slot);

    int Slot() const { return m_slot; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    float m_ea = 0, m_en = 0, m_refph = 0, m_thetar = 0, m_tmpr = 0, m_walkerb = 0, m_vmax = 0;
    int m_depth = 1; // 0 "Yes", 1 "No"

private:
    CMasterp& m_site; // the site record of the sheet's records
    const int m_slot;
};

#endif
