#ifndef DISTINPUT_DISTWATERCAPPAGE_H
#define DISTINPUT_DISTWATERCAPPAGE_H

// "Soil Water Capacity" of the distributed-input range sheet: per layer the
// ranges of the water contents at 1/3 and 15 bar, their vary marks, how the
// 15-bar value follows when it is not varied, and the use of the value sets
// the user supplies per layer (the layer-entry dialog).

#include "distinput/distrangerules.h"
#include "platform/propertypage.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"

#include <string>

class CDISTINPUT_Edit_WaterCap : public CPropertyPage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose ranges and supplied sets are edited;
    // `settings`: the sheet's copy of its distributed-input settings;
    // `site`: its site record, whose layers give the initial values.
    CDISTINPUT_Edit_WaterCap(std::string scenarioDir, CDistInputSettings& settings, const CMasterp& site);
    bool OnInitDialog() override;
    bool OnApply() override;
    int ReadBrooksCoreyMethods();
    void LoadFromSettings();
    void ShowValues();
    void Update15BarOptions();
    void Lock15BarRanges();
    void OnGenerateMinMax();
    void OnUseDistribution(int property);
    void OnEditDistribution(int property);
    void ReadOptionChoice();

    int m_nOption;
    int m_nMethod = 0;
    double m_d15BarPercent;
    bool m_bLoaded = false;
    bool m_bVary3Bar;
    bool m_bVary15Bar;
    LayerRanges m_3Bar;
    LayerRanges m_15Bar;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const std::string m_scenarioDir;
    CDistInputSettings& m_settings;
    const CMasterp& m_site;
};

#endif
