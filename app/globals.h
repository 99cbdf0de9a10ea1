#ifndef APP_GLOBALS_H
#define APP_GLOBALS_H

// Process-wide values of the workbench. Only the GUI thread writes them;
// workers get copies. The plot request (g_astrPlotFiles ...) lives in
// runs/plotrequest.h. Directory strings are full native paths without a
// trailing "/", empty until the settings are loaded at start-up.

#include <string>
#include <vector>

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
extern std::string g_strMainTitle;     // the main window's title
extern std::string g_strLegacyImportDir;
extern std::string g_strEditFilePath;
extern std::string g_strSelectedCrops;
extern std::string g_strGridDateMin;
extern std::string g_strGridDateMax;

extern std::vector<std::string> g_astrBatchDirs;
extern std::vector<std::string> g_astrFoundFiles;
extern std::vector<std::string> g_astrFoundDssatFiles;
extern std::vector<std::string> g_astrCultivarFiles; // 29 entries after start-up
extern std::vector<std::string> g_astrCropNames;     // same order as g_astrCultivarFiles

extern int g_bModelRunning;               // set by the run dialog while the engine runs
extern unsigned char g_bScenarioOpen;     // a scenario window is open
extern unsigned char g_bScenarioFromCommandLine;

// The 29 cultivar files and crop names, entry by entry.
const std::vector<std::string>& DefaultCultivarFiles();
const std::vector<std::string>& DefaultCropNames();

// Puts every value above back to its value at start (for tests).
void ResetAppGlobals();

#endif
