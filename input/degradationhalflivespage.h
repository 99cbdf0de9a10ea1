#ifndef INPUT_DEGRADATIONHALFLIVESPAGE_H
#define INPUT_DEGRADATIONHALFLIVESPAGE_H

// "Degradation Halflives" (dialog 136) of the pesticide parameters: the
// thirteen process half-lives of the sheet's slot, one compartment
// per tab, each with its rate (ln 2 / half-life) and the compartment's
// effective rate and half-life, recalculated whenever a half-life edit
// loses the focus. The rates are shown only; OK stores the half-lives.

#include "shared/cmasterp.h"
#include "input/pesticideparams.h"
#include "platform/propertypage.h"

class CMyPropertyPage35 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 136, IDC_TABS = 1342, IDC_RECALCULATE = 1068,
        IDC_EFFECTIVE_KS = 1374, IDC_EFFECTIVE_HALFLIFE = 1375, IDC_ARROW4 = 1373,
    };
    // Per row of a tab: the half-life edit, its label and its rate.
    static const int kEditIds[4];
    static const int kLabelIds[4];
    static const int kRateIds[4];

    // `slot`: the pesticide the page edits (held to 0-2).
    CMyPropertyPage35(CMasterp& site, int slot);

    int Slot() const { return m_slot; }

    bool OnInitDialog() override;
    void OnOK() override;

    void Recalculate();
    int ShownCompartment() const { return m_shown; }

    HalfLives m_halfLives{};

private:
    void ShowCompartment(int c);
    void ReadBackShown();

    int m_shown = 0;
    CMasterp& m_site; // the site record of the sheet's records
    const int m_slot;
};

#endif
