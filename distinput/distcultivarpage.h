#ifndef DISTINPUT_DISTCULTIVARPAGE_H
#define DISTINPUT_DISTCULTIVARPAGE_H

// "Cultivar" of the distributed-input range sheet: the calibration Cultivar
// page's logic on the distributed-input record, with the crop list in the
// selection file's order and Vary marks.

#include "estimation/cultivarpage.h"
#include "shared/distinputsettings.h"

#include <string>

class CDISTINPUT_Edit_Cultivar : public CCultivarRangePage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose crop selection lists the crops;
    // `settings`: the sheet's copy of its distributed-input settings.
    CDISTINPUT_Edit_Cultivar(const std::string& scenarioDir, CDistInputSettings& settings);
    bool OnApply() override;

protected:
    void LoadSlots(CultivarSlots& target) const override;
    int32_t& RecordCropCount() override;
    void StoreCropTypeNow(int slot, int type) override;
    std::vector<std::string> ListedCropLines(const std::string& cropList) const override;

private:
    CDistInputSettings& m_settings;
};

#endif
