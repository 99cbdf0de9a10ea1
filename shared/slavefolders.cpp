#include "shared/slavefolders.h"

#include "shared/casepool.h"
#include "shared/entrykind.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfilelist.h"
#include "shared/runfolder.h"
#include "shared/runmark.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

namespace nivor {

namespace {

bool containsNoCase(const std::string& text, const std::string& part, std::size_t* at = nullptr)
{
    const std::size_t p = ToLowerAscii(text).find(ToLowerAscii(part));
    if (at)
        *at = p;
    return p != std::string::npos;
}

std::string afterLastSeparator(const std::string& s)
{
    const std::size_t p = s.find_last_of("\\/");
    return p == std::string::npos ? s : s.substr(p + 1);
}

// The stem of a run's agents' folder inside the folder the run works in:
// ".~", a name of the workbench's own that the publish passes over.
constexpr const char* kAgentsStem = ".~agents-";

// `parent`/`stem` and six letters and digits, naming nothing yet.
std::string freshName(const std::string& parent, const std::string& stem)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 pick(device());
    std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof kLetters) - 2);
    for (;;) {
        std::string name = stem;
        for (int k = 0; k < 6; ++k)
            name += kLetters[letter(pick)];
        const std::string path = JoinPath(parent, name);
        if (!PathExists(path))
            return path;
    }
}


bool readLines(const std::string& path, std::vector<std::string>& lines)
{
    const std::string found = FindPathNoCase(path);
    if (found.empty() || IsDirectory(found))
        return false;
    return ReadTextLines(found, lines).ok;
}

} // namespace

bool NamesAnalysisFile(const std::string& line)
{
    std::string name = afterLastSeparator(line);
    const std::size_t end = name.find_last_not_of(" \t\r\"");
    name = end == std::string::npos ? std::string() : name.substr(0, end + 1);
    return name.size() > 4 && ToLowerAscii(name.substr(name.size() - 4)) == ".ana";
}

std::string NormalFolder(std::string p)
{
    const std::size_t a = p.find_first_not_of(" \t\r");
    p = a == std::string::npos ? std::string() : p.substr(a, p.find_last_not_of(" \t\r") - a + 1);
    return WithoutTrailingSlash(p);
}

bool RetargetSlaveIpnamesLines(std::vector<std::string>& lines, const std::string& projectDir,
                               const std::string& slaveDir, std::string* message)
{
    // The copy holds the project's folders (or the run's) below slaveDir;
    // the analysis file is written where the agent's engine works.
    RunFileListPlan plan;
    plan.places = {{NormalFolder(projectDir), slaveDir, true}};
    plan.analysisByName = true;
    plan.firstLineInPlace = true;
    plan.firstLineRefusal = "Error: Incorrect paths in ipnames.dat!\n\n  Rerun the Scenario then retry";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const RunFileListResult r = RunFileListForRun(text, plan);
    if (!r.ok) {
        if (message)
            *message = r.error;
        return false;
    }
    lines = SplitLines(r.text);
    return true;
}

bool RetargetSlaveIpnames(const std::string& ipnamesPath, const std::string& projectDir, const std::string& slaveDir,
                          std::string* message)
{
    const std::string path = FindPathNoCase(ipnamesPath);
    std::vector<std::string> lines;
    if (path.empty() || !readLines(path, lines)) {
        if (message)
            *message = "Error: Ipnames.dat could not be opened!";
        return false;
    }
    if (!RetargetSlaveIpnamesLines(lines, projectDir, slaveDir, message))
        return false;
    // A working copy lives only as long as its run: nothing in it needs to
    // reach the disk before the run reads it.
    const FileResult written = WriteFileAtomic(path, JoinLines(lines, LineEnd::CRLF), FileSync::NoSync);
    if (!written.ok && message)
        *message = written.error;
    return written.ok;
}

FileResult RetargetSlaveQvxFiles(const std::string& scenarioDir, const std::string& slaveScenarioDir,
                                 const std::string& projectDir)
{
    const std::string project = NormalFolder(projectDir);
    for (const std::string& name : FindFilesToList(scenarioDir, "*.qvx", FindKind::Files)) {
        const std::string path = FindPathNoCase(JoinPath(slaveScenarioDir, name));
        std::vector<std::string> lines;
        if (path.empty() || !readLines(path, lines))
            return {false, JoinPath(slaveScenarioDir, name) + ": the copy could not be read"};
        for (std::string& line : lines)
            if (!project.empty() && containsNoCase(NativePath(line), project))
                line = slaveScenarioDir + "/";
        if (const FileResult r = WriteFileAtomic(path, JoinLines(lines, LineEnd::CRLF), FileSync::NoSync); !r.ok)
            return r;
    }
    return {true, ""};
}

std::string NewRunSlavesRoot(const std::string& projectDir)
{
    return freshName(JoinPath(projectDir, "NIVOR2_slaves"), "run-");
}

std::string NewAgentsRoot(const std::string& projectDir, const std::string& workDir, const std::string& scenarioName)
{
    // Inside the run's folder the copies live and die with it: a workbench
    // killed during the run leaves nothing that no open removes.
    if (IsRunFolderOf(workDir, scenarioName))
        return freshName(NormalFolder(workDir), kAgentsStem);
    return NewRunSlavesRoot(projectDir);
}

void DeleteSlaveTree(const std::string& rootPath)
{
    if (rootPath.empty())
        return;
    const std::string root = FindPathNoCase(rootPath);
    if (root.empty() || !IsDirectory(root) || PathExists(JoinPath(root, "Scenario.qvp")))
        return;
    // One worker per copy: each tree is deleted on its own, so the clean-up
    // after a run waits for the largest copy, not for all of them.
    const std::vector<std::string> copies = FindFilesToList(root, "~slave*", FindKind::Folders);
    TakeValues(RunCases<void>(copies.size(), static_cast<int>(copies.size()), [&](std::size_t i, int) {
        DeleteFolderTree(JoinPath(root, copies[i]), "Scenario.qvp");
    }));
    // Each only when nothing else is in it: another run's folder stays. A
    // run's mark (runmark.h) goes when it is all that is left.
    if (const std::vector<std::string> left = FindFilesToList(root, "*", FindKind::Both);
        left.size() == 3 && std::find(left.begin(), left.end(), kRunMarkName) != left.end())
        (void)::unlink(JoinPath(root, kRunMarkName).c_str());
    if (::rmdir(root.c_str()) == 0 && PathName(PathFolder(root)) == "NIVOR2_slaves")
        ::rmdir(PathFolder(root).c_str());
}

FileResult CopyMetToSlave(const std::string& metDir, const std::string& slaveDir, std::vector<std::string>& leftOut)
{
    std::vector<std::string> skipped;
    const FileResult r =
        CopyFolderTree(metDir, JoinPath(slaveDir, PathName(NormalFolder(metDir))), {}, FileSync::NoSync, &skipped);
    for (const std::string& path : skipped)
        if (std::find(leftOut.begin(), leftOut.end(), path) == leftOut.end())
            leftOut.push_back(path);
    return r;
}

std::string MetLeftOutNote(const std::string& metDir, const std::vector<std::string>& leftOut)
{
    return LeftOutNote("Each agent's copy of " + metDir, leftOut);
}

} // namespace nivor
