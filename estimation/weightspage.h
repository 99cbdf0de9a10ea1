#ifndef ESTIMATION_WEIGHTSPAGE_H
#define ESTIMATION_WEIGHTSPAGE_H

// The "Observation Weights" page: one weight per observation group, and
// default weights of 1 for the groups the scenario's observations hold.

#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;

inline constexpr int kObservationGroups = 58;

// The observation-group name of each weight, in the page's order.
const char* ObservationGroupName(int weight);

class CPEST_Edit_Weights : public CPropertyPage {
    Q_OBJECT
public:
    // `records`: the sheet's records, whose calibration settings hold the
    // weights the page edits; `scenarioDir`: the scenario whose default
    // weights are generated.
    CPEST_Edit_Weights(ScenarioRecords& records, std::string scenarioDir);
    bool OnInitDialog() override;
    void OnOK() override;
    void LoadFromSettings();
    void ShowValues();
    void OnGenerateDefaultWeights();
    void ResetWeights();
    // Weight 1 for every group whose name occurs in the control-file line.
    void SetDefaultWeight(const std::string& line);

    bool initialised = false;
    double m_weights[kObservationGroups]{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ScenarioRecords& m_records;
    const std::string m_scenarioDir;
};

#endif
