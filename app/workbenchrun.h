#ifndef APP_WORKBENCHRUN_H
#define APP_WORKBENCHRUN_H

// What the workbench's runs hold, owned by the application object and
// handed to the windows and commands that start a run or refuse while one
// goes: the engine run (going, its queue of scenario folders, its cancel)
// and the calibration runner of the scenario's calibration pages.

#include "estimation/pestrunner.h"
#include "shared/runstate.h"

struct WorkbenchRun {
    nivor::RunState engine;
    CPestRunner calibration;
};

#endif
