#ifndef APP_APPSETTINGS_H
#define APP_APPSETTINGS_H

// The directory settings of the workbench (platform/settings.h) and the
// process-wide directory strings they set.
//
// Values when missing: "ExecutableDir" the program's own folder; "StartupDir"
// and "DatabaseDir" the "data" folder beside it (so a fresh build needs no
// settings); the others "can not be found".

#include <string>

extern const char* const kCanNotBeFound; // "can not be found"

// Reads the settings into the directory globals; a start folder holding
// "Project.qvp" is the project whatever the settings say. Makes the project
// folder current when it exists. `programDir` is the program's own folder.
void LoadAppSettings(const std::string& programDir);

// Writes the six values from their globals.
void SaveAppSettings();

// Copies the machine-wide values into the user's settings, or shows the
// error box when there are none.
void CopyMachineSettings();

#endif
