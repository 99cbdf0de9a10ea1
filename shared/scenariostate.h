#ifndef SHARED_SCENARIOSTATE_H
#define SHARED_SCENARIOSTATE_H

// What an open scenario knows beyond its seven records. Its window holds
// one (Scenario::State) and fills it when the scenario opens; a sheet is
// given a copy, which its pages read and edit, and the copy becomes the
// scenario's only after OK saved it, as the records do.

#include "shared/workbenchdirs.h"

#include <string>

struct ScenarioState {
    // The crops simulated, in rotation order, each entry followed by a tab
    // (the list a crop cell offers): "QVCropSel.qvq", or the management
    // record's crops when the scenario has no such file.
    std::string selectedCrops{};

    // The period of the scenario's daily weather file as "MMDDYYYY": the
    // earliest and latest dates its date cells accept. Empty: no limit.
    std::string gridDateMin{};
    std::string gridDateMax{};

    // Day of year of the simulation's begin date, which the pool
    // equilibration writes into "POOLINIT.DAT": set when the window reads
    // the scenario's period and by Run Scenario. 0 until then.
    int simStartDayOfYear = 0;

    // The installation the scenario is open in: the databases and templates
    // its pages read (the application's folders, handed down when it opens).
    // Last, so that positional initialisers keep filling the fields above.
    WorkbenchDirs install{};
};

#endif
