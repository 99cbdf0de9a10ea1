#ifndef APP_SCENARIOHOLDS_H
#define APP_SCENARIOHOLDS_H

// Commands of this workbench that write or copy scenarios from outside
// their windows (a batch run, Delete Scenario, Copy Scenario, Save Project
// As, Delete Project, Project P-Est) hold each scenario while they work
// (shared/scenariolock.h). A scenario open in a window of this workbench is
// passed: its window holds it, and the command works with it as before.

#include "shared/scenariolock.h"

#include <string>
#include <vector>

// Whether the scenario folder is open in a scenario window of this workbench.
bool IsOpenInThisWorkbench(const std::string& scenarioDir);

// HoldScenarios with the windows of this workbench passed.
nivor::ScenarioHolds HoldForCommand(const std::vector<std::string>& scenarioDirs);

// The scenario folders of a project: its folders holding "Scenario.qvp",
// working backups and hidden folders left out.
std::vector<std::string> ProjectScenarioDirs(const std::string& projectDir);

#endif
