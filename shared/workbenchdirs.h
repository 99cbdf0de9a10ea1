#ifndef SHARED_WORKBENCHDIRS_H
#define SHARED_WORKBENCHDIRS_H

// The folders every subsystem of the workbench works in. Only the GUI thread
// writes them, and only the command that changes the project or scenario (or
// start-up, for the program, start-up and database folders); workers get
// copies. Full native paths without a trailing "/", empty until set.

#include <string>

extern std::string g_strExecutableDir; // the program and the programs it starts
extern std::string g_strStartupDir;    // templates and the default scenario
extern std::string g_strDatabaseDir;   // crop, soil, weather-station and DSSAT databases
extern std::string g_strMetDir;        // the project's weather files
extern std::string g_strProjectDir;    // the project folder
extern std::string g_strProjectDir2;
extern std::string g_strProjectName;   // last component of g_strProjectDir
extern std::string g_strAnalysisDir;   // g_strProjectDir + "/Analysis"
extern std::string g_strScenarioDir;   // the current scenario folder
extern std::string g_strScenarioName;
extern std::string g_strLegacyImportDir; // the folder legacy files are imported from

// Makes projectDir the project: sets g_strProjectDir, g_strProjectDir2,
// g_strProjectName, g_strMetDir and g_strAnalysisDir together, so that no
// folder is left pointing into the previous project.
void SetProjectDirs(const std::string& projectDir);

// Empties every folder and path above (start-up and tests).
void ResetWorkbenchDirs();

#endif
