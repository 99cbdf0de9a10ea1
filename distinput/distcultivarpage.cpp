/*
 * Ties the shared cultivar page to the distributed-input settings. Edits gather in m_slots and
 * reach the settings in OnApply, and only when a slot was edited.
 */
#include "distinput/distcultivarpage.h"

#include "distinput/cultivarrecord.h"
#include "estimation/cultivarfile.h"
#include "estimation/pestfilewriter.h"

CDISTINPUT_Edit_Cultivar::CDISTINPUT_Edit_Cultivar(const std::string& scenarioDir, CDistInputSettings& settings)
    : CCultivarRangePage(360, "Vary", scenarioDir), m_settings(settings)
{
    CropList = ReadCropSelectionList(scenarioDir);
    LoadCultivarSlots(m_slots, m_settings);
}

void CDISTINPUT_Edit_Cultivar::LoadSlots(CultivarSlots& target) const
{
    LoadCultivarSlots(target, m_settings);
}

int32_t& CDISTINPUT_Edit_Cultivar::RecordCropCount()
{
    return m_settings.nCrops;
}

// Goes past m_slots straight into the settings, so the type stays even when the sheet is cancelled
// and OnApply never stores the slots.
void CDISTINPUT_Edit_Cultivar::StoreCropTypeNow(int slot, int type)
{
    m_settings.anCropModelType[slot] = type;
}

std::vector<std::string> CDISTINPUT_Edit_Cultivar::ListedCropLines(const std::string& cropList) const
{
    return CPestFileWriter::DssatCropLines(cropList);
}

bool CDISTINPUT_Edit_Cultivar::OnApply()
{
    if (!SlotsEdited())
        return CPropertyPage::OnApply();
    m_settings.nCrops = m_slots.CountCalibratedCrops(TabCount());
    StoreCultivarSlots(m_slots, m_settings);
    return CPropertyPage::OnApply();
}
