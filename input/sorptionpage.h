#ifndef INPUT_SORPTIONPAGE_H
#define INPUT_SORPTIONPAGE_H

// "Sorption/Desorption" (dialog 137) of the pesticide parameters: Koc of
// the three forms, pKa and pKb, the kinetic sorption values, Kow for plant
// uptake and the absorbed pesticide half-life of the sheet's slot.
// An RK2 entered between 0 and 1 is a half-life in days and is stored as
// its rate.

#include "shared/cmasterp.h"
#include "platform/propertypage.h"

class CMyPropertyPage45 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 137,
        IDC_ANKOC = 1091, IDC_CATKOC = 1084, IDC_XKOC = 1079, IDC_XPKA = 1097, IDC_XPKB = 1100,
        IDC_FREUND = 1102, IDC_F = 1072, IDC_RK2 = 1355, IDC_RDIF = 1356, IDC_XKOW = 1104, IDC_HALFBD = 1103,
    };

    // `slot`: the pesticide the page edits (held to 0-2).
    CMyPropertyPage45(CMasterp& site, int slot);

    int Slot() const { return m_slot; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    float m_ankoc = 0, m_catkoc = 0, m_f = 0, m_freund = 0, m_xkoc = 0, m_xpka = 0, m_xpkb = 0, m_rdif = 0,
          m_rk2 = 0, m_xkow = 0, m_halfbd = 0;

private:
    CMasterp& m_site; // the site record of the sheet's records
    const int m_slot;
};

#endif
