#include "estimation/calibrationrunfolder.h"

#include "estimation/controlfileinputs.h"

#include "shared/comp2expfile.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runwrites.h"
#include "shared/slavefolders.h"
#include "shared/stepjournal.h"

#include <filesystem>
#include <vector>

namespace nivor {

namespace {

// The run's place for the project's analysis folder.
constexpr const char* kAnalysisInRun = ".analysis";

// The run-file list's line that names the daily analysis file.
constexpr int kAnalysisLine = 8;

std::string trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r\"");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\"") - a + 1);
}

// A path with its "." and ".." resolved as names (no link is looked at):
// the run-file list may name a file by a way out of a folder and back.
std::string resolved(const std::string& path)
{
    return std::filesystem::path(NativePath(path)).lexically_normal().generic_string();
}

// `path` below `folder` ("" when it is not): compared without regard to
// case, as the run-file list is written on either system. A way into the
// folder and out again is not below it.
std::string below(const std::string& path, const std::string& folder)
{
    const std::string p = resolved(path);
    const std::string f = WithoutTrailingSlash(folder) + "/";
    if (p.size() <= f.size() || !EqualsNoCase(p.substr(0, f.size()), f))
        return {};
    // Resolved, a path has ".." only at its start.
    const std::string rest = p.substr(f.size());
    return rest == ".." || rest.rfind("../", 0) == 0 ? std::string() : rest;
}

// The analysis folder the scenario's run-file list names on line 8, when it
// is a real folder of the project; "" otherwise.
std::string analysisFolderOf(const std::string& scenarioDir, const std::string& projectDir)
{
    std::vector<std::string> lines;
    const std::string list = FindPathNoCase(JoinPath(scenarioDir, "ipnames.dat"));
    if (list.empty() || !ReadTextLines(list, lines).ok || lines.size() < kAnalysisLine)
        return {};
    const std::string folder = PathFolder(resolved(trimmed(lines[kAnalysisLine - 1])));
    if (folder.empty() || below(folder + "/x", projectDir).empty() || !below(folder + "/x", scenarioDir).empty() ||
        !IsRealFolder(folder))
        return {};
    return folder;
}

} // namespace

std::string IpnamesInRunFolder(const std::string& text, const std::string& scenarioDir, const std::string& runDir,
                               const std::string& analysisFolder)
{
    std::string out;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        ++number;
        std::size_t n = line.size();
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            --n;
        const std::string path = NativePath(line.substr(0, n));
        std::string content = line.substr(0, n);
        if (number <= kAnalysisLine) {
            if (const std::string inScenario = below(path, scenarioDir); !inScenario.empty())
                content = WithoutTrailingSlash(runDir) + "/" + inScenario;
            else if (number == kAnalysisLine && !analysisFolder.empty() && !below(path, analysisFolder).empty())
                content = JoinPath(JoinPath(runDir, kAnalysisInRun), below(path, analysisFolder));
        }
        out += content + line.substr(n);
    }
    return out;
}

FileResult MakeCalibrationRunFolder(RunFolder& run, const std::string& scenarioDir, const std::string& projectDir,
                                    ModelRuns modelRuns)
{
    std::vector<RunTarget> more{{PestFolder(scenarioDir), PestFolderName(scenarioDir)}};
    const std::string analysis = analysisFolderOf(scenarioDir, projectDir);
    if (!analysis.empty() && modelRuns == ModelRuns::Published)
        more.push_back({analysis, kAnalysisInRun, {}, false, false});
    // The model runs write every output afresh: the last run's need not come
    // in, but for the comparison file, which the writers read.
    std::vector<std::string> notCopied;
    for (std::string& name : ReplacedOutputPatterns())
        if (!EqualsNoCase(name, kComp2ExpFile) && !EqualsNoCase(name, "STATE.BIN"))
            notCopied.push_back(std::move(name));
    if (FileResult made = run.Make(scenarioDir, notCopied, more); !made.ok)
        return made;
    // The model runs' outputs never replace a scenario run's whole set.
    run.KeepLastRunsFiles(scenarioDir);
    // The scenario's stamp is the light's, which its window may rewrite while the run goes.
    run.NotAnInput(scenarioDir, PathName(ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp"))));
    const auto undo = [&run](FileResult r) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            r.error += "\n" + gone.error;
        return r;
    };
    if (!analysis.empty() && modelRuns == ModelRuns::Scratch)
        if (FileResult r = MakeDirectory(JoinPath(run.Path(), kAnalysisInRun)); !r.ok)
            return undo(r);
    if (const std::string list = FindPathNoCase(JoinPath(run.Path(), "ipnames.dat")); !list.empty()) {
        std::string text;
        if (FileResult r = ReadFileBytes(list, text); !r.ok)
            return undo(r);
        if (FileResult r = WriteFileAtomic(list, IpnamesInRunFolder(text, scenarioDir, run.Path(), analysis),
                                           FileSync::NoSync);
            !r.ok)
            return undo(r);
        run.KeepFromPublish(scenarioDir, PathName(list));
    }
    if (FileResult r = RetargetSlaveQvxFiles(scenarioDir, run.Path(), projectDir); !r.ok)
        return undo(r);
    for (const std::string& name : FindFilesToList(run.Path(), "*.qvx", FindKind::Files))
        run.KeepFromPublish(scenarioDir, name);
    return {true, {}};
}

void KeepSuiteScratchFromPublish(RunFolder& run, const std::string& scenarioDir)
{
    // As the run's own control file names them: the targets of its
    // templates, and the cultivar files the derivation inputs write, which
    // the runner gives back their own values after each run.
    const ControlFileInputs inputs = ControlFileInputsIn(run.Path());
    for (const std::string& name : inputs.ownFolder)
        run.KeepFromPublish(scenarioDir, name);
    const std::string pest = PestFolder(scenarioDir);
    for (const std::string& name : inputs.derivationInputs)
        run.KeepFromPublish(pest, name);
    for (const std::string& name : inputs.cultivarFiles)
        run.KeepFromPublish(scenarioDir, name);
}

void KeepModelRunsFromPublish(RunFolder& run, const std::string& scenarioDir)
{
    for (const std::string& name : FindFilesToList(run.Path(), "*", FindKind::Files))
        run.KeepFromPublish(scenarioDir, name);
}

} // namespace nivor
