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

class QWidget;

// Whether the scenario folder is open in a scenario window of this workbench.
bool IsOpenInThisWorkbench(const std::string& scenarioDir);

// HoldScenarios with the windows of this workbench passed.
nivor::ScenarioHolds HoldForCommand(const std::vector<std::string>& scenarioDirs);

// True, after one warning box (HeldElsewhereText with the command's own
// last line `notDone`), when another workbench holds any of `held`'s
// scenarios: the command then does nothing.
bool RefuseHeldElsewhere(QWidget* owner, const nivor::ScenarioHolds& held, const std::string& notDone,
                         const std::string& caption = "NIVOR2");

// True when the command may act: it held every scenario of `held`, or the
// user answered Yes to UnprotectedCommandText with `question` (No is the
// default, so Enter does nothing).
bool GoAheadUnprotected(QWidget* owner, const nivor::ScenarioHolds& held, const std::string& question,
                        const std::string& caption = "NIVOR2");

#endif
