#include "app/appsettings.h"

#include "app/projectdoc.h"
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
WorkbenchDirs TakeOwnProgramFolders(const std::string& programDir)
{
    const std::string ownData = DataDirBeside(programDir);
    WorkbenchDirs dirs;
    dirs.executable = programDir;
    if (!CanEnter(ownData)) {
        // No data folder beside the program: the remembered one, else the machine's.
        if (!CanEnter(GetProfileString("DatabaseDir", "")))
            CopyMachineSettings();
        dirs.startup = GetProfileString("StartupDir", ownData);
        dirs.database = GetProfileString("DatabaseDir", ownData);
    } else {
        dirs.startup = dirs.database = ownData;
    }
    std::string others;
    for (const auto& [name, own] : {std::pair<const char*, std::string>{"ExecutableDir", dirs.executable},
                                    {"StartupDir", dirs.startup},
                                    {"DatabaseDir", dirs.database}}) {
        const std::string remembered = GetProfileString(name, "");
        if (!remembered.empty() && remembered != own && !SameFolder(remembered, own))
            others += "\n  " + remembered;
    }
    if (others.empty())
        return dirs;
    NivorMessageBox(nullptr,
                    "The settings remember folders of another NIVOR2:" + others +
                        "\nThis NIVOR2 uses its own programs and databases:\n  " + dirs.executable +
                        (dirs.database == dirs.executable ? "" : "\n  " + dirs.database),
                    "NIVOR2", MB_OK | MB_ICONINFORMATION);
    WriteProfileString("ExecutableDir", dirs.executable);
    WriteProfileString("StartupDir", dirs.startup);
    WriteProfileString("DatabaseDir", dirs.database);
    return dirs;
}

} // namespace

StartSettings LoadAppSettings(const std::string& programDir)
{
    // Started in a project's folder, the workbench opens that project.
    const std::string startDir = nivor::GetCurrentDir();

    StartSettings settings;
    settings.dirs = TakeOwnProgramFolders(programDir);

    const bool startHoldsProject = !nivor::FindPathNoCase(nivor::JoinPath(startDir, "Project.qvp")).empty();

    settings.scenarioDir = GetProfileString("ProjectCurrentDir", kCanNotBeFound);
    settings.projectDir = startHoldsProject ? startDir : GetProfileString("ProjectRootDir", kCanNotBeFound);
    if (!CanEnter(settings.projectDir))
        settings.projectDir = nivor::JoinPath(nivor::PathFolder(settings.dirs.executable), "projects");
    return settings;
}

void SaveAppSettings(const WorkbenchDirs& dirs, const CProjectDoc& project)
{
    WriteProfileString("ExecutableDir", dirs.executable);
    WriteProfileString("ProjectRootDir", project.GetFolder());
    WriteProfileString("ProjectCurrentDir", project.GetScenarioDir());
    WriteProfileString("StartupDir", dirs.startup);
    WriteProfileString("DatabaseDir", dirs.database);
    WriteProfileString("MetDir", project.GetMetDir());
}
