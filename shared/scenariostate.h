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
    std::string selectedCrops;
    // The installation the scenario is open in: the databases and templates
    // its pages read (the application's folders, handed down when it opens).
    WorkbenchDirs install{};
};

#endif
