#ifndef MANAGEMENT_IRRIGATIONRULEPAGE_H
#define MANAGEMENT_IRRIGATIONRULEPAGE_H

// One page of the "Irrigation Management" sheet per kind of irrigation rule:
// a grid of 200 rules saved, data only, as the kind's grid file in the
// scenario folder when the sheet is applied, together with the files of its
// other pages (irrigationrulessheet.h). The Irrigation page turns the
// saved files into the record's rules afterwards; these pages never write
// the rules themselves. A missing file starts the grid with one row per
// record rule of the kind, crop column only. A file the page cannot read is
// said so and shows the scenario's rules of the kind in its place; it is
// kept byte for byte until an edited page is saved with the user's Yes
// (shared/unreadrecords.h). An unedited page writes nothing.
//
// The rate cell of a row is open only for the "Sprinkler" method, and a
// Sprinkler row needs a rate above 0 to be applied (the older pages, Specific
// Dates, Fixed Intervals and Root Zone Depletion, also refuse to be left).

#include "management/groupsavedpage.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "shared/unreadrecords.h"

#include <QPointer>

#include <string>

struct CMasterm;
struct SideFileGroup;
struct ScenarioState;

class CIrrigationRulePage : public CPropertyPage, public GroupSavedPage {
    Q_OBJECT
public:
    bool OnInitDialog() override;
    bool OnApply() override;
    bool OnKillActive() override;
    // Written with the sheet's other pages.
    bool PrepareApply(SideFileGroup& group) override;

    CSpreadSheet3* Grid() const { return m_grid; }
    int Kind() const { return m_kind; }

protected:
    // management: the record whose rules a missing or unreadable file starts
    // from (and that StoreExtras writes); scenarioDir: the scenario whose
    // rule files the page reads and writes; state: the management sheet's,
    // whose selected crops the crop column lists.
    CIrrigationRulePage(CMasterm& management, int idd, const DialogTemplate& t, int gridId, int kind,
                        std::string scenarioDir, const ScenarioState& state);

    // The page's date checks: the message of the first failure, or "".
    virtual std::string CheckDates() = 0;
    // The caption and icon its date messages show with.
    virtual std::string CheckCaption() const { return "NIVOR2"; }
    virtual unsigned CheckIcon() const { return MB_OK; }
    // Older pages check the rates again when the user leaves them.
    virtual bool ChecksRatesOnLeaving() const { return false; }
    // Header double-clicks sort the rules (Specific Dates only selects them).
    virtual bool SortsOnHeader() const { return true; }
    // After the grid file is written: what else the page stores.
    virtual void StoreExtras() {}

    CMasterm& m_management;
    const ScenarioState& m_state;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_handler;

private:
    void OnChangeGrid(int col, int row);
    void LockRate(int row);
    bool RatesAccepted();

    int m_gridId;
    int m_kind;
    std::string m_scenarioDir;
    nivor::UnreadRecords m_unread; // the grid file, when the page could not read it
    std::string m_opened;          // the grid as opened or last saved
};

#endif
