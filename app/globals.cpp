/*
 * Defines the window's process-wide values and resets them together with the folders, so no value
 * outlasts a reset.
 */
#include "app/globals.h"

#include "app/nivor98app.h"

std::string g_strMainTitle;

std::vector<std::string> g_astrFoundFiles;

unsigned char g_bScenarioOpen = 0;
unsigned char g_bScenarioFromCommandLine = 0;

void ResetAppGlobals()
{
    ResetWorkbenchDirs();
    theApp.SetDirs({});
    g_strMainTitle.clear();
    g_astrFoundFiles.clear();
    g_bScenarioOpen = 0;
    g_bScenarioFromCommandLine = 0;
}
