#ifndef TESTS_SUPPORT_SCENARIORECORDSFIXTURE_H
#define TESTS_SUPPORT_SCENARIORECORDSFIXTURE_H

// The records of a scenario folder the test made, read as a scenario window
// reads them when it opens: a sheet or command under test gets these, never
// the process-wide records.
//
//   ASSERT_TRUE(SaveStores(dir.path(), settings, site).ok);
//   auto records = ReadScenarioRecords(dir.path());
//   RunWhatIfSheet(dir.path(), *records, page);

#include "shared/scenariorecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<ScenarioRecords> ReadScenarioRecords(const std::string& folder)
{
    ScenarioRecordsLoad loaded = LoadScenarioRecords(folder);
    EXPECT_TRUE(loaded.ok) << loaded.message;
    return std::move(loaded.records);
}

#endif
