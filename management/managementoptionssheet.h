#ifndef MANAGEMENT_MANAGEMENTOPTIONSSHEET_H
#define MANAGEMENT_MANAGEMENTOPTIONSSHEET_H

// "Management Options": the scenario's crops and management practices. A
// plain sheet: its pages are the ones registered in their places
// (managementpages.h), made when the sheet is made and deleted with it,
// last page first; the pages edit the management and site records of the
// set the sheet is given (the opener's copy) and write their own side
// files. Saving the store images belongs to the opener.

#include "management/managementpages.h"
#include "platform/propertysheet.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct ScenarioRecords;

class CMyPropertySheetMan : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose management is edited, `records`: the
    // records its pages edit; each page is made for both.
    CMyPropertySheetMan(const std::string& scenarioDir, ScenarioRecords& records, QWidget* parent = nullptr);
    ~CMyPropertySheetMan() override;

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }

    // The page in a place; nullptr when none is registered there.
    CPropertyPage* GetSlotPage(ManagementPageSlot slot) const;
    template <class Page>
    Page* GetSlotPageAs(ManagementPageSlot slot) const
    {
        return dynamic_cast<Page*>(GetSlotPage(slot));
    }

private:
    ScenarioRecords& m_records;
    std::vector<std::unique_ptr<CPropertyPage>> m_ownedPages; // in tab order
    std::array<CPropertyPage*, kManagementPageSlots> m_slotPages{};
};

// The scenario window's "Management Practices": runs the sheet on its first
// page over a copy of the scenario's records, and saves "qvzzzz.000" and
// "qvzzzz.002" from it together (all or nothing) when OK is pressed; a
// save that fails is told and keeps the sheet open. Once saved, the copy's
// two records become the scenario's. Cancel (after Apply or a failed OK
// too) drops the copy (side files the pages wrote stay written; a crop
// selection a page saved itself is taken). Returns the sheet's result.
int RunManagementSheet(const std::string& scenarioFolder, ScenarioRecords& records);

#endif
