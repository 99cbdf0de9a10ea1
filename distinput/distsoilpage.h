#ifndef DISTINPUT_DISTSOILPAGE_H
#define DISTINPUT_DISTSOILPAGE_H

// "Soil Properties" of the distributed-input range sheet: per soil layer the
// ranges of bulk density and Ksat, whether each is varied, and how Ksat
// follows the other soil values when it is not.

#include "distinput/distrangerules.h"
#include "platform/propertypage.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"

class CDISTINPUT_Edit_Soil : public CPropertyPage {
    Q_OBJECT
public:
    // `settings`: the sheet's copy of the scenario's distributed-input
    // settings; `site`: its site record, whose layers give the initial values.
    CDISTINPUT_Edit_Soil(CDistInputSettings& settings, const CMasterp& site);
    bool OnInitDialog() override;
    bool OnApply() override;
    void LoadFromSettings();
    void ShowValues();
    void OnVaryKsat();
    void OnGenerateMinMax();
    int ReadKsatOption() const;

    int m_nKsatOption;
    bool m_bLoaded = false;
    LayerRanges m_bulkDensity;
    double m_adSoilSpare[4][10]{};
    LayerRanges m_ksat;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDistInputSettings& m_settings;
    const CMasterp& m_site;
};

#endif
