#ifndef INPUT_ITERATIONCONTROLPAGE_H
#define INPUT_ITERATIONCONTROLPAGE_H

// "Simulation Iteration Control" (dialog 138), the third page of the output
// control sheet: whether the run starts from the saved system state
// ("state.bin" in the scenario folder) and saves it at the end, which parts
// of the saved state replace the input, and the number of passes (0..50;
// one pass is stored as 0). Reading a state that does not exist is
// switched off on OK with a warning; the sheet still closes.

#include "input/runcontrols.h"
#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;

class CMyPropertyPage34 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 138, IDC_READ_STATE = 1227, IDC_PASSES = 1058, IDC_PASSES_SPIN = 1372 };
    // The check boxes of the twelve flags, in record order.
    static const int kFlagIds[12];

    // `scenarioDir`: where "state.bin" is looked for.
    CMyPropertyPage34(ScenarioRecords& records, std::string scenarioDir);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    IterationControl m_values;

private:
    const std::string m_scenarioDir;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
