#ifndef INPUT_PESTICIDEWASHOFFPAGE_H
#define INPUT_PESTICIDEWASHOFFPAGE_H

// "Descriptive/Washoff" (dialog 122) of the pesticide parameters: the
// slot's physical-chemical properties and wash-off, whether it is a
// Parent, Daughter or GrandDaughter, and for a product which process of
// its parent forms it, and how much, per compartment. Edits slot
// the sheet's slot of the site record on OK.

#include "shared/cmasterp.h"
#include "input/pesticideparams.h"
#include "platform/propertypage.h"

class CWnd;

// A control the page hides and shows keeps its place in the layout.
void KeepRoomWhenHidden(CWnd* control);

class CMyPropertyPage15 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 122,
        IDC_NAME = 1150, IDC_XMW = 1152, IDC_XKH = 1071, IDC_SOLUBILITY = 1072, IDC_VAPOUR = 1073,
        IDC_PPOWER = 1343, IDC_PCOEFF = 1344, IDC_RPOWER = 1345, IDC_RCOEFF = 1346,
        IDC_NONE = 1359, IDC_PARENT = 1362, IDC_DAUGHTER = 1376, IDC_GRANDDAUGHTER = 1377,
        IDC_FOLIAR_PCT = 1165, IDC_RESIDUE_PCT = 1166, IDC_SURFACE_PCT = 1167, IDC_SUBSURFACE_PCT = 1168,
        IDC_FOLIAR_LIST = 1159, IDC_RESIDUE_LIST = 1160, IDC_SURFACE_LIST = 1161, IDC_SUBSURFACE_LIST = 1162,
        IDC_PROCESS_LABEL = 1360, IDC_PERCENT_LABEL = 1361,
    };

    // `slot`: the pesticide the page edits (held to 0-2).
    CMyPropertyPage15(CMasterp& site, int slot);

    int Slot() const { return m_slot; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DescriptiveValues m_values;

private:
    void ShowProducts(bool show);
    void OnSurfacePercentChanged();
    void OnSurfaceListChanged();
    void OnSubsurfaceListChanged();
    CMasterp& m_site; // the site record of the sheet's records
    const int m_slot;
};

#endif
