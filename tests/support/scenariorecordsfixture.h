#ifndef TESTS_SUPPORT_SCENARIORECORDSFIXTURE_H
#define TESTS_SUPPORT_SCENARIORECORDSFIXTURE_H

// The records of a scenario folder the test made, read as a scenario window
// reads them when it opens: a sheet or command under test gets these, never
// the process-wide records.
//
//   ASSERT_TRUE(SaveStores(dir.path(), settings, site).ok);
//   auto records = ReadScenarioRecords(dir.path());
//   OnScenario(dir.path(), *records, [&](Scenario& s) { return RunWhatIfSheet(s, page); });

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<ScenarioRecords> ReadScenarioRecords(const std::string& folder)
{
    ScenarioRecordsLoad loaded = LoadScenarioRecords(folder);
    EXPECT_TRUE(loaded.ok) << loaded.message;
    return std::move(loaded.records);
}

// The bundled example scenario copied into folder, its records read.
inline std::unique_ptr<ScenarioRecords> CopyExampleScenario(const std::string& folder)
{
    EXPECT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize", folder).ok);
    return ReadScenarioRecords(folder);
}

// A record's bytes, as its image holds them.
template <class Record>
std::string RecordBytes(const Record& r)
{
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The bytes of store image k of folder ("" when it cannot be read).
inline std::string StoreImageBytes(const std::string& folder, int k)
{
    std::string bytes;
    nivor::ReadFileBytes(StorePath(folder, k), bytes);
    return bytes;
}

#endif
