#ifndef APP_SCENARIOSERVICESINSTALL_H
#define APP_SCENARIOSERVICESINSTALL_H

// Hands the application's whole-scenario operations (legacy import, Save As,
// retargeting a copy, loading the records) to the subsystems below it.
void InstallScenarioServices();

#endif
