#ifndef DISTINPUT_DISTWATERMOVEPAGE_H
#define DISTINPUT_DISTWATERMOVEPAGE_H

// "Soil Water Movement" of the distributed-input range sheet: ranges and vary
// marks of six macropore and infiltration values for the whole profile, and
// per layer the lateral Ksat range with its option.

#include "distinput/distrangerules.h"
#include "platform/propertypage.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"

class CDISTINPUT_Edit_WaterMove : public CPropertyPage {
    Q_OBJECT
public:
    // `settings`: the sheet's copy of the scenario's distributed-input
    // settings; `site`: its site record, which gives the initial values.
    CDISTINPUT_Edit_WaterMove(CDistInputSettings& settings, const CMasterp& site);
    bool OnInitDialog() override;
    bool OnApply() override;
    void LockMacroporeRows();
    void LoadFromSettings();
    void ShowValues();
    void OnVaryLateralKsat();
    void OnGenerateMinMax();
    void ReadOptionChoice();

    struct Row {
        int bVary = 0;
        double dMin = 0, dInit = 0, dMax = 0;
    };
    int m_nLateralOption;
    bool m_bLoaded = false;
    Row m_rows[kWaterMoveRows];
    int m_bVaryLateralKsat;
    LayerRanges m_lateralKsat;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDistInputSettings& m_settings;
    const CMasterp& m_site;
};

#endif
