/*
 * Checks the example data kept in the source tree in two ways. One test opens the example project
 * in place with the application's own readers and compares its scenario, simulation period,
 * weather and crop files with fixed expectations. The other generates the default scenario and its
 * weather into a temporary folder and compares them byte for byte with the copies under data.
 * Neither test writes to the source tree.
 */
#include "app/ipnames.h"
#include "app/projectfile.h"
#include "app/runprepare.h"
#include "app/scenarioscan.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include "examplescenario.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace nivor;

namespace {
const std::string kRepo = NIVOR_SOURCE_DIR;
}

TEST(ExampleProject, OpensWithItsScenarioAndWeather)
{
    const std::string project = kRepo + "/examples/Example";
    ProjectFileData p;
    ASSERT_TRUE(ReadProjectFile(project, p));
    ASSERT_EQ(p.scenarios.size(), 1u);
    const ScenarioScanResult scan = ScanScenarioFolders(project);
    ASSERT_TRUE(scan.ok) << scan.error;
    // Stops the test here unless there is exactly one entry, because the checks below index
    // entries[0].
    ASSERT_EQ(scan.entries.size(), 1u);
    EXPECT_EQ(scan.entries[0].info.name, "Loam Maize");
    EXPECT_EQ(scan.entries[0].status, 2);
    const std::string scenario = project + "/Loam Maize";
    EXPECT_FALSE(NeedsLegacyImport(scenario));
    int period[6];
    ASSERT_TRUE(ReadSimulationPeriod(scenario, period));
    // The six numbers are day, month, year of the start, then of the end: 1 January to 31 December
    // 2021.
    EXPECT_EQ(std::vector<int>(period, period + 6), (std::vector<int>{1, 1, 2021, 31, 12, 2021}));

    // Record 1 of the daily weather: the first line after the leading "=" block.
    std::vector<std::string> met;
    ASSERT_TRUE(ReadTextLines(project + "/Meteorology/Example.met", met).ok);
    std::size_t k = 0;
    while (k < met.size() && !met[k].empty() && met[k][0] == '=')
        ++k;
    ASSERT_LT(k, met.size());
    EXPECT_EQ(met[k], "    2021 1 1    2021 12 31   0");
    // 2021 has 365 days, so one line a day plus 36 others makes 401 lines.
    EXPECT_EQ(met.size(), 36u + 365u);

    // Its maize is the database's generic corn, in the scenario's own crop file.
    std::string database, own, selection;
    ASSERT_TRUE(ReadFileBytes(kRepo + "/data/PLGEN.DAT", database).ok);
    ASSERT_TRUE(ReadFileBytes(scenario + "/plgen.dat", own).ok);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both whole files.
    EXPECT_TRUE(own == database);
    ASSERT_TRUE(ReadFileBytes(scenario + "/QVCropSel.qvq", selection).ok);
    EXPECT_EQ(selection, "1\n0001  CORN (MAIZE)\n");
}

TEST(ExampleProject, CommittedFilesAreWhatTheGeneratorWrites)
{
    TempDir fresh;
    std::string message;
    ASSERT_TRUE(example::WriteScenario(fresh.file("data"), "/NIVOR2", "data", "Default scenario: loam under maize, 2021",
                                       message));
    ASSERT_TRUE(example::WriteWeather(fresh.file("data"), message));
    // Only the names listed here are compared; another file in either folder goes unnoticed.
    for (const char* name : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.003", "qvzzzz.004", "qvzzzz.005",
                             "qvzzzz.006", "Scenario.qvp", "ipnames.dat", "QVCropSel.qvq", "Example.met", "Example.brk",
                             "Example.sno"}) {
        std::string committed, made;
        ASSERT_TRUE(ReadFileBytes(kRepo + "/data/" + name, committed).ok) << name;
        ASSERT_TRUE(ReadFileBytes(fresh.file("data/") + name, made).ok) << name;
        EXPECT_TRUE(committed == made) << name << " differs: run build/tests/make_example (examples/README.md)";
    }
}
