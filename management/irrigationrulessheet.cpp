/*
 * Builds the irrigation sheet from its seven pages and saves the opened ones as one group. Each
 * opened page first adds its writes to a shared SideFileGroup, and the group is written once all
 * of them have agreed. A refusal or a failed write is reported as the index of the page concerned.
 */
#include "management/irrigationrulessheet.h"

#include "management/sidefiledialog.h"

#include <vector>

CIrrigationRulesSheet::CIrrigationRulesSheet(CMasterm& management, const std::string& scenarioDir,
                                             const ScenarioState& state)
    : CPropertySheet("Irrigation Management"), m_specific(management, scenarioDir, state),
      m_interval(management, scenarioDir, state), m_rootZone(management, scenarioDir, state),
      m_deficit(management, scenarioDir, state), m_canopy(management, scenarioDir, state),
      m_threeOptions(management, scenarioDir, state), m_limits(management, scenarioDir, state),
      m_savers{&m_specific, &m_interval, &m_rootZone, &m_deficit, &m_canopy, &m_threeOptions, &m_limits}
{
    // Must keep the order of m_savers, since ApplyPages uses one index for both GetPage and
    // m_savers.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_specific, &m_interval, &m_rootZone, &m_deficit,
                                                                      &m_canopy, &m_threeOptions, &m_limits})
        AddPage(page);
}

bool CIrrigationRulesSheet::ApplyPages(int& refused)
{
    SideFileGroup group;
    std::vector<int> pageOfSave; // by the group's saves
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = GetPage(i);
        if (!p || !p->IsCreated())
            continue;
        if (!m_savers[std::size_t(i)]->PrepareApply(group)) {
            refused = i;
            return false;
        }
        // Entries just added get this page's index and earlier ones keep theirs: one save from
        // page 0 and two from page 2 give {0, 2, 2}, so failed save 1 leads to page 2.
        pageOfSave.resize(group.saves.size(), i);
    }
    std::size_t failed = 0;
    if (!WriteSideFileGroup(this, group, &failed)) {
        refused = pageOfSave.empty() ? -1 : pageOfSave[failed];
        return false;
    }
    return true;
}
