/*
 * Takes the program's arguments apart and checks the file they name before it is opened as a
 * scenario. ParseCommandLine yields the file name, ScenarioFromCommandLine splits it into folder
 * and file, and CommandLineFileProblem uses that split to return a message for the user, empty
 * when there is nothing to report.
 */
#include "app/commandline.h"

#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/scenarionames.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args)
{
    CCommandLineInfo info;
    for (const std::string& arg : args) {
        // Only "-" marks a flag: "/" starts every absolute path here.
        if (arg.size() > 1 && arg[0] == '-') {
            // Both "-dde" and "--dde" give "dde". The size test above makes arg[1] valid and
            // leaves a lone "-" to count as a file name.
            const std::string flag = arg.substr(arg[1] == '-' ? 2 : 1);
            if (nivor::EqualsNoCase(flag, "Embedding") || nivor::EqualsNoCase(flag, "Automation") ||
                nivor::EqualsNoCase(flag, "dde"))
                info.m_bShowSplash = false;
            // Unknown flags are dropped here too, so they never become the file name.
            continue;
        }
        // The first plain argument wins; later ones are ignored.
        if (info.m_strFileName.empty())
            info.m_strFileName = arg;
    }
    return info;
}

bool ScenarioFromCommandLine(const std::string& fileName, std::string& projectDir, std::string& scenarioName)
{
    // The match is case-sensitive and accepts the text anywhere in the argument. On false the two
    // output strings are left untouched.
    if (fileName.find("Scenario.qvp") == std::string::npos)
        return false;
    std::string path = nivor::NativePath(fileName);
    std::error_code ec;
    if (!std::filesystem::path(path).is_absolute()) {
        const std::filesystem::path abs = std::filesystem::absolute(path, ec);
        if (!ec)
            path = abs.lexically_normal().string();
    }
    projectDir = nivor::PathFolder(path);
    scenarioName = nivor::PathName(path);
    return true;
}

std::string CommandLineFileProblem(const std::string& fileName)
{
    if (fileName.empty())
        return {};
    std::string dir, name;
    if (!ScenarioFromCommandLine(fileName, dir, name))
        return "\"" + fileName + "\" is not a scenario file: the workbench opens a scenario from its \"Scenario.qvp\".";
    // Joins the two parts again, so the checks and messages use the absolute path, not the
    // argument as typed.
    const std::string path = nivor::JoinPath(dir, name);
    const std::string head = "The scenario \"" + path + "\" cannot be opened: ";
    // "~<name>" is a scenario's working backup: opened as a scenario, its
    // edits would be another window's discard.
    if (nivor::IsReservedScenarioName(nivor::PathName(dir)))
        return "The scenario \"" + path + "\" cannot be opened.\n" +
               nivor::ReservedScenarioNameReason(nivor::PathName(dir)) + "\nRename its folder, then open it.";
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec)
        return head + ec.message() + ".";
    if (std::filesystem::is_directory(st))
        return head + "it is a folder.";
    // Opened only as a trial, to report a file that exists but cannot be read; the stream closes
    // on return.
    std::ifstream in;
    if (const nivor::FileResult opened = nivor::OpenFileStream(path, in); !opened.ok)
        return head + opened.error + ".";
    return {};
}
