#ifndef DISTINPUT_DISTWATERMOVEPAGE_H
#define DISTINPUT_DISTWATERMOVEPAGE_H

// "Soil Water Movement" of the distributed-input range sheet: ranges and vary
// marks of six macropore and infiltration values for the whole profile, and
// per layer the lateral Ksat range with its option.

#include "distinput/distrangerules.h"
#include "platform/propertypage.h"

class CDISTINPUT_Edit_WaterMove : public CPropertyPage {
    Q_OBJECT
public:
    CDISTINPUT_Edit_WaterMove();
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
};

#endif
