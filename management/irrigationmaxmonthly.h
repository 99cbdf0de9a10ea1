#ifndef MANAGEMENT_IRRIGATIONMAXMONTHLY_H
#define MANAGEMENT_IRRIGATIONMAXMONTHLY_H

// "Miscellaneous Items" (dialog 322), last page of the "Irrigation
// Management" sheet: the limits on all irrigation of a scenario (daily
// minimum and maximum, subirrigation depth, moving-sum limit) straight into
// the record, and the optional monthly maxima per calendar year into the
// record and "ITMonthly.ss2". Every visit reloads the grid from the file or
// the record, so unapplied edits are dropped. A file the page cannot read is
// said so, the record's limits are shown in its place, and it is kept byte
// for byte (and the record's table as it was) until an edited page is
// applied with the user's Yes; an unedited page writes no file.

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

class CIrrigationMaxMonthly : public CPropertyPage, public GroupSavedPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 322,
        IDC_MINIMUM = 1997,
        IDC_MAXIMUM = 1999,
        IDC_DEPTH = 2003,
        IDC_YEARS = 2006,
        IDC_AMOUNT = 2009,
        IDC_GRID = 1840,
        IDC_USE_MONTHLY = 1841,
        IDC_RESET = 1842,
    };

    // management: the record the limits go into; scenarioDir: the scenario
    // whose "ITMonthly.ss2" the page reads and writes; state: the sheet's.
    CIrrigationMaxMonthly(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    // Written with the sheet's rule pages.
    bool PrepareApply(SideFileGroup& group) override;
    void DoDataExchange(CDataExchange* pDX) override;

    virtual void FillFirstYear();
    void OnUseMonthlyMaximums();
    void OnResetAllToZero();

    CSpreadSheet3* Grid() const { return m_grid; }

    float m_dailyMax, m_dailyMin, m_depth, m_movingAmount;
    int m_movingYears;
    int m_useMonthly = 0;

private:
    void LoadGrid();
    void StoreSingleValues();

    CMasterm& m_management;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_handler;
    bool m_fresh = false;
    std::string m_scenarioDir;
    const ScenarioState& m_state;
    nivor::UnreadRecords m_unread; // "ITMonthly.ss2", when the page could not read it
    std::string m_opened;          // the grid as loaded or last applied
    bool m_fromFile = false;       // the grid holds "ITMonthly.ss2", not the record's table
};

#endif
