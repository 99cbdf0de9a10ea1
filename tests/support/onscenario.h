#ifndef TESTS_SUPPORT_ONSCENARIO_H
#define TESTS_SUPPORT_ONSCENARIO_H

// A sheet under test opens on a Scenario, as the scenario window opens it on
// its own: one of `folder` holding copies of `records` and `state` (with the
// installation of this build when the state names none), handed back when
// `open` returns, so that the test reads what the sheet committed.
//
//   EXPECT_EQ(OnScenario(dir.path(), *records, [](Scenario& s) { return RunInitialStateSheet(s); }), IDOK);

#include "builddirs.h"
#include "shared/scenario.h"

#include <string>

template <class Open>
auto OnScenario(const std::string& folder, ScenarioRecords& records, ScenarioState& state, Open open)
{
    Scenario scenario(folder);
    scenario.Records() = records;
    scenario.State() = state;
    if (scenario.State().install.executable.empty())
        scenario.State().install = BuildDirs();
    const auto result = open(scenario);
    records = scenario.Records();
    state = scenario.State();
    return result;
}

template <class Open>
auto OnScenario(const std::string& folder, ScenarioRecords& records, Open open)
{
    ScenarioState state;
    return OnScenario(folder, records, state, open);
}

#endif
