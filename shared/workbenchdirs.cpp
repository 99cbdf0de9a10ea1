#include "shared/workbenchdirs.h"

#include "shared/paths.h"

std::string g_strExecutableDir;
std::string g_strStartupDir;
std::string g_strDatabaseDir;
std::string g_strMetDir;
std::string g_strProjectDir;
std::string g_strProjectDir2;
std::string g_strProjectName;
std::string g_strAnalysisDir;
std::string g_strScenarioDir;
std::string g_strScenarioName;
std::string g_strLegacyImportDir;

void SetProjectDirs(const std::string& projectDir)
{
    g_strProjectDir = projectDir;
    g_strProjectDir2 = projectDir;
    g_strProjectName = nivor::PathName(projectDir);
    // The project's own spelling of its folders (a copy from Windows may say "METEOROLOGY").
    g_strMetDir = nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Meteorology"));
    g_strAnalysisDir = nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Analysis"));
}

void ResetWorkbenchDirs()
{
    for (std::string* s : {&g_strExecutableDir, &g_strStartupDir, &g_strDatabaseDir, &g_strMetDir,
                           &g_strProjectDir, &g_strProjectDir2, &g_strProjectName, &g_strAnalysisDir,
                           &g_strScenarioDir, &g_strScenarioName, &g_strLegacyImportDir})
        s->clear();
}
