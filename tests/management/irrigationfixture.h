#ifndef TESTS_MANAGEMENT_IRRIGATIONFIXTURE_H
#define TESTS_MANAGEMENT_IRRIGATIONFIXTURE_H

// The state the irrigation pages read: empty records of the test's own, two
// selected crops, the weather period 2001-2005 and a fresh scenario folder
// (the pages are given both).

#include "platform/gridcore/gridcore.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class IrrigationTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A grid file of a kind with the given rows, as a rule page saves it.
    void WriteRules(int kind, const std::vector<std::vector<std::string>>& rows);
    bool Exists(const std::string& name) const;

    TempDir m_scenario;
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    ScenarioState m_state; // the management sheet's: kIrrigationCrops selected
};

// "0001  CORN (MAIZE)", "0002  SOYBEAN (SOYBEAN)".
extern const char* const kIrrigationCrops;

#endif
