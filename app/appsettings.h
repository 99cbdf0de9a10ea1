#ifndef APP_APPSETTINGS_H
#define APP_APPSETTINGS_H

// The directory settings of the workbench (platform/settings.h): the
// installation's folders and the project they give.
//
// "ExecutableDir" is always the program's own folder, and "StartupDir" and
// "DatabaseDir" the "data" folder beside it (where there is none: the
// remembered ones, else the machine's); settings that remember another
// NIVOR2's folders are told once and then name these. The others, when
// missing, are "can not be found". "MetDir" is written for whoever reads
// the settings; the weather folder read back is always the project's own.

#include "shared/workbenchdirs.h"

#include <string>

class CProjectDoc;

extern const char* const kCanNotBeFound; // "can not be found"

struct StartSettings {
    WorkbenchDirs dirs{};
    std::string projectDir{};  // an enterable folder, else "projects" beside the executable folder
    std::string scenarioDir{}; // the scenario folder last opened or made
};

// Reads the settings; a start folder holding "Project.qvp" is the project
// whatever the settings say. `programDir` is the program's own folder.
StartSettings LoadAppSettings(const std::string& programDir);

// Writes the six values: the installation's folders and the project's.
void SaveAppSettings(const WorkbenchDirs& dirs, const CProjectDoc& project);

// Copies the machine-wide values into the user's settings, or shows the
// error box when there are none.
void CopyMachineSettings();

#endif
