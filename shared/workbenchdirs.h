#ifndef SHARED_WORKBENCHDIRS_H
#define SHARED_WORKBENCHDIRS_H

// The folders every subsystem of the workbench works in. Full native paths
// without a trailing "/", empty until set.

#include <string>

// The installation's folders: found once at start-up, then handed to the
// commands, sheets and runs that read them. A test makes its own.
struct WorkbenchDirs {
    std::string executable{}; // the program and the programs it starts
    std::string startup{};    // templates and the default scenario
    std::string database{};   // crop, soil, weather-station and DSSAT databases
};

// The project's analysis folder, in the project's own spelling when it has one.
std::string AnalysisDirOf(const std::string& projectDir);

// Only the GUI thread writes the names below, and only the command that
// changes the project or scenario; workers get copies.
extern std::string g_strMetDir;        // the project's weather files
extern std::string g_strProjectDir;    // the project folder
extern std::string g_strProjectDir2;
extern std::string g_strProjectName;   // last component of g_strProjectDir
extern std::string g_strScenarioDir;   // the current scenario folder
extern std::string g_strScenarioName;

// Makes projectDir the project: sets g_strProjectDir, g_strProjectDir2,
// g_strProjectName and g_strMetDir together, so that no
// folder is left pointing into the previous project.
void SetProjectDirs(const std::string& projectDir);

// Empties every folder and path above (start-up and tests).
void ResetWorkbenchDirs();

#endif
