#ifndef INPUT_DEBUGGINGFLAGSPAGE_H
#define INPUT_DEBUGGINGFLAGSPAGE_H

// "Debugging Flags" (dialog 148), the second page of the output control
// sheet: one radio group choosing the engine's debugging output
// (CMastero::debugFlag, see DebugChoices). A stored code no button shows
// checks none, and OK without a choice keeps it.

#include "platform/propertypage.h"

struct ScenarioRecords;

class CMyPropertyPage24 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 148, IDC_FIRST_CHOICE = 1256 };

    explicit CMyPropertyPage24(ScenarioRecords& records);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_nChoice = -1; // index into DebugChoices(), -1 = none

private:
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
