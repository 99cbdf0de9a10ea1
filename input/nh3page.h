#ifndef INPUT_NH3PAGE_H
#define INPUT_NH3PAGE_H

// "NH3" (dialog 111): how long nitrification takes to recover after
// anhydrous ammonia, without and with a nitrification inhibitor (days,
// 0..300). Loads from the site record when made; writes back on OK.

#include "platform/propertypage.h"

struct ScenarioRecords;

class CMyPropertyPage9 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 111,
        IDC_LAG = 1004,
        IDC_RECOVERY = 1012,
        IDC_INHIBITED_LAG = 1020,
        IDC_INHIBITED_RECOVERY = 1026,
    };

    explicit CMyPropertyPage9(ScenarioRecords& records);

    unsigned m_lag = 0, m_recovery = 0, m_inhibitedLag = 0, m_inhibitedRecovery = 0;

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
