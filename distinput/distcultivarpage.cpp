#include "distinput/distcultivarpage.h"

#include "distinput/cultivarrecord.h"
#include "estimation/cultivarfile.h"
#include "estimation/pestfilewriter.h"
#include "shared/distinputsettings.h"

CDISTINPUT_Edit_Cultivar::CDISTINPUT_Edit_Cultivar(const std::string& scenarioDir)
    : CCultivarRangePage(360, "Vary", scenarioDir)
{
    CropList = ReadCropSelectionList(scenarioDir);
    LoadCultivarSlots(m_slots, g_DistInputSettings);
}

void CDISTINPUT_Edit_Cultivar::LoadSlots(CultivarSlots& target) const
{
    LoadCultivarSlots(target, g_DistInputSettings);
}

int32_t& CDISTINPUT_Edit_Cultivar::RecordCropCount()
{
    return g_DistInputSettings.nCrops;
}

void CDISTINPUT_Edit_Cultivar::StoreCropTypeNow(int slot, int type)
{
    g_DistInputSettings.anCropModelType[slot] = type;
}

std::vector<std::string> CDISTINPUT_Edit_Cultivar::ListedCropLines(const std::string& cropList) const
{
    return CPestFileWriter::DssatCropLines(cropList);
}

bool CDISTINPUT_Edit_Cultivar::OnApply()
{
    g_DistInputSettings.nCrops = m_slots.CountCalibratedCrops(TabCount());
    StoreCultivarSlots(m_slots, g_DistInputSettings);
    return CPropertyPage::OnApply();
}
