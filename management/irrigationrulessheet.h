#ifndef MANAGEMENT_IRRIGATIONRULESSHEET_H
#define MANAGEMENT_IRRIGATIONRULESSHEET_H

// The "Irrigation Management" sheet: the six rule pages and the limits page
// over one management record. Its OK and Apply save the pages together:
// every page's checks and questions first, so that a page that refuses
// leaves every file and the record as they were (and Cancel then too);
// then all their files at once, then the record.

#include "management/irrigationmaxmonthly.h"
#include "management/irrigationpages.h"
#include "platform/propertysheet.h"

#include <array>
#include <string>

class CIrrigationRulesSheet : public CPropertySheet {
    Q_OBJECT
public:
    CIrrigationRulesSheet(CMasterm& management, const std::string& scenarioDir, const ScenarioState& state);

protected:
    bool ApplyPages(int& refused) override;

private:
    CIrrigationPage1 m_specific;
    CIrrigationPage2 m_interval;
    CIrrigationPage3 m_rootZone;
    IrrigationPageETDeficit m_deficit;
    IrrigationPageCanopyT m_canopy;
    IrrigationPage3Opt m_threeOptions;
    CIrrigationMaxMonthly m_limits;
    // The same pages in the sheet's order, as the group's savers.
    std::array<GroupSavedPage*, 7> m_savers;
};

#endif
