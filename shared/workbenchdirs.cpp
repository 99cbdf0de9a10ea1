#include "shared/workbenchdirs.h"

#include "shared/paths.h"

std::string g_strMetDir;
std::string g_strProjectDir;
std::string g_strProjectDir2;
std::string g_strProjectName;
std::string g_strScenarioDir;
std::string g_strScenarioName;

void SetProjectDirs(const std::string& projectDir)
{
    g_strProjectDir = projectDir;
    g_strProjectDir2 = projectDir;
    g_strProjectName = nivor::PathName(projectDir);
    // The project's own spelling of its folders (a copy from Windows may say "METEOROLOGY").
    g_strMetDir = nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Meteorology"));
}

std::string AnalysisDirOf(const std::string& projectDir)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Analysis"));
}

void ResetWorkbenchDirs()
{
    for (std::string* s : {&g_strMetDir,
                           &g_strProjectDir, &g_strProjectDir2, &g_strProjectName,
                           &g_strScenarioDir, &g_strScenarioName})
        s->clear();
}
