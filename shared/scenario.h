#ifndef SHARED_SCENARIO_H
#define SHARED_SCENARIO_H

// An open scenario: its folder and its records, loaded once when its window
// opens. Commands on the window act on this, never on another folder's files;
// sheets, commands and the calibration and case code are given the records
// they act on.

#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include <memory>
#include <string>

class Scenario {
public:
    explicit Scenario(std::string folder = {});
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    const std::string& Folder() const { return m_folder; }
    ScenarioRecords& Records() { return *m_records; }
    const ScenarioRecords& Records() const { return *m_records; }
    ScenarioState& State() { return m_state; }
    const ScenarioState& State() const { return m_state; }

    // Reads the folder's records (New Scenario and Save As give the window
    // another folder). On failure what could be read is kept.
    ScenarioRecordsLoad Load(const std::string& folder);
    // The records now belong to folder (a copy of the scenario was made and
    // its records read into these).
    void SetFolder(std::string folder) { m_folder = std::move(folder); }

private:
    std::string m_folder;
    std::unique_ptr<ScenarioRecords> m_records;
    ScenarioState m_state;
};

#endif
