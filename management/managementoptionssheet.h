#ifndef MANAGEMENT_MANAGEMENTOPTIONSSHEET_H
#define MANAGEMENT_MANAGEMENTOPTIONSSHEET_H

// "Management Options": the scenario's crops and management practices. A
// plain sheet: its pages are the ones registered in their places
// (managementpages.h), made when the sheet is made and deleted with it,
// last page first; the pages edit the management and site records of the
// set the sheet is given and its scenario state (the opener's copies) and
// write their own side files. Saving the store images and the crop
// selection belongs to the opener.

#include "management/managementpages.h"
#include "platform/propertysheet.h"
#include "shared/store.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scenario;
struct ScenarioRecords;
struct ScenarioState;

class CMyPropertySheetMan : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose management is edited, `records` and
    // `state`: what its pages edit; each page is made for them.
    CMyPropertySheetMan(const std::string& scenarioDir, ScenarioRecords& records, ScenarioState& state,
                        QWidget* parent = nullptr);
    ~CMyPropertySheetMan() override;

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }
    ScenarioState& State() const { return m_state; }

    // The page in a place; nullptr when none is registered there.
    CPropertyPage* GetSlotPage(ManagementPageSlot slot) const;
    template <class Page>
    Page* GetSlotPageAs(ManagementPageSlot slot) const
    {
        return dynamic_cast<Page*>(GetSlotPage(slot));
    }

private:
    ScenarioRecords& m_records;
    ScenarioState& m_state;
    std::vector<std::unique_ptr<CPropertyPage>> m_ownedPages; // in tab order
    std::array<CPropertyPage*, kManagementPageSlots> m_slotPages{};
};

// The files saved with the two images, made from the edited state (the
// crop selection's file, which this folder does not know).
using ManagementSideFiles = std::function<std::vector<SideFile>(const ScenarioState& edited)>;

// The scenario window's "Management Practices": runs the sheet on its first
// page over a copy of the scenario's records and state, and saves
// "qvzzzz.000", "qvzzzz.002" and `sideFiles` from them together (all or
// nothing) when OK is pressed; a save that fails is told and keeps the
// sheet open. Once saved, the copy's two records and its state become the
// scenario's. Cancel (after Apply or a failed OK too) drops the copies
// (side files the rule pages wrote stay written; a crop selection an
// editor's renumbering saved itself is taken). Returns the sheet's result.
int RunManagementSheet(Scenario& scenario, const ManagementSideFiles& sideFiles = {});

#endif
