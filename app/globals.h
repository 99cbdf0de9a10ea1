#ifndef APP_GLOBALS_H
#define APP_GLOBALS_H

// Process-wide values of the workbench window. Only the GUI thread writes
// them; workers get copies. The folders every subsystem reads are in
// shared/workbenchdirs.h.

#include "shared/workbenchdirs.h"

#include <string>
#include <vector>

extern std::string g_strMainTitle;     // the main window's title

extern std::vector<std::string> g_astrFoundFiles;

extern unsigned char g_bScenarioOpen;     // a scenario window is open
extern unsigned char g_bScenarioFromCommandLine;

// Puts every value of the workbench, folders (the application's
// installation folders too) included, back to its value at start (for
// tests).
void ResetAppGlobals();

#endif
