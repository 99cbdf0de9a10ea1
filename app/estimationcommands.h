#ifndef APP_ESTIMATIONCOMMANDS_H
#define APP_ESTIMATIONCOMMANDS_H

// Plugs the calibration set-up ("PEST - Data Entry") into the scenario
// window's commands. Call once at start-up, before a scenario window opens.
void RegisterEstimationCommands();

#endif
