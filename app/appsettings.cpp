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

namespace {

// Both name one folder (either may be gone: then they are not the same).
bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The program, start-up and database folders: always this program's own, so
// that a second checkout or a copied bin folder never runs another's engine
// and suite. Settings that remember another's are told once, then name these.
void TakeOwnProgramFolders(const std::string& programDir)
{
    const std::string ownData = DataDirBeside(programDir);
    g_strExecutableDir = programDir;
    if (!CanEnter(ownData)) {
        // No data folder beside the program: the remembered one, else the machine's.
        if (!CanEnter(GetProfileString("DatabaseDir", "")))
            CopyMachineSettings();
        g_strStartupDir = GetProfileString("StartupDir", ownData);
        g_strDatabaseDir = GetProfileString("DatabaseDir", ownData);
    } else {
        g_strStartupDir = g_strDatabaseDir = ownData;
    }
    std::string others;
    for (const auto& [name, own] : {std::pair<const char*, std::string>{"ExecutableDir", g_strExecutableDir},
                                    {"StartupDir", g_strStartupDir},
                                    {"DatabaseDir", g_strDatabaseDir}}) {
        const std::string remembered = GetProfileString(name, "");
        if (!remembered.empty() && remembered != own && !SameFolder(remembered, own))
            others += "\n  " + remembered;
    }
    if (others.empty())
        return;
    NivorMessageBox(nullptr,
                    "The settings remember folders of another NIVOR2:" + others +
                        "\nThis NIVOR2 uses its own programs and databases:\n  " + g_strExecutableDir +
                        (g_strDatabaseDir == g_strExecutableDir ? "" : "\n  " + g_strDatabaseDir),
                    "NIVOR2", MB_OK | MB_ICONINFORMATION);
    WriteProfileString("ExecutableDir", g_strExecutableDir);
    WriteProfileString("StartupDir", g_strStartupDir);
    WriteProfileString("DatabaseDir", g_strDatabaseDir);
}

} // namespace

void LoadAppSettings(const std::string& programDir)
{
    // Started in a project's folder, the workbench opens that project.
    const std::string startDir = nivor::GetCurrentDir();

    TakeOwnProgramFolders(programDir);

    const bool startHoldsProject = !nivor::FindPathNoCase(nivor::JoinPath(startDir, "Project.qvp")).empty();

    g_strScenarioDir = GetProfileString("ProjectCurrentDir", kCanNotBeFound);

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
