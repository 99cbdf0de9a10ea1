#include "app/appsettings.h"

#include "app/globals.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <filesystem>
#include <unistd.h>

const char* const kCanNotBeFound = "can not be found";

namespace {

// Only an absolute folder: a relative one (or the "can not be found" mark)
// would be looked for in whatever folder the program was started in.
bool CanEnter(const std::string& dir)
{
    std::error_code ec;
    return !dir.empty() && dir.front() == '/' && std::filesystem::is_directory(dir, ec) &&
           access(dir.c_str(), X_OK) == 0;
}

// The "data" folder beside the executable folder (build/bin -> build/data).
std::string DataDirBeside(const std::string& exeDir)
{
    if (exeDir.empty())
        return kCanNotBeFound;
    return (std::filesystem::path(exeDir).parent_path() / "data").lexically_normal().string();
}

} // namespace

void CopyMachineSettings()
{
    if (!MachineProfileExists()) {
        NivorMessageBox(nullptr,
                        "Error: Unable to find valid paths in CURRENT_USER directory\n"
                        "Unable to retrieve valid paths from LOCAL_MACHINE",
                        "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    for (const char* name :
         {"ExecutableDir", "DatabaseDir", "MetDir", "ProjectCurrentDir", "ProjectRootDir", "StartupDir"}) {
        std::string value;
        if (GetMachineProfileString(name, value))
            WriteProfileString(name, value);
    }
}

void LoadAppSettings(const std::string& programDir)
{
    // Started in a project's folder, the workbench opens that project.
    const std::string startDir = nivor::GetCurrentDir();

    g_strExecutableDir = GetProfileString("ExecutableDir", programDir);
    if (!CanEnter(g_strExecutableDir)) {
        CopyMachineSettings();
        g_strExecutableDir = GetProfileString("ExecutableDir", programDir);
    }

    const bool startHoldsProject = !nivor::FindPathNoCase(nivor::JoinPath(startDir, "Project.qvp")).empty();

    g_strScenarioDir = GetProfileString("ProjectCurrentDir", kCanNotBeFound);
    g_strStartupDir = GetProfileString("StartupDir", DataDirBeside(g_strExecutableDir));
    g_strDatabaseDir = GetProfileString("DatabaseDir", DataDirBeside(g_strExecutableDir));

    if (startHoldsProject) {
        g_strProjectDir = startDir;
        if (g_strMetDir.empty())
            g_strMetDir = nivor::JoinPath(startDir, "Meteorology");
    } else {
        g_strProjectDir = GetProfileString("ProjectRootDir", kCanNotBeFound);
        if (g_strMetDir.empty())
            g_strMetDir = GetProfileString("MetDir", kCanNotBeFound);
    }

    if (!CanEnter(g_strProjectDir))
        g_strProjectDir = nivor::JoinPath(nivor::PathFolder(g_strExecutableDir), "projects");

    g_strAnalysisDir = nivor::JoinPath(g_strProjectDir, "Analysis");
    g_strProjectDir2 = g_strProjectDir;
    g_strScenarioName.clear();
    g_strProjectName = nivor::PathName(g_strProjectDir);

    g_astrCultivarFiles = DefaultCultivarFiles();
    g_astrCropNames = DefaultCropNames();
}

void SaveAppSettings()
{
    WriteProfileString("ExecutableDir", g_strExecutableDir);
    WriteProfileString("ProjectRootDir", g_strProjectDir);
    WriteProfileString("ProjectCurrentDir", g_strScenarioDir);
    WriteProfileString("StartupDir", g_strStartupDir);
    WriteProfileString("DatabaseDir", g_strDatabaseDir);
    WriteProfileString("MetDir", g_strMetDir);
}
